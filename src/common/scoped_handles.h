#pragma once
// Owners of system handles: each gives its handle back when it goes out of
// scope, so that every path out of a function releases it. They move; they do
// not copy.

#include <windows.h>

#include <utility>

inline void closeKey(HKEY key) { RegCloseKey(key); }
inline void freeLibrary(HMODULE library) { FreeLibrary(library); }
inline void closeKernelObject(HANDLE object) { CloseHandle(object); }
inline void destroyWindow(HWND window) { DestroyWindow(window); }
inline void deleteDc(HDC dc) { DeleteDC(dc); }
template <typename Object>
void deleteGdiObject(Object object) {
    DeleteObject(object);
}

// A handle that one call releases: a registry key, a loaded library, a kernel
// object (a process, a file, a snapshot), a GDI object, a memory device context
// or a window.
template <typename Handle, void (*close)(Handle)>
class ScopedHandle {
public:
    ScopedHandle() = default;
    explicit ScopedHandle(Handle handle) : handle_(handle) {}
    ScopedHandle(ScopedHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    ScopedHandle& operator=(ScopedHandle&& other) noexcept {
        if (this != &other) reset(std::exchange(other.handle_, nullptr));
        return *this;
    }
    ~ScopedHandle() { reset(); }

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    // Where a call that opens the handle stores it; whatever was held is released first.
    Handle* receive() {
        reset();
        return &handle_;
    }
    void reset(Handle handle = nullptr) {
        if (handle_ != nullptr) close(handle_);
        handle_ = handle;
    }

private:
    Handle handle_ = nullptr;
};

using ScopedKey = ScopedHandle<HKEY, closeKey>;
using ScopedLibrary = ScopedHandle<HMODULE, freeLibrary>;
// Calls that fail with INVALID_HANDLE_VALUE give it through validHandle.
using ScopedKernelObject = ScopedHandle<HANDLE, closeKernelObject>;
template <typename Object>
using ScopedGdiObject = ScopedHandle<Object, deleteGdiObject<Object>>;
using ScopedWindow = ScopedHandle<HWND, destroyWindow>;
// A device context of CreateCompatibleDC's (GetDC's go back through WindowDc).
using ScopedMemoryDc = ScopedHandle<HDC, deleteDc>;

inline HANDLE validHandle(HANDLE handle) { return handle == INVALID_HANDLE_VALUE ? nullptr : handle; }

// A window's device context from GetDC, given back with ReleaseDC.
class WindowDc {
public:
    WindowDc() = default;
    explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    WindowDc(WindowDc&& other) noexcept
        : window_(std::exchange(other.window_, nullptr)), dc_(std::exchange(other.dc_, nullptr)) {}
    WindowDc& operator=(WindowDc&& other) noexcept {
        if (this == &other) return *this;
        reset();
        window_ = std::exchange(other.window_, nullptr);
        dc_ = std::exchange(other.dc_, nullptr);
        return *this;
    }
    ~WindowDc() { reset(); }

    HDC get() const { return dc_; }
    void reset() {
        if (dc_ != nullptr) ReleaseDC(window_, dc_);
        window_ = nullptr;
        dc_ = nullptr;
    }

private:
    HWND window_ = nullptr;
    HDC dc_ = nullptr;
};

// A GDI object selected into a device context until the owner goes; then the
// object that was selected before is again.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~SelectedObject() { SelectObject(dc_, previous_); }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// A window class registered for as long as the owner lives.
class ScopedWindowClass {
public:
    explicit ScopedWindowClass(const WNDCLASSA& windowClass)
        : name_(windowClass.lpszClassName),
          instance_(windowClass.hInstance),
          registered_(RegisterClassA(&windowClass) != 0) {}
    ~ScopedWindowClass() {
        if (registered_) UnregisterClassA(name_, instance_);
    }
    ScopedWindowClass(const ScopedWindowClass&) = delete;
    ScopedWindowClass& operator=(const ScopedWindowClass&) = delete;

    bool registered() const { return registered_; }

private:
    const char* name_;
    HINSTANCE instance_;
    bool registered_;
};

// A paint between BeginPaint and EndPaint.
class PaintDc {
public:
    explicit PaintDc(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
    PaintDc(PaintDc&& other) noexcept
        : window_(std::exchange(other.window_, nullptr)), paint_(other.paint_), dc_(other.dc_) {}
    PaintDc& operator=(PaintDc&&) = delete;
    ~PaintDc() {
        if (window_ != nullptr) EndPaint(window_, &paint_);
    }

    HDC get() const { return dc_; }

private:
    HWND window_;
    PAINTSTRUCT paint_ = {};
    HDC dc_;
};
