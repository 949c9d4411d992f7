#include "kelvane_phone.h"

#include <kel/device.h>

namespace kel::test {

namespace {

std::vector<AppKey> g_keys;  // what keyapp's window got

LRESULT CALLBACK KeyAppProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN || message == WM_KEYUP) g_keys.push_back({message, wParam, GetTickCount()});
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

int KeyAppMain(HINSTANCE instance, LPWSTR) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = KeyAppProc;
  wc.hInstance = instance;
  wc.lpszClassName = u"KeyApp";
  RegisterClassW(&wc);
  HWND w = CreateWindowExW(0, u"KeyApp", u"Key App", WS_POPUP | WS_VISIBLE, 0, 26, 240, 268, HWND(), HMENU(),
                           instance, nullptr);
  // Key messages go to the window with the focus, so without this the log could stay empty.
  SetFocus(w);
  MSG msg;
  while (GetMessageW(&msg, HWND(), 0, 0)) DispatchMessageW(&msg);
  return 0;
}

}  // namespace

void KelvanePhone::Prepare(Device& device) {
  sim::SetUpHandset(device);  // with Kelvane installed
  // Mode and settings are captured by value here, so a test must set both fields before Prepare
  // runs. Later boots return early and leave stored values alone.
  device.AddBootHook([mode = homeScreenMode_, settings = firstBootSettings_](Device&, bool firstBoot) {
    if (!firstBoot) return;
    HKEY key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\Orvenna\\Kelvane", 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
      return;
    RegSetValueExW(key, u"on_homescreen", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&mode), sizeof(mode));
    // Zero leaves the value absent instead of storing 0.
    if (settings)
      RegSetValueExW(key, u"general_settings", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&settings), sizeof(settings));
    RegCloseKey(key);
  });
  g_keys.clear();
  device.RegisterProgram(u"\\Windows\\keyapp.exe", KeyAppMain);
}

HWND KelvanePhone::MainWindow() {
  for (const WindowInfo& w : TopLevelWindows(Phone()))
    if (w.className == KEL_MAIN_CLASS && w.title.empty() && !w.owner) return w.hwnd;  // not a window it owns
  return HWND();
}

void KelvanePhone::PostToKelvane(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND main = MainWindow();
  ASSERT_TRUE(main) << "Kelvane does not run";
  // Posting only queues the message; the run until idle below lets it be handled.
  OnPhone([&] { PostMessageW(main, message, wParam, lParam); });
  Phone().RunUntilIdle();
}

void KelvanePhone::StoreNumber(const char16_t* name, DWORD value) {
  OnPhone([&] {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\Orvenna\\Kelvane", 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    // This only stores the value; a caller that needs a running Kelvane to read it posts
    // WM_KEL_RESTART afterwards.
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
    RegCloseKey(key);
  });
}

void KelvanePhone::UseTable(const char16_t* name, const std::u16string& table) {
  OnPhone([&] {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\Orvenna\\Kelvane", 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(table.data()),
                   static_cast<DWORD>(table.size() * 2));
    RegCloseKey(key);
  });
  PostToKelvane(WM_KEL_RESTART);
  ASSERT_TRUE(MainWindow()) << "Kelvane did not start again";
}

void KelvanePhone::UseHotkeys(const std::u16string& table) { UseTable(u"hotkey", table); }

void KelvanePhone::UseSchedules(const std::u16string& table) { UseTable(u"schedules", table); }

void KelvanePhone::OpenApp() {
  HWND app = HWND();
  for (const WindowInfo& w : TopLevelWindows(Phone()))
    if (w.className == u"KeyApp") app = w.hwnd;
  if (app) {
    OnPhone([app] { SetForegroundWindow(app); });
  } else {
    ASSERT_TRUE(Phone().StartProcess(u"\\Windows\\keyapp.exe", u""));
  }
  Phone().RunUntilIdle();
  ASSERT_EQ(ForegroundClass(), u"KeyApp");
  // Drops keys logged while the window came to the front.
  g_keys.clear();
}

std::vector<AppKey> KelvanePhone::TakeAppKeys() {
  std::vector<AppKey> keys;
  keys.swap(g_keys);
  return keys;
}

int KelvanePhone::JournalCount(const std::string& text) {
  int n = 0;
  for (const std::string& line : Phone().JournalLines())
    if (line.find(text) != std::string::npos) ++n;
  return n;
}

bool KelvanePhone::EditBarShown() {
  for (const WindowInfo& w : TopLevelWindows(Phone()))
    if (w.className == u"KEL_EDITBAR" && w.visible) return true;
  return false;
}

HWND KelvanePhone::TraySkinWindow() {
  HWND skin;
  OnPhone([&] {
    if (HWND tray = FindWindowW(u"Tray", u"Tray")) skin = GetWindow(tray, GW_CHILD);
  });
  return skin;
}

const NotifyIcon* KelvanePhone::TrayIcon(UINT id) {
  // The returned pointer points into this snapshot, so the next TrayIcon call invalidates it.
  icons_ = NotifyIcons(Phone());
  HWND main = MainWindow();
  for (const NotifyIcon& icon : icons_)
    if (icon.hwnd == main && icon.id == id) return &icon;
  return nullptr;
}

std::vector<uint32_t> KelvanePhone::TitleArea() {
  const Surface& screen = Framebuffer(Phone());
  std::vector<uint32_t> pixels;
  for (int y = screen.height - 26; y < screen.height; ++y)
    for (int x = screen.width / 3 + 1; x < screen.width - 25; ++x) pixels.push_back(screen.Row(y)[x] & 0xFFFFFFu);
  return pixels;
}

std::vector<UINT> Messages(const std::vector<AppKey>& keys) {
  std::vector<UINT> out;
  for (const AppKey& k : keys) out.push_back(static_cast<UINT>(k.message == WM_KEYDOWN ? k.vk : Up(k.vk)));
  return out;
}

}  // namespace kel::test
