/*
 * Declares the editor whose native box exists at most between openNativeEditor() and
 * closeNativeEditor().
 */
#pragma once

#include "gui/platform/TextEditor.h"
#include "gui/windows/Handles.h"

namespace gui {

/// Edits in an "EDIT" child of the window.
class WindowsTextEditor : public TextEditor {
public:
    explicit WindowsTextEditor(UserInterface& userInterface) : TextEditor(userInterface) {}
    ~WindowsTextEditor() override;

private:
    void openNativeEditor() override;
    void closeNativeEditor() override;
    void selectAll() override;
    void readNativeText() override;

    static LRESULT CALLBACK editProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void handleKey(WPARAM key);

    HWND box = nullptr;
    // The procedure the box had before editProcedure, which still passes messages on to it.
    WNDPROC boxProcedure = nullptr;
    // Must outlive the box, which draws with it.
    FontHandle font;
};

} // namespace gui
