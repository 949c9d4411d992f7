/*
 * Has the shell's tray window drawn again when something it shows changes, and tells which text
 * input mode the focused edit control is in.
 */
#include "shell/status_bar.h"

#include "controls/controls.h"
#include "controls/edit.h"
#include "core/device_core.h"
#include "user/painting.h"
#include "user/window_manager.h"
#include <kel/keypad.h>
#include <plat/text.h>

namespace kel {

void StatusBarChanged(DeviceCore& core) {
  WindowManager* wm = core.windows.get();
  if (!wm) return;
  for (HWND h : wm->ZOrder()) {
    Window* w = wm->Find(h);
    // Windows already being destroyed are passed over, and each remaining one of the tray class is
    // invalidated.
    if (w && !w->destroying && w->cls && w->cls->folded == u"TRAY") InvalidateWindow(*w, nullptr, false);
  }
}

InputMode FocusInputMode(Device& device) {
  if (!device.IsOn() || !device.Core().controls) return InputMode::None;
  const HWND focus = device.Core().windows->KeyFocus();
  const EditState* edit = device.Core().controls->Get<EditState>(focus);
  // A focus without edit state, such as a button or no window, has no input mode.
  if (!edit) return InputMode::None;
  switch (edit->tap.CurrentMode()) {
    case MultiTap::Mode::Small: return InputMode::Small;
    case MultiTap::Mode::NextCapital: return InputMode::NextCapital;
    case MultiTap::Mode::Capitals: return InputMode::Capitals;
    case MultiTap::Mode::Digits: return InputMode::Digits;
  }
  return InputMode::None;
}

}  // namespace kel
