#pragma once

#include <memory>
#include <type_traits>

#include <windows.h>

/// Owners for the system's handles.
namespace gui {

template <auto release>
struct HandleReleaser {
    template <typename Handle>
    void operator()(Handle handle) const {
        release(handle);
    }
};

template <typename Handle, auto release>
using UniqueHandle = std::unique_ptr<std::remove_pointer_t<Handle>, HandleReleaser<release>>;

using KernelHandle = UniqueHandle<HANDLE, CloseHandle>;
using FontHandle = UniqueHandle<HFONT, DeleteObject>;

/// A DLL from the system folder, where no file planted beside a project or a host can stand in for it.
class SystemLibrary {
public:
    explicit SystemLibrary(const wchar_t* fileName)
        : library(LoadLibraryExW(fileName, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {}

    /// Null if the library or the function is missing.
    template <typename Function>
    Function find(const char* name) const {
        return library ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library.get(), name)))
                       : nullptr;
    }

    /// For functions that are kept until the module unloads, when freeing a library is no longer safe.
    void keepLoaded() { static_cast<void>(library.release()); }

private:
    UniqueHandle<HMODULE, FreeLibrary> library;
};

/// The device context of a window, or of the screen for null.
class WindowContext {
public:
    explicit WindowContext(HWND of) : window(of), context(GetDC(of)) {}
    WindowContext(const WindowContext&) = delete;
    WindowContext& operator=(const WindowContext&) = delete;
    ~WindowContext() {
        if (context != nullptr)
            ReleaseDC(window, context);
    }

    HDC get() const { return context; }

private:
    HWND window;
    HDC context;
};

/// The device context for answering a WM_PAINT.
class PaintContext {
public:
    explicit PaintContext(HWND of) : window(of) { BeginPaint(window, &paint); }
    PaintContext(const PaintContext&) = delete;
    PaintContext& operator=(const PaintContext&) = delete;
    ~PaintContext() { EndPaint(window, &paint); }

    HDC get() const { return paint.hdc; }

private:
    HWND window;
    PAINTSTRUCT paint{};
};

/// An off-screen device context. What was selected into it is free again once it is gone.
class MemoryContext {
public:
    explicit MemoryContext(HDC compatibleWith = nullptr) : context(CreateCompatibleDC(compatibleWith)) {
        SaveDC(get());
    }
    MemoryContext(const MemoryContext&) = delete;
    MemoryContext& operator=(const MemoryContext&) = delete;
    ~MemoryContext() { RestoreDC(get(), -1); }

    void select(HGDIOBJ object) const { SelectObject(get(), object); }
    HDC get() const { return context.get(); }

private:
    UniqueHandle<HDC, DeleteDC> context;
};

} // namespace gui
