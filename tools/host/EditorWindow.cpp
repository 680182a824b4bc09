/*
 * Puts a plug-in's editor into a frame window and takes pictures of it from the screen. The
 * constructor opens the editor and fits the frame to it; later size requests from the plug-in go
 * through the same resize. A lifted editor is a top-level window, which windowProcedure moves
 * along with the frame. runUntil keeps messages and the plug-in's idle work going while a caller
 * waits.
 */
#include "tools/host/EditorWindow.h"

#include "core/streams/BinaryDataWriter.h"

#include <stdexcept>

namespace {

constexpr wchar_t frameClassName[] = L"NoctaTestHost";
constexpr DWORD frameStyle = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr int frameMargin = 40;

bool runsUnderWine() {
    // Wine's ntdll exports this function, and that of Windows does not.
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

POINT clientOrigin(HWND window) {
    POINT origin{};
    ClientToScreen(window, &origin);
    return origin;
}

BITMAPINFOHEADER topDownHeader(int width, int height) {
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    // A negative height puts the top row first, in the captured memory as well as in the saved
    // file.
    header.biHeight = -height;
    header.biPlanes = 1;
    header.biBitCount = 32;
    return header;
}

} // namespace

EditorWindow::EditorWindow(HostedPlugin& plugin) : plugin(plugin) {
    WNDCLASSW frameClass{};
    frameClass.lpfnWndProc = windowProcedure;
    frameClass.lpszClassName = frameClassName;
    RegisterClassW(&frameClass); // refused from the second time on
    frame_ = CreateWindowExW(0, frameClassName, L"Nocta", frameStyle, frameMargin, frameMargin, 1, 1, nullptr, nullptr,
                             nullptr, nullptr);
    // Messages sent during CreateWindowExW come before this, so windowProcedure finds no object
    // for them and leaves them to the default.
    SetWindowLongPtrW(frame_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));

    try {
        resize(plugin.openEditor(frame_));
    } catch (...) {
        // The destructor does not run for a constructor that throws, so the frame has to be
        // destroyed here.
        DestroyWindow(frame_);
        throw;
    }
    plugin.onEditorResize = [this](SIZE size) { resize(size); };
    // The editor is taken to be the frame's child, so this must come after openEditor has made it
    // and before liftEditor takes it out of the frame.
    editor_ = GetWindow(frame_, GW_CHILD);
    ShowWindow(frame_, SW_SHOW);
    if (runsUnderWine() && usesOpenGl())
        liftEditor();
}

EditorWindow::~EditorWindow() {
    // The editor closes while its frame still exists. The callback captures this object, so it
    // must not stay behind in the plug-in, which lives on.
    plugin.closeEditor();
    plugin.onEditorResize = nullptr;
    DestroyWindow(frame_);
}

SIZE EditorWindow::clientSize() const {
    RECT client{};
    GetClientRect(frame_, &client);
    return {client.right, client.bottom};
}

bool EditorWindow::usesOpenGl() const {
    const HDC context = GetDC(editor_);
    const bool hasPixelFormat = GetPixelFormat(context) != 0;
    ReleaseDC(editor_, context);
    return hasPixelFormat;
}

void EditorWindow::resize(SIZE size) {
    RECT outer{0, 0, size.cx, size.cy};
    AdjustWindowRect(&outer, frameStyle, FALSE);
    SetWindowPos(frame_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void EditorWindow::liftEditor() {
    SetWindowLongPtrW(editor_, GWL_STYLE, (GetWindowLongPtrW(editor_, GWL_STYLE) & ~WS_CHILD) | WS_POPUP);
    SetParent(editor_, nullptr);
    lifted = true;
    placeLiftedEditor();
}

void EditorWindow::placeLiftedEditor() const {
    const POINT origin = clientOrigin(frame_);
    SetWindowPos(editor_, HWND_TOPMOST, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

LRESULT CALLBACK EditorWindow::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<EditorWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && message == WM_CLOSE) {
        // DefWindowProcW would destroy the frame on WM_CLOSE. Returning 0 keeps it until the
        // destructor, and the flag tells the caller through wasClosedByUser.
        self->closedByUser = true;
        return 0;
    }
    if (self && self->lifted && message == WM_MOVE)
        self->placeLiftedEditor();
    return DefWindowProcW(window, message, wParam, lParam);
}

EditorWindow::Picture EditorWindow::capture() const {
    const auto [width, height] = clientSize();
    const POINT origin = clientOrigin(editor_);
    const BITMAPINFO format{topDownHeader(width, height), {}};

    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(screen, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    SelectObject(memory, bitmap);

    Picture picture{width, height, {}};
    if (bits && BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY)) {
        for (const std::uint32_t pixel : std::span(static_cast<const std::uint32_t*>(bits), width * height))
            picture.pixels.push_back(pixel & 0xffffff);
    }
    // The bitmap is still selected into the memory context, and GDI does not delete a selected
    // bitmap, so the context goes first.
    DeleteDC(memory);
    DeleteObject(bitmap);
    ReleaseDC(nullptr, screen);
    // Also reached when the client area is empty, since there are no pixels to copy then.
    if (picture.pixels.empty())
        throw std::runtime_error("cannot read the screen");
    return picture;
}

void EditorWindow::Picture::saveAsBitmap(const std::string& path) const {
    constexpr WORD bitmapMagic = 0x4d42; // "BM"
    const auto data = std::as_bytes(std::span(pixels));
    const BITMAPINFOHEADER header = topDownHeader(width, height);
    // The headers take 14 and 40 bytes, so the pixels start at byte 54. With 4 bytes to a pixel,
    // rows need no padding.
    constexpr DWORD dataOffset = sizeof(BITMAPFILEHEADER) + sizeof header;
    const BITMAPFILEHEADER fileHeader{bitmapMagic, static_cast<DWORD>(dataOffset + data.size()), 0, 0, dataOffset};

    BinaryFileWriter file(path);
    file.writeBytes(std::as_bytes(std::span(&fileHeader, 1)));
    file.writeBytes(std::as_bytes(std::span(&header, 1)));
    file.writeBytes(data);
    if (!file.close())
        throw std::runtime_error("cannot write " + path);
}

void dispatchMessages() {
    for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

bool runUntil(HostedPlugin& plugin, std::chrono::milliseconds limit, const std::function<bool()>& isDone) {
    constexpr DWORD idleIntervalMs = 10;
    for (const auto start = std::chrono::steady_clock::now();;) {
        dispatchMessages();
        plugin.idle();
        // Checked before the limit, so even a limit of 0 gives one full pass.
        if (isDone())
            return true;
        if (std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start) >= limit)
            return false;
        // Sleeps for at most 10 ms and wakes early for a new message, so idle is called regularly
        // without a busy loop.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, idleIntervalMs, QS_ALLINPUT);
    }
}
