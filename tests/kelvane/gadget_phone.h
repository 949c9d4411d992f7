// A phone with Kelvane running whose gadget bar the test opens from the taskbar: the gadget set
// is written first and Kelvane restarted, so the settings it reads at start-up apply.
#pragma once

#include <string>
#include <vector>

#include "gadget_test.h"
#include "kelvane_phone.h"

namespace kel::test {

class GadgetPhone : public KelvanePhone {
 protected:
  void UseGadgets(const std::vector<GadgetEntry>& entries, DWORD autohide = 8) {
    ASSERT_TRUE(InstallGadget(Phone(), "testgadget.dll"));
    OnPhone([&] { WriteGadgets(entries); });
    StoreNumber(u"autohide", autohide);
    PostToKelvane(WM_KEL_RESTART);
    ASSERT_TRUE(MainWindow());
  }
  // Home shows the taskbar, Right opens the gadget bar over it.
  void OpenBar() {
    Press(VK_LWIN);
    Press(VK_RIGHT);
  }
  // The bar: a window of the program's class owned by the main window, on the bottom strip.
  const WindowInfo* Bar() { return Owned(MainWindow(), u""); }
  // The popup of a gadget: owned by the bar, its title the gadget's name.
  const WindowInfo* Popup() {
    const WindowInfo* bar = Bar();
    return bar ? Owned(bar->hwnd, nullptr) : nullptr;
  }
  bool TaskbarShown() {
    for (const WindowInfo& w : TopLevelWindows(Phone()))
      if (w.hwnd == MainWindow()) return w.visible && w.rect.top < 320;
    return false;
  }

 private:
  const WindowInfo* Owned(HWND owner, const char16_t* title) {
    windows_ = TopLevelWindows(Phone());
    for (const WindowInfo& w : windows_)
      if (owner && w.owner == owner && w.className == KEL_MAIN_CLASS && w.visible && (!title || w.title == title))
        return &w;
    return nullptr;
  }
  std::vector<WindowInfo> windows_;
};

}  // namespace kel::test
