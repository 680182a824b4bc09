/*
 * Counts each hold of the root lock in lockDepth, and compares epochs on leaving a scope so that
 * holds voided by a shut-down are neither released nor taken again.
 */
#include "gui/controls/RootLock.h"

namespace gui {

RootLock::RootLock(RootControl& rootControl) : root(&rootControl), epoch(rootControl.lockEpoch) {
    if (!root)
        return;
    root->getLock().lock();
    ++root->lockDepth;
    epoch = root->lockEpoch; // A shut-down may have happened during the wait.
}

RootLock::~RootLock() {
    if (!root || epoch != root->lockEpoch)
        return;
    --root->lockDepth;
    root->getLock().unlock();
}

RootUnlock::RootUnlock(RootControl& rootControl)
    : root(&rootControl), epoch(rootControl.lockEpoch), depth(rootControl.releaseLockCompletely()) {}

RootUnlock::~RootUnlock() {
    if (!root || epoch != root->lockEpoch)
        return;
    for (int i = 0; i < depth; ++i) {
        root->getLock().lock();
        ++root->lockDepth;
    }
}

} // namespace gui
