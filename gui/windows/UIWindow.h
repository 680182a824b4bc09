#pragma once

#include "gui/Geometry.h"

#include <optional>

#include <windows.h>

namespace gui {

/// Owns a window of the class "OV_UIWindow". The class is registered for as long as any such window exists, so the
/// module leaves nothing behind when it is unloaded.
class UIWindow {
public:
    /// A child at `place` in the parent's pixels; without a place, a pop-up that covers the parent's monitor. Throws
    /// `std::runtime_error` if Windows refuses.
    UIWindow(HWND parent, const std::optional<PixelRect>& place);
    UIWindow(const UIWindow&) = delete;
    UIWindow& operator=(const UIWindow&) = delete;
    ~UIWindow();

    /// A pop-up is this much taller than its monitor, or the driver would switch to exclusive full-screen mode.
    static constexpr int popupOverhang = 1;

    /// Null after `forget`.
    HWND handle() const { return window; }

    /// For a window that was destroyed with its parent: its handle may soon be another window's.
    void forget() { window = nullptr; }

private:
    struct ClassUse {
        ClassUse();
        ClassUse(const ClassUse&) = delete;
        ClassUse& operator=(const ClassUse&) = delete;
        ~ClassUse();
    };

    ClassUse classUse;
    HWND window = nullptr;
};

inline PixelRect toPixelRect(const RECT& rect) {
    return {static_cast<int>(rect.left), static_cast<int>(rect.top), static_cast<int>(rect.right),
            static_cast<int>(rect.bottom)};
}

/// Leaves its place, its order and the activation alone.
void resizeWindow(HWND window, int width, int height);

/// In screen coordinates; empty if the window is gone.
PixelRect windowRectOf(HWND window);

} // namespace gui
