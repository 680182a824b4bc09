#pragma once

#include "framework/model/StateList.h"

/// The two states of the A/B comparison. The active one is the model's own; the other waits here.
class GenericPlugin::CompareStates {
public:
    static constexpr int slotA = 0;
    static constexpr int slotB = 1;

    explicit CompareStates(GenericPlugin& plugin) : plugin(plugin), states(plugin, 2) {}

    /// Fills both slots with the current state, the first time only.
    void captureFirstState();

    /// Switches to the other slot's state, as one undo step.
    void toggle();

    /// Saves the current state into the active slot and makes `slot` the active one. It restores nothing.
    void select(int slot);

    void copyToOther();

    int getActive() const { return active; }

    /// Whether there is anything to copy. The editor marks each edit.
    bool hasChangedSinceCopy() const { return changedSinceCopy; }
    void markChanged() { changedSinceCopy = true; }

private:
    int other() const { return active == slotA ? slotB : slotA; }

    GenericPlugin& plugin;
    StateList states;
    std::atomic<int> active{slotA};
    std::atomic<bool> changedSinceCopy{false};
    bool firstCaptured = false;
};
