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
  // Stores the "hotkey" table and restarts Kelvane, which reads it at start-up.
  void UseHotkeys(const std::u16string& table);
  // Writes a setting of Kelvane's key from a phone thread.
  void StoreNumber(const char16_t* name, DWORD value);
  // Brings keyapp's window to the front (starting keyapp.exe the first time).
  void OpenApp();
  // The key messages keyapp's window got since the last call.
  std::vector<AppKey> TakeAppKeys();
  // How many journal lines hold text.
  int JournalCount(const std::string& text);
  // The notification icon id of Kelvane's main window, or null.
  const NotifyIcon* TrayIcon(UINT id);

  std::vector<NotifyIcon> icons_;
};

// The key messages in order: a WM_KEYDOWN as its key code, a WM_KEYUP as Up(code).
inline UINT Up(WPARAM vk) { return 0x1000 | static_cast<UINT>(vk); }
std::vector<UINT> Messages(const std::vector<AppKey>& keys);

}  // namespace kel::test
