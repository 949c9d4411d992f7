#include <kel/sim/handset.h>

#include <kel/keypad.h>
#include <kel/sim/install_kelvane.h>
#include <windows.h>

#include "handset/handset_internal.h"
#include "handset/provision.h"

namespace kel::sim {

void SetUpHandset(Device& device, const HandsetOptions& options) {
  device.RegisterProgram(kShellProgram, ShellMain);
  device.RegisterProgram(kStartMenuProgram, StartMenuMain);
  size_t count = 0;
  const StockApp* apps = StockApps(&count);
  for (size_t i = 0; i < count; ++i) {
    const StockApp& app = apps[i];
    device.RegisterProgram(app.path, [&app](HINSTANCE instance, LPWSTR line) { return StockAppMain(app, instance, line); });
  }
  device.AddBootHook([options](Device& phone, bool firstBoot) {
    if (firstBoot) ProvisionFirstBoot();
    if (firstBoot && options.installKelvane) InstallKelvane(phone);  // until the package installs it
    WritePhoneState(phone.Options().condition);
    // Home brings the home screen forward whoever holds the key.
    SetKeyObserver(phone, [](BYTE vk, bool down) {
      if (vk == VK_THOME && down) PostMessageW(GetDesktopWindow(), WM_SHELL_GOHOME, 0, 0);
    });
    phone.StartProcess(kShellProgram, u"");
  });
}

void ConditionChanged(Device& device) {
  if (!device.IsOn()) return;
  WritePhoneState(device.Options().condition);
  for (const char16_t* shown : {kTrayClass, kHomeScreenClass})
    if (HWND hwnd = FindWindowW(shown, nullptr)) PostMessageW(hwnd, WM_SETTINGCHANGE, 0, 0);
}

void PressAndRelease(Device& device, BYTE vk, uint32_t holdMs) {
  PressKeyDown(device, vk);
  device.RunFor(holdMs);
  PressKeyUp(device, vk);
  device.RunUntilIdle();
}

}  // namespace kel::sim
