// The phone's shell: what a first boot lays out, the StartUp folder, the Start key and the
// phone's Start menu, the keys the shell holds (pressed, forwarded and handed on), the status
// bar's icons and condition, and the clock of the home screen.
#include <algorithm>
#include <string>

#include "phone_test.h"
#include "pixel_hash.h"
#include <kel/notify_icons.h>
#include <kel/sim/install.h>
#include <windows.h>

namespace kel::test {
namespace {

// Reads one registry value as text, so that strings and numbers compare alike: a REG_DWORD comes
// back in unsigned decimal, 0x99999999 as "2576980377". A missing key or value gives a marker text
// rather than a failure, so a failed comparison shows which of the two was absent. A null name
// reads the key's default value.
std::u16string ReadText(HKEY root, const char16_t* key, const char16_t* name) {
  HKEY k;
  if (RegOpenKeyExW(root, key, 0, KEY_READ, &k) != ERROR_SUCCESS) return u"<no key>";
  WCHAR text[512] = {};
  // The size offered leaves out the last WCHAR of the zeroed buffer, so the text ends in a zero
  // even if the stored data has none. Data over 1022 bytes makes the query fail and reads as "<no
  // value>".
  DWORD type = 0, size = sizeof(text) - sizeof(WCHAR);
  LONG r = RegQueryValueExW(k, name, nullptr, &type, reinterpret_cast<LPBYTE>(text), &size);
  RegCloseKey(k);
  if (r != ERROR_SUCCESS) return u"<no value>";
  if (type == REG_DWORD) return ToUtf16(std::to_string(*reinterpret_cast<DWORD*>(text)));
  return text;
}

// Creates the key if need be and replaces the value. A failed ASSERT leaves only this helper; the
// test that called it runs on.
void WriteText(HKEY root, const char16_t* key, const char16_t* name, const std::u16string& text) {
  HKEY k;
  ASSERT_EQ(RegCreateKeyExW(root, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr), ERROR_SUCCESS);
  // The size is in bytes and counts the closing zero: "Kim" is stored as 8 bytes.
  RegSetValueExW(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                 static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
  RegCloseKey(k);
}

void Shortcut(const char16_t* path, const char16_t* target) {
  // The call takes pointers to writable text, so it gets local copies instead of the literals.
  std::u16string p(path), t(target);
  ASSERT_TRUE(SHCreateShortcut(p.data(), t.data()));
}

class HandsetTest : public PhoneTest {
 protected:
  size_t JournalCount(const std::string& text) {
    const auto& lines = Phone().JournalLines();
    return static_cast<size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
  }
  const WindowInfo* Window(const char16_t* cls) {
    windows_ = TopLevelWindows(Phone());
    for (const WindowInfo& w : windows_)
      if (w.className == cls) return &w;
    return nullptr;
  }
  // Messages as another program sends them to a shell window (by class), one after another.
  void PostFromProgram(const char16_t* cls, std::initializer_list<std::pair<WPARAM, LPARAM>> messages, bool send = false) {
    OnPhone([&] {
      HWND target = FindWindowW(cls, nullptr);
      ASSERT_TRUE(target);
      for (const auto& [w, l] : messages) {
        if (send)
          SendMessageW(target, WM_HOTKEY, w, l);
        else
          PostMessageW(target, WM_HOTKEY, w, l);
      }
    });
    Phone().RunUntilIdle();
  }
  // The status bar's left part (title, icons, input mode) and its right end, two small icons
  // and five pixels wide (signal and battery).
  uint64_t TrayHash(bool rightEnd) {
    const Surface& s = Framebuffer(Phone());
    const int end = s.width - 2 * GetSystemMetrics(SM_CXSMICON) - 5;
    return PixelHash(s, RECT{rightEnd ? end : 0, 0, rightEnd ? s.width : end, GetSystemMetrics(SM_CYCAPTION)});
  }

 private:
  std::vector<WindowInfo> windows_;
};

TEST_F(HandsetTest, AFirstBootLaysOutTheShellAndItsSettings) {
  EXPECT_EQ(ForegroundClass(), u"HomeScreen");
  EXPECT_TRUE(Phone().JournalContains("start \\Windows\\shell32.exe"));
  const WindowInfo* tray = Window(u"Tray");
  ASSERT_TRUE(tray);
  EXPECT_EQ(tray->title, u"Tray");
  EXPECT_TRUE(tray->visible && tray->topmost);
  EXPECT_EQ(tray->rect.bottom, Phone().Options().profile.statusBarHeight);
  EXPECT_EQ(tray->rect.right, Phone().Options().profile.screenWidth);
  EXPECT_FALSE(IsWindowEnabled(tray->hwnd));  // never the foreground window
  // Read before the next lookup, which lists the windows anew.
  const DWORD shellProcess = tray->processId;
  const WindowInfo* call = Window(u"MSCProg");
  ASSERT_TRUE(call);
  EXPECT_FALSE(call->visible);
  const WindowInfo* home = Window(u"HomeScreen");
  ASSERT_TRUE(home);
  EXPECT_EQ(home->hwnd, GetDesktopWindow());
  // The home screen is a program of its own, as on the phone, whose name the task manager's
  // exclusion list knows.
  EXPECT_TRUE(Phone().JournalContains("start \\Windows\\home.exe"));
  EXPECT_NE(home->processId, shellProcess);

  struct Value {
    HKEY root;
    const char16_t* key;
    const char16_t* name;
    const char16_t* text;
  } values[] = {
      {HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Shell\\Rai\\:MSStart", u"1",
       u"appman.exe -s BootApps :MSStart tpcutil.dll AMStart"},
      {HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Shell\\Rai\\:MSPIE", u"1", u"iexplore.exe"},
      {HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Shell\\Rai\\:MSProfiles", u"1", u"profiles.exe"},
      {HKEY_LOCAL_MACHINE, u"\\System\\State\\Phone", u"Signal Strength", u"80"},
      {HKEY_CURRENT_USER, u"ControlPanel\\Owner", u"Name", u"Phone Owner"},
      {HKEY_CURRENT_USER, u"ControlPanel\\Volume", u"Volume", u"2576980377"},  // 0x99999999
      {HKEY_CLASSES_ROOT, u".htm", nullptr, u"htmlfile"},
      {HKEY_CLASSES_ROOT, u"htmlfile\\Shell\\Open\\Command", nullptr, u"\"\\Windows\\iexplore.exe\" \"%1\""},
      {HKEY_CLASSES_ROOT, u".lnk", nullptr, u"lnkfile"},
  };
  for (const Value& v : values) EXPECT_EQ(ReadText(v.root, v.key, v.name), v.text) << ToUtf8(v.key);
  const std::pair<const char16_t*, const char16_t*> shortcuts[] = {
      {u"\\Windows\\Start Menu\\Internet Explorer.lnk", u":MSPIE"},
      {u"\\Windows\\Start Menu\\Programs\\Calculator.lnk", u"\"\\Windows\\calc.exe\""},
      {u"\\Windows\\Start Menu\\Programs\\Calendar.lnk", u"\"\\Windows\\calendar.exe\""},
      {u"\\Windows\\Start Menu\\Programs\\Marbles.lnk", u"\"\\Windows\\marbles.exe\""},
  };
  for (const auto& [link, want] : shortcuts) {
    WCHAR target[MAX_PATH] = {};
    EXPECT_TRUE(SHGetShortcutTarget(link, target, MAX_PATH)) << ToUtf8(link);
    EXPECT_EQ(std::u16string(target), want) << ToUtf8(link);
  }
  // The sample pictures and sounds hold their zero bytes whole, so their kind can be told.
  const std::pair<const char16_t*, DWORD> documents[] = {
      {u"\\My Documents\\My Pictures\\Beach.jpg", 22},
      {u"\\My Documents\\My Ringtones\\Chime.wav", 16},
      {u"\\Storage Card\\Rock 'n' Roll.mp3", 10},
  };
  for (const auto& [path, size] : documents) {
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, HANDLE());
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << ToUtf8(path);
    EXPECT_EQ(GetFileSize(file, nullptr), size) << ToUtf8(path);
    CloseHandle(file);
  }
}

// Every program of the phone shows its own icon, none the shell's picture of a program.
TEST_F(HandsetTest, EachProgramHasItsOwnIcon) {
  const char16_t* programs[] = {
      u"shell32", u"home",    u"appman", u"cprog",    u"poutlook", u"tmail", u"iexplore", u"profiles", u"pimg",
      u"sndmgr",  u"notes",   u"settings", u"sync",   u"calendar", u"calc",  u"marbles",  u"wceload",
      u"services",  // a service without an icon of its own: the shell's picture
  };
  std::vector<uint64_t> hashes;
  OnPhone([&] {
    const int size = GetSystemMetrics(SM_CXSMICON);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), size, -size, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(HDC());
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, HANDLE(), 0);
    ASSERT_TRUE(bitmap && bits);
    HGDIOBJ old = SelectObject(dc, HGDIOBJ(bitmap));
    for (const char16_t* name : programs) {
      const std::u16string path = u"\\Windows\\" + std::u16string(name) + u".exe";
      SHFILEINFO file{};
      ASSERT_TRUE(SHGetFileInfo(path.c_str(), 0, &file, sizeof(file), SHGFI_ICON | SHGFI_SMALLICON)) << ToUtf8(path);
      std::fill_n(static_cast<uint32_t*>(bits), size * size, 0xFFFFFFFFu);
      DrawIconEx(dc, 0, 0, file.hIcon, size, size, 0, HBRUSH(), DI_NORMAL);
      DestroyIcon(file.hIcon);
      uint64_t hash = 1469598103934665603ull;
      for (int i = 0; i < size * size; ++i) hash = (hash ^ static_cast<uint32_t*>(bits)[i]) * 1099511628211ull;
      hashes.push_back(hash);
    }
    SelectObject(dc, old);
    DeleteObject(HGDIOBJ(bitmap));
    DeleteDC(dc);
  });
  ASSERT_EQ(hashes.size(), std::size(programs));
  for (size_t i = 0; i < hashes.size(); ++i)
    for (size_t j = i + 1; j < hashes.size(); ++j)
      EXPECT_NE(hashes[i], hashes[j]) << ToUtf8(programs[i]) << " and " << ToUtf8(programs[j]);
}

TEST_F(HandsetTest, TheStartUpFolderRunsAtEveryBootInNameOrder) {
  // The shortcuts are made in the reverse of name order, so running them in the order of their
  // creation would fail the test.
  Shortcut(u"\\Windows\\StartUp\\b.lnk", u"\"\\Windows\\notes.exe\" two");
  Shortcut(u"\\Windows\\StartUp\\A.lnk", u"\"\\Windows\\pimg.exe\" one");
  WriteText(HKEY_CURRENT_USER, u"ControlPanel\\Owner", u"Name", u"Kim");
  Reboot();
  const auto& lines = Phone().JournalLines();
  // Gives the index of the first line equal to the whole text, or the number of lines if there is
  // none. The last comparison below therefore proves that the notes line exists, and the chain
  // before it that the other two do.
  auto at = [&](const std::string& text) { return std::find(lines.begin(), lines.end(), text) - lines.begin(); };
  EXPECT_LT(at("reboot"), at("start \\Windows\\pimg.exe one"));
  EXPECT_LT(at("start \\Windows\\pimg.exe one"), at("start \\Windows\\notes.exe two"));
  EXPECT_LT(at("start \\Windows\\notes.exe two"), static_cast<long>(lines.size()));
  Reboot();
  // One start for each of the two reboots; the journal keeps its lines across them.
  EXPECT_EQ(JournalCount("start \\Windows\\notes.exe two"), 2u);
  EXPECT_EQ(ReadText(HKEY_CURRENT_USER, u"ControlPanel\\Owner", u"Name"), u"Kim");  // a first boot only once
}

TEST_F(HandsetTest, TheStartKeyRunsWhatThePhonesStartCommandNames) {
  Press(VK_TSOFT1);
  EXPECT_TRUE(Phone().JournalContains("start \\Windows\\appman.exe -s BootApps :MSStart tpcutil.dll AMStart"));
  EXPECT_EQ(ForegroundClass(), u"MSStart");
  Press(VK_TBACK);
  EXPECT_EQ(ForegroundClass(), u"HomeScreen");
  // The menu's window is destroyed, not just hidden, since Window would find a hidden one too.
  EXPECT_FALSE(Window(u"MSStart"));

  // A program that takes the Start key over writes its own command line.
  WriteText(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Shell\\Rai\\:MSStart", u"1", u"\"\\Windows\\notes.exe\" StartMenu");
  Press(VK_TSOFT1);
  EXPECT_TRUE(Phone().JournalContains("app notes.exe StartMenu"));
  EXPECT_EQ(ForegroundClass(), u"Notes");
  Press(VK_TBACK);
  Press(VK_TSOFT2);  // the right soft key opens Contacts
  EXPECT_EQ(ForegroundClass(), u"MSContactsUI");
}

TEST_F(HandsetTest, TheStartMenuOpensEntriesAndFolders) {
  Press(VK_TSOFT1);
  Press(VK_DOWN);  // Phone, then Contacts: the phone's order
  Press(VK_RETURN);
  EXPECT_EQ(ForegroundClass(), u"MSContactsUI");
  EXPECT_FALSE(Window(u"MSStart"));  // the menu made way
  Press(VK_TEND);  // in Contacts the left soft key would close it
  Press(VK_TSOFT1);
  // Digits pick entries counted from 1; the third one opens the mail program.
  Press('3');
  EXPECT_EQ(ForegroundClass(), u"tmail");

  // After the phone's order come the others by name: Games (a folder), then Programs.
  ASSERT_TRUE(CreateDirectoryW(u"\\Windows\\Start Menu\\Games", nullptr));
  Shortcut(u"\\Windows\\Start Menu\\Games\\Chess.lnk", u"\"\\Windows\\notes.exe\" chess");
  Press(VK_TEND);
  Press(VK_TSOFT1);
  // Games is the ninth entry. The folder opens in a window of the same class, so the foreground
  // class stays MSStart.
  Press('9');
  EXPECT_EQ(ForegroundClass(), u"MSStart");
  Press(VK_TBACK);  // up to the Start Menu
  EXPECT_EQ(ForegroundClass(), u"MSStart");
  // Enters Games again, where Chess is the only entry and so the one that "Select" starts.
  Press('9');
  Press(VK_TSOFT1);  // "Select"
  EXPECT_TRUE(Phone().JournalContains("app notes.exe chess"));
}

TEST_F(HandsetTest, TheShellsKeysActAsThePhonesDo) {
  struct Case {
    BYTE vk;
    const char* journal;
  } cases[] = {{VK_TVOLUMEUP, "volume 7"}, {VK_TVOLUMEDOWN, "volume 6"}, {VK_TRECORD, "record"}, {VK_TKEYLOCK, "keylock"}};
  for (const Case& c : cases) {
    const size_t before = JournalCount(c.journal);
    Press(c.vk);
    EXPECT_EQ(JournalCount(c.journal), before + 1) << c.journal;
  }
  // The volume keys showed the volume popup, which takes nothing from the window in front and
  // goes two seconds after the last of them.
  const WindowInfo* volume = Window(u"VolumePopup");
  ASSERT_TRUE(volume);
  EXPECT_TRUE(volume->visible);
  Phone().RunFor(2000);
  EXPECT_FALSE(Window(u"VolumePopup"));
  // The lock key opened the lock screen: while it stands the other keys do nothing; its
  // "Unlock" and then * end it.
  EXPECT_EQ(ForegroundClass(), u"KeypadLock");
  Press(VK_TVOLUMEUP);
  Press(VK_TSTAR);
  EXPECT_EQ(JournalCount("volume 7"), 1u);
  EXPECT_EQ(ForegroundClass(), u"KeypadLock");
  Press(VK_TSOFT1);
  Press(VK_TSTAR);
  EXPECT_EQ(ForegroundClass(), u"HomeScreen");
  EXPECT_EQ(JournalCount("unlock"), 1u);
  EXPECT_EQ(ReadText(HKEY_CURRENT_USER, u"ControlPanel\\Volume", u"Volume"), u"2576980377");
  for (int i = 0; i < 6; ++i) Press(VK_TVOLUMEUP);
  EXPECT_TRUE(Phone().JournalContains("volume 10"));
  EXPECT_EQ(ReadText(HKEY_CURRENT_USER, u"ControlPanel\\Volume", u"Volume"), u"4294967295");  // both at the top
  Press(VK_TTALK);
  EXPECT_EQ(ForegroundClass(), u"MSCDial");
  EXPECT_FALSE(Phone().JournalContains("forward"));  // keys of the keypad are no forwarded keys
}

TEST_F(HandsetTest, BackGoesToTheWindowInFrontAndEndAndHomeGoHome) {
  Press(VK_TBACK);  // nothing to go back from on the home screen
  EXPECT_EQ(ForegroundClass(), u"HomeScreen");
  Press(VK_TSOFT2);
  Press(VK_TBACK);
  EXPECT_EQ(ForegroundClass(), u"HomeScreen");
  EXPECT_FALSE(Window(u"MSContactsUI"));
  Press(VK_TSOFT2);
  Press(VK_TEND);
  EXPECT_EQ(ForegroundClass(), u"HomeScreen");
  Press(VK_TSOFT2);  // the one Contacts comes forward again
  // Each of the three soft key presses journals the program, even the last, which finds the
  // Contacts window still there.
  EXPECT_EQ(JournalCount("app poutlook.exe"), 3u);
  EXPECT_EQ(ForegroundClass(), u"MSContactsUI");

  // Home goes home even while a program holds it as a hotkey, and that program hears it too.
  Phone().RegisterProgram(u"\\Windows\\homekey.exe", [](HINSTANCE, LPWSTR) {
    // With no window given, WM_HOTKEY arrives in the thread's own queue, where the loop below
    // picks it up. MOD_KEYUP asks for the release as well, so one press of Home is heard twice.
    RegisterHotKey(HWND(), 1, MOD_KEYUP, VK_THOME);
    MSG msg;
    while (GetMessageW(&msg, HWND(), 0, 0))
      if (msg.message == WM_HOTKEY) Device::Current()->Journal("heard-home");
    return 0;
  });
  Phone().StartProcess(u"\\Windows\\homekey.exe", u"");
  // Lets the program register its hotkey before Home is pressed.
  Phone().RunUntilIdle();
  Press(VK_THOME);
  EXPECT_EQ(ForegroundClass(), u"HomeScreen");
  EXPECT_EQ(JournalCount("heard-home"), 2u);
}

TEST_F(HandsetTest, AKeyForwardedByAProgramActsAsAWholePress) {
  // Only the release is posted: 0x75 is the key and 0x1000 the key-up flag. The shell still
  // carries out the full press, and journals it as forwarded.
  PostFromProgram(u"Tray", {{3, 0x00751000}});
  EXPECT_TRUE(Phone().JournalContains("forward VOLUP"));
  EXPECT_TRUE(Phone().JournalContains("volume 7"));
  PostFromProgram(u"Tray", {{0, 0x00701000}});  // the left soft key on the home screen
  EXPECT_TRUE(Phone().JournalContains("forward SOFT1"));
  EXPECT_EQ(ForegroundClass(), u"MSStart");
  // The hidden MSCProg window takes forwarded keys just as the tray does.
  PostFromProgram(u"MSCProg", {{0, 0x00731000}});
  EXPECT_TRUE(Phone().JournalContains("forward END"));
  EXPECT_EQ(ForegroundClass(), u"HomeScreen");
}

TEST_F(HandsetTest, AKeyHandedOnTwiceOrSentAsAPairActsOnce) {
  // Press, press, release, release, with either id: one Start key.
  PostFromProgram(u"Tray", {{1, 0x00700000}, {0, 0x00700000}, {0, 0x00701000}, {1, 0x00701000}});
  EXPECT_EQ(JournalCount("start \\Windows\\appman.exe"), 1u);
  EXPECT_EQ(ForegroundClass(), u"MSStart");
  // The keypad lock as another program sends it: a press and a release.
  PostFromProgram(u"Tray", {{6, 0x00C60000}, {6, 0x00C61000}}, /*send=*/true);
  EXPECT_EQ(JournalCount("keylock"), 1u);
  // A release that follows its press is not journaled as a forwarded key, unlike the lone releases
  // of the test before.
  EXPECT_FALSE(Phone().JournalContains("forward"));
}

TEST_F(HandsetTest, TheStatusBarShowsNotificationIconsWhileTheirProcessLives) {
  const int row = GetSystemMetrics(SM_CYCAPTION), small = GetSystemMetrics(SM_CXSMICON);
  // Counts the pure red pixels in the status bar's rows, ignoring the top byte of each pixel.
  auto redInTray = [&] {
    const Surface& s = Framebuffer(Phone());
    int n = 0;
    for (int y = 0; y < row; ++y)
      for (int x = 0; x < s.width; ++x) n += (s.Row(y)[x] & 0xFFFFFF) == 0xFF0000;
    return n;
  };
  // No red before the icon is added, so what is counted later belongs to the icon alone.
  EXPECT_EQ(redInTray(), 0);
  int shown = 0;
  OnPhone([&] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"IconOwner";
    RegisterClassW(&wc);
    HWND hwnd = CreateWindowExW(0, u"IconOwner", u"", WS_POPUP, 0, 0, 1, 1, HWND(), HMENU(), HINSTANCE(), nullptr);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), small, -small, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP colour = CreateDIBSection(HDC(), &info, DIB_RGB_COLORS, &bits, HANDLE(), 0);
    std::fill_n(static_cast<uint32_t*>(bits), small * small, 0xFFFF0000u);
    ICONINFO ii{TRUE, 0, 0, HBITMAP(), colour};
    NOTIFYICONDATA d{sizeof(NOTIFYICONDATA), hwnd, 111, NIF_ICON, 0, CreateIconIndirect(&ii), {}};
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &d));
    Sleep(10);  // the status bar repaints
    // Counted while the owning program still runs, because its icon goes when it ends.
    shown = redInTray();
  });
  // The icon is drawn at its own size, with each of its pixels red.
  EXPECT_EQ(shown, small * small);
  Phone().RunUntilIdle();
  EXPECT_EQ(redInTray(), 0);  // gone with its process
}

// Signal and battery, the charger's look too, keep to the right end; the rest does not change.
TEST_F(HandsetTest, TheStatusBarFollowsTheSignalAndTheBatteryAtItsRightEnd) {
  const uint64_t left = TrayHash(false);
  std::vector<uint64_t> seen = {TrayHash(true)};
  for (const auto& change : std::vector<std::function<void(DeviceCondition&)>>{
           [](DeviceCondition& c) { c.signalPercent = 0; }, [](DeviceCondition& c) { c.batteryPercent = 15; },
           [](DeviceCondition& c) { c.charger = true; }}) {
    change(Phone().MutableOptions().condition);
    sim::ConditionChanged(Phone());
    Phone().RunUntilIdle();
    const uint64_t now = TrayHash(true);
    EXPECT_EQ(std::find(seen.begin(), seen.end(), now), seen.end()) << "change " << seen.size();
    seen.push_back(now);
    EXPECT_EQ(TrayHash(false), left);
  }
  EXPECT_EQ(ReadText(HKEY_LOCAL_MACHINE, u"\\System\\State\\Phone", u"Signal Strength"), u"0");
}

// The home screen shows the time; the status bar has no clock of its own.
TEST_F(HandsetTest, TheHomeScreensClockTurnsWithTheMinuteAndTheStatusBarHasNone) {
  Phone().SetClock(SYSTEMTIME{2026, 12, 5, 18, 9, 41, 59, 0});
  sim::ConditionChanged(Phone());
  Phone().RunUntilIdle();
  const Surface& s = Framebuffer(Phone());
  const RECT all{0, 0, s.width, s.height};
  const uint64_t before = PixelHash(s, all), tray = TrayHash(false) ^ TrayHash(true);
  Phone().RunFor(900);
  EXPECT_EQ(PixelHash(s, all), before);
  Phone().RunFor(200);
  EXPECT_NE(PixelHash(s, all), before);
  EXPECT_EQ(TrayHash(false) ^ TrayHash(true), tray);
}

// A window that its program owns (a settings page, a question) shows its title as any other
// does, where before the status bar passed over it to the windows behind.
TEST_F(HandsetTest, TheStatusBarShowsTheTitleOfAnOwnedWindowInFront) {
  uint64_t alone = 0, owned = 0;
  OnPhone([&] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"TitledPage";
    RegisterClassW(&wc);
    auto shown = [&](HWND owner) {
      HWND page = CreateWindowExW(0, u"TitledPage", u"Appearance", WS_POPUP | WS_VISIBLE, 0, 30, 100, 100, owner,
                                  HMENU(), HINSTANCE(), nullptr);
      SetForegroundWindow(page);
      Sleep(10);  // the status bar repaints
      const uint64_t hash = TrayHash(false);
      DestroyWindow(page);
      return hash;
    };
    alone = shown(HWND());
    HWND program = CreateWindowExW(0, u"TitledPage", u"", WS_POPUP | WS_VISIBLE, 0, 30, 100, 100, HWND(), HMENU(),
                                   HINSTANCE(), nullptr);
    owned = shown(program);
    DestroyWindow(program);
  });
  EXPECT_EQ(owned, alone);
  EXPECT_NE(alone, TrayHash(false));  // the home screen's: no title
}

// The title of the window in front, and the text input mode of its edit control, which star and
// hash change; a program that moves the status bar away finds it back in its place.
TEST_F(HandsetTest, TheStatusBarShowsTheTitleAndInputModeInFrontAndStaysInPlace) {
  const uint64_t home = TrayHash(false);
  EXPECT_EQ(FocusInputMode(Phone()), InputMode::None);
  Phone().StartProcess(u"\\Windows\\pimg.exe", u"");
  Phone().RunUntilIdle();
  const uint64_t pictures = TrayHash(false);
  EXPECT_NE(pictures, home);
  Phone().StartProcess(u"\\Windows\\notes.exe", u"");
  Phone().RunUntilIdle();
  EXPECT_EQ(FocusInputMode(Phone()), InputMode::Small);
  std::vector<uint64_t> seen = {pictures, TrayHash(false)};
  const std::vector<std::pair<BYTE, InputMode>> keys = {
      {VK_TSTAR, InputMode::NextCapital}, {VK_TSTAR, InputMode::Capitals}, {VK_TPOUND, InputMode::Digits}};
  for (const auto& [key, mode] : keys) {
    Press(key);
    EXPECT_EQ(FocusInputMode(Phone()), mode);
    EXPECT_EQ(std::find(seen.begin(), seen.end(), TrayHash(false)), seen.end());
    seen.push_back(TrayHash(false));
  }
  OnPhone([] {
    HWND tray = FindWindowW(u"Tray", u"Tray");
    SetWindowPos(tray, HWND(), 0, -GetSystemMetrics(SM_CYCAPTION), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  });
  Phone().RunUntilIdle();
  EXPECT_EQ(Window(u"Tray")->rect.top, 0);
  EXPECT_EQ(TrayHash(false), seen.back());
  Press(VK_TEND);
  EXPECT_EQ(FocusInputMode(Phone()), InputMode::None);
  EXPECT_EQ(TrayHash(false), home);
}

}  // namespace
}  // namespace kel::test
