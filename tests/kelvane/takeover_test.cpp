// The Start-key takeover through the installed Kelvane.exe, by "on_homescreen": the deskbar over
// the home screen (mode 1), and the phone's Start key starting the program (modes 2 and 3). When
// the program ends, the home screen's own bar, the shell's keys and the phone's Start command
// are back.
#include <gtest/gtest.h>

#include <kel/keypad.h>
#include <kel/screen.h>
#include <kel/sim/handset.h>

#include "kelvane_phone.h"

namespace kel::test {
namespace {

constexpr BYTE kSoft1 = 0x70, kSoft2 = 0x71, kBack = 0x1B;

class TakeoverTest : public KelvanePhone {
 protected:
  const WindowInfo* Shown(const std::u16string& className, const char16_t* title = nullptr) {
    windows_ = TopLevelWindows(Phone());
    for (const WindowInfo& w : windows_)
      if (w.className == className && w.visible && (!title || w.title == title)) return &w;
    return nullptr;
  }
  HWND Find(const std::u16string& className) {
    for (const WindowInfo& w : TopLevelWindows(Phone()))
      if (w.className == className) return w.hwnd;
    return HWND();
  }
  // The home screen's own soft-key bar.
  RECT HomeBar() {
    HWND home = Find(u"HomeScreen");
    for (const WindowInfo& w : TopLevelWindows(Phone()))
      if (w.className == u"MS_SOFTKEY_CE_1.0" && w.owner == home) return w.rect;
    ADD_FAILURE() << "the home screen has no soft-key bar";
    return RECT{};
  }
  HWND OwnerOf(BYTE key) {
    std::vector<HotkeyOwner> owners = HotkeyOwners(Phone(), key);
    return owners.size() == 1 ? owners[0].hwnd : HWND();
  }
  std::u16string StartCommand() {
    WCHAR text[MAX_PATH] = {};
    OnPhone([&] {
      HKEY key;
      if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Shell\\Rai\\:MSStart", 0, KEY_READ, &key)) return;
      DWORD type = 0, size = sizeof(text) - sizeof(WCHAR);
      RegQueryValueExW(key, u"1", nullptr, &type, reinterpret_cast<LPBYTE>(text), &size);
      RegCloseKey(key);
    });
    return text;
  }
  // The program has ended and given everything back.
  void ExpectPhoneAsItWas() {
    EXPECT_FALSE(Find(u"KEL_DESKBAR"));
    EXPECT_EQ(HomeBar().top, 320 - 26);
    HWND tray = Find(u"Tray");
    for (BYTE key : {kSoft1, kSoft2, kBack}) EXPECT_EQ(OwnerOf(key), tray) << "key " << int(key);
    EXPECT_EQ(StartCommand(), sim::kPhoneStartCommand);
  }
  std::vector<WindowInfo> windows_;
};

class DeskbarTest : public TakeoverTest {
 protected:
  DeskbarTest() { homeScreenMode_ = 1; }
  // The deskbar stands in front of the home screen in place of its bar, with the soft keys.
  bool InPlace() {
    for (const WindowInfo& w : TopLevelWindows(Phone())) {
      if (w.className == u"HomeScreen") return false;  // met before the deskbar: it covers it
      if (w.className == u"KEL_DESKBAR")
        return w.visible && w.rect.top == 320 - 26 && HomeBar().top == 320 && OwnerOf(kSoft1) == w.hwnd;
    }
    return false;
  }
};

TEST_F(DeskbarTest, ItStandsOnlyWithTheHomeScreenInFrontInPlaceOfItsBar) {
  const WindowInfo* bar = Shown(u"KEL_DESKBAR");
  ASSERT_TRUE(bar) << "no deskbar";
  EXPECT_EQ(bar->rect.top, 320 - 26);
  EXPECT_EQ(bar->rect.right - bar->rect.left, 240);
  HWND deskbar = bar->hwnd;
  EXPECT_EQ(HomeBar().top, 320);  // out of sight
  EXPECT_EQ(OwnerOf(kSoft1), deskbar);
  EXPECT_EQ(OwnerOf(kSoft2), deskbar);
  EXPECT_EQ(OwnerOf(kBack), deskbar);  // the Back half of "deskbar_behavior" is 2

  // Another window in front: a deskbar key belongs to the phone again, as the shell's key.
  OpenApp();
  Press(kSoft1);
  EXPECT_EQ(Messages(TakeAppKeys()), (std::vector<UINT>{kSoft1, Up(kSoft1)}));
  EXPECT_FALSE(Shown(u"KEL_DESKBAR"));
  EXPECT_EQ(OwnerOf(kSoft1), Find(u"Tray"));

  // The home screen back in front (End, the phone's way home): the deskbar with it.
  Press(0x73);
  Phone().RunFor(1100);
  EXPECT_TRUE(Shown(u"KEL_DESKBAR"));
  EXPECT_EQ(OwnerOf(kSoft1), deskbar);
  EXPECT_EQ(HomeBar().top, 320);

  PostToKelvane(WM_KEL_EXIT);
  ASSERT_FALSE(MainWindow());
  ExpectPhoneAsItWas();
  // The phone's own Start key works again.
  Press(kSoft1);
  EXPECT_EQ(ForegroundClass(), u"MSStart");
}

// However the home screen comes to the front, the deskbar is in place with it at once, not at the
// next tick of its clock.
TEST_F(DeskbarTest, ItIsInPlaceAsSoonAsTheHomeScreenIsInFront) {
  ASSERT_TRUE(InPlace());
  // End from a program that ran a few seconds.
  OpenApp();
  Phone().RunFor(5'000);
  Press(0x73);
  ASSERT_EQ(ForegroundClass(), u"HomeScreen");
  Phone().RunFor(300);
  EXPECT_TRUE(InPlace()) << "after End from a program";
  // End on the home screen itself.
  Phone().RunFor(5'000);
  Press(0x73);
  Phone().RunFor(300);
  EXPECT_TRUE(InPlace()) << "after End on the home screen";
  // Home, when the deskbar takes nothing of the launcher hotkey.
  StoreNumber(u"deskbar_behavior", 0x00020000);
  PostToKelvane(WM_KEL_RESTART);
  Phone().RunFor(1'100);
  ASSERT_TRUE(InPlace());
  Phone().RunFor(5'000);
  Press(0x5B);
  Phone().RunFor(300);
  EXPECT_EQ(ForegroundClass(), u"HomeScreen");
  EXPECT_TRUE(InPlace()) << "after Home";
}

TEST_F(DeskbarTest, StartedWithAnApplicationInFrontItWaitsForTheHomeScreen) {
  OpenApp();
  PostToKelvane(WM_KEL_RESTART);
  ASSERT_TRUE(MainWindow());
  Phone().RunFor(3000);
  EXPECT_FALSE(Shown(u"KEL_DESKBAR"));
  EXPECT_EQ(HomeBar().top, 320 - 26);
  Press(0x73);
  Phone().RunFor(1100);
  EXPECT_TRUE(Shown(u"KEL_DESKBAR"));
  EXPECT_EQ(HomeBar().top, 320);
}

TEST_F(DeskbarTest, ItsLeftSoftKeyOpensTheStartMenuAndTheDeskbarComesBack) {
  Press(kSoft1);
  EXPECT_TRUE(Shown(KEL_MAIN_CLASS, u"Menu")) << "no Start menu";
  Press(0x73);  // End closes the menu and the bar
  Phone().RunFor(1100);
  EXPECT_FALSE(Shown(KEL_MAIN_CLASS, u"Menu"));
  EXPECT_EQ(ForegroundClass(), u"HomeScreen");
  const WindowInfo* bar = Shown(u"KEL_DESKBAR");
  ASSERT_TRUE(bar);
  EXPECT_EQ(OwnerOf(kSoft1), bar->hwnd);
  // The main window is itself again: hidden, and it takes the start words.
  HWND main = MainWindow();
  ASSERT_TRUE(main);
  EXPECT_FALSE(Shown(KEL_MAIN_CLASS, u""));
}

// A question asked from the deskbar's Start menu (System Power: Reboot, Exit Kelvane) answered
// No: the home screen is in front again, and the left soft key opens the program's Start menu.
TEST_F(DeskbarTest, AfterNoToAQuestionFromItsStartMenuTheHomeScreenIsInFront) {
  for (BYTE entry : {BYTE(VK_DOWN), BYTE(VK_UP)}) {  // Reboot, Exit Kelvane
    Press(kSoft1);
    Press(VK_RIGHT);
    Press('0');  // System Power
    Press(entry);
    Press(VK_RETURN);
    ASSERT_EQ(ForegroundClass(), u"KEL_MSGBOX") << int(entry);
    Press(kSoft2);  // "No"
    Phone().RunFor(300);
    EXPECT_EQ(ForegroundClass(), u"HomeScreen") << int(entry);
    EXPECT_TRUE(InPlace()) << int(entry);
    Press(kSoft1);
    EXPECT_TRUE(Shown(KEL_MAIN_CLASS, u"Menu")) << int(entry) << ": not the program's Start menu";
    EXPECT_FALSE(Shown(u"MSStart")) << int(entry);
    Press(0x73);
    Phone().RunFor(300);
  }
  EXPECT_FALSE(Phone().JournalContains("reboot"));
}

// A start word while the deskbar's Start menu is open: that launcher is the one asked for; no
// second taskbar opens, then or after.
TEST_F(DeskbarTest, AStartWordWhileItsLauncherRunsOpensNoSecondOne) {
  for (const char16_t* word : {u"Taskbar", u"StartMenu"}) {
    Press(kSoft1);
    ASSERT_TRUE(Shown(KEL_MAIN_CLASS, u"Menu"));
    ASSERT_TRUE(Phone().StartProcess(sim::kKelvaneProgram, word));
    Phone().RunUntilIdle();
    EXPECT_FALSE(Shown(KEL_MAIN_CLASS, u"")) << ToUtf8(word) << ": a taskbar on the main window";
    Press(0x73);
    Phone().RunFor(1'100);
    EXPECT_FALSE(Shown(KEL_MAIN_CLASS, u"")) << ToUtf8(word);
    EXPECT_EQ(ForegroundClass(), u"HomeScreen") << ToUtf8(word);
    EXPECT_TRUE(InPlace()) << ToUtf8(word);
  }
}

// The keypad locks while the deskbar's Start menu is open (the idle watch, a plugin's Keylock):
// the deskbar stops for the lock, and its menu closes at once rather than holding the lock up
// until the deskbar's thread is given up on; after the unlock the deskbar is back and works.
TEST_F(DeskbarTest, ALockWhileItsStartMenuIsOpenClosesTheMenuAtOnce) {
  Press(kSoft1);
  ASSERT_TRUE(Shown(KEL_MAIN_CLASS, u"Menu"));
  HWND main = MainWindow();
  DWORD asked = 0, locked = 0;
  OnPhone([&] {
    asked = GetTickCount();
    PostMessageW(main, WM_KEL_COMMAND, CMD_KEYLOCK, 0);
  });
  for (int step = 0; step < 100 && ForegroundClass() != u"KeypadLock"; ++step) Phone().RunFor(100);
  OnPhone([&] { locked = GetTickCount(); });
  ASSERT_EQ(ForegroundClass(), u"KeypadLock");
  EXPECT_LT(locked - asked, 1'000u);
  EXPECT_FALSE(Shown(KEL_MAIN_CLASS, u"Menu"));
  Press(VK_F1);  // the phone's unlock: "Unlock", then *
  Press(VK_TSTAR);
  Phone().RunFor(3'000);
  EXPECT_EQ(ForegroundClass(), u"HomeScreen");
  EXPECT_TRUE(InPlace());
  Press(kSoft1);
  EXPECT_TRUE(Shown(KEL_MAIN_CLASS, u"Menu"));
}

// Whatever gives the deskbar the front (a window above it that closes hands the front to the
// next one), the home screen takes it back at once, with the deskbar in place.
TEST_F(DeskbarTest, ItGivesTheFrontToTheHomeScreen) {
  HWND deskbar = Find(u"KEL_DESKBAR");
  ASSERT_TRUE(deskbar);
  OnPhone([deskbar] { SetForegroundWindow(deskbar); });
  Phone().RunUntilIdle();
  EXPECT_EQ(ForegroundClass(), u"HomeScreen");
  EXPECT_TRUE(InPlace());
  Press(kSoft1);
  EXPECT_TRUE(Shown(KEL_MAIN_CLASS, u"Menu"));
}

TEST_F(DeskbarTest, BackOpensThePluginListOrTheGadgetBarByTheBackHalfOfTheBehavior) {
  struct Case {
    DWORD behavior;
    const char16_t* opens;  // the window that Back opens, null: Back stays the phone's
  };
  for (const Case& c : {Case{0x00010001, u"KEL_HTMLVIEWER"}, Case{0x00020001, nullptr}, Case{0x00000001, nullptr}}) {
    StoreNumber(u"deskbar_behavior", c.behavior);
    PostToKelvane(WM_KEL_RESTART);
    Phone().RunFor(1100);
    SCOPED_TRACE("behavior " + std::to_string(c.behavior));
    HWND deskbar = Find(u"KEL_DESKBAR");
    ASSERT_TRUE(deskbar);
    if (!(c.behavior >> 16)) {
      EXPECT_EQ(OwnerOf(kBack), Find(u"Tray"));  // not taken from the phone
      continue;
    }
    EXPECT_EQ(OwnerOf(kBack), deskbar);
    Press(kBack);
    if (c.opens) {
      EXPECT_TRUE(Shown(c.opens));
    } else {
      // The gadget bar: the program's window over the right of the bottom row.
      const WindowInfo* gadgets = Shown(KEL_MAIN_CLASS, u"");
      ASSERT_TRUE(gadgets) << "no gadget bar";
      EXPECT_EQ(gadgets->rect.bottom, 320);
    }
    Press(0x73);
    Phone().RunFor(1100);
  }
}

TEST_F(DeskbarTest, TurningTheScreenRebuildsItAtTheNewSize) {
  ASSERT_TRUE(Shown(u"KEL_DESKBAR"));
  ASSERT_TRUE(RotateScreen(Phone()));
  Phone().RunUntilIdle();
  const WindowInfo* bar = Shown(u"KEL_DESKBAR");
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->rect.top, 240 - 26);
  EXPECT_EQ(bar->rect.right - bar->rect.left, 320);
  EXPECT_EQ(HomeBar().top, 240);  // still out of sight
  const WindowInfo* tray = Shown(u"Tray");
  ASSERT_TRUE(tray);
  EXPECT_EQ(tray->rect.right, 320);
  // Turned back, and the program ended: the home screen's bar on the bottom row of the screen.
  ASSERT_TRUE(RotateScreen(Phone()));
  Phone().RunUntilIdle();
  bar = Shown(u"KEL_DESKBAR");
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->rect.right - bar->rect.left, 240);
  PostToKelvane(WM_KEL_EXIT);
  ASSERT_FALSE(MainWindow());
  ExpectPhoneAsItWas();
}

TEST_F(TakeoverTest, TheStartKeyStartsTheProgramWithItsWordAndIsThePhonesAgainAfterExit) {
  struct Case {
    DWORD mode;
    const char* word;
  };
  for (const Case& c : {Case{2, "StartMenu"}, Case{3, "Taskbar"}}) {
    SCOPED_TRACE(c.word);
    StoreNumber(u"on_homescreen", c.mode);
    PostToKelvane(WM_KEL_RESTART);
    ASSERT_TRUE(MainWindow());
    EXPECT_EQ(ToUtf8(StartCommand()), std::string("\"\\Program Files\\Kelvane\\Kelvane.exe\" ") + c.word);
    Press(kSoft1);  // the home screen's Start key
    EXPECT_EQ(JournalCount(std::string("start \\Program Files\\Kelvane\\Kelvane.exe ") + c.word), 1);
    EXPECT_TRUE(Shown(KEL_MAIN_CLASS, c.mode == 2 ? u"Menu" : u"")) << "the running program did not open it";
    Press(0x73);
    Phone().RunFor(1100);
  }
  StoreNumber(u"on_homescreen", 0);
  PostToKelvane(WM_KEL_EXIT);
  ASSERT_FALSE(MainWindow());
  ExpectPhoneAsItWas();
  Press(kSoft1);
  EXPECT_EQ(ForegroundClass(), u"MSStart");
}

}  // namespace
}  // namespace kel::test
