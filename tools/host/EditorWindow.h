#pragma once

#include "tools/host/HostedPlugin.h"

#include <chrono>

/// A host's window with a plug-in's editor in it. It follows the editor's size.
///
/// Debian's Wine never shows an OpenGL child window, so under Wine such an editor is taken out of the frame and kept
/// on top of it instead.
class EditorWindow {
public:
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> pixels; ///< 0x00RRGGBB, from the top row down.

        void saveAsBitmap(const std::string& path) const;
    };

    explicit EditorWindow(HostedPlugin& plugin);
    EditorWindow(const EditorWindow&) = delete;
    EditorWindow& operator=(const EditorWindow&) = delete;
    ~EditorWindow();

    HWND frame() const { return frame_; }
    /// The plug-in's own window, which takes the pointer's messages.
    HWND editor() const { return editor_; }
    SIZE clientSize() const;
    bool usesOpenGl() const;
    bool wasClosedByUser() const { return closedByUser; }

    /// What the screen shows where the editor is.
    Picture capture() const;

private:
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    void resize(SIZE size);
    void liftEditor();
    void placeLiftedEditor() const;

    HostedPlugin& plugin;
    HWND frame_ = nullptr;
    HWND editor_ = nullptr;
    bool lifted = false;
    bool closedByUser = false;
};

/// Dispatches the thread's waiting messages.
void dispatchMessages();

/// Runs the message loop and the plug-in's `idle` until `isDone`; false when `limit` came first.
bool runUntil(HostedPlugin& plugin, std::chrono::milliseconds limit, const std::function<bool()>& isDone);
