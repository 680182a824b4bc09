#include "core/queue/LockFreeQueue.h"

#include "core/platform/CriticalSection.h"

#include <algorithm>

namespace {

constexpr std::uint32_t indexMask = 0xffff;
constexpr std::uint32_t tagStep = 0x10000;
constexpr std::uint32_t overheadNodes = 2; // node 0, which means "none", and the dummy

std::uint16_t indexOf(std::uint32_t word) {
    return static_cast<std::uint16_t>(word & indexMask);
}

std::uint32_t relinked(std::uint32_t word, std::uint16_t index) {
    return ((word & ~indexMask) + tagStep) | index;
}

bool swapTo(std::atomic<std::uint32_t>& link, std::uint32_t expected, std::uint16_t index) {
    return link.compare_exchange_strong(expected, relinked(expected, index));
}

/// For a node that the caller alone holds. The tag moves on, so that a stalled thread's swap on it fails.
void pointTo(std::atomic<std::uint32_t>& link, std::uint16_t index) {
    link.store(relinked(link.load(std::memory_order_relaxed), index), std::memory_order_release);
}

} // namespace

LockFreeQueue::NodePool::NodePool(std::uint32_t initialNodes, std::uint32_t maxNodes)
    : maxNodes(maxNodes == 0 ? nodeLimit : std::clamp(maxNodes, overheadNodes, nodeLimit)),
      lock(createCriticalSection()) {
    addNodes(std::clamp(initialNodes, overheadNodes, this->maxNodes));
}

LockFreeQueue::NodePool::~NodePool() = default;

LockFreeQueue::Index LockFreeQueue::NodePool::popFree() {
    for (;;) {
        const std::uint32_t first = freeHead;
        if (indexOf(first) == none)
            return none;
        Node& node = (*this)[indexOf(first)];
        if (swapTo(freeHead, first, indexOf(node.link))) {
            pointTo(node.link, none);
            return indexOf(first);
        }
    }
}

void LockFreeQueue::NodePool::pushFree(Index index) {
    for (;;) {
        const std::uint32_t first = freeHead;
        pointTo((*this)[index].link, indexOf(first));
        if (swapTo(freeHead, first, index))
            return;
    }
}

LockFreeQueue::Index LockFreeQueue::NodePool::grow() {
    if (numNodes >= maxNodes)
        return popFree();

    // Another thread may have grown the pool, even to its limit, while this one waited.
    const ScopedLock guard(*lock);
    if (const Index node = popFree(); node != none)
        return node;
    return numNodes < maxNodes ? addNodes(std::min(2 * numNodes, maxNodes)) : none;
}

/// Returns the first new node and puts the others on the free list.
LockFreeQueue::Index LockFreeQueue::NodePool::addNodes(std::uint32_t newCount) {
    const std::uint32_t first = numNodes;
    for (std::uint32_t page = first / pageSize; page * pageSize < newCount; ++page) {
        if (!pages[page])
            pages[page] = std::make_unique<Node[]>(pageSize);
    }

    // The new nodes are chained while they are still private, then join the free list in one swap.
    const auto lowest = static_cast<Index>(first + 1);
    const auto highest = static_cast<Index>(newCount - 1);
    for (std::uint32_t index = first + 2; index < newCount; ++index)
        pointTo((*this)[static_cast<Index>(index)].link, static_cast<Index>(index - 1));
    for (bool joined = first + 1 == newCount; !joined;) {
        const std::uint32_t oldFirst = freeHead;
        pointTo((*this)[lowest].link, indexOf(oldFirst));
        joined = swapTo(freeHead, oldFirst, highest);
    }
    numNodes = newCount;
    return static_cast<Index>(first);
}

LockFreeQueue::LockFreeQueue(std::uint32_t initialNodes, std::uint32_t maxNodes)
    : pool(initialNodes, maxNodes), head(pool.popFree()), tail(head.load()) {}

bool LockFreeQueue::append(Index node, std::uint64_t item) {
    if (node == none)
        return false;
    pool[node].item.store(item, std::memory_order_relaxed);
    for (;;) {
        const std::uint32_t last = tail;
        Link& lastLink = pool[indexOf(last)].link;
        const std::uint32_t next = lastLink;
        if (last != tail)
            continue;
        if (indexOf(next) != none) {
            swapTo(tail, last, indexOf(next)); // finish another thread's push
        } else if (swapTo(lastLink, next, node)) {
            swapTo(tail, last, node);
            return true;
        }
    }
}

bool LockFreeQueue::takeOldest(std::uint64_t& item) {
    for (;;) {
        const std::uint32_t dummy = head;
        const std::uint32_t last = tail;
        const Index oldest = indexOf(pool[indexOf(dummy)].link);
        if (dummy != head)
            continue;
        if (indexOf(dummy) == indexOf(last)) {
            if (oldest == none)
                return false;
            swapTo(tail, last, oldest); // finish another thread's push
            continue;
        }
        // Read before the swap: after it, another consumer may recycle the node.
        item = pool[oldest].item.load(std::memory_order_relaxed);
        if (swapTo(head, dummy, oldest)) {
            pool.pushFree(indexOf(dummy));
            return true;
        }
    }
}
