#pragma once

#include "core/object/Property.h"
#include "framework/modulation/ModulationMatrix.h"

#include <span>
#include <vector>

/// Reads and edits a routing, wherever it is stored. Slots, sources and targets are numbers, `none` for none.
///
/// The operations that give lists of slots are for editing and allocate; the cycle check does not.
class ModulationMatrix::Controller {
public:
    using SlotList = std::vector<int>;

    static constexpr int none = ModulationLayout::none;
    /// Matches every group or class in `findSlotsByGroup`.
    static constexpr int any = -1;

    explicit Controller(const ModulationLayout& layout);
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;
    virtual ~Controller() = default;

    /// The level that an editor gives a new routing.
    Property<float> defaultLevel{0.5f};

    /// Brackets edits that belong together. Brackets nest.
    virtual void beginChange() = 0;
    virtual void endChange() = 0;

    virtual int getSource(int slot) const = 0;
    virtual int getTarget(int slot) const = 0;
    virtual float getLevel(int slot) const = 0;
    virtual bool isBypassed(int slot) const = 0;
    virtual bool isInverted(int slot) const = 0;

    virtual void setSource(int slot, int source) = 0;
    virtual void setTarget(int slot, int target) = 0;
    virtual void setLevel(int slot, float level) = 0;
    virtual void setBypassed(int slot, bool bypassed) = 0;
    virtual void setInverted(int slot, bool inverted) = 0;

    /// The first empty slot, else the first that is not connectable, else `none`.
    virtual int findFreeSlot();

    virtual SlotList findSlotsBySourceRange(int first, int count) const;
    virtual SlotList findSlotsBySource(int source) const { return findSlotsBySourceRange(source, 1); }
    /// The slots that have a source of this group and a target of this class.
    virtual SlotList findSlotsByGroup(int sourceGroup, int targetClass) const;
    virtual SlotList findSlotsByTargets(std::span<const int> wanted) const;
    virtual SlotList findSlotsByTargetRange(int first, int count) const;
    virtual SlotList findSlotsByTarget(int target) const { return findSlotsByTargetRange(target, 1); }

    /// Whether a slot is complete, is not bypassed, and its target feeds neither its source nor its level. Other
    /// slots count towards such a cycle whether or not they are in effect.
    bool isSlotConnectable(int slot);

    /// Empties a slot and, recursively, the slots that modulate its level. These three append each slot that they
    /// empty to `cleared`, once.
    void clearSlot(int slot, SlotList& cleared);
    /// Clears the slots aimed at a target.
    void releaseTarget(int target, SlotList& cleared);
    /// Clears the slots that use a source or feed it.
    void releaseSource(int source, SlotList& cleared);

protected:
    const ModulationLayout& getLayout() const { return layout; }

    /// Marks a target and, the first time, visits the slots aimed at it.
    virtual void visitTarget(int target);
    /// Visits the targets that a slot's contribution is computed from.
    void visitSlot(int slot);
    /// False when the target was marked already.
    [[nodiscard]] bool markVisited(int target);

private:
    class ChangeBracket;

    bool isVisited(int target) const;

    const ModulationLayout& layout;
    /// A sparse set of targets, which emptying `visited` clears in constant time.
    std::vector<int> visited;
    std::vector<std::size_t> targetPosition;
};
