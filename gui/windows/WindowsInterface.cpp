/*
 * Builds the Windows side of an editor: a root control with its window, and the platform's
 * versions of bitmaps, texts, timers, menus and dialogs. The constructor creates the root first
 * and sets the scale afterwards; the factory methods then hand the root or the backing to what
 * they make. Destruction runs the other way, with the root shut down before the components go.
 */
#include "gui/windows/WindowsInterface.h"

#include "core/settings/DisplayPreferences.h"
#include "core/windows/WideText.h"
#include "gui/platform/WindowFactory.h"
#include "gui/windows/NativeWindowsControl.h"
#include "gui/windows/WindowsText.h"
#include "gui/windows/WindowsTextEditor.h"
#include "gui/windows/WindowsTimer.h"
#include "gui/windows/dialogs/ModalLoop.h"
#include "gui/windows/dialogs/WindowsOpenSaveDialog.h"
#include "gui/windows/dialogs/WindowsPopupMenu.h"
#include "gui/windows/dialogs/WindowsSelectFolderDialog.h"
#include "gui/windows/opengl/AcceleratedWindowsControl.h"

#include <limits>

namespace gui {

// Turns standard exceptions into null, so a window that can't be created reaches the caller as a
// missing interface.
std::unique_ptr<UserInterface> createUserInterface(NativeWindow parent, const Rect& placement, float scale) {
    try {
        return std::make_unique<WindowsInterface>(static_cast<HWND>(parent), placement, scale);
    } catch (const std::exception&) {
        return nullptr;
    }
}

WindowsInterface::WindowsInterface(HWND hostWindow, const Rect& placement, float scale) {
    // The placement is in pixels already, so it is snapped at a scale of 1.
    setRootControl(createRootControl(hostWindow, snapToPixels(placement, 1.0f)));
    // A scale of 1.5 is taken as it is; 0, or anything within rounding error of it, means that the
    // caller has no preference.
    backing().setScale(std::abs(scale) > std::numeric_limits<float>::epsilon() ? scale : minimumMonitorScale());
}

WindowsInterface::~WindowsInterface() {
    // In case the owner has not: no frame may be drawn from a tree that is being taken down.
    rootControl().shutdown();
    destroyComponents();
}

std::unique_ptr<WindowsControl> WindowsInterface::createRootControl(HWND hostWindow, const PixelRect& place) {
    if (graphicsAccelerationMode != graphicsMode::gdi) {
        // A window keeps its pixel format for life, so the fallback gets a new one.
        auto accelerated = std::make_unique<AcceleratedWindowsControl>(*this, hostWindow, place);
        // An unusable control is destroyed at the end of the enclosing block, so its window is
        // gone before the replacement is created. The frame clock is switched on for the
        // accelerated control alone.
        if (accelerated->isUsable()) {
            frameClock = true;
            return accelerated;
        }
    }
    return std::make_unique<NativeWindowsControl>(*this, hostWindow, place);
}

WindowsControl& WindowsInterface::windowsRoot() const {
    // The cast holds because the constructor installs what `createRootControl` returns, which is a
    // `WindowsControl` in either mode.
    return static_cast<WindowsControl&>(rootControl());
}

std::unique_ptr<Bitmap> WindowsInterface::createBitmap() {
    return std::make_unique<AcceleratedBitmap>(backing());
}

std::unique_ptr<OpenSaveDialog> WindowsInterface::createOpenDialog() {
    return std::make_unique<WindowsOpenSaveDialog>(rootControl(), WindowsOpenSaveDialog::Mode::open);
}

std::unique_ptr<PopupMenu> WindowsInterface::createPopupMenu() {
    return std::make_unique<WindowsPopupMenu>(windowsRoot());
}

std::unique_ptr<OpenSaveDialog> WindowsInterface::createSaveDialog() {
    return std::make_unique<WindowsOpenSaveDialog>(rootControl(), WindowsOpenSaveDialog::Mode::save);
}

std::unique_ptr<SelectFolderDialog> WindowsInterface::createSelectFolderDialog() {
    return std::make_unique<WindowsSelectFolderDialog>(rootControl());
}

std::unique_ptr<Text> WindowsInterface::createText() {
    return std::make_unique<WindowsText>(backing());
}

std::unique_ptr<TextEditor> WindowsInterface::createTextEditor() {
    return std::make_unique<WindowsTextEditor>(*this);
}

std::unique_ptr<Timer> WindowsInterface::createTimer() {
    return std::make_unique<WindowsTimer>(windowsRoot());
}

int WindowsInterface::doubleClickHeight() const {
    return GetSystemMetrics(SM_CYDOUBLECLK);
}

int WindowsInterface::doubleClickTime() const {
    return static_cast<int>(GetDoubleClickTime());
}

// Any answer but OK counts as cancelled, including the 0 of a message box that failed to open.
MessageResult WindowsInterface::showMessageBox(const std::string& text, MessageKind kind) {
    const wchar_t* const title = kind == MessageKind::confirmation ? L"Confirmation" : L"Information";
    const UINT buttons = kind == MessageKind::information ? MB_OK : MB_OKCANCEL;
    const std::wstring message = utf8ToUtf16(text);

    const ModalLoop modal(rootControl());
    const int answer = MessageBoxW(modal.owner(), message.c_str(), title, buttons);
    // If the root went away while the box was open, even an OK is reported as cancelled, so the
    // caller doesn't act on it.
    return answer == IDOK && modal.rootAlive() ? MessageResult::ok : MessageResult::cancelled;
}

} // namespace gui
