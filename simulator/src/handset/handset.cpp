#include <kel/sim/handset.h>

#include <kel/contacts.h>
#include <kel/keypad.h>
#include <kel/sim/install_kelvane.h>
#include <windows.h>

#include "handset/handset_internal.h"
#include "handset/provision.h"

namespace kel::sim {

namespace {
constexpr uint64_t kPowerOffHoldMs = 1000;
constexpr uint64_t kNotHeld = ~uint64_t{0};
}  // namespace

void SetUpHandset(Device& device, const HandsetOptions& options) {
  // Each program carries its own resources: its icon, and the phone's soft-key bars.
  for (const auto& [path, entry] : std::initializer_list<std::pair<const char16_t*, ProgramEntry>>{
           {kShellProgram, ShellMain},
           {kHomeProgram, HomeMain},
           {kStartMenuProgram, StartMenuMain},
           {kSoundPlayerProgram, SoundPlayerMain},
           {kProfilesProgram, ProfilesMain},
           {kDialerProgram, DialerMain},
           {kInstallerProgram, InstallerMain},
           {kSettingsProgram, SettingsMain},
           {kContactsProgram, ContactsMain},
           {kNotesProgram, NotesMain},
           {kBrowserProgram, BrowserMain},
       })
    device.RegisterProgram(path, entry, HandsetResources(path));
  RegisterPhoneServices(device);
  size_t count = 0;
  const StockApp* apps = StockApps(&count);
  for (size_t i = 0; i < count; ++i) {
    const StockApp& app = apps[i];
    device.RegisterProgram(
        app.path, [&app](HINSTANCE instance, LPWSTR line) { return StockAppMain(app, instance, line); },
        HandsetResources(app.path));
  }
  device.AddBootHook([options](Device& phone, bool firstBoot) {
    if (firstBoot) ProvisionFirstBoot();
    if (firstBoot && options.installKelvane) InstallKelvane(phone);
    WritePhoneState(phone.Options().condition);
    // Home, once released, brings the home screen forward whoever holds the key, unless the
    // keypad is locked (a program that holds it sees the press first and can bring its window
    // back); the power key held a second switches the phone off.
    SetKeyObserver(phone, [&phone, powerDownAt = kNotHeld](BYTE vk, bool down) mutable {
      if (vk == VK_THOME && !down && !KeypadLocked()) PostMessageW(GetDesktopWindow(), WM_SHELL_GOHOME, 0, 0);
      if (vk != VK_OFF) return;
      if (!down && powerDownAt != kNotHeld && phone.Now() - powerDownAt >= kPowerOffHoldMs)
        phone.RequestPower(Device::PowerRequest::Off);
      powerDownAt = down ? phone.Now() : kNotHeld;
    });
    phone.StartProcess(kShellProgram, u"");
    StartPhoneServices(phone);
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
