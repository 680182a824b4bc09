#pragma once

#include "gui/controls/RootControl.h"

namespace gui {

/// Holds a window's root lock for a scope, on any thread. Scopes nest, and the root may be shut down or destroyed
/// inside one.
class RootLock {
public:
    explicit RootLock(RootControl& rootControl);
    ~RootLock();
    RootLock(const RootLock&) = delete;
    RootLock& operator=(const RootLock&) = delete;

    bool rootAlive() const { return static_cast<bool>(root); }

private:
    SafePointer<RootControl> root;
    int epoch;
};

/// Lets go of this thread's `RootLock`s for a scope, so that the render thread can draw during a modal loop or a wait.
///
///     const RootUnlock modal(root);
///     const bool confirmed = runDialog();
///     return confirmed && modal.rootAlive();
class RootUnlock {
public:
    explicit RootUnlock(RootControl& rootControl);
    ~RootUnlock();
    RootUnlock(const RootUnlock&) = delete;
    RootUnlock& operator=(const RootUnlock&) = delete;

    /// False once the host has closed the editor.
    bool rootAlive() const { return static_cast<bool>(root); }

private:
    SafePointer<RootControl> root;
    int epoch;
    int depth;
};

} // namespace gui
