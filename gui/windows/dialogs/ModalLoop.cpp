#include "gui/windows/dialogs/ModalLoop.h"

#include <new>

namespace gui {

ModalLoop::ModalLoop(RootControl& root) : ownerWindow(static_cast<HWND>(root.nativeWindow())), unlock(root) {
    EnumThreadWindows(GetCurrentThreadId(), disableThreadWindows, reinterpret_cast<LPARAM>(this));
}

ModalLoop::~ModalLoop() {
    for (const HWND window : disabledWindows)
        EnableWindow(window, TRUE);
}

BOOL CALLBACK ModalLoop::disableThreadWindows(HWND window, LPARAM loop) {
    auto& self = *reinterpret_cast<ModalLoop*>(loop);
    // The dialog disables its own top-level window, and enables it again before it closes. Were that still disabled
    // then, Windows would activate another application.
    if (window == GetAncestor(self.ownerWindow, GA_ROOT) || !IsWindowVisible(window) || !IsWindowEnabled(window))
        return TRUE;
    try {
        self.disabledWindows.push_back(window);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    EnableWindow(window, FALSE);
    return TRUE;
}

} // namespace gui
