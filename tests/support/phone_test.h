// A phone with its shell for a system test: the handset's programs are set up before it boots,
// so the home screen, the "Tray" status bar, "MSCProg" and the StartUp folder are there.
#pragma once

#include <string>

#include <kel/keypad.h>
#include <kel/screen.h>
#include <kel/sim/handset.h>

#include "device_test.h"

namespace kel::test {

// The shell alone: tests of the handset and the platform need no Kelvane on it.
class PhoneTest : public DeviceTest {
 protected:
  void Prepare(Device& device) override { sim::SetUpHandset(device, sim::HandsetOptions{.installKelvane = false}); }

  // A key pressed as a finger does (held kTapMs unless told), then the phone runs until idle.
  void Press(BYTE vk, uint32_t holdMs = sim::kTapMs) { sim::PressAndRelease(Phone(), vk, holdMs); }
  // The class of the foreground window, empty when there is none.
  std::u16string ForegroundClass() {
    const HWND fg = ForegroundWindow(Phone());
    for (const WindowInfo& w : TopLevelWindows(Phone()))
      if (w.hwnd == fg) return w.className;
    return u"";
  }
};

}  // namespace kel::test
