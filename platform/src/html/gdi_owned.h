// Drawing objects the control owns. They are let go only while the phone is on: when it
// switches off, the drawing layer frees everything itself.
#pragma once

#include <utility>

#include "core/device_core.h"
#include <plat/gdi.h>

namespace kel::html {

template <class Handle>
class Owned {
 public:
  Owned() = default;
  explicit Owned(Handle handle) : handle_(handle) {}
  ~Owned() { Reset(); }
  Owned(Owned&& other) noexcept : handle_(std::exchange(other.handle_, Handle())) {}
  Owned& operator=(Owned&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, Handle());
    }
    return *this;
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;

  Handle Get() const { return handle_; }
  explicit operator bool() const { return static_cast<bool>(handle_); }
  void Reset() {
    if (handle_ && CorePtr()) Free(handle_);
    handle_ = Handle();
  }

 private:
  static void Free(HDC dc) { DeleteDC(dc); }
  template <class Object>
  static void Free(Object object) { DeleteObject(object); }

  Handle handle_{};
};

// Selects an object into a DC for as long as it lives.
class Selected {
 public:
  Selected(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
  ~Selected() {
    if (old_) SelectObject(dc_, old_);
  }
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

}  // namespace kel::html
