// Popup menus: building and reading them, running them with the keypad, and how they end.
#include <string>
#include <vector>

#include "device_test.h"
#include "key_taps.h"
#include "message_log.h"
#include <kel/screen.h>
#include <windows.h>

namespace kel::test {
namespace {

// Exercises popup menus both as data, built and read back through their handles, and as modal
// windows driven by keys. SampleMenu supplies the common menu, a fresh one per call, so a test may
// change or destroy its copy. Tests that steer a menu by keys call TapKeys before OnPhone, because
// TrackPopupMenuEx does not return until the menu has ended, and a key sent after it would come
// too late. The phone-side code then creates an owner window, tracks the menu and compares the
// result.
class MenuTest : public DeviceTest {};

// 1 Open, (2 Greyed), separator, 3 Checked (ticked), 4 More > {Sub one, Sub two}, 5 Last.
HMENU SampleMenu() {
  // The submenu is built first because its handle goes into the parent's entry. From then on the
  // parent owns it, so callers destroy only the returned menu.
  HMENU sub = CreatePopupMenu();
  AppendMenuW(sub, MF_STRING, 11, u"Sub one");
  AppendMenuW(sub, MF_STRING, 12, u"Sub two");
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, 1, u"Open");
  AppendMenuW(menu, MF_STRING | MF_GRAYED, 2, u"Greyed");
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING | MF_CHECKED, 3, u"Checked");
  AppendMenuW(menu, MF_POPUP, (UINT_PTR)sub, u"More");
  // Command ids and digit keys differ from here on. Digits count the entries without the
  // separator, so the key 4 opens "More", while command 4 is "Last", reached by the digit 5 and
  // found at position 5.
  AppendMenuW(menu, MF_STRING, 4, u"Last");
  return menu;
}

struct KeyCase {
  const char* what;
  std::vector<BYTE> keys;
  // The command id TrackPopupMenuEx must return, not a position or digit; 0 stands for a menu
  // dismissed without a choice.
  UINT chosen;
};

TEST_F(MenuTest, KeysMoveChooseEnterAndDismiss) {
  // Each run starts with the highlight on "Open". For example, Down, Down lands on "More" because
  // the greyed entry and the separator are passed over; Right opens the submenu on "Sub one", Down
  // moves to "Sub two", and Return gives 12.
  const KeyCase cases[] = {
      {"Down skips the greyed entry and the separator", {VK_DOWN, VK_RETURN}, 3},
      {"Up from the first wraps to the last", {VK_UP, VK_RETURN}, 4},
      {"Right enters the submenu, Action chooses there", {VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN}, 12},
      {"Left leaves the submenu", {VK_DOWN, VK_DOWN, VK_RIGHT, VK_LEFT, VK_UP, VK_RETURN}, 3},
      {"Back closes the submenu, then the menu", {VK_DOWN, VK_DOWN, VK_RETURN, VK_ESCAPE, VK_ESCAPE}, 0},
      {"Back dismisses", {VK_ESCAPE}, 0},
      {"a digit picks its entry", {'3'}, 3},
      {"a digit opens a submenu, another picks in it", {'4', '2'}, 12},
      {"a greyed entry's digit does nothing", {'2', VK_ESCAPE}, 0},
      {"Action on a greyed entry does nothing", {'2', VK_DOWN, VK_RETURN}, 3},
      {"a soft key dismisses", {VK_TSOFT1}, 0},
  };
  for (const KeyCase& c : cases) {
    // Every case queues its own keys and builds its own window and menu, so a key list must end
    // its menu or the call below would go on waiting.
    TapKeys(Phone(), c.keys);
    OnPhone([&] {
      MessageLog log;
      HWND owner = log.Create(u"owner", WS_POPUP | WS_VISIBLE);
      HMENU menu = SampleMenu();
      // With TPM_RETURNCMD the result is the chosen command itself, so it can be compared with the
      // table directly.
      EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_BOTTOMALIGN, 0, 290, owner, nullptr),
                static_cast<BOOL>(c.chosen))
          << c.what;
      // The owner has the keys again, and the menu windows are gone.
      EXPECT_EQ(GetForegroundWindow(), owner) << c.what;
      EXPECT_FALSE(FindWindowW(u"PopupMenu", nullptr)) << c.what;
      DestroyMenu(menu);
      DestroyWindow(owner);
    });
  }
}

TEST_F(MenuTest, WithoutReturnCmdTheChoiceIsPostedToTheOwner) {
  TapKeys(Phone(), {'1'});
  OnPhone([] {
    MessageLog log;
    HWND owner = log.Create(u"owner", WS_POPUP | WS_VISIBLE);
    HMENU menu = SampleMenu();
    // Drops what creating the owner logged, before the menu runs.
    log.Clear();
    // Without TPM_RETURNCMD the result only tells success, so the choice has to be looked for in
    // the owner's messages.
    EXPECT_TRUE(TrackPopupMenuEx(menu, TPM_LEFTALIGN, 10, 10, owner, nullptr));
    // The command is posted, not sent, so it is still in the queue when the menu call returns and
    // reaches the log only through this pump.
    log.Pump();
    std::vector<LoggedMessage> commands;
    for (const LoggedMessage& m : log.Of(owner))
      if (m.message == WM_COMMAND) commands.push_back(m);
    // The flags name what is compared: delivery by post, wParam 1 for the command of "Open", and
    // lParam 0, which marks a menu as the source.
    ExpectSequence(commands, {{WM_COMMAND, kPosted | kWParam | kLParam, 1, 0}}, "choice");
    DestroyMenu(menu);
  });
}

TEST_F(MenuTest, AnotherWindowComingToTheFrontDismissesTheMenu) {
  OnPhone([] {
    MessageLog log;
    HWND owner = log.Create(u"owner", WS_POPUP | WS_VISIBLE);
    HMENU menu = SampleMenu();
    // No keys are tapped here, so only this thread's window can end the menu. It appears after 300
    // ms and is pumped for 500 ms more, so a menu that closes within the 500 ms checked below
    // closed because the window came, not because it left.
    PhoneThread other([] {
      Sleep(300);
      MessageLog otherLog;
      otherLog.Create(u"intruder", WS_POPUP | WS_VISIBLE);  // takes the foreground
      otherLog.PumpFor(500);
    });
    const DWORD start = GetTickCount();
    EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 0, 0, owner, nullptr), 0);
    EXPECT_LT(GetTickCount() - start, 500u);
    EXPECT_FALSE(FindWindowW(u"PopupMenu", nullptr));
    EXPECT_TRUE(other.Join(2000));
    DestroyMenu(menu);
  });
}

TEST_F(MenuTest, MenusWithNothingToChooseStayUntilDismissed) {
  TapKeys(Phone(), {VK_DOWN, VK_UP, VK_RETURN, '1', VK_RIGHT, VK_ESCAPE});
  // The second batch is for the greyed menu. It starts late enough for the first batch's Back key
  // to have closed the separator menu.
  TapKeys(Phone(), {VK_DOWN, VK_RETURN, '1', VK_ESCAPE}, 800);
  OnPhone([] {
    MessageLog log;
    HWND owner = log.Create(u"owner", WS_POPUP | WS_VISIBLE);
    HMENU separators = CreatePopupMenu();
    AppendMenuW(separators, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(separators, MF_SEPARATOR, 0, nullptr);
    EXPECT_EQ(TrackPopupMenuEx(separators, TPM_RETURNCMD, 0, 0, owner, nullptr), 0);
    HMENU greyed = CreatePopupMenu();
    AppendMenuW(greyed, MF_STRING | MF_GRAYED, 7, u"Nothing");
    AppendMenuW(greyed, MF_STRING | MF_DISABLED, 8, u"Neither");
    EXPECT_EQ(TrackPopupMenuEx(greyed, TPM_RETURNCMD, 0, 0, owner, nullptr), 0);
    EXPECT_GE(GetTickCount(), 1100u);  // both waited for their Back key
    // A menu without entries shows nothing and answers at once.
    HMENU empty = CreatePopupMenu();
    EXPECT_EQ(TrackPopupMenuEx(empty, TPM_RETURNCMD, 0, 0, owner, nullptr), 0);
    for (HMENU m : {separators, greyed, empty}) DestroyMenu(m);
  });
}

TEST_F(MenuTest, MenusStayOnTheScreenAndSubmenusOpenBesideTheirEntry) {
  std::vector<RECT> seen;
  // The snapshot has to be scheduled too, as the test is blocked while the menu runs. At 400 it
  // falls between the digit that opens the submenu at 200 and the Back keys from 600 on, so both
  // menu windows are up.
  Phone().At(Phone().Now() + 400, [&] {
    for (const WindowInfo& w : TopLevelWindows(Phone()))
      if (w.className == u"PopupMenu" && w.visible) seen.push_back(w.rect);
  });
  TapKeys(Phone(), {'4'}, 200);
  TapKeys(Phone(), {VK_ESCAPE, VK_ESCAPE}, 600);
  OnPhone([] {
    MessageLog log;
    HWND owner = log.Create(u"owner", WS_POPUP | WS_VISIBLE);
    HMENU menu = SampleMenu();
    // Asked for at the right edge, bottom-aligned below the screen's bottom.
    EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_BOTTOMALIGN, 235, 400, owner, nullptr), 0);
    DestroyMenu(menu);
  });
  // Asserted, not just expected, because the two elements are indexed next.
  ASSERT_EQ(seen.size(), 2u);  // the submenu, in front, then the menu
  const RECT& sub = seen[0];
  const RECT& top = seen[1];
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  for (const RECT& r : seen) {
    EXPECT_GE(r.left, 0);
    EXPECT_LE(r.right, width);
    EXPECT_LE(r.bottom, height);
  }
  EXPECT_EQ(top.right, width);         // pushed in from the right edge
  EXPECT_EQ(top.bottom, height);       // and up from below
  // Allows the submenu to overlap its parent's left edge by up to two pixels.
  EXPECT_LE(sub.right, top.left + 2);  // no room on the right: the submenu opens on the left
}

TEST_F(MenuTest, EntriesAreBuiltAndReadBackByPositionAndCommand) {
  OnPhone([] {
    HMENU menu = SampleMenu();
    // Position 4 is "More": positions count the separator at 2, unlike the digit keys.
    HMENU sub = GetSubMenu(menu, 4);
    ASSERT_TRUE(sub);
    EXPECT_EQ(GetMenuItemCount(menu), 6);
    EXPECT_EQ(GetMenuItemCount(sub), 2);

    WCHAR text[16];
    MENUITEMINFOW info{sizeof info, MIIM_TYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU};
    info.dwTypeData = text;
    // On input cch is the buffer's capacity and on output the text's length, so it has to be set
    // again before each later read with this record.
    info.cch = 16;
    ASSERT_TRUE(GetMenuItemInfoW(menu, 3, TRUE, &info));
    EXPECT_EQ(std::u16string(text), u"Checked");
    EXPECT_EQ(info.cch, 7u);
    EXPECT_EQ(info.wID, 3u);
    EXPECT_EQ(info.fState, static_cast<UINT>(MFS_CHECKED));
    // By command, the search goes into submenus; a short buffer gets a cut, terminated text.
    info.cch = 4;
    ASSERT_TRUE(GetMenuItemInfoW(menu, 12, FALSE, &info));
    EXPECT_EQ(std::u16string(text), u"Sub");
    info.cch = 16;
    ASSERT_TRUE(GetMenuItemInfoW(menu, 4, TRUE, &info));
    EXPECT_EQ(info.hSubMenu, sub);

    // Previous states come back; a missing entry answers -1.
    EXPECT_EQ(CheckMenuItem(menu, 3, MF_BYCOMMAND | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
    EXPECT_EQ(CheckMenuItem(menu, 3, MF_BYCOMMAND | MF_UNCHECKED), 0u);
    EXPECT_EQ(EnableMenuItem(menu, 2, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(EnableMenuItem(menu, 99, MF_BYCOMMAND | MF_GRAYED), -1);
    EXPECT_EQ(CheckMenuItem(menu, 99, MF_BYCOMMAND | MF_CHECKED), 0xFFFFFFFFu);

    // Inserting before a command inserts in that command's menu; past the end appends.
    EXPECT_TRUE(InsertMenuW(menu, 12, MF_BYCOMMAND | MF_STRING, 13, u"Between"));
    EXPECT_EQ(GetMenuItemCount(sub), 3);
    info.cch = 16;
    ASSERT_TRUE(GetMenuItemInfoW(sub, 1, TRUE, &info));
    EXPECT_EQ(std::u16string(text), u"Between");
    EXPECT_TRUE(InsertMenuW(menu, 100, MF_BYPOSITION | MF_STRING, 20, u"End"));
    EXPECT_EQ(GetMenuItemCount(menu), 7);
    // An unknown command gives no place to insert at, so this fails, whereas a position past the
    // end appends.
    EXPECT_FALSE(InsertMenuW(menu, 77, MF_BYCOMMAND | MF_STRING, 21, u"Nowhere"));

    // Deleting the submenu's entry destroys the submenu.
    EXPECT_TRUE(DeleteMenu(menu, 4, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(sub));
    EXPECT_EQ(GetMenuItemCount(menu), 6);
    EXPECT_TRUE(DestroyMenu(menu));
  });
}

TEST_F(MenuTest, StaleAndBadMenusFailCleanly) {
  OnPhone([] {
    MessageLog log;
    HWND owner = log.Create(u"owner");
    HMENU menu = SampleMenu();
    // Fetched while the parent is alive; the dead handle is needed for the checks below.
    HMENU sub = GetSubMenu(menu, 4);
    ASSERT_TRUE(DestroyMenu(menu));
    EXPECT_FALSE(IsMenu(sub));  // destroyed with it
    // Clears the error so that the code read below can only come from the failed append.
    SetLastError(0);
    EXPECT_FALSE(AppendMenuW(menu, MF_STRING, 1, u"x"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
    EXPECT_FALSE(DestroyMenu(menu));
    EXPECT_EQ(GetMenuItemCount(menu), -1);
    EXPECT_FALSE(GetSubMenu(menu, 0));
    EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 0, 0, owner, nullptr), 0);
    MENUITEMINFOW info{sizeof info, MIIM_ID};
    EXPECT_FALSE(GetMenuItemInfoW(menu, 0, TRUE, &info));
    // A submenu must be a live menu, and not the menu itself; an owner must exist.
    HMENU fresh = CreatePopupMenu();
    EXPECT_FALSE(AppendMenuW(fresh, MF_POPUP, (UINT_PTR)fresh, u"itself"));
    EXPECT_FALSE(AppendMenuW(fresh, MF_POPUP, (UINT_PTR)sub, u"stale"));
    AppendMenuW(fresh, MF_STRING, 1, u"One");
    EXPECT_EQ(TrackPopupMenuEx(fresh, TPM_RETURNCMD, 0, 0, HWND(0x12345u), nullptr), 0);
    info.cbSize = 4;  // too small a record
    EXPECT_FALSE(GetMenuItemInfoW(fresh, 0, TRUE, &info));
    // An entry holds at most 259 code units.
    std::u16string longText(400, u'x');
    // The long text is accepted and cut, not refused. The 512-unit read buffer is larger than the
    // limit, so the 259 read back shows the cut made on storing.
    ASSERT_TRUE(AppendMenuW(fresh, MF_STRING, 2, longText.c_str()));
    WCHAR text[512];
    MENUITEMINFOW read{sizeof read, MIIM_TYPE};
    read.dwTypeData = text;
    read.cch = 512;
    ASSERT_TRUE(GetMenuItemInfoW(fresh, 2, FALSE, &read));
    EXPECT_EQ(read.cch, 259u);
    DestroyMenu(fresh);
  });
}

TEST_F(MenuTest, MenusOfAProcessGoWithIt) {
  // Kept outside the lambda so the handle's value outlives its creator. The lambda returns without
  // DestroyMenu, so only the end of its run can have removed the menu by the time the second run
  // asks.
  HMENU left;
  RunOnThread([&] {
    left = CreatePopupMenu();
    return DWORD{0};
  });
  OnPhone([&] { EXPECT_FALSE(IsMenu(left)); });
}

}  // namespace
}  // namespace kel::test
