#pragma once

#include "core/settings/DisplayPreferences.h"
#include "gui/controls/RootLock.h"
#include "gui/platform/WindowFactory.h"

#include <gtest/gtest.h>

#include <functional>

#include <windows.h>

namespace gui {

/// Ends at the first timer message: those come last, and on a slow machine they never run out.
inline void pumpMessages() {
    MSG message{};
    while (message.message != WM_TIMER && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

/// Runs the message loop until the condition holds. The limit is only there to end a failing test. It counts rounds,
/// not time, so it grows as the machine slows.
[[nodiscard]] inline bool pumpUntil(const std::function<bool()>& condition) {
    constexpr int mostRounds = 6000;
    for (int round = 0; round < mostRounds; ++round, Sleep(5)) {
        pumpMessages();
        if (condition())
            return true;
    }
    return false;
}

/// Plays the host: a top-level window with an editor window in it.
class HostWindow : public testing::Test {
protected:
    ~HostWindow() override {
        close();
        DestroyWindow(host);
        graphicsAccelerationMode = graphicsMode::openGl60Hz;
        forcedBackingScale = 0.0f;
    }

    void open(GraphicsAccelerationMode mode, float scale = 1.0f) {
        ASSERT_NO_FATAL_FAILURE(openAnyBackEnd(mode, scale));
        ASSERT_EQ(ui->frameClock.get(), mode != graphicsMode::gdi) << "OpenGL is not available";
    }

    void openAnyBackEnd(GraphicsAccelerationMode mode, float scale = 1.0f) {
        close();
        graphicsAccelerationMode = mode;
        forcedBackingScale = scale;
        ui = createUserInterface(host, {0, 0, 401, 240}, 0.0f);
        ASSERT_NE(ui, nullptr);
    }

    void close() {
        if (ui)
            root().shutdown();
        ui.reset();
    }

    RootControl& root() const { return ui->rootControl(); }
    HWND window() const { return static_cast<HWND>(root().nativeWindow()); }

    /// At a logical point.
    void sendMouse(UINT message, Point point, WPARAM keys = 0) const {
        const PixelPoint pixel = snapToPixels(point, ui->scale());
        POINT at{pixel.x, pixel.y};
        if (message == WM_MOUSEWHEEL || message == WM_MOUSEHWHEEL)
            ClientToScreen(window(), &at);
        SendMessageW(window(), message, keys, MAKELPARAM(at.x, at.y));
    }

    void click(Point point) const {
        sendMouse(WM_LBUTTONDOWN, point, MK_LBUTTON);
        if (ui)
            sendMouse(WM_LBUTTONUP, point);
    }

    /// Away from the middle of the screen, where the pointer rests.
    HWND host = CreateWindowExW(0, L"STATIC", L"Host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 30, 20, 820, 500,
                                nullptr, nullptr, nullptr, nullptr);
    std::unique_ptr<UserInterface> ui;
};

/// Adapts a function to an event.
struct Callback {
    Callback(NotifyEvent& event, std::function<void()> function) : action(std::move(function)) {
        event.addHandler(this, &Callback::run);
    }
    Callback(const Callback&) = delete;

    void run() { action(); }

    std::function<void()> action;
};

} // namespace gui
