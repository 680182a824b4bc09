/*
 * Edits a text in a native edit box placed over it. Opening creates the box, stores the editor's
 * address in the window and puts editProcedure in front of the box's own procedure, so that
 * messages find their way back to the object. Keys that end editing go through handleKey() to
 * finish(). A null box means that none is open, and closing, selecting and reading all accept
 * that.
 */
#include "gui/windows/WindowsTextEditor.h"

#include "core/windows/WideText.h"
#include "core/windows/WindowsModule.h"
#include "gui/controls/RootLock.h"
#include "gui/platform/UserInterface.h"
#include "gui/windows/WindowsText.h"

#include <utility>

namespace gui {
namespace {

DWORD styleFor(Alignment alignment) {
    const DWORD placement = alignment == Alignment::center  ? ES_CENTER
                            : alignment == Alignment::right ? ES_RIGHT
                                                            : ES_LEFT;
    return WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | placement;
}

} // namespace

WindowsTextEditor::~WindowsTextEditor() {
    // The base destructor could no longer reach this override, so the window must go here.
    WindowsTextEditor::closeNativeEditor();
}

void WindowsTextEditor::openNativeEditor() {
    const PixelRect place = snapToPixels(rectangle.get(), ui().scale());
    box = CreateWindowExW(0, L"EDIT", utf8ToUtf16(text().text.get()).c_str(), styleFor(alignment), place.left,
                          place.top, place.width(), place.height(),
                          static_cast<HWND>(ui().rootControl().nativeWindow()), nullptr, getModuleHandle(), nullptr);
    if (box == nullptr)
        return;
    // Must be in place before the procedure is replaced, since editProcedure takes the editor from
    // here.
    SetWindowLongPtrW(box, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    boxProcedure =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&editProcedure)));

    font = WindowsText::createFont(text(), ui().scale());
    SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
    SetFocus(box);
    selectAll();
}

void WindowsTextEditor::closeNativeEditor() {
    // With box cleared first, a call that comes back in while DestroyWindow sends its messages
    // cannot destroy the window twice.
    if (const HWND closing = std::exchange(box, nullptr)) {
        // With the old procedure back, the messages of the destruction no longer reach this
        // object.
        SetWindowLongPtrW(closing, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(boxProcedure));
        DestroyWindow(closing);
    }
    // The box uses the font without owning it, so the font goes after the window.
    font.reset();
}

void WindowsTextEditor::selectAll() {
    if (box != nullptr)
        SendMessageW(box, EM_SETSEL, 0, -1);
}

void WindowsTextEditor::readNativeText() {
    if (box == nullptr)
        return;
    // One more for the terminating null: "abc" needs 4.
    std::wstring content(static_cast<std::size_t>(GetWindowTextLengthW(box)) + 1, L'\0');
    GetWindowTextW(box, content.data(), static_cast<int>(content.size()));
    text().text = terminatedUtf16ToUtf8(content);
}

LRESULT CALLBACK WindowsTextEditor::editProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The box would only beep.
    if (message == WM_CHAR && (wParam == L'\t' || wParam == L'\r'))
        return 0;

    // The box's own procedure may set off code that destroys the editor, so the pointer is tested
    // again before handleKey().
    const SafePointer editor(reinterpret_cast<WindowsTextEditor*>(GetWindowLongPtrW(window, GWLP_USERDATA)));
    if (message == WM_NCDESTROY)
        editor->box = nullptr; // destroyed along with its parent
    const LRESULT result = CallWindowProcW(editor->boxProcedure, window, message, wParam, lParam);

    // A host's dialog would keep Tab, Enter and Escape for itself.
    if (message == WM_GETDLGCODE)
        return result | DLGC_WANTALLKEYS;
    if (message == WM_KEYDOWN && editor) {
        try {
            editor->handleKey(wParam);
        } catch (...) { // NOLINT(bugprone-empty-catch)
            // No exception may reach the host's message loop; the box stays open.
        }
    }
    return result;
}

// GetKeyState is negative while a key is held, so Tab with Shift down finishes as shiftTab.
void WindowsTextEditor::handleKey(WPARAM key) {
    const RootLock lock(ui().rootControl());
    if (key == VK_RETURN)
        finish(FinishReason::enter);
    else if (key == VK_ESCAPE)
        finish(FinishReason::escape);
    else if (key == VK_TAB)
        finish(GetKeyState(VK_SHIFT) < 0 ? FinishReason::shiftTab : FinishReason::tab);
    else if (key == 'A' && GetKeyState(VK_CONTROL) < 0)
        selectAll();
}

} // namespace gui
