// A phone with its shell on which Kelvane is installed and started from the StartUp folder, as
// at every boot; and a program of the test's own, "keyapp.exe", whose window can be put in front
// to see the keys that reach an application.
#pragma once

#include <string>
#include <vector>

#include <kel/notify_icons.h>
#include <kel/sim/install_kelvane.h>

#include "core/messages.h"
#include "phone_test.h"
#include <windows.h>

namespace kel::test {

// A key message the application got, with the tick count it came at.
struct AppKey {
  UINT message;
  WPARAM vk;
  DWORD tick;
};

class KelvanePhone : public PhoneTest {
 protected:
  void Prepare(Device& device) override;

  // Runs from a phone thread: Kelvane's main window, null when it does not run.
  HWND MainWindow();
  // Posts a message to Kelvane's main window from a thread of the phone and runs until idle.
  void PostToKelvane(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  // Store the "hotkey" or the "schedules" table and restart Kelvane, which reads it at start-up.
  void UseHotkeys(const std::u16string& table);
  void UseSchedules(const std::u16string& table);
  // Writes a setting of Kelvane's key from a phone thread.
  void StoreNumber(const char16_t* name, DWORD value);
  // Brings keyapp's window to the front (starting keyapp.exe the first time).
  void OpenApp();
  // The key messages keyapp's window got since the last call.
  std::vector<AppKey> TakeAppKeys();
  // How many journal lines hold text.
  int JournalCount(const std::string& text);
  // The edit bar (or its mode bar) stands over the application in front.
  bool EditBarShown();
  // The skin's window over the status bar, or null when the status bar is not skinned.
  HWND TraySkinWindow();
  // The notification icon id of Kelvane's main window, or null.
  const NotifyIcon* TrayIcon(UINT id);
  // The pixels of the taskbar's two right thirds, where a running list shows its icon and title.
  std::vector<uint32_t> TitleArea();

  std::vector<NotifyIcon> icons_;
  // "on_homescreen" as the phone's first boot stores it: the tests of the phone's own home-screen
  // keys keep the shell's soft keys; the deskbar's tests choose its mode.
  DWORD homeScreenMode_ = 0;
  // "general_settings" stored at the first boot, 0 for none (the program's default).
  DWORD firstBootSettings_ = 0;

 private:
  void UseTable(const char16_t* name, const std::u16string& table);
};

// The key messages in order: a WM_KEYDOWN as its key code, a WM_KEYUP as Up(code).
inline UINT Up(WPARAM vk) { return 0x1000 | static_cast<UINT>(vk); }
std::vector<UINT> Messages(const std::vector<AppKey>& keys);

}  // namespace kel::test
