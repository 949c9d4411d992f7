// The scheduler: the stored table's reading and writing, which entry is registered for the next
// timed start and when, and what a due entry does on a phone with its shell: a profile chosen in
// the phone's list, a program started, an alarm that nobody answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <kel/screen.h>
#include <kel/sim/handset.h>

#include "doc_pictures.h"
#include "hotkeys/scheduler.h"
#include "kelvane_phone.h"
#include "kelvane_test.h"

namespace kel::test {
namespace {

SYSTEMTIME LocalTime(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second = 0) {
  SYSTEMTIME t = {};
  t.wYear = year;
  t.wMonth = month;
  t.wDay = day;
  t.wHour = hour;
  t.wMinute = minute;
  t.wSecond = second;
  return t;
}

// A stored line: time "HH:MM", days Sunday first, action, flags, parameter.
std::u16string Line(int hour, int minute, const char16_t* days, char16_t action, const std::u16string& parameter,
                    bool vibrate = false, bool blink = false) {
  std::u16string line;
  line += ScheduleTimeChar(minute);
  line += ScheduleTimeChar(hour);
  line += days;
  line += action;
  line += vibrate ? u'1' : u'0';
  line += blink ? u'1' : u'0';
  return line + parameter + u'\n';
}

class ScheduleTableTest : public KelvaneTest {};

TEST_F(ScheduleTableTest, TheTimeAlphabetReadsTheFirstSixtyCharacters) {
  EXPECT_EQ(ScheduleTimeChar(0), u'0');
  EXPECT_EQ(ScheduleTimeChar(23), u'n');
  EXPECT_EQ(ScheduleTimeChar(59), u'X');
  EXPECT_EQ(ScheduleTimeChar(99), u'Z');
  EXPECT_EQ(ScheduleTimeValue(u'u'), 30);
  EXPECT_EQ(ScheduleTimeValue(u'Y'), -1);  // the 61st character is written, never read
  EXPECT_EQ(ScheduleTimeValue(u'-'), -1);
}

TEST_F(ScheduleTableTest, LinesKeepTheirFieldsAndTheParameterItsLimit) {
  const std::u16string longParameter(600, u'p');
  const std::u16string text = Line(7, 30, u"0111110", u'A', u"\\alarm.wav\x05Wake up", true, false) +
                              Line(23, 59, u"1000001", u'R', longParameter) + Line(0, 0, u"1111111", u'B', u"");
  OnPhone([&] {
    ReadScheduleText(text.c_str());
    const AppState* app = GetAppState();
    ASSERT_EQ(app->scheduleCount, 3);
    const ScheduleRecord& a = app->schedules[0];
    EXPECT_EQ(std::u16string(a.time), u"u7");
    EXPECT_EQ(std::u16string(a.days), u"0111110");
    EXPECT_EQ(a.action, u'A');
    EXPECT_EQ(a.vibrate, 1);
    EXPECT_EQ(a.blink, 0);
    EXPECT_EQ(std::u16string(a.parameter), u"\\alarm.wav\x05Wake up");
    // 519 of 600 characters are kept, and the next line is read from its own start.
    EXPECT_EQ(std::u16string(app->schedules[1].parameter), std::u16string(519, u'p'));
    EXPECT_EQ(std::u16string(app->schedules[2].time), u"00");
    EXPECT_EQ(app->schedules[2].action, u'B');
    EXPECT_EQ(app->schedules[2].parameter[0], 0);
    FreeSchedules();
  });
}

// Short texts and texts without their last line feed, as stored by hand or cut short.
TEST_F(ScheduleTableTest, ShortLinesAndAMissingLineFeedKeepToTheReadingRules) {
  struct Case {
    std::u16string text;
    int count;
    std::u16string firstTime;       // empty: the first record stayed empty
    std::u16string firstParameter;
  };
  const Case cases[] = {
      {u"", 0, u"", u""},
      {u"no line feed at all", 0, u"", u""},
      {u"short\n", 1, u"", u""},                                  // fewer than 13 characters
      {u"u70111110A00\n", 1, u"u7", u""},                         // exactly 13: an empty parameter
      {u"0123456789\nABCDEFG", 1, u"01", u"BCDEF"},               // the text ends the parameter
      {u"short\nshort!\n", 2, u"sh", u""},                         // the first takes 12 of both
  };
  for (const Case& c : cases) {
    OnPhone([&] {
      ReadScheduleText(c.text.c_str());
      const AppState* app = GetAppState();
      ASSERT_EQ(app->scheduleCount, c.count) << "text: " << testing::PrintToString(c.text);
      if (c.count) {
        EXPECT_EQ(std::u16string(app->schedules[0].time), c.firstTime);
        EXPECT_EQ(std::u16string(app->schedules[0].parameter), c.firstParameter);
      }
      FreeSchedules();
    });
  }
}

TEST_F(ScheduleTableTest, StoredTextReadsBackAndHoldsOnlyWholeLinesWithinItsLimit) {
  std::u16string text;
  for (int i = 0; i < 30; ++i) text += Line(i % 24, i, u"1010101", u'R', std::u16string(519, u'a' + i % 26));
  OnPhone([&] {
    ReadScheduleText(text.c_str());
    ASSERT_EQ(GetAppState()->scheduleCount, 30);
    std::vector<WCHAR> stored(SCHEDULE_TEXT_MAX + 1);
    FormatScheduleText(stored.data(), SCHEDULE_TEXT_MAX + 1);
    std::u16string out(stored.data());
    ASSERT_LE(out.size(), static_cast<size_t>(SCHEDULE_TEXT_MAX));
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), u'\n');
    const size_t lines = out.size() / 532;  // 12 + 519 + the line feed
    EXPECT_EQ(out.size(), lines * 532);
    EXPECT_EQ(out, text.substr(0, out.size()));
    // The second record removed: the third takes its place in the stored text.
    RemoveSchedule(1);
    FormatScheduleText(stored.data(), SCHEDULE_TEXT_MAX + 1);
    EXPECT_EQ(std::u16string(stored.data()).substr(532, 532), text.substr(2 * 532, 532));
    FreeSchedules();
  });
}

// The registration: which entry, and the time the platform is asked to start the program at.
class NextRunTest : public KelvaneTest {
 protected:
  struct Outcome {
    int nextRun;
    DWORD stored;
    std::string registered;  // the journalled time, empty when nothing was registered
  };
  // Registers from now; served is the entry (1-based) just run, 0 for none.
  Outcome Register(const SYSTEMTIME& now, const std::u16string& table, int served = 0) {
    Phone().SetClock(now);
    const size_t before = Phone().JournalLines().size();
    Outcome o{};
    OnPhone([&] {
      ReadScheduleText(table.c_str());
      RegisterNextRun(served);
      o.nextRun = GetAppState()->nextRun;
      HKEY key;
      if (RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\Orvenna\\Kelvane", 0, KEY_READ, &key) == ERROR_SUCCESS) {
        DWORD size = 4;
        RegQueryValueExW(key, u"next_schedules", nullptr, nullptr, reinterpret_cast<BYTE*>(&o.stored), &size);
        RegCloseKey(key);
      }
      FreeSchedules();
    });
    const auto& lines = Phone().JournalLines();
    for (size_t i = before; i < lines.size(); ++i)
      if (lines[i].rfind("timed-start ", 0) == 0) o.registered = lines[i].substr(lines[i].size() - 19);
    return o;
  }
};

TEST_F(NextRunTest, TheEarliestOccurrenceWithinTheWeekIsRegistered) {
  // 2026-12-18 is a Friday.
  const SYSTEMTIME friday8 = LocalTime(2026, 12, 18, 8, 0);
  struct Case {
    const char* what;
    std::u16string table;
    int nextRun;
    std::string registered;
  };
  const Case cases[] = {
      {"Monday to Friday 07:30, on Friday at 08:00: Monday", Line(7, 30, u"0111110", u'A', u"x"), 1,
       "2026-12-21 07:30:00"},
      {"later today", Line(8, 1, u"0000010", u'R', u"x"), 1, "2026-12-18 08:01:00"},
      {"the current minute counts as passed", Line(8, 0, u"1111111", u'R', u"x"), 1, "2026-12-19 08:00:00"},
      {"only today and passed: not this week", Line(7, 0, u"0000010", u'R', u"x"), 0, ""},
      {"no day at all", Line(9, 0, u"0000000", u'R', u"x"), 0, ""},
      {"two at the same minute: the earlier in the table",
       Line(9, 15, u"1111111", u'R', u"a") + Line(9, 15, u"1111111", u'R', u"b"), 1, "2026-12-18 09:15:00"},
      {"the earlier time wins over the table order",
       Line(10, 0, u"1111111", u'R', u"a") + Line(9, 0, u"1111111", u'R', u"b"), 2, "2026-12-18 09:00:00"},
      {"an earlier day wins over an earlier time",
       Line(6, 0, u"1000000", u'R', u"a") + Line(23, 0, u"0000001", u'R', u"b"), 2, "2026-12-19 23:00:00"},
      {"a time character outside the alphabet registers nothing", u"-7" u"1111111" u"R00x\n", 0, ""},
      {"an empty table", u"", 0, ""},
  };
  for (const Case& c : cases) {
    Outcome o = Register(friday8, c.table);
    EXPECT_EQ(o.nextRun, c.nextRun) << c.what;
    EXPECT_EQ(o.stored, static_cast<DWORD>(c.nextRun)) << c.what;
    EXPECT_EQ(o.registered, c.registered) << c.what;
  }
}

// After a run the next registration looks past the entry served: the entries of its minute after
// it in the table, and what came due while it ran, still come today.
TEST_F(NextRunTest, AfterARunTheEntriesOfItsMinuteComeOneAfterTheOther) {
  const std::u16string twoAt915 = Line(9, 15, u"1111111", u'R', u"a") + Line(9, 15, u"1111111", u'R', u"b");
  struct Case {
    const char* what;
    SYSTEMTIME now;
    std::u16string table;
    int served;
    int nextRun;
    std::string registered;
  };
  const Case cases[] = {
      {"the first served: the second, at its minute", LocalTime(2026, 12, 18, 9, 15, 20), twoAt915, 1, 2,
       "2026-12-18 09:15:00"},
      {"the second served: the first, tomorrow", LocalTime(2026, 12, 18, 9, 15, 40), twoAt915, 2, 1,
       "2026-12-19 09:15:00"},
      {"due while the first ran", LocalTime(2026, 12, 18, 9, 16, 10),
       Line(9, 15, u"1111111", u'A', u"a") + Line(9, 16, u"1111111", u'R', u"b"), 1, 2, "2026-12-18 09:16:00"},
      {"a run past midnight counts from now", LocalTime(2026, 12, 19, 0, 0, 30),
       Line(23, 59, u"1111111", u'A', u"a") + Line(23, 59, u"1111111", u'R', u"b"), 1, 1, "2026-12-19 23:59:00"},
  };
  for (const Case& c : cases) {
    Outcome o = Register(c.now, c.table, c.served);
    EXPECT_EQ(o.nextRun, c.nextRun) << c.what;
    EXPECT_EQ(o.registered, c.registered) << c.what;
  }
}

TEST_F(NextRunTest, SaturdayEveningReachesIntoNextWeek) {
  Outcome o = Register(LocalTime(2026, 12, 19, 22, 0), Line(7, 30, u"0111110", u'A', u"x"));
  EXPECT_EQ(o.registered, "2026-12-21 07:30:00");
  o = Register(LocalTime(2026, 12, 31, 23, 59), Line(0, 0, u"1111111", u'A', u"x"));
  EXPECT_EQ(o.registered, "2027-01-01 00:00:00");
}

// A due entry on a phone with its shell, run on a thread as the main window runs it.
class DueEntryTest : public KelvaneTest {
 protected:
  void Prepare(Device& device) override { sim::SetUpHandset(device, sim::HandsetOptions{.installKelvane = false}); }
  // Runs entry 1 of table; returns the milliseconds the run took.
  DWORD RunEntry(const std::u16string& table) {
    DWORD took = 0;
    OnPhone([&] {
      ReadScheduleText(table.c_str());
      GetAppState()->nextRun = 1;
      DWORD start = GetTickCount();
      RunDueSchedule(nullptr);
      took = GetTickCount() - start;
      FreeSchedules();
    });
    Phone().RunUntilIdle();
    return took;
  }
  std::u16string ActiveProfile() {
    std::u16string name;
    OnPhone([&] {
      WCHAR text[64] = {};
      DWORD size = sizeof(text) - 2;
      HKEY key;
      if (RegOpenKeyExW(HKEY_CURRENT_USER, u"ControlPanel\\Profiles", 0, KEY_READ, &key) != ERROR_SUCCESS) return;
      RegQueryValueExW(key, u"ActiveProfile", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
      RegCloseKey(key);
      name = text;
    });
    return name;
  }
  DWORD SystemVolume() {
    DWORD v = 0;
    OnPhone([&] {
      HKEY key;
      if (RegOpenKeyExW(HKEY_CURRENT_USER, u"ControlPanel\\SoundCategories\\System", 0, KEY_READ, &key) !=
          ERROR_SUCCESS)
        return;
      DWORD size = 4;
      RegQueryValueExW(key, u"InitVol", nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size);
      RegCloseKey(key);
    });
    return v;
  }
  int Count(const std::string& line) {
    int n = 0;
    for (const std::string& l : Phone().JournalLines()) n += l == line;
    return n;
  }
};

TEST_F(DueEntryTest, AProfileEntrySelectsThatPositionInThePhonesList) {
  ASSERT_EQ(ActiveProfile(), u"Normal");
  RunEntry(Line(7, 30, u"1111111", u'F', u"3"));
  EXPECT_EQ(ActiveProfile(), u"Meeting");
  EXPECT_TRUE(Phone().JournalContains("profile Meeting"));
}

TEST_F(DueEntryTest, ARunEntryStartsItsProgramWithItsParameters) {
  RunEntry(Line(7, 30, u"1111111", u'R', u"\\Windows\\tmail.exe\x05-to 555\x05"));
  EXPECT_TRUE(Phone().JournalContains("start \\Windows\\tmail.exe -to 555"));
  RunEntry(Line(7, 30, u"1111111", u'R', u"\\Windows\\pimg.exe"));
  EXPECT_TRUE(Phone().JournalContains("start \\Windows\\pimg.exe"));
}

TEST_F(DueEntryTest, AnEntryNumberBeyondTheTableRunsNothing) {
  const size_t before = Phone().JournalLines().size();
  OnPhone([&] {
    ReadScheduleText(Line(7, 30, u"1111111", u'R', u"\\Windows\\pimg.exe").c_str());
    GetAppState()->nextRun = 2;
    RunDueSchedule(nullptr);
    FreeSchedules();
  });
  for (size_t i = before; i < Phone().JournalLines().size(); ++i)
    EXPECT_EQ(Phone().JournalLines()[i].rfind("start ", 0), std::string::npos) << Phone().JournalLines()[i];
}

TEST_F(DueEntryTest, ARebootEntryRestartsThePhoneWithoutAsking) {
  RunEntry(Line(7, 30, u"1111111", u'B', u""));
  EXPECT_TRUE(Phone().JournalContains("reboot"));
  EXPECT_TRUE(Phone().IsOn());
}

// A version 4 phone is switched off by its power key held a second.
class OldPhoneDueEntryTest : public DueEntryTest {
 protected:
  void Configure(DeviceOptions& options) override { ASSERT_TRUE(options.profile.SetVersion("4.20")); }
};

TEST_F(OldPhoneDueEntryTest, AShutdownEntryHoldsThePowerKey) {
  OnPhone([] { GetAppState()->oldOs = 1; });
  RunEntry(Line(7, 30, u"1111111", u'S', u""));
  EXPECT_TRUE(Phone().JournalContains("power-off"));
  EXPECT_FALSE(Phone().IsOn());
}

// The whole program on its phone: schedules stored, Kelvane started again to read them, and the
// clock left to run into the entry.
class ScheduledRunTest : public KelvanePhone {
 protected:
  DWORD Number(HKEY root, const char16_t* subKey, const char16_t* name) {
    DWORD v = 0;
    OnPhone([&] {
      HKEY key;
      if (RegOpenKeyExW(root, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
      DWORD size = 4;
      RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size);
      RegCloseKey(key);
    });
    return v;
  }
  DWORD SystemVolume() { return Number(HKEY_CURRENT_USER, u"ControlPanel\\SoundCategories\\System", u"InitVol"); }
  void SetSystemVolume(DWORD v) {
    OnPhone([v] {
      HKEY key;
      RegCreateKeyExW(HKEY_CURRENT_USER, u"ControlPanel\\SoundCategories\\System", 0, nullptr, 0, KEY_WRITE, nullptr,
                      &key, nullptr);
      RegSetValueExW(key, u"InitVol", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4);
      RegCloseKey(key);
    });
  }
  int Count(const std::string& line) {
    int n = 0;
    for (const std::string& l : Phone().JournalLines()) n += l == line;
    return n;
  }
  // The last registration of a timed start.
  std::string LastTimedStart() {
    std::string last;
    for (const std::string& l : Phone().JournalLines())
      if (l.rfind("timed-start ", 0) == 0) last = l;
    return last;
  }
  bool PlayerShown() {
    for (const WindowInfo& w : TopLevelWindows(Phone()))
      if (w.className == u"Dialog") return true;
    return false;
  }
};

// Nobody answers: a minute of 1000 ms vibrating and lit, 400 ms still and dark, then the player
// is closed and the system volume is what it was.
TEST_F(ScheduledRunTest, AnUnansweredAlarmStopsAfterAMinuteAndRestoresTheVolume) {
  Phone().SetClock(LocalTime(2026, 12, 18, 8, 0, 30));
  SetSystemVolume(2);
  UseSchedules(Line(8, 1, u"1111111", u'A', u"\\alarm.wav\x05Wake up", true, true));
  EXPECT_TRUE(Phone().JournalContains("timed-start \\Program Files\\Kelvane\\Kelvane.exe 2026-12-18 08:01:00"));
  Phone().RunFor(40'000);  // 08:01:10, the alarm runs
  EXPECT_TRUE(Phone().JournalContains("sound \\alarm.wav"));
  EXPECT_TRUE(PlayerShown());
  EXPECT_EQ(SystemVolume(), 5u);
  Phone().RunFor(60'000);
  EXPECT_FALSE(PlayerShown());
  EXPECT_EQ(Count("vibrate on"), 43);  // at 0, 1.4 s, ... 58.8 s
  EXPECT_EQ(Count("vibrate off"), 43);
  EXPECT_EQ(Count("display off"), 43);
  EXPECT_EQ(Count("display on"), 43);  // the last when it ends
  EXPECT_EQ(SystemVolume(), 2u);
  // The next day's alarm is registered.
  EXPECT_TRUE(Phone().JournalContains("timed-start \\Program Files\\Kelvane\\Kelvane.exe 2026-12-19 08:01:00"));
}

TEST_F(ScheduledRunTest, OkEndsTheAlarmAtOnce) {
  Phone().SetClock(LocalTime(2026, 12, 18, 8, 0, 30));
  UseSchedules(Line(8, 1, u"1111111", u'A', u"\\alarm.wav\x05Wake up", true, false));
  Phone().RunFor(35'000);
  ASSERT_TRUE(PlayerShown());
  Press(VK_F1);
  Phone().RunFor(1'000);
  EXPECT_FALSE(PlayerShown());
  EXPECT_EQ(Count("vibrate on"), Count("vibrate off"));
  EXPECT_EQ(SystemVolume(), 3u);  // absent before: the default 3 is written back
}

// The program asked to end while an alarm rings (the setup hooks before an uninstallation), in
// its vibrating and lit phase or in its still and dark one: the alarm ends as if answered and the
// phone is left as it was (lit, still, its volume back, no player); then the program is gone.
class AlarmExitTest : public ScheduledRunTest, public testing::WithParamInterface<const char*> {};

TEST_P(AlarmExitTest, AnExitWhileTheAlarmRingsEndsItAndRestoresThePhone) {
  const std::string phase = GetParam();
  Phone().SetClock(LocalTime(2026, 12, 18, 8, 0, 30));
  SetSystemVolume(2);
  UseSchedules(Line(8, 1, u"1111111", u'A', u"\\alarm.wav\x05Wake up", true, true));
  Phone().RunFor(33'000);
  for (int step = 0; step < 100; ++step) {
    std::vector<std::string> lines = Phone().JournalLines();
    if (!lines.empty() && lines.back() == phase && PlayerShown()) break;
    Phone().RunFor(50);
  }
  ASSERT_EQ(Phone().JournalLines().back(), phase);
  PostToKelvane(WM_KEL_EXIT);
  Phone().RunFor(2'000);
  EXPECT_FALSE(MainWindow());
  EXPECT_FALSE(PlayerShown());
  EXPECT_EQ(Count("vibrate on"), Count("vibrate off"));
  EXPECT_EQ(Count("display on"), Count("display off"));
  EXPECT_EQ(SystemVolume(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Phases, AlarmExitTest, testing::Values("display on", "display off"));

// The keypad locked when the alarm falls due: the program unlocks by the phone's sequence, plays
// the alarm, and locks again once it is answered.
TEST_F(ScheduledRunTest, AnAlarmWhileLockedUnlocksPlaysAndLocksAgain) {
  Phone().SetClock(LocalTime(2026, 12, 18, 8, 0, 30));
  UseSchedules(Line(8, 1, u"1111111", u'A', u"\\alarm.wav\x05Wake up", true, false));
  PostToKelvane(WM_KEL_COMMAND, CMD_KEYLOCK);
  ASSERT_EQ(ForegroundClass(), u"KeypadLock");
  Phone().RunFor(40'000);
  EXPECT_TRUE(PlayerShown());
  const auto& lines = Phone().JournalLines();
  auto at = [&](const std::string& text) {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i] == text) return static_cast<int>(i);
    return -1;
  };
  EXPECT_GE(at("unlock"), 0);
  EXPECT_LT(at("unlock"), at("sound \\alarm.wav"));
  Press(VK_F1);  // "OK"
  Phone().RunFor(5'000);
  EXPECT_FALSE(PlayerShown());
  EXPECT_EQ(JournalCount("keylock"), 2);
  EXPECT_EQ(ForegroundClass(), u"KeypadLock");
}

// Kelvane not running when the entry falls due: the timed start begins it, and the entry that
// fell due runs once although start-up registers the next one.
TEST_F(ScheduledRunTest, AColdStartByTheTimedStartRunsTheDueEntryOnce) {
  Phone().SetClock(LocalTime(2026, 12, 18, 8, 0, 30));
  UseSchedules(Line(8, 1, u"1111111", u'R', u"\\Windows\\tmail.exe\x05-due") +
               Line(9, 0, u"1111111", u'R', u"\\Windows\\tmail.exe\x05-later"));
  PostToKelvane(WM_KEL_EXIT);
  ASSERT_FALSE(MainWindow());
  Phone().RunFor(60'000);
  EXPECT_TRUE(Phone().JournalContains("start \\Program Files\\Kelvane\\Kelvane.exe AppRunAtTime"));
  EXPECT_TRUE(MainWindow());
  EXPECT_EQ(JournalCount("start \\Windows\\tmail.exe -due"), 1);
  EXPECT_EQ(JournalCount("start \\Windows\\tmail.exe -later"), 0);
  EXPECT_EQ(Number(HKEY_CURRENT_USER, u"SOFTWARE\\Orvenna\\Kelvane", u"next_schedules"), 2u);
  Phone().RunFor(3'600'000);  // 09:00 comes with Kelvane running
  EXPECT_EQ(JournalCount("start \\Windows\\tmail.exe -due"), 1);
  EXPECT_EQ(JournalCount("start \\Windows\\tmail.exe -later"), 1);
}


// Two entries at the same minute both run, one after the other; then the first is registered for
// the next day.
TEST_F(ScheduledRunTest, TwoEntriesOfOneMinuteBothRun) {
  Phone().SetClock(LocalTime(2026, 12, 18, 8, 0, 30));
  UseSchedules(Line(8, 1, u"1111111", u'R', u"\\Windows\\tmail.exe\x05-first") +
               Line(8, 1, u"1111111", u'R', u"\\Windows\\tmail.exe\x05-second"));
  Phone().RunFor(40'000);
  EXPECT_EQ(JournalCount("start \\Windows\\tmail.exe -first"), 1);
  EXPECT_EQ(JournalCount("start \\Windows\\tmail.exe -second"), 1);
  EXPECT_EQ(LastTimedStart(), "timed-start \\Program Files\\Kelvane\\Kelvane.exe 2026-12-19 08:01:00");
  EXPECT_EQ(Number(HKEY_CURRENT_USER, u"SOFTWARE\\Orvenna\\Kelvane", u"next_schedules"), 1u);
}

// An entry due while the taskbar or the Start menu is open: the launcher closes, the entry runs,
// and the next day's run is registered.
TEST_F(ScheduledRunTest, AnEntryDueWithTheLauncherOpenClosesItAndRuns) {
  for (bool startMenu : {false, true}) {
    Phone().SetClock(LocalTime(2026, 12, 18, 8, 0, 30));
    UseSchedules(Line(8, 1, u"1111111", u'R', u"\\Windows\\tmail.exe\x05-due"));
    Phone().SetClock(LocalTime(2026, 12, 18, 8, 0, 57));
    Press(0x5B);  // Home: the taskbar
    if (startMenu) Press(VK_F1);
    ASSERT_EQ(ForegroundClass(), KEL_MAIN_CLASS) << startMenu;
    Phone().RunFor(5'000);
    EXPECT_EQ(JournalCount("start \\Windows\\tmail.exe -due"), startMenu ? 2 : 1) << startMenu;
    EXPECT_NE(ForegroundClass(), KEL_MAIN_CLASS) << startMenu;
    EXPECT_EQ(LastTimedStart(), "timed-start \\Program Files\\Kelvane\\Kelvane.exe 2026-12-19 08:01:00") << startMenu;
  }
}

// The alarm window on the three handsets, for the eye (docs/screens with KEL_DOCS_DIR set): the
// panel above the soft-key strip, white to light grey, with the title and the message, and "OK".
class AlarmPictureTest : public ScheduledRunTest, public testing::WithParamInterface<const char*> {
 protected:
  void Configure(DeviceOptions& options) override { DeviceProfile::FromName(GetParam(), &options.profile); }
};

TEST_P(AlarmPictureTest, TheAlarmPanelStandsAboveTheSoftKeys) {
  Phone().SetClock(LocalTime(2026, 12, 18, 8, 0, 30));
  sim::ConditionChanged(Phone());  // as a scenario's clock line: the home screen's clock follows
  UseSchedules(Line(8, 1, u"1111111", u'A', u"\\alarm.wav\x05Time to leave for the 8:30 train", false, false));
  Phone().RunFor(35'000);
  ASSERT_TRUE(PlayerShown());
  const Surface& screen = Framebuffer(Phone());
  const int row = Phone().Options().profile.statusBarHeight;  // the soft-key strip's height too
  const int top = screen.height - 6 * row;  // five rows above the soft-key strip
  EXPECT_GE(screen.Row(top)[screen.width - 2] & 0xFF, 0xF8u);  // the gradient's top: white
  const uint32_t bottom = screen.Row(screen.height - row - 1)[screen.width - 2] & 0xFFFFFF;
  EXPECT_TRUE(bottom >= 0xD8D8D8 && bottom <= 0xDEDEDE) << std::hex << bottom;
  int dark = 0;  // the title and the message
  for (int y = top; y < screen.height - row; ++y)
    for (int x = 0; x < screen.width; ++x) dark += (screen.Row(y)[x] & 0xFF) < 0x60;
  EXPECT_GT(dark, 150);
  SavePicture(screen, StateDir(), std::string("alarm_") + GetParam() + ".png");
  Press(VK_F1);
}

INSTANTIATE_TEST_SUITE_P(Handsets, AlarmPictureTest, testing::Values("176x220", "240x320", "320x240"));

}  // namespace
}  // namespace kel::test
