/*
 * Walks and edits the chains through the indices in their records, without moving a record.
 */
#include "editor/frame/parameters/LinkChains.h"

#include <utility>

int LinkChains::headOf(int index) const {
    while (!isHead(index))
        index = (*this)[index].previous;
    return index;
}

// The result is a copy, so links may change during a loop over it, as in unlink.
std::vector<int> LinkChains::walkFrom(int first) const {
    std::vector<int> chain;
    for (int index = first; index != none; index = (*this)[index].next)
        chain.push_back(index);
    return chain;
}

void LinkChains::insertAfter(int predecessor, int member, LinkKind kind) {
    if (member == predecessor)
        return;
    // Comes before the predecessor's `next` is read, because it can change it. Inserting 7 after 2
    // in 2, 5 gives 2, 7, 5, with a fresh, untouched record for 7.
    unlink(member);

    const int successor = std::exchange((*this)[predecessor].next, member);
    if (successor != none)
        (*this)[successor].previous = member;
    (*this)[member] = {.next = successor, .previous = predecessor, .kind = kind};
}

void LinkChains::unlink(int index) {
    if (isHead(index)) {
        for (const int each : walkFrom(index))
            (*this)[each].next = (*this)[each].previous = none;
        return;
    }

    const int predecessor = std::exchange((*this)[index].previous, none);
    const int successor = std::exchange((*this)[index].next, none);
    (*this)[predecessor].next = successor;
    if (successor != none)
        (*this)[successor].previous = predecessor;
}
