// The Scheduler page: a new entry's start, the split of a stored parameter, and the page driven
// by keys from the schedule command: "OK" on a new entry stores its line and registers the next
// run, an unchanged alarm keeps its parameter, a reboot stores none, a profile stores its number,
// and "Cancel" leaves the settings as they were.
#include <gtest/gtest.h>

#include <string>

#include "core/app_state.h"
#include "kelvane_test.h"
#include "panel_phone.h"
#include "panels/settings_pages.h"

namespace kel::test {
namespace {

#define SCHEDULER_FRAME u"KEL_SCHEDULER.CLASS"
#define SEP u"\x05"

class ScheduleRecordTest : public KelvaneTest {};

TEST_F(ScheduleRecordTest, ANewEntryIsAnEightOClockAlarmEveryDay) {
  OnPhone([&] {
    ScheduleRecord r;
    NewScheduleRecord(&r);
    EXPECT_EQ(std::u16string(r.time), u"08");
    EXPECT_EQ(std::u16string(r.days), u"1111111");
    EXPECT_EQ(r.action, u'A');
    EXPECT_EQ(r.vibrate, 1);
    EXPECT_EQ(r.blink, 1);
    EXPECT_EQ(std::u16string(r.parameter), u"\\Windows\\Default.wav" SEP u"My Schedules");
  });
}

TEST_F(ScheduleRecordTest, TheParameterSplitsAtItsFirstSeparator) {
  struct Case {
    const char16_t* parameter;
    const char16_t* file;
    const char16_t* message;
  };
  const Case cases[] = {
      {u"\\Storage Card\\ring.mp3" SEP u"Wake up", u"\\Storage Card\\ring.mp3", u"Wake up"},
      {u"a.wav" SEP u"x" SEP u"y" SEP, u"a.wav", u"xy"},
      {u"\\Windows\\calc.exe", u"\\Windows\\calc.exe", u""},
      {SEP u"only", u"", u"only"},
  };
  for (const Case& c : cases) {
    ScheduleRecord r = {};
    wcscpy(r.parameter, c.parameter);
    WCHAR message[8];
    SplitScheduleParameter(&r, message, 8);
    EXPECT_EQ(std::u16string(r.parameter), c.file);
    EXPECT_EQ(std::u16string(message), c.message);
  }
  ScheduleRecord r = {};
  wcscpy(r.parameter, u"f" SEP u"a much longer message");
  WCHAR message[8];
  SplitScheduleParameter(&r, message, 8);
  EXPECT_EQ(std::u16string(message), u"a much ") << "cut to the buffer";
  for (int t = 0; t < 5; ++t) EXPECT_EQ(ScheduleTypeIndex(ScheduleTypeLetter(t)), t);
  EXPECT_EQ(ScheduleTypeIndex(u'X'), -1);
}

class SchedulerPanelTest : public PanelPhone {
 protected:
  void UseSchedules(const std::u16string& lines) {
    OnPhone([&] { WriteRegValue(HKEY_CURRENT_USER, KEL_SETTINGS_KEY, u"schedules", REG_SZ, lines.c_str()); });
    PostToKelvane(WM_KEL_RESTART);
  }
  // Command 2004: high word 1 opens a new entry, 0 the entry of the low word.
  void OpenEntry(int entry) {
    OpenPage(CMD_SCHEDULE, entry < 0 ? MAKELPARAM(0, 1) : MAKELPARAM(entry, 0));
    ASSERT_TRUE(PageDialog(SCHEDULER_FRAME)) << "the Scheduler page is not open";
  }
  std::u16string Text(int id) {
    HWND dialog = PageDialog(SCHEDULER_FRAME);
    WCHAR text[MAX_PATH] = {};
    OnPhone([&] { GetDlgItemTextW(dialog, id, text, MAX_PATH); });
    return text;
  }
  bool Shown(int id) {
    HWND dialog = PageDialog(SCHEDULER_FRAME);
    bool shown = false;
    OnPhone([&] { shown = IsWindowVisible(GetDlgItem(dialog, id)); });
    return shown;
  }
};

TEST_F(SchedulerPanelTest, ANewEntryStoresItsLineAndRegistersTheNextRun) {
  OpenEntry(-1);
  EXPECT_EQ(Text(1027), u"Default.wav");
  EXPECT_EQ(Text(1028), u"My Schedules");
  Press(VK_TSOFT1);
  EXPECT_FALSE(PageDialog(SCHEDULER_FRAME));
  EXPECT_EQ(StoredSetting(u"schedules"), u"081111111A11\\Windows\\Default.wav" SEP u"My Schedules\n");
  EXPECT_TRUE(Phone().JournalContains("timed-start \\Program Files\\Kelvane\\Kelvane.exe"));
}

TEST_F(SchedulerPanelTest, AnUnchangedAlarmKeepsItsParameter) {
  UseSchedules(u"7h0111110A10\\Storage Card\\ring.mp3" SEP u"Wake up\n");
  OpenEntry(0);
  EXPECT_EQ(Text(1027), u"ring.mp3");
  EXPECT_EQ(Text(1028), u"Wake up");
  Press(VK_TSOFT1);
  EXPECT_EQ(StoredSetting(u"schedules"), u"7h0111110A10\\Storage Card\\ring.mp3" SEP u"Wake up\n");
}

TEST_F(SchedulerPanelTest, ARebootHidesTheFileAndStoresNoParameter) {
  UseSchedules(u"7h0111110A10\\Storage Card\\ring.mp3" SEP u"Wake up\n");
  OpenEntry(0);
  Press(VK_RIGHT);
  Press(VK_RIGHT);
  Press(VK_RIGHT);  // Reboot
  EXPECT_FALSE(Shown(1027));
  EXPECT_FALSE(Shown(1028));
  EXPECT_FALSE(Shown(1014));
  Press(VK_TSOFT1);
  EXPECT_EQ(StoredSetting(u"schedules"), u"7h0111110B10\n");
}

TEST_F(SchedulerPanelTest, AProfileEntryListsTheProfilesAndStoresItsNumber) {
  UseSchedules(u"00" u"1000000F00" u"1\n");
  OpenEntry(0);
  ASSERT_TRUE(Shown(1014));
  EXPECT_FALSE(Shown(1028));
  HWND dialog = PageDialog(SCHEDULER_FRAME);
  std::u16string first, second;
  int selected = -1;
  OnPhone([&] {
    WCHAR text[64] = {};
    SendDlgItemMessageW(dialog, 1014, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
    first = text;
    SendDlgItemMessageW(dialog, 1014, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text));
    second = text;
    selected = static_cast<int>(SendDlgItemMessageW(dialog, 1014, LB_GETCURSEL, 0, 0));
  });
  EXPECT_EQ(first, u"1. Normal");
  EXPECT_EQ(second, u"2. Silent");
  EXPECT_EQ(selected, 0);
  // Type, (file and button hidden), the profile list: one step right.
  Press(VK_DOWN);
  Press(VK_RIGHT);
  Press(VK_TSOFT1);
  EXPECT_EQ(StoredSetting(u"schedules"), u"001000000F00" u"2\n");
}

TEST_F(SchedulerPanelTest, TheBrowseFilterFollowsTheType) {
  OpenEntry(-1);
  // The alarm browses sounds from the folder of its file, a program run every file.
  auto browsed = [&](bool run) {
    Press(VK_DOWN);    // the file edit
    Press(VK_RETURN);  // browse
    HWND browse = PageDialog(u"KEL_BROWSEWND.CLASS");
    EXPECT_TRUE(browse) << run;
    const std::vector<std::u16string> texts = ListTexts(browse, 1010);
    Press(VK_TSOFT2);
    Press(VK_UP);      // back to the type list
    bool calc = false;
    for (const std::u16string& t : texts) calc = calc || t == u"calc.exe";
    return calc;
  };
  EXPECT_FALSE(browsed(false));
  Press(VK_RIGHT);  // Run Program
  EXPECT_TRUE(browsed(true));
  Press(VK_TSOFT2);
}

TEST_F(SchedulerPanelTest, CancelLeavesTheSettingsAsTheyWere) {
  // A new entry cancelled on a phone without schedules stores no empty table either.
  std::u16string before = SettingsDump();
  OpenEntry(-1);
  Press(VK_RIGHT);
  Press(VK_TSOFT2);
  EXPECT_FALSE(PageDialog(SCHEDULER_FRAME));
  EXPECT_EQ(SettingsDump(), before);

  UseSchedules(u"7h0111110A10\\Storage Card\\ring.mp3" SEP u"Wake up\n");
  before = SettingsDump();
  OpenEntry(0);
  Press(VK_RIGHT);
  Press(VK_DOWN);
  Press(VK_TSOFT2);
  EXPECT_FALSE(PageDialog(SCHEDULER_FRAME));
  EXPECT_EQ(SettingsDump(), before);

  // Another program taking the front closes the page as "Cancel" does.
  OpenEntry(0);
  Press(VK_RIGHT);
  OpenApp();
  Phone().RunFor(300);
  EXPECT_FALSE(PageDialog(SCHEDULER_FRAME));
  EXPECT_EQ(SettingsDump(), before);
}

}  // namespace
}  // namespace kel::test
