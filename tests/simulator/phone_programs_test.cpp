// The phone programs and services that the program drives: the keypad lock screen, the sound
// player, the profile list, the call request, the screen's power, and restarting or switching
// off from a program, which the phone does once the calling thread has let go.
#include <string>

#include <aygshell.h>
#include <phone.h>

#include "phone_test.h"
#include <kel/sim/install.h>
#include <windows.h>

namespace kel::test {
namespace {

// Starts the phone's own programs by key or through Run, then reads the effect from the windows,
// the registry or the journal.
class PhoneProgramsTest : public PhoneTest {
 protected:
  // Finds a visible window wherever it lies in the order, where ForegroundClass tells only of the
  // one in front. A test that a program has closed needs this one.
  bool Shown(const char16_t* cls) {
    for (const WindowInfo& w : TopLevelWindows(Phone()))
      if (w.className == cls && w.visible) return true;
    return false;
  }
  std::u16string ActiveProfile() {
    std::u16string name;
    OnPhone([&] {
      WCHAR text[64] = {};
      // Leaves out the last character of the zeroed buffer: 126 of its 128 bytes may be filled.
      // The text then ends in a zero even if the stored value has none.
      DWORD size = sizeof(text) - 2;
      HKEY key;
      // Without the key the result is an empty name, which matches none of the expected profiles.
      if (RegOpenKeyExW(HKEY_CURRENT_USER, u"ControlPanel\\Profiles", 0, KEY_READ, &key) != ERROR_SUCCESS) return;
      RegQueryValueExW(key, u"ActiveProfile", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
      RegCloseKey(key);
      name = text;
    });
    return name;
  }
  void Run(const char16_t* file, const char16_t* parameters) {
    OnPhone([&] {
      SHELLEXECUTEINFO info = {};
      info.cbSize = sizeof(info);
      info.lpFile = file;
      info.lpParameters = parameters;
      info.nShow = SW_SHOW;
      ASSERT_TRUE(ShellExecuteEx(&info));
    });
    // Lets the started program put up its window before the test looks for it.
    Phone().RunUntilIdle();
  }
};

TEST_F(PhoneProgramsTest, TheLockScreenWantsUnlockAndThenStarWithinFiveSeconds) {
  Press(VK_TKEYLOCK);
  ASSERT_EQ(ForegroundClass(), u"KeypadLock");
  HWND bar;
  OnPhone([&] { bar = SHFindMenuBar(GetForegroundWindow()); });  // its own soft-key bar, in sight
  ASSERT_TRUE(bar);
  EXPECT_EQ(FrontWindow(Phone()), bar);
  Press(VK_TSTAR);  // without "Unlock" first
  EXPECT_EQ(ForegroundClass(), u"KeypadLock");
  Press(VK_TSOFT1);
  Phone().RunFor(6'000);  // too late for the second key
  Press(VK_TSTAR);
  EXPECT_EQ(ForegroundClass(), u"KeypadLock");
  Press(VK_THOME);  // Home goes nowhere while locked
  EXPECT_EQ(ForegroundClass(), u"KeypadLock");
  Press(VK_TSOFT1);
  Phone().RunFor(4'000);
  Press(VK_TSTAR);
  EXPECT_EQ(ForegroundClass(), u"HomeScreen");
  EXPECT_TRUE(Phone().JournalContains("unlock"));
}

// The same helpers on a phone of version 4.20. Only the options differ, so a difference in
// behaviour comes from the version.
class OldPhoneProgramsTest : public PhoneProgramsTest {
 protected:
  void Configure(DeviceOptions& options) override { ASSERT_TRUE(options.profile.SetVersion("4.20")); }
};

TEST_F(OldPhoneProgramsTest, OnVersion4TheSecondKeyIsHash) {
  Press(VK_TKEYLOCK);
  Press(VK_TSOFT1);
  // The key that unlocks the default phone leaves this one locked.
  Press(VK_TSTAR);
  EXPECT_EQ(ForegroundClass(), u"KeypadLock");
  Press(VK_TSOFT1);
  Press(VK_TPOUND);
  EXPECT_EQ(ForegroundClass(), u"HomeScreen");
}

TEST_F(PhoneProgramsTest, TheSoundPlayerPlaysInADialogWindowWithABar) {
  Run(u"sndmgr.exe", u"\\My Documents\\ring.wav");
  EXPECT_TRUE(Phone().JournalContains("sound \\My Documents\\ring.wav"));
  ASSERT_EQ(ForegroundClass(), u"Dialog");
  OnPhone([] { EXPECT_TRUE(SHFindMenuBar(GetForegroundWindow())); });
  Run(u"sndmgr.exe", u"\\My Documents\\other.wav");  // the running player takes it
  EXPECT_TRUE(Phone().JournalContains("sound \\My Documents\\other.wav"));
  Press(VK_TSOFT1);  // "Done"
  // One "Done" leaves no dialog anywhere, so the second sound did not open a second player.
  EXPECT_FALSE(Shown(u"Dialog"));
}

// Notes edits the file it is given and saves it on Done in the encoding it had, unless a
// character would not fit; a new note goes to My Documents; a file too large for it is neither
// opened nor touched.
TEST_F(PhoneProgramsTest, NotesOpensTheFileItIsGivenAndSavesItOnDone) {
  auto put = [&](const char16_t* path, const std::string& bytes) { ASSERT_TRUE(sim::PutFile(Phone(), path, bytes)); };
  auto read = [&](const char16_t* path) {
    std::string bytes;
    OnPhone([&] {
      HANDLE f = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, HANDLE());
      if (f == INVALID_HANDLE_VALUE) return;
      bytes.resize(GetFileSize(f, nullptr));
      DWORD n = 0;
      ReadFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
      CloseHandle(f);
    });
    return bytes;
  };
  auto edit = [&](const char16_t* path, const char16_t* typed) {
    Run(u"\\Windows\\notes.exe", (std::u16string(u"\"") + path + u"\"").c_str());
    std::u16string shown;
    OnPhone([&] {
      HWND edit = GetWindow(GetForegroundWindow(), GW_CHILD);
      WCHAR text[256] = {};
      GetWindowTextW(edit, text, 256);
      shown = text;
      if (typed) SetWindowTextW(edit, typed);
    });
    Press(VK_TSOFT1);  // "Done"
    return shown;
  };
  put(u"\\My Documents\\list.txt", "Milk\r\n");
  EXPECT_EQ(edit(u"\\My Documents\\list.txt", u"Milk\r\nTea"), u"Milk\r\n");
  EXPECT_EQ(read(u"\\My Documents\\list.txt"), "Milk\r\nTea");
  EXPECT_TRUE(Phone().JournalContains("note-saved \\My Documents\\list.txt"));
  put(u"\\My Documents\\wide.txt", std::string("\xFF\xFEO\0k\0", 6));
  EXPECT_EQ(edit(u"\\My Documents\\wide.txt", u"Ok!"), u"Ok");
  EXPECT_EQ(read(u"\\My Documents\\wide.txt"), std::string("\xFF\xFEO\0k\0!\0", 8));
  EXPECT_EQ(edit(u"\\My Documents\\list.txt", u"5 \u20AC"), u"Milk\r\nTea");  // a euro is no byte
  EXPECT_EQ(read(u"\\My Documents\\list.txt"), std::string("\xFF\xFE" "5\0 \0\xAC\x20", 8));
  EXPECT_EQ(edit(u"\\My Documents\\new.txt", u"Fresh"), u"");  // not there yet: made on Done
  EXPECT_EQ(read(u"\\My Documents\\new.txt"), "Fresh");

  Run(u"\\Windows\\notes.exe", nullptr);
  OnPhone([] { SetWindowTextW(GetWindow(GetForegroundWindow(), GW_CHILD), u"Hi"); });
  Press(VK_TSOFT1);
  EXPECT_EQ(read(u"\\My Documents\\Note.txt"), "Hi");

  const std::string big(200 * 1024, 'x');
  put(u"\\My Documents\\big.txt", big);
  Run(u"\\Windows\\notes.exe", u"\\My Documents\\big.txt");
  EXPECT_EQ(ForegroundClass(), u"Dialog");  // the box that says why
  Press(VK_TSOFT1);
  EXPECT_FALSE(Shown(u"Notes"));
  EXPECT_EQ(read(u"\\My Documents\\big.txt"), big);
}

// The phone's own programs have the phone's soft-key bars, made from their resources as any
// program's are (so whatever dresses the phone's bars dresses theirs too), with their own texts;
// Settings changes them with its page, and hides "Remove" while there is nothing to remove.
TEST_F(PhoneProgramsTest, TheStockProgramsSoftKeysAreThePhonesBars) {
  // The foreground window's soft keys, left and right: "-" for a hidden one, "" for none.
  auto keys = [&] {
    std::u16string texts[2];
    OnPhone([&] {
      HWND bar = SHFindMenuBar(GetForegroundWindow());
      ASSERT_TRUE(bar);
      WCHAR cls[32] = {};
      GetClassNameW(bar, cls, 32);
      EXPECT_EQ(std::u16string(cls), u"MS_SOFTKEY_CE_1.0");
      const LRESULT count = SendMessageW(bar, TB_BUTTONCOUNT, 0, 0);
      for (LRESULT i = 0; i < count && i < 2; ++i) {
        TBBUTTON b{};
        ASSERT_TRUE(SendMessageW(bar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b)));
        texts[i] = (b.fsState & TBSTATE_HIDDEN) ? u"-" : reinterpret_cast<const WCHAR*>(b.iString);
      }
    });
    return texts[0] + u"|" + texts[1];
  };
  struct Case {
    const char16_t* file;
    const char16_t* parameters;
    const char16_t* cls;
    const char16_t* keys;
    BYTE closes;  // the soft key that closes it
  };
  const Case cases[] = {
      {u"\\Windows\\iexplore.exe", u"http://example.com/", u"IExplore", u"Close|", VK_TSOFT1},
      {u"\\Windows\\poutlook.exe", nullptr, u"MSContactsUI", u"Close|", VK_TSOFT1},
      {u"\\Windows\\calc.exe", nullptr, u"Calculator", u"Close|", VK_TSOFT1},
      {u"\\Windows\\appman.exe", nullptr, u"MSStart", u"Select|Back", VK_TSOFT2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cls, c.cls + std::char_traits<char16_t>::length(c.cls)));
    Run(c.file, c.parameters);
    ASSERT_EQ(ForegroundClass(), c.cls);
    EXPECT_EQ(keys(), c.keys);
    Press(c.closes);
    EXPECT_FALSE(Shown(c.cls));
  }

  Run(u"\\Windows\\settings.exe", nullptr);
  ASSERT_EQ(ForegroundClass(), u"Settings");
  EXPECT_EQ(keys(), u"Select|Done");
  Press(VK_TSOFT1);  // Remove Programs, with nothing installed
  EXPECT_EQ(keys(), u"-|Back");
  Press(VK_TSOFT1);  // hidden: nothing happens
  EXPECT_EQ(keys(), u"-|Back");
  Press(VK_TSOFT2);
  EXPECT_EQ(keys(), u"Select|Done");
  Press(VK_TSOFT2);
  EXPECT_FALSE(Shown(u"Settings"));
}

TEST_F(PhoneProgramsTest, TheProfileListSelectsByDigitAndConfirmsOnTheLeftSoftKey) {
  Run(u":MSProfiles", nullptr);
  ASSERT_EQ(ForegroundClass(), u"MSProfiles");
  Press('2');
  // The digit moves only the choice in the list. The registry, which ActiveProfile reads, changes
  // with the soft key.
  EXPECT_EQ(ActiveProfile(), u"Normal");  // chosen, not yet confirmed
  Press(VK_TSOFT1);
  EXPECT_EQ(ActiveProfile(), u"Silent");
  EXPECT_TRUE(Phone().JournalContains("profile Silent"));
  EXPECT_FALSE(Shown(u"MSProfiles"));
  Run(u":MSProfiles", nullptr);
  Press('9');  // no ninth profile: the choice stays
  Press(VK_TSOFT2);  // "Cancel"
  EXPECT_EQ(ActiveProfile(), u"Silent");
}

TEST_F(PhoneProgramsTest, CallsAreJournalledAndBadRequestsRefused) {
  OnPhone([] {
    PHONEMAKECALLINFO call = {};
    call.cbSize = sizeof(call);
    call.pszDestAddress = u"+44 20 7946 0000";
    EXPECT_EQ(PhoneMakeCall(&call), ERROR_SUCCESS);
    // The same structure is used again with one thing wrong at a time, so each refusal has a
    // single cause.
    call.pszDestAddress = u"";
    EXPECT_EQ(PhoneMakeCall(&call), ERROR_INVALID_PARAMETER);
    call.pszDestAddress = u"12<script>";
    EXPECT_EQ(PhoneMakeCall(&call), ERROR_INVALID_PARAMETER);
    call.pszDestAddress = u"123";
    // The number is a good one here, so the wrong structure size alone must cause the refusal. The
    // journal is searched for this number afterwards.
    call.cbSize = 8;
    EXPECT_EQ(PhoneMakeCall(&call), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(PhoneMakeCall(nullptr), ERROR_INVALID_PARAMETER);
  });
  EXPECT_TRUE(Phone().JournalContains("call +44 20 7946 0000"));
  EXPECT_FALSE(Phone().JournalContains("call 123"));
}

TEST_F(PhoneProgramsTest, TheScreensPowerIsJournalledWhenItChanges) {
  OnPhone([] {
    HDC screen = GetDC(HWND());
    VIDEO_POWER_MANAGEMENT power = {sizeof(power), 1, VideoPowerOff};
    const LPCSTR in = reinterpret_cast<LPCSTR>(&power);
    EXPECT_EQ(ExtEscape(screen, SETPOWERMANAGEMENT, sizeof(power), in, 0, nullptr), 1);
    // Setting the state it already has succeeds but is not journalled, hence one "display off" for
    // two calls.
    EXPECT_EQ(ExtEscape(screen, SETPOWERMANAGEMENT, sizeof(power), in, 0, nullptr), 1);  // no change
    power.PowerState = VideoPowerOn;
    EXPECT_EQ(ExtEscape(screen, SETPOWERMANAGEMENT, sizeof(power), in, 0, nullptr), 1);
    EXPECT_EQ(ExtEscape(screen, SETPOWERMANAGEMENT, 4, in, 0, nullptr), -1);  // too short
    // An escape code the driver does not know gives 0, as opposed to -1 for a known one with bad
    // input.
    EXPECT_EQ(ExtEscape(screen, 12345, 0, nullptr, 0, nullptr), 0);
    ReleaseDC(HWND(), screen);
  });
  int off = 0, on = 0;
  for (const std::string& l : Phone().JournalLines()) {
    // Compares whole lines, and each match adds one.
    off += l == "display off";
    on += l == "display on";
  }
  EXPECT_EQ(off, 1);
  EXPECT_EQ(on, 1);
}

// The registry and the files outlive a restart; switching off leaves the phone off.
TEST_F(PhoneProgramsTest, RestartAndSwitchOffFromAProgramKeepTheRegistryAndFiles) {
  OnPhone([] {
    HKEY key;
    // Written before the restart and read back after it. The key is closed first, as its handle
    // belongs to the program that is about to go.
    RegCreateKeyExW(HKEY_CURRENT_USER, u"Test", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
    DWORD v = 7;
    RegSetValueExW(key, u"Kept", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4);
    RegCloseKey(key);
    // The call still returns, because the phone restarts only after this thread has let go. Its
    // result can therefore be checked here.
    EXPECT_EQ(SetSystemPowerState(nullptr, POWER_STATE_RESET, 0), static_cast<DWORD>(ERROR_SUCCESS));
  });
  EXPECT_TRUE(Phone().JournalContains("reboot"));
  // Fatal, as the steps that follow need a running phone.
  ASSERT_TRUE(Phone().IsOn());
  Phone().RunUntilIdle();
  EXPECT_EQ(ForegroundClass(), u"HomeScreen");
  OnPhone([] {
    HKEY key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Test", 0, KEY_READ, &key), ERROR_SUCCESS);
    // Starts at 0, so a value that was lost or can't be read fails the comparison with 7.
    DWORD v = 0, size = 4;
    RegQueryValueExW(key, u"Kept", nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size);
    EXPECT_EQ(v, 7u);
    RegCloseKey(key);
    EXPECT_FALSE(ExitWindowsEx(3, 0));  // neither restart nor switch off
    // A second way to restart, by the kernel call this time. The phone must be on again
    // afterwards, while the power-off below leaves it off.
    EXPECT_TRUE(KernelIoControl(IOCTL_HAL_REBOOT, nullptr, 0, nullptr, 0, nullptr));
  });
  EXPECT_TRUE(Phone().IsOn());
  OnPhone([] { EXPECT_TRUE(ExitWindowsEx(EWX_POWEROFF, 0)); });
  EXPECT_TRUE(Phone().JournalContains("power-off"));
  EXPECT_FALSE(Phone().IsOn());
}

}  // namespace
}  // namespace kel::test
