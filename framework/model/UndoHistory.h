#pragma once

#include "framework/model/StateList.h"

/// A ring of whole states: the current one and up to 99 steps around it.
class GenericPlugin::UndoHistory {
public:
    static constexpr int capacity = 100;

    explicit UndoHistory(GenericPlugin& plugin) : plugin(plugin), states(plugin, capacity) {}

    /// Records where the first undo will lead. Does nothing once there is a step.
    void captureInitialState();

    /// Records the current state as a new step, and forgets what could have been redone.
    void push(std::string label = {});

    /// These do nothing when there is no step in their direction.
    void undo();
    void redo();

    int getUndoCount() const { return undoCount; }
    int getRedoCount() const { return redoCount; }

    /// The state last recorded or restored. The model's values differ from it when there is something to push.
    const StateRecord& getCurrent() const { return states[index]; }

private:
    void step(int distance);

    GenericPlugin& plugin;
    StateList states;
    int index = 0;
    std::atomic<int> undoCount{0};
    std::atomic<int> redoCount{0};
};
