/*
 * Keeps undo steps in a ring, where moving the index and restoring that record is all that undo
 * and redo do.
 */
#include "framework/model/UndoHistory.h"

#include "framework/model/CompareStates.h"

#include <algorithm>

void GenericPlugin::UndoHistory::captureInitialState() {
    if (undoCount == 0 && redoCount == 0)
        states.capture(index, "Initial state");
}

void GenericPlugin::UndoHistory::push(std::string label) {
    index = (index + 1) % capacity;
    states.capture(index, std::move(label));
    redoCount = 0;
    // One slot holds the current state, so at most 99 steps remain; further pushes overwrite the
    // oldest.
    undoCount = std::min(undoCount + 1, capacity - 1);
}

void GenericPlugin::UndoHistory::undo() {
    if (undoCount > 0)
        step(-1);
}

void GenericPlugin::UndoHistory::redo() {
    if (redoCount > 0)
        step(1);
}

void GenericPlugin::UndoHistory::step(int distance) {
    // Adding the capacity keeps the dividend positive: from index 0, undo goes to 99.
    index = (capacity + index + distance) % capacity;
    undoCount += distance;
    redoCount -= distance;

    CompareStates& compareStates = plugin.getCompareStates();
    compareStates.select(states[index].abSlot);
    compareStates.markChanged();
    states.restore(index);
}
