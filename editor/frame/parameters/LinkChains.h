#pragma once

#include <vector>

/// How a linked parameter follows a drag on its chain's head. A jump gives every member the head's value.
enum class LinkKind {
    sameValue,  ///< It takes the value of the parameter before it.
    stepLocked, ///< It moves by as many of the head control's steps.
    relative    ///< It changes in proportion, by `AbstractPluginParameter::applyRelativeChange`.
};

/// Parameters that one gesture moves together, as doubly linked lists of indices. An unlinked parameter is the head of
/// a chain of one.
class LinkChains {
public:
    static constexpr int none = -1;

    struct LinkRecord {
        int next = none;
        int previous = none;
        /// Where the gesture found the parameter: a control position when step-locked, else its value.
        float startValue = 0.0f;
        /// `startValue` has been captured.
        bool touched = false;
        LinkKind kind = LinkKind::sameValue;
    };

    explicit LinkChains(int numParameters) : records(static_cast<std::size_t>(numParameters)) {}

    LinkRecord& operator[](int index) { return records[static_cast<std::size_t>(index)]; }
    const LinkRecord& operator[](int index) const { return records[static_cast<std::size_t>(index)]; }

    bool isHead(int index) const { return (*this)[index].previous == none; }
    int headOf(int index) const;
    /// `first` and all that follow it.
    std::vector<int> walkFrom(int first) const;

    /// The member first leaves the chain that it was in.
    void insertAfter(int predecessor, int member, LinkKind kind);
    /// A member leaves its chain; a head takes its whole chain apart.
    void unlink(int index);

private:
    std::vector<LinkRecord> records;
};
