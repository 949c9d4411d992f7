// The General page opened by its command on a running Kelvane and driven by keys: the tray
// clock turned off and on at once, the skinning switch restarting the program, the StartUp
// shortcut removed and made only once, the documents folder on the card, the file explorer
// browsed for, the two resets, the old system's seven options, and leaving without a change.
#include <gtest/gtest.h>
#include <kel/device.h>
#include <kel/screen.h>

#include <functional>

#include "doc_pictures.h"
#include "panel_phone.h"
#include "storage_full.h"

namespace kel::test {
namespace {

#define GENERAL_FRAME u"KEL_CPGENERAL.CLASS"
#define BROWSE_FRAME u"KEL_BROWSEWND.CLASS"
#define PROGRAM_START "start \\Program Files\\Kelvane\\Kelvane.exe"
#define STARTUP_LINK u"\\Windows\\StartUp\\Kelvane StartUP.lnk"
#define IDC_OPTIONS 1012

using Names = std::vector<std::u16string>;

class GeneralPanelTest : public PanelPhone {
 protected:
  void OpenGeneral() {
    OpenPage(CMD_GENERAL_PANEL);
    ASSERT_TRUE(PageDialog(GENERAL_FRAME)) << "the General page is not open";
  }
  HWND Page() { return PageDialog(GENERAL_FRAME); }
  // From the first list down to entry of the option list, and Action on it.
  void ToggleOption(int entry) {
    for (int i = 0; i < 3; ++i) Press(VK_DOWN);  // the option list takes the focus
    for (int i = 0; i <= entry; ++i) Press(VK_DOWN);
    Press(VK_RETURN);
  }
  bool OptionChecked(int entry) {
    HWND dialog = Page();
    bool checked = false;
    OnPhone([&] { checked = SendDlgItemMessageW(dialog, IDC_OPTIONS, LB_GETSEL, entry, 0) > 0; });
    return checked;
  }
  // The StartUp folder's shortcuts.
  Names StartUpLinks() {
    Names links;
    OnPhone([&] {
      WIN32_FIND_DATAW found;
      HANDLE search = FindFirstFileW(u"\\Windows\\StartUp\\*.lnk", &found);
      if (search == INVALID_HANDLE_VALUE) return;
      do links.push_back(found.cFileName);
      while (FindNextFileW(search, &found));
      FindClose(search);
    });
    return links;
  }
  std::u16string LinkTarget(const char16_t* path) {
    WCHAR target[MAX_PATH + 16] = {};
    OnPhone([&] { SHGetShortcutTarget(path, target, MAX_PATH + 16); });
    return target;
  }
  // Tools, then the menu entry that many steps below "Cancel".
  void Tools(int steps) {
    Press(VK_TSOFT2);
    for (int i = 0; i < steps; ++i) Press(VK_DOWN);
    Press(VK_RETURN);
  }
};

TEST_F(GeneralPanelTest, TheTrayClockGoesOffAndComesBackWithoutARestart) {
  // Without the system skinning the clock is two tray icons.
  StoreNumber(u"general_settings", 127);
  PostToKelvane(WM_KEL_RESTART);
  Phone().RunFor(11000);
  const int starts = JournalCount(PROGRAM_START);
  ASSERT_TRUE(TrayIcon(110));
  OpenGeneral();
  EXPECT_TRUE(OptionChecked(1));
  ToggleOption(1);  // "Show clock on tray"
  EXPECT_FALSE(OptionChecked(1));
  Press(VK_TSOFT1);
  Phone().RunFor(500);
  EXPECT_FALSE(PageDialog(GENERAL_FRAME));
  EXPECT_EQ(StoredSetting(u"general_settings"), u"dword 126");
  EXPECT_FALSE(TrayIcon(110));
  EXPECT_FALSE(TrayIcon(111));

  OpenGeneral();
  ToggleOption(1);
  Press(VK_TSOFT1);
  Phone().RunFor(500);
  EXPECT_EQ(StoredSetting(u"general_settings"), u"dword 127");
  EXPECT_TRUE(TrayIcon(110));
  EXPECT_TRUE(TrayIcon(111));
  EXPECT_EQ(JournalCount(PROGRAM_START), starts) << "clock options need no restart";
}

TEST_F(GeneralPanelTest, SwitchingTheSystemSkinningRestartsTheProgram) {
  const int starts = JournalCount(PROGRAM_START);
  OpenGeneral();
  EXPECT_TRUE(OptionChecked(7));
  ToggleOption(7);  // "Global System Skinning" off: bit 6 set
  Press(VK_TSOFT1);
  Phone().RunFor(2000);
  EXPECT_EQ(StoredSetting(u"general_settings"), u"dword 127");
  EXPECT_EQ(JournalCount(PROGRAM_START), starts + 1);
  EXPECT_TRUE(MainWindow());
}

TEST_F(GeneralPanelTest, TheStartUpShortcutIsRemovedAndMadeOnlyOnce) {
  ASSERT_EQ(StartUpLinks(), (Names{u"Kelvane StartUP.lnk"}));
  OpenGeneral();
  EXPECT_TRUE(OptionChecked(0)) << "the installed shortcut starts the program";
  ToggleOption(0);
  Press(VK_TSOFT1);
  EXPECT_TRUE(StartUpLinks().empty());

  for (int turn = 0; turn < 2; ++turn) {  // on, then on again
    OpenGeneral();
    EXPECT_EQ(OptionChecked(0), turn == 1);
    if (turn == 0) ToggleOption(0);
    Press(VK_TSOFT1);
    EXPECT_EQ(StartUpLinks(), (Names{u"Kelvane StartUP.lnk"}));
  }
  EXPECT_EQ(LinkTarget(STARTUP_LINK), u"\"\\Program Files\\Kelvane\\Kelvane.exe\" StartUp");
}

// A StartUp shortcut the storage has no room for is not left half made: the page shows the option
// off when it opens again, and the program is not started by a torn shortcut at the next boot.
TEST_F(GeneralPanelTest, AStartUpShortcutThatCannotBeWrittenIsNotLeft) {
  OpenGeneral();
  ToggleOption(0);  // off: the installed shortcut goes
  Press(VK_TSOFT1);
  ASSERT_TRUE(StartUpLinks().empty());
  OpenGeneral();
  ToggleOption(0);
  {
    StorageFull full(4);
    Press(VK_TSOFT1);
  }
  EXPECT_TRUE(StartUpLinks().empty());
  OpenGeneral();
  EXPECT_FALSE(OptionChecked(0));
  Press(VK_TSOFT2);
}

TEST_F(GeneralPanelTest, AStaleShortcutOfTheSameNameIsReplaced) {
  OnPhone([] {
    DeleteFileW(STARTUP_LINK);
    WCHAR link[] = STARTUP_LINK, target[] = u"\"\\Windows\\old.exe\" StartUp";
    SHCreateShortcut(link, target);
  });
  OpenGeneral();
  EXPECT_FALSE(OptionChecked(0));
  EXPECT_TRUE(StartUpLinks().empty()) << "the stale one went while the page looked";
  ToggleOption(0);
  Press(VK_TSOFT1);
  EXPECT_EQ(LinkTarget(STARTUP_LINK), u"\"\\Program Files\\Kelvane\\Kelvane.exe\" StartUp");
}

TEST_F(GeneralPanelTest, TheListsStoreTheirChoices) {
  OpenGeneral();
  EXPECT_EQ(ListTexts(Page(), 1011), (Names{u"\\My Documents", u"\\Storage Card\\My Documents"}));
  Press(VK_RIGHT);  // on the home screen: the deskbar
  Press(VK_DOWN);
  Press(VK_RIGHT);  // the launcher hotkey: gadgets
  Press(VK_DOWN);
  Press(VK_LEFT);                              // Back on the deskbar: plugins (from gadgets)
  Press(VK_DOWN);                              // the options, whose caret Down moves through its eight entries
  for (int i = 0; i < 9; ++i) Press(VK_DOWN);  // then on to the start-up wait
  for (int i = 0; i < 3; ++i) Press(VK_RIGHT);
  Press(VK_DOWN);   // the documents folder
  Press(VK_RIGHT);  // on the card
  Press(VK_TSOFT1);
  EXPECT_EQ(StoredSetting(u"on_homescreen"), u"dword 1");
  EXPECT_EQ(StoredSetting(u"deskbar_behavior"), u"dword " + ToText(0x00010002));
  EXPECT_EQ(StoredSetting(u"startup_wait"), u"dword 3");
  EXPECT_EQ(StoredSetting(u"my_documents"), u"\\Storage Card\\My Documents");
  EXPECT_EQ(StoredSetting(u"file_explorer"), u"");

  OpenGeneral();
  EXPECT_EQ(ListSelection(Page(), 1011), 1) << "the card's folder is chosen again";
  EXPECT_EQ(ListSelection(Page(), 1018), 3);
  Press(VK_TSOFT2);
}

TEST_F(GeneralPanelTest, TheFileExplorerIsBrowsedForAndBackEditsItsText) {
  OpenGeneral();
  for (int i = 0; i < 6; ++i) Press(VK_DOWN);  // past the option list's entry 0
  for (int i = 0; i < 8; ++i) Press(VK_DOWN);  // through its entries to the wait, documents, edit
  Press(VK_RETURN);                            // Action on the edit: the browse dialog
  ASSERT_TRUE(PageDialog(BROWSE_FRAME));
  Press(VK_DOWN);  // the first folder below the root
  const Names entries = ListTexts(PageDialog(BROWSE_FRAME), 1010);
  ASSERT_FALSE(entries.empty());
  EXPECT_NE(entries[0], u"..") << "an empty file explorer browses from the root";
  Press(VK_TSOFT2);
  ASSERT_TRUE(PageDialog(GENERAL_FRAME)) << "the page stays after the browse dialog";
  Press('2');  // "a" into the edit
  Phone().RunFor(1200);
  Press('3');
  Phone().RunFor(1200);
  Press(VK_TBACK);  // a backspace for the edit, not the end of the page
  ASSERT_TRUE(PageDialog(GENERAL_FRAME));
  Press(VK_TSOFT1);
  EXPECT_EQ(StoredSetting(u"file_explorer"), u"a");
}

TEST_F(GeneralPanelTest, ResetAllDeletesTheEighteenValuesAndRestarts) {
  const char16_t* const reset[] = {u"quick_launch",     u"autokeylock",
                                   u"animation",        u"autohide",
                                   u"on_homescreen",    u"fontsize",
                                   u"epmode",           u"charset",
                                   u"my_documents",     u"skin",
                                   u"lang_id",          u"icon_set",
                                   u"screensaver_text", u"screensaver_bg_image",
                                   u"task_excluded",    u"hotkey",
                                   u"general_settings", u"startup_wait"};
  for (const char16_t* name : reset) StoreNumber(name, 3);
  StoreNumber(u"deskbar_behavior", 0x00010001);
  const int starts = JournalCount(PROGRAM_START);

  OpenGeneral();
  Tools(1);  // "Reset Quicklaunch"
  EXPECT_EQ(ForegroundClass(), u"KEL_MSGBOX");
  Press(VK_TSOFT1);  // "Yes"
  EXPECT_EQ(StoredSetting(u"quick_launch"), u"<none>");
  EXPECT_EQ(StoredSetting(u"autokeylock"), u"dword 3");
  ASSERT_TRUE(PageDialog(GENERAL_FRAME));

  Tools(2);          // "Reset All Settings"
  Press(VK_TSOFT2);  // "No": nothing happens
  EXPECT_EQ(StoredSetting(u"autokeylock"), u"dword 3");
  Tools(2);
  Press(VK_TSOFT1);
  Phone().RunFor(2000);
  // The restarted program stores its first-start hotkeys again; every other value is gone.
  for (const char16_t* name : reset) {
    if (std::u16string(name) == u"hotkey") continue;
    EXPECT_EQ(StoredSetting(name), u"<none>") << std::string(name, name + std::char_traits<char16_t>::length(name));
  }
  EXPECT_EQ(StoredSetting(u"hotkey"), u"91,0,1,\n115,500,2,\n");
  EXPECT_EQ(StoredSetting(u"deskbar_behavior"), u"dword " + ToText(0x00010001)) << "not one of the eighteen";
  EXPECT_EQ(JournalCount(PROGRAM_START), starts + 1);
}

TEST_F(GeneralPanelTest, CancelBackAndAnotherProgramInFrontChangeNothing) {
  const std::u16string before = SettingsDump();
  const Names links = StartUpLinks();
  const struct {
    const char* how;
    std::function<void()> leave;
  } ways[] = {
      {"Cancel", [this] { Tools(0); }},
      {"Back", [this] { Press(VK_TBACK); }},
      {"another program", [this] { OpenApp(); }},
  };
  for (const auto& way : ways) {
    OpenGeneral();
    Press(VK_RIGHT);
    ToggleOption(0);
    way.leave();
    Phone().RunFor(300);
    EXPECT_FALSE(PageDialog(GENERAL_FRAME)) << way.how;
    EXPECT_EQ(SettingsDump(), before) << way.how;
    EXPECT_EQ(StartUpLinks(), links) << way.how;
  }
}

class GeneralPanelOldOsTest : public GeneralPanelTest {
 protected:
  void Configure(DeviceOptions& options) override { ASSERT_TRUE(options.profile.SetVersion("4.20")); }
};

TEST_F(GeneralPanelOldOsTest, SevenOptionsAndTheSkinningBitAlwaysSet) {
  OpenGeneral();
  EXPECT_EQ(ListTexts(Page(), IDC_OPTIONS).size(), 7u);
  ToggleOption(2);  // "Show clock on taskbar" off
  Press(VK_TSOFT1);
  EXPECT_EQ(StoredSetting(u"general_settings"), u"dword " + ToText(63 - 2 + 64));
}

}  // namespace
}  // namespace kel::test
