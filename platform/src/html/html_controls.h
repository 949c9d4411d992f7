// The HTML controls of a phone, by window. The device holds the table (DeviceCore::html), so a
// control's page lives exactly as long as its window or, for a window that went silently with
// its thread, until the next control is made or the phone switches off.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include <plat/types.h>

namespace kel {

struct DeviceCore;

namespace html {

class HtmlControl;

class HtmlControls {
 public:
  HtmlControls();
  ~HtmlControls();
  HtmlControls(const HtmlControls&) = delete;
  HtmlControls& operator=(const HtmlControls&) = delete;

  HtmlControl* Find(HWND hwnd) const;
  // A new control for a window being created; records of windows that are gone are dropped.
  HtmlControl& Add(HWND hwnd);
  void Remove(HWND hwnd);

 private:
  std::unordered_map<uint32_t, std::unique_ptr<HtmlControl>> controls_;
};

// The phone's table, made when first needed.
HtmlControls& ControlsOf(DeviceCore& core);

}  // namespace html
}  // namespace kel
