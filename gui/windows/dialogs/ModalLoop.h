#pragma once

#include "gui/controls/RootLock.h"

#include <vector>

#include <windows.h>

namespace gui {

/// The scope of a message box or a system dialog. The render thread goes on drawing, and the thread's other windows,
/// the host's among them, take no input.
class ModalLoop {
public:
    explicit ModalLoop(RootControl& root);
    ModalLoop(const ModalLoop&) = delete;
    ModalLoop& operator=(const ModalLoop&) = delete;
    ~ModalLoop();

    HWND owner() const { return ownerWindow; }

    /// False once the host has closed the editor: nothing of it may be touched then.
    bool rootAlive() const { return unlock.rootAlive(); }

private:
    static BOOL CALLBACK disableThreadWindows(HWND window, LPARAM loop);

    HWND ownerWindow;
    RootUnlock unlock;
    std::vector<HWND> disabledWindows;
};

} // namespace gui
