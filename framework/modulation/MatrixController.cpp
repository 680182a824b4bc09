/*
 * Implements the searches, the cycle check and the cascading removal on top of the virtual
 * accessors, so they work for any storage. The searches scan all slot numbers and return them in
 * ascending order. The cycle check walks backwards from a slot through everything its contribution
 * is computed from, marking targets in a set that is reused from check to check. Clearing goes the
 * same way along the levels and collects what it emptied in the caller's list.
 */
#include "framework/modulation/MatrixController.h"

#include <algorithm>

namespace {

template <typename Predicate>
std::vector<int> slotsWhere(int numSlots, Predicate matches) {
    std::vector<int> found;
    for (int slot = 0; slot < numSlots; ++slot) {
        if (matches(slot))
            found.push_back(slot);
    }
    return found;
}

// With `first` 4 and `count` 3 this accepts 4, 5 and 6. `none` is -1 and so never matches a range
// that starts at 0 or above.
bool isInRange(int number, int first, int count) {
    return number >= first && number < first + count;
}

} // namespace

// Ends the change in the destructor, so that each `beginChange` is matched however the scope is
// left.
class ModulationMatrix::Controller::ChangeBracket {
public:
    explicit ChangeBracket(Controller& controller) : controller(controller) { controller.beginChange(); }
    ChangeBracket(const ChangeBracket&) = delete;
    ChangeBracket& operator=(const ChangeBracket&) = delete;
    ~ChangeBracket() { controller.endChange(); }

private:
    Controller& controller;
};

ModulationMatrix::Controller::Controller(const ModulationLayout& layout)
    : layout(layout), targetPosition(static_cast<std::size_t>(layout.numTargets)) {
    // A target is marked at most once per check, so this capacity suffices and marking never
    // allocates.
    visited.reserve(targetPosition.size());
}

int ModulationMatrix::Controller::findFreeSlot() {
    for (int slot = 0; slot < layout.numSlots; ++slot) {
        if (getSource(slot) == none && getTarget(slot) == none)
            return slot;
    }
    // No slot is empty, so one without effect will do. It may still hold a source, a target or a
    // bypass.
    for (int slot = 0; slot < layout.numSlots; ++slot) {
        if (!isSlotConnectable(slot))
            return slot;
    }
    return none;
}

auto ModulationMatrix::Controller::findSlotsBySourceRange(int first, int count) const -> SlotList {
    return slotsWhere(layout.numSlots, [&](int slot) { return isInRange(getSource(slot), first, count); });
}

auto ModulationMatrix::Controller::findSlotsByGroup(int sourceGroup, int targetClass) const -> SlotList {
    return slotsWhere(layout.numSlots, [&](int slot) {
        const int source = getSource(slot);
        const int target = getTarget(slot);
        // The tests for `none` come first, because -1 must not index the layout's tables. A target
        // without a class has class number -1, the same as `any`, so such targets cannot be asked
        // for on their own.
        return source != none && target != none &&
               (targetClass == any || layout.classNumberOf(target) == targetClass) &&
               (sourceGroup == any || layout.getSource(source).group == sourceGroup);
    });
}

auto ModulationMatrix::Controller::findSlotsByTargets(std::span<const int> wanted) const -> SlotList {
    return slotsWhere(layout.numSlots,
                      [&](int slot) { return std::ranges::find(wanted, getTarget(slot)) != wanted.end(); });
}

auto ModulationMatrix::Controller::findSlotsByTargetRange(int first, int count) const -> SlotList {
    return slotsWhere(layout.numSlots, [&](int slot) { return isInRange(getTarget(slot), first, count); });
}

// Say `firstLevelTarget` is 10, slot 1 aims at 10 (the level of slot 0) and slot 0 at 11 (the
// level of slot 1). Checking slot 0 visits 10, finds slot 1 there and visits 11. That is slot 0's
// own target, so the answer is false.
bool ModulationMatrix::Controller::isSlotConnectable(int slot) {
    if (getSource(slot) == none || getTarget(slot) == none || isBypassed(slot))
        return false;
    visited.clear();
    visitSlot(slot);
    return !isVisited(getTarget(slot));
}

void ModulationMatrix::Controller::visitSlot(int slot) {
    visitTarget(layout.firstLevelTarget + slot);
    if (const int source = getSource(slot); source != none) {
        for (const int dependency : layout.getSource(source).dependencies)
            visitTarget(dependency);
    }
}

void ModulationMatrix::Controller::visitTarget(int target) {
    // Stopping at a marked target ends the recursion when the routing already contains a cycle.
    if (!markVisited(target))
        return;
    for (int slot = 0; slot < layout.numSlots; ++slot) {
        if (getTarget(slot) == target)
            visitSlot(slot);
    }
}

bool ModulationMatrix::Controller::isVisited(int target) const {
    const std::size_t position = targetPosition[static_cast<std::size_t>(target)];
    // Positions outlive the clearing of `visited`, so they are checked both ways. If `visited`
    // holds only 7 and target 3 has an old position 0, then 0 is in bounds but the entry there is
    // not 3.
    return position < visited.size() && visited[position] == target;
}

bool ModulationMatrix::Controller::markVisited(int target) {
    if (isVisited(target))
        return false;
    targetPosition[static_cast<std::size_t>(target)] = visited.size();
    visited.push_back(target);
    return true;
}

void ModulationMatrix::Controller::clearSlot(int slot, SlotList& cleared) {
    const ChangeBracket bracket{*this};
    SlotList toClear{slot};
    // The list grows during the loop, hence the index instead of an iterator.
    for (std::size_t next = 0; next < toClear.size(); ++next) {
        const int current = toClear[next];
        setSource(current, none);
        setTarget(current, none);
        setBypassed(current, false);
        setInverted(current, false);
        setLevel(current, 0);
        // A slot can come up twice: if two slots share a released source and one modulates the
        // other, clearing the second also clears the first.
        if (std::ranges::find(cleared, current) == cleared.end())
            cleared.push_back(current);

        // The slot's own target is `none` by now, so a ring of slots that modulate each other is
        // not found again and the loop ends.
        const SlotList modulators = findSlotsByTarget(layout.firstLevelTarget + current);
        toClear.insert(toClear.end(), modulators.begin(), modulators.end());
    }
}

void ModulationMatrix::Controller::releaseTarget(int target, SlotList& cleared) {
    const ChangeBracket bracket{*this};
    // The list is taken before the first edit, since clearing changes which slots are aimed at the
    // target.
    for (const int slot : findSlotsByTarget(target))
        clearSlot(slot, cleared);
}

void ModulationMatrix::Controller::releaseSource(int source, SlotList& cleared) {
    const ChangeBracket bracket{*this};
    for (const int slot : findSlotsBySource(source))
        clearSlot(slot, cleared);
    for (const int dependency : layout.getSource(source).dependencies)
        releaseTarget(dependency, cleared);
}
