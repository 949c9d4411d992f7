// The Hotkeys page: its rows for every kind of binding, the checks on a captured key, and the
// page driven by keys on a phone with Kelvane running: adding, capturing a key and a combination
// that works as soon as the page closes, the delay menu, the 20-binding limit, refused keys, and
// Back leaving the settings untouched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app_state.h"
#include "kelvane_test.h"
#include "key_taps.h"
#include "panel_phone.h"
#include "panels/settings_pages.h"

namespace kel::test {
namespace {

#define HOTKEY_FRAME u"KEL_WNDHOTKEY.CLASS"

class HotkeyRowsTest : public KelvaneTest {};

TEST_F(HotkeyRowsTest, EachKindOfBindingHasItsCells) {
  struct Case {
    HotkeyRecord record;
    const char16_t* action;
    const char16_t* key;
    const char16_t* delay;
  };
  const Case cases[] = {
      {{91, 0, 1, u""}, u"[Taskbar]", u"91", u"Instant"},
      {{115, 500, 2, u""}, u"[Clipboard]", u"115", u"> 500 ms"},
      {{0, 0, 3, u""}, u"[Start]", u"-", u"-"},
      {{53, -300, 4, u""}, u"[Task]", u"53", u"< 300 ms"},
      {{53, 2054, 5, u"news"}, u"#news", u"53", u"+ #54"},
      {{0, 0, 5, u""}, u"[Plugins]", u"-", u"-"},
      {{0, 0, 6, u""}, u"...", u"-", u"-"},
      {{49, 2000, 6, u"\\Windows\\calc.exe"}, u"calc.exe", u"49", u"> 2000 ms"},
      {{50, 0, 9, u"x"}, u"", u"50", u"Instant"},  // a hand-edited action has no text
  };
  OnPhone([&] {
    for (const Case& c : cases) {
      WCHAR cells[4][HOTKEY_ROW_TEXT];
      HotkeyRowTexts(&c.record, 7, cells);
      EXPECT_EQ(std::u16string(cells[0]), c.action);
      EXPECT_EQ(std::u16string(cells[1]), c.key);
      EXPECT_EQ(std::u16string(cells[2]), c.delay);
      EXPECT_EQ(std::u16string(cells[3]), u"7");
    }
  });
}

TEST_F(HotkeyRowsTest, ACapturedKeyIsRefusedWhenForbiddenOrTaken) {
  OnPhone([&] {
    // 0: key 53 instant; 1: combination 52 + 49; 2: combination 52 + 50; 3: the binding edited.
    const HotkeyRecord table[] = {{53, 0, 1, u""}, {52, 2049, 2, u""}, {52, 2050, 3, u""}, {0, 0, 4, u""}};
    for (const HotkeyRecord& r : table) ASSERT_TRUE(AddHotkey(&r));
    struct Case {
      int b, main, key, refusal;
    };
    const Case cases[] = {
        {3, 1, VK_TTALK, TXT_KEY_FORBIDDEN},  {3, 1, VK_TBACK, TXT_KEY_FORBIDDEN},
        {3, 1, VK_TSOFT1, TXT_KEY_FORBIDDEN}, {3, 1, VK_TSOFT2, TXT_KEY_FORBIDDEN},
        {3, 1, VK_TSTAR, TXT_KEY_FORBIDDEN},  {3, 1, VK_TPOUND, TXT_KEY_FORBIDDEN},
        {3, 1, VK_TKEYLOCK, TXT_KEY_FORBIDDEN}, {3, 0, VK_TTALK, TXT_KEY_FORBIDDEN},
        {3, 1, 53, TXT_KEY_ALREADY_USED},  // taken by an instant binding
        {3, 1, 52, TXT_KEY_ALREADY_USED},  // binding 3 is no combination, so 52 is taken
        {3, 1, 54, 0},
        {0, 1, 53, 0},     // its own key again
    };
    for (const Case& c : cases)
      EXPECT_EQ(CapturedKeyRefusal(c.b, c.main, static_cast<BYTE>(c.key)), c.refusal) << c.b << " " << c.key;
    // Two combinations may share their first key, but not their second.
    GetAppState()->hotkeys[3].mode = 2051;
    EXPECT_EQ(CapturedKeyRefusal(3, 1, 52), 0);
    GetAppState()->hotkeys[3].key = 52;
    EXPECT_EQ(CapturedKeyRefusal(3, 0, 49), TXT_KEY_ALREADY_USED);
    EXPECT_EQ(CapturedKeyRefusal(3, 0, 50), TXT_KEY_ALREADY_USED);
    EXPECT_EQ(CapturedKeyRefusal(3, 0, 51), 0);
    FreeHotkeys();
  });
}

class HotkeyPanelTest : public PanelPhone {
 protected:
  void OpenHotkeys() {
    OpenPage(CMD_HOTKEY_PANEL);
    ASSERT_TRUE(PageDialog(HOTKEY_FRAME)) << "the Hotkeys page is not open";
  }
  std::vector<std::vector<std::u16string>> Rows() { return ListRows(PageDialog(HOTKEY_FRAME), 1010, 4); }
  // The capture window: a window of the program's class standing H pixels in from the left.
  bool CaptureShown() {
    for (const WindowInfo& w : TopLevelWindows(Phone()))
      if (w.className == KEL_MAIN_CLASS && w.visible && w.rect.left > 0) return true;
    return false;
  }
  // Answers the capture window once it takes keys, and waits until it has shown its verdict.
  void Capture(BYTE key) {
    Phone().RunFor(1100);
    ASSERT_TRUE(CaptureShown());
    Press(key);
    Phone().RunFor(2100);
    EXPECT_FALSE(CaptureShown()) << "the capture took no key";
  }
  // The row whose action cell is action, -1 for none.
  int RowOf(const std::u16string& action) {
    const auto rows = Rows();
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i][0] == action) return static_cast<int>(i);
    return -1;
  }
  // Selects row (from no selection) and opens its binding menu.
  void OpenBinding(int row) {
    for (int i = 0; i <= row; ++i) Press(VK_DOWN);
    Press(VK_RETURN);
  }
};

TEST_F(HotkeyPanelTest, TheDefaultTableIsListedInSortedOrder) {
  OpenHotkeys();
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (std::vector<std::u16string>{u"[Clipboard]", u"115", u"> 500 ms", u"1"}));
  EXPECT_EQ(rows[1], (std::vector<std::u16string>{u"[Taskbar]", u"91", u"Instant", u"0"}));
  Press(VK_TSOFT1);
  EXPECT_FALSE(PageDialog(HOTKEY_FRAME));
}

TEST_F(HotkeyPanelTest, ACapturedCombinationIsStoredAndWorksAtOnce) {
  OpenHotkeys();
  Press(VK_TSOFT2);
  Press('3');  // Add: Start
  EXPECT_EQ(StoredSetting(u"hotkey"), u"91,0,1,\n115,500,2,\n0,0,3,\n");
  // The new row sorts between the two: Change Key, then key 5.
  OpenBinding(1);
  Press('1');
  Capture('5');
  EXPECT_EQ(StoredSetting(u"hotkey"), u"91,0,1,\n115,500,2,\n53,0,3,\n");
  // Change Delay, Combination Key, then key 5 again.
  OpenBinding(1);
  Press('2');
  Press('4');
  Capture('5');
  EXPECT_EQ(StoredSetting(u"hotkey"), u"91,0,1,\n115,500,2,\n53,2053,3,\n");
  EXPECT_EQ(Rows()[1], (std::vector<std::u16string>{u"[Start]", u"53", u"+ #53", u"2"}));
  Press(VK_TSOFT1);
  ASSERT_FALSE(PageDialog(HOTKEY_FRAME));
  // Key 5 twice within the two seconds opens the Start menu.
  Phone().RunFor(1000);
  TapKeys(Phone(), {'5', '5'}, 100, 600);
  Phone().RunFor(1000);
  Phone().RunUntilIdle();
  EXPECT_EQ(ForegroundClass(), KEL_MAIN_CLASS);
  bool menu = false;
  for (const WindowInfo& w : TopLevelWindows(Phone())) menu = menu || (w.title == u"Menu" && w.visible);
  EXPECT_TRUE(menu) << "the Start menu did not open";
}

TEST_F(HotkeyPanelTest, BeforeThreeHundredIsStoredNegative) {
  OpenHotkeys();
  OpenBinding(0);  // [Clipboard]
  Press('2');      // Change Delay
  Press('3');      // Before
  Press('3');      // 300 ms
  EXPECT_EQ(StoredSetting(u"hotkey"), u"91,0,1,\n115,-300,2,\n");
  EXPECT_EQ(Rows()[0][2], u"< 300 ms");
}

TEST_F(HotkeyPanelTest, TalkIsRefusedAndTheOldKeyStays) {
  OpenHotkeys();
  OpenBinding(1);  // [Taskbar] on Home
  Press('1');      // Change Key
  Capture(VK_TTALK);
  EXPECT_EQ(StoredSetting(u"hotkey"), u"91,0,1,\n115,500,2,\n");
  // A key taken by the other binding is refused as well.
  OpenBinding(1);
  Press('1');
  Capture(VK_TEND);
  EXPECT_EQ(StoredSetting(u"hotkey"), u"91,0,1,\n115,500,2,\n");
}

TEST_F(HotkeyPanelTest, TwentyBindingsDisableAddUntilOneIsDeleted) {
  std::u16string table;
  for (int i = 0; i < 20; ++i) table += u"0,0,3,\n";
  UseHotkeys(table);
  OpenHotkeys();
  Press(VK_TSOFT2);
  Press('3');
  EXPECT_EQ(Rows().size(), 20u) << "Add is disabled at 20 bindings";
  OpenBinding(0);
  Press('3');  // Delete
  EXPECT_EQ(Rows().size(), 19u);
  Press(VK_TSOFT2);
  Press('4');  // Add: Task
  EXPECT_EQ(Rows().size(), 20u);
  EXPECT_NE(StoredSetting(u"hotkey").find(u"0,0,4,\n"), std::u16string::npos);
}

TEST_F(HotkeyPanelTest, ARunProgramShowsDotsUntilAProgramIsChosen) {
  OpenHotkeys();
  Press(VK_TSOFT2);
  Press('6');  // Run Program
  ASSERT_EQ(Rows()[0], (std::vector<std::u16string>{u"...", u"-", u"-", u"2"}));
  OpenBinding(0);
  Press('1');  // Change Program: the browse dialog at the root
  HWND browse = PageDialog(u"KEL_BROWSEWND.CLASS");
  ASSERT_TRUE(browse);
  // Walks to an entry of the list and takes it.
  auto take = [&](const std::u16string& entry) {
    const std::vector<std::u16string> texts = ListTexts(PageDialog(u"KEL_BROWSEWND.CLASS"), 1010);
    size_t at = 0;
    while (at < texts.size() && texts[at] != entry) ++at;
    ASSERT_LT(at, texts.size()) << "no " << std::string(entry.begin(), entry.end());
    for (size_t i = 0; i < at; ++i) Press(VK_DOWN);
    Press(VK_RETURN);
  };
  take(u"<Windows>");
  take(u"calc.exe");
  EXPECT_FALSE(PageDialog(u"KEL_BROWSEWND.CLASS"));
  EXPECT_EQ(StoredSetting(u"hotkey"), u"91,0,1,\n115,500,2,\n0,0,6,\\Windows\\calc.exe\n");
  const int calc = RowOf(u"calc.exe");
  ASSERT_GE(calc, 0);
  // A cancelled browse changes nothing.
  OpenBinding(calc);
  Press('1');
  ASSERT_TRUE(PageDialog(u"KEL_BROWSEWND.CLASS"));
  Press(VK_TSOFT2);
  EXPECT_EQ(StoredSetting(u"hotkey"), u"91,0,1,\n115,500,2,\n0,0,6,\\Windows\\calc.exe\n");
}

TEST_F(HotkeyPanelTest, APluginFolderOfTheAddMenuBecomesTheParameter) {
  std::vector<std::u16string> folders;
  OnPhone([&] {
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(u"\\Program Files\\Kelvane\\plugins\\*", &found);
    while (find != INVALID_HANDLE_VALUE) {
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) folders.push_back(found.cFileName);
      if (!FindNextFileW(find, &found)) break;
    }
    FindClose(find);
  });
  ASSERT_FALSE(folders.empty()) << "the package brings plugin folders";
  ASSERT_NE(folders[0][0], u'.');
  OpenHotkeys();
  Press(VK_TSOFT2);
  Press('5');  // Plugins: "Plugins" itself, then the folders
  Press('2');
  EXPECT_EQ(StoredSetting(u"hotkey"), u"91,0,1,\n115,500,2,\n0,0,5," + folders[0] + u"\n");
  Press(VK_TSOFT2);
  Press('5');
  Press('1');
  EXPECT_EQ(StoredSetting(u"hotkey"), u"91,0,1,\n115,500,2,\n0,0,5," + folders[0] + u"\n0,0,5,\n");
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0][0], u"#" + folders[0]);
  EXPECT_EQ(rows[2][0], u"[Plugins]");
}

TEST_F(HotkeyPanelTest, BackLeavesTheSettingsAsTheyWere) {
  const std::u16string before = SettingsDump();
  OpenHotkeys();
  Press(VK_DOWN);
  Press(VK_TBACK);
  EXPECT_FALSE(PageDialog(HOTKEY_FRAME));
  EXPECT_EQ(SettingsDump(), before);
}

}  // namespace
}  // namespace kel::test
