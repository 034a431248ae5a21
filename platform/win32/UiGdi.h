// Scoped owners for GDI objects, DCs and icons, so that no paint path selects or
// frees by hand: each guard undoes exactly what it did, in reverse order of making.
#pragma once

#include <windows.h>

#include <utility>

namespace kvo::ui::win32 {

// An object selected into a DC while the guard lives; the one it replaced comes back.
class SelectedObject {
 public:
  SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), old_(dc && object ? ::SelectObject(dc, object) : nullptr) {}
  ~SelectedObject() {
    if (old_) ::SelectObject(dc_, old_);
  }
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// A memory DC like another one, deleted at the end.
class MemoryDC {
 public:
  explicit MemoryDC(HDC like) : dc_(::CreateCompatibleDC(like)) {}
  ~MemoryDC() {
    if (dc_) ::DeleteDC(dc_);
  }
  MemoryDC(const MemoryDC&) = delete;
  MemoryDC& operator=(const MemoryDC&) = delete;
  HDC get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  HDC dc_;
};

// A window's DC (the screen's for nullptr), released at the end.
class WindowDC {
 public:
  explicit WindowDC(HWND hwnd) : hwnd_(hwnd), dc_(::GetDC(hwnd)) {}
  ~WindowDC() {
    if (dc_) ::ReleaseDC(hwnd_, dc_);
  }
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;
  HDC get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  HWND hwnd_;
  HDC dc_;
};

// BeginPaint for the guard's life, EndPaint at the end.
class PaintDC {
 public:
  explicit PaintDC(HWND hwnd) : hwnd_(hwnd), dc_(::BeginPaint(hwnd, &ps_)) {}
  ~PaintDC() { ::EndPaint(hwnd_, &ps_); }
  PaintDC(const PaintDC&) = delete;
  PaintDC& operator=(const PaintDC&) = delete;
  HDC get() const { return dc_; }
  const RECT& area() const { return ps_.rcPaint; }  // what needs painting

 private:
  HWND hwnd_;
  PAINTSTRUCT ps_{};
  HDC dc_;
};

// Owner of one GDI object (bitmap, brush, font), deleted at the end. Movable, so
// caches can hold them.
template <class T>
class GdiObject {
 public:
  GdiObject() = default;
  explicit GdiObject(T h) : h_(h) {}
  GdiObject(GdiObject&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
  GdiObject& operator=(GdiObject&& o) noexcept {
    if (this != &o) Reset(std::exchange(o.h_, nullptr));
    return *this;
  }
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  ~GdiObject() { Reset(); }
  T get() const { return h_; }
  explicit operator bool() const { return h_ != nullptr; }
  void Reset(T h = nullptr) {
    if (h_) ::DeleteObject(h_);
    h_ = h;
  }

 private:
  T h_ = nullptr;
};

// Owner of an icon made for us (not a shared one), destroyed at the end.
class IconHandle {
 public:
  IconHandle() = default;
  explicit IconHandle(HICON h) : h_(h) {}
  IconHandle(IconHandle&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
  IconHandle& operator=(IconHandle&& o) noexcept {
    if (this != &o) {
      if (h_) ::DestroyIcon(h_);
      h_ = std::exchange(o.h_, nullptr);
    }
    return *this;
  }
  IconHandle(const IconHandle&) = delete;
  IconHandle& operator=(const IconHandle&) = delete;
  ~IconHandle() {
    if (h_) ::DestroyIcon(h_);
  }
  HICON get() const { return h_; }
  explicit operator bool() const { return h_ != nullptr; }

 private:
  HICON h_ = nullptr;
};

}  // namespace kvo::ui::win32
