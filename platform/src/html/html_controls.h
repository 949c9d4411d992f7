// The HTML controls of a phone, by window. The device holds the table (DeviceCore::html), so a
// control's page lives exactly as long as its window or, for a window that went silently with
// its thread, until the next control is made or the phone switches off.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>

#include <litehtml.h>

#include <plat/types.h>

namespace kel {

struct DeviceCore;

namespace html {

class HtmlControl;
struct BuiltPage;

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

  // The phone's default look, read once for every control.
  litehtml::context& Context() { return context_; }
  // A page that a control gave up, kept for the next one given the same source by the same
  // program (its fonts are that program's).
  void Keep(std::unique_ptr<BuiltPage> page);
  // The kept page made from key, whose pictures are unchanged; null when there is none.
  std::unique_ptr<BuiltPage> Take(const std::string& key);

 private:
  litehtml::context context_;
  std::unordered_map<uint32_t, std::unique_ptr<HtmlControl>> controls_;
  std::deque<std::unique_ptr<BuiltPage>> kept_;
};

// The phone's table, made when first needed.
HtmlControls& ControlsOf(DeviceCore& core);

}  // namespace html
}  // namespace kel
