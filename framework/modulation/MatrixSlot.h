#pragma once

#include "framework/modulation/ModulationMatrix.h"

/// One route from a source to a target, and whether it is in effect.
///
/// Inside an `UpdateBatch` the setters only store; state and scale follow when the batch ends.
class ModulationMatrix::Slot {
public:
    enum class State {
        inactive, ///< Incomplete, bypassed, or it would close a cycle.
        global,   ///< The same in every voice.
        perVoice, ///< Its source, or something that modulates its level, differs between voices.
    };

    static constexpr int none = ModulationLayout::none;

    Slot(ModulationMatrix& matrix, int index);
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

    int getIndex() const { return index; }
    int getSource() const { return source; }
    int getTarget() const { return target; }
    bool isBypassed() const { return bypassed; }
    bool isInverted() const { return inverted; }
    State getState() const { return state; }
    /// The target that is this slot's level. Its scale converts the source into the units of the slot's target.
    Target& getLevelTarget() const { return levelTarget; }

    /// A number that the layout does not have means `none`.
    void setSource(int newSource);
    void setTarget(int newTarget);
    void setBypassed(bool newBypassed);
    void setInverted(bool newInverted);

    /// Does what was deferred. An inactive slot is looked at in any case, for the cycle that held it may be gone.
    void flushUpdate();

private:
    struct Update {
        bool keepActivity = false;  ///< Without the cycle check.
        bool rescale = false;       ///< Even if the slot was active before.
        bool refreshTarget = false; ///< Even if the slot is per voice, or not, as before.
    };

    bool isComplete() const { return source != none && target != none; }
    /// Inactive, but not empty.
    bool isWaiting() const { return state == State::inactive && (source != none || target != none); }
    /// Marks the slot and returns true while a batch is open.
    [[nodiscard]] bool deferUpdate();

    void updateState(Update update);
    State stateWhenActive() const;
    void updateScale();
    void refreshOthers();
    void leaveTarget();

    ModulationMatrix& matrix;
    Target& levelTarget;
    int index;
    int source = none;
    int target = none;
    State state = State::inactive;
    bool bypassed = false;
    bool inverted = false;
    bool pending = false;
};
