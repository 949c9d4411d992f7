// The task manager window on a phone in virtual time: its geometry, its keys, the rebuild after a
// mode switch or an exclusion, ending programs politely or by force, the protected-process box,
// closing several programs, and hibernation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "message_log.h"
#include "task_phone.h"
#include "taskmgr/hibernate.h"

namespace kel::test {
namespace {

const std::u16string kDefaultList = TASK_EXCLUDED_DEFAULT;

class TaskManagerTest : public TaskPhone {
 protected:
  explicit TaskManagerTest(std::string profile = "240x320") : TaskPhone(std::move(profile)) {}
  // Runs the task manager on the phone as the taskbar does; afterwards the phone thread stays
  // for keepMs more, so that the threads it started can finish. Returns its result.
  int Run(uint32_t keepMs = 0) {
    int result = -1;
    OnPhone([&] {
      StartProgram();
      result = RunTaskManager();
      Sleep(keepMs);
      StopProgram();
    });
    return result;
  }
  // The entry index of a name in the running list, or -1.
  static int IndexOf(const std::u16string& name) {
    std::vector<std::u16string> names = Names();
    auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
  }
  // Schedules the Down or Up taps, from ms on, that select the entry named name (looked up at ms).
  void SelectAt(uint32_t ms, const std::u16string& name) {
    At(ms, [this, name] {
      int index = IndexOf(name);
      ASSERT_GE(index, 0) << "not listed";
      int selected = Running()->top + Running()->cursor;
      for (int i = 0; i < std::abs(index - selected); ++i) TapAt(10 + i * 100, index > selected ? VK_DOWN : VK_UP);
    });
  }
};

class TaskManagerSmallTest : public TaskManagerTest {
 protected:
  TaskManagerSmallTest() : TaskManagerTest("176x220") {}
};

// 176 x 220 with a 20-pixel row: at most 7 rows; three tasks make a window of 4 rows (3 for the
// list, 1 for the buttons), 162 x 82 at the bottom right above the taskbar.
TEST_F(TaskManagerSmallTest, ThreeTasksMakeAWindowOfThreeRowsAndTheButtons) {
  Start(u"\\Windows\\tmail.exe");
  Start(u"\\Windows\\calc.exe");
  Start(u"\\Windows\\calendar.exe");
  RECT rect{};
  int rows = 0, button = -1;
  std::vector<std::u16string> names;
  At(300, [&] {
    for (const WindowInfo& w : TopLevelWindows(Phone()))
      if (w.className == KEL_MAIN_CLASS && w.title == u"Tasks" && w.visible) rect = w.rect;
    rows = Running()->pageRows;
    button = Running()->button;
    names = Names();
  });
  TapAt(400, VK_ESCAPE);
  EXPECT_EQ(Run(), 1);  // Back returns to the taskbar
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Calendar", u"Calculator", u"Messaging"}));
  EXPECT_EQ(rect.left, 176 - 162);
  EXPECT_EQ(rect.right, 176);
  EXPECT_EQ(rect.bottom - rect.top, 82);
  EXPECT_EQ(rect.bottom, 220 - 20 + 1);
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(button, TASK_BUTTON_SWITCH);
  EXPECT_FALSE(Find(KEL_MAIN_CLASS, u"Tasks"));
}

// After each key: the selected button, the selection row and the first row shown. Four tasks on
// a page of four rows.
TEST_F(TaskManagerTest, KeysMoveTheSelectionAndTheButtons) {
  for (const char16_t* app :
       {u"\\Windows\\tmail.exe", u"\\Windows\\calc.exe", u"\\Windows\\calendar.exe", u"\\Windows\\pimg.exe"})
    Start(app);
  struct Step {
    BYTE key;
    int button, cursor;
  };
  const std::vector<Step> steps = {
      {VK_RIGHT, 3, 0}, {VK_RIGHT, 0, 0}, {VK_LEFT, 3, 0}, {'4', 2, 0}, {'1', 0, 0}, {'6', 1, 0},
      {'7', 3, 0},      {VK_DOWN, 3, 1},  {'8', 3, 2},     {'2', 3, 1}, {VK_UP, 3, 0}, {VK_UP, 3, 3},  // wraps
      {'3', 3, 0},      {'9', 3, 3},
  };
  std::vector<std::vector<int>> seen;
  for (size_t i = 0; i < steps.size(); ++i) {
    TapAt(300 + i * 200, steps[i].key);
    At(300 + i * 200 + 20, [&] {
      const TaskManager* tm = Running();
      seen.push_back({tm->button, tm->cursor, tm->top});
    });
  }
  TapAt(300 + steps.size() * 200, VK_TSOFT2);
  EXPECT_EQ(Run(), 1);
  ASSERT_EQ(seen.size(), steps.size());
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(seen[i][0], steps[i].button) << "step " << i;
    EXPECT_EQ(seen[i][1], steps[i].cursor) << "step " << i;
    EXPECT_EQ(seen[i][2], 0) << "step " << i;
  }
}

// Nothing listed: only the two left buttons, Options selected, one pixel less than a row.
TEST_F(TaskManagerTest, AnEmptyListHasTwoButtonsAndEndClosesTheTaskbarToo) {
  StoreText(u"task_excluded", u"||home|");
  RECT rect{};
  std::vector<int> buttons;
  At(300, [&] {
    for (const WindowInfo& w : TopLevelWindows(Phone()))
      if (w.className == KEL_MAIN_CLASS && w.title == u"Tasks") rect = w.rect;
    buttons.push_back(Running()->button);
  });
  const BYTE keys[] = {VK_RIGHT, VK_RIGHT, VK_LEFT, '7', '1'};
  for (int i = 0; i < 5; ++i) {
    TapAt(400 + i * 200, keys[i]);
    At(400 + i * 200 + 20, [&] { buttons.push_back(Running()->button); });
  }
  TapAt(1600, VK_TEND);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(rect.bottom - rect.top, 26 + 1);
  EXPECT_EQ(buttons, (std::vector<int>{1, 0, 1, 0, 1, 0}));
}

// Ending an application: a program that closes shows no box; one that ignores the request gets
// the force box, whose End Now, Cancel or count-down decides.
TEST_F(TaskManagerTest, EndingAProgramAsksItFirstAndOffersToForceIt) {
  struct Case {
    const char16_t* path;
    const char16_t* windowClass;
    BYTE answer;  // 0: left alone
    std::u16string box;
    bool gone;
  };
  const std::vector<Case> cases = {
      {u"\\Windows\\tmail.exe", u"tmail", 0, u"", true},
      {u"\\Windows\\marbles.exe", u"MarblesGame", VK_TSOFT1, u"End Program - Marbles", true},
      {u"\\Windows\\marbles.exe", u"MarblesGame", VK_TSOFT2, u"End Program - Marbles", false},
      {u"\\Windows\\marbles.exe", u"MarblesGame", 0, u"End Program - Marbles", true},
  };
  for (const Case& c : cases) {
    Start(c.path);
    HWND app = Find(c.windowClass);
    ASSERT_TRUE(app);
    std::u16string earlyBox = u"?", box = u"?";
    bool openAt9s = false, goneAt1s = false;
    TapKeys(300, {VK_RIGHT, VK_RETURN});  // button 3, the action on the release
    At(1000, [&] { earlyBox = BoxTitle(), goneAt1s = !Find(c.windowClass); });
    At(3000, [&] { box = BoxTitle(); });
    if (c.answer) TapAt(3200, c.answer);
    At(9000, [&] { openAt9s = !BoxTitle().empty(); });
    EXPECT_EQ(Run(13000), 1);
    EXPECT_EQ(earlyBox, u"");
    EXPECT_EQ(goneAt1s, c.box.empty());
    EXPECT_EQ(box, c.box);
    EXPECT_EQ(openAt9s, !c.answer && !c.box.empty());  // the count-down runs 7 seconds and a bit
    EXPECT_EQ(!Find(c.windowClass), c.gone);
    if (HWND left = Find(c.windowClass)) OnPhone([&] { PostMessageW(left, WM_COMMAND, 1, 0); });
    Phone().RunUntilIdle();
  }
}

TEST_F(TaskManagerTest, AProtectedProcessIsNotEndedAndAnotherOneIsAfterYes) {
  Start(u"\\Windows\\tmail.exe");
  std::u16string protectedBox, warningBox;
  int modeAfterBox = -1;
  // Options, Processes; the program's own entry (named ".exe": the test has no program file).
  TapKeys(300, {VK_LEFT, VK_RETURN, '1'});
  SelectAt(1000, u".exe");
  TapKeys(2000, {VK_RIGHT, VK_RETURN});
  At(2600, [&] { protectedBox = BoxTitle(); });
  TapAt(2800, VK_TSOFT1);
  At(3200, [&] { modeAfterBox = Running() ? Running()->mode : -1; });
  SelectAt(3400, u"tmail.exe");
  TapAt(5000, VK_RETURN);  // button 3 is still selected
  At(5600, [&] { warningBox = BoxTitle(); });
  TapAt(5800, VK_TSOFT1);  // Yes
  EXPECT_EQ(Run(1000), 1);
  EXPECT_EQ(protectedBox, u"End Process Information");
  EXPECT_EQ(modeAfterBox, TASK_MODE_PROCESSES);
  EXPECT_EQ(warningBox, u"End Process");
  EXPECT_FALSE(Find(u"tmail"));
}

// "Close All Except Current" leaves the application in front, so with one listed it ends
// nothing; "Close All" ends it.
TEST_F(TaskManagerTest, CloseAllExceptCurrentWithOneApplicationEndsNothing) {
  StoreText(u"task_excluded", u"||home|");
  for (const auto& [entry, gone] : std::vector<std::pair<BYTE, bool>>{{'3', false}, {'4', true}}) {
    Start(u"\\Windows\\tmail.exe");
    std::vector<std::u16string> names;
    At(200, [&] { names = Names(); });
    TapKeys(300, {VK_LEFT, VK_RETURN, entry});
    EXPECT_EQ(Run(3000), 1);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Messaging"}));
    EXPECT_EQ(!Find(u"tmail"), gone) << "entry " << entry;
  }
}

// Whatever the stored list leaves out, the home screen survives: Close All ends the others but
// not the desktop window, End on its own row ends nothing, and in the Processes list the program
// behind it is protected.
TEST_F(TaskManagerTest, TheHomeScreenIsNeverEndedWhateverTheListSays) {
  StoreText(u"task_excluded", u"||NK|");
  Start(u"\\Windows\\tmail.exe");
  HWND desktop = Find(u"HomeScreen");
  ASSERT_TRUE(desktop);
  std::vector<std::u16string> names;
  At(200, [&] { names = Names(); });
  TapKeys(300, {VK_LEFT, VK_RETURN, '4'});  // Options, Close All
  EXPECT_EQ(Run(12000), 1);  // long enough for a force box to count down
  EXPECT_NE(std::find(names.begin(), names.end(), u"Home"), names.end()) << "the list names the home screen";
  EXPECT_FALSE(Find(u"tmail"));
  EXPECT_EQ(Find(u"HomeScreen"), desktop);

  SelectAt(300, u"Home");
  TapKeys(600, {VK_RIGHT, VK_RETURN});  // button 3 on the home screen's row
  EXPECT_EQ(Run(12000), 1);
  EXPECT_EQ(Find(u"HomeScreen"), desktop);

  DWORD shell = 0;
  OnPhone([&] { GetWindowThreadProcessId(desktop, &shell); });
  bool isProtected = false;
  TapKeys(300, {VK_LEFT, VK_RETURN, '1'});  // Options, Processes
  At(1000, [&] {
    for (int i = 0; Running() && i < Running()->count; ++i)
      if (Running()->entries[i]->processId == shell) isProtected = Running()->entries[i]->isProtected;
  });
  TapAt(1200, VK_TBACK);
  Run(500);
  EXPECT_TRUE(isProtected);
}

// Exclude takes the selected program off the list and rebuilds it at once; in the Processes
// list the excluded program is protected, and excluding it there again restores the list.
TEST_F(TaskManagerTest, ExcludingRebuildsTheListAndExcludingAgainRestoresIt) {
  Start(u"\\Windows\\tmail.exe");
  Start(u"\\Windows\\calc.exe");
  std::vector<std::u16string> before, afterExclude, processes;
  std::u16string storedBetween;
  At(200, [&] { before = Names(); });
  TapKeys(300, {VK_DOWN, VK_LEFT, VK_RETURN, '5'});  // Messaging, Options, Exclude
  At(1500, [&] { afterExclude = Names(); });
  TapKeys(1600, {VK_LEFT, VK_RETURN, '1'});  // Processes
  At(2400, [&] { processes = Names(); });
  SelectAt(2500, u"tmail.exe");
  TapKeys(3500, {VK_LEFT, VK_RETURN, '5'});
  TapAt(4500, VK_ESCAPE);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(before, (std::vector<std::u16string>{u"Calculator", u"Messaging"}));
  EXPECT_EQ(afterExclude, (std::vector<std::u16string>{u"Calculator"}));
  EXPECT_NE(std::find(processes.begin(), processes.end(), u"tmail.exe"), processes.end());
  EXPECT_EQ(StoredText(u"task_excluded"), kDefaultList);
}

TEST_F(TaskManagerTest, AnExcludedProgramIsStoredAtTheEndOfTheList) {
  Start(u"\\Windows\\tmail.exe");
  TapKeys(300, {VK_LEFT, VK_RETURN, '5'});
  TapAt(1200, VK_ESCAPE);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(StoredText(u"task_excluded"), kDefaultList + u"tmail|");
}

// The sweep asks every window: each stock program frees its cache once, so the free memory
// grows by what they held; the heap walk sees the same.
TEST_F(TaskManagerTest, HibernationFreesWhatTheProgramsHeld) {
  Start(u"\\Windows\\tmail.exe");
  Start(u"\\Windows\\calc.exe");
  Start(u"\\Windows\\marbles.exe");
  DWORD tmail = 0;
  for (const WindowInfo& w : TopLevelWindows(Phone()))
    if (w.className == u"tmail") tmail = w.processId;
  MEMORYSTATUS before{}, after{};
  DWORD heapBefore = 0, heapAfter = 0, heapHidden = 1, heapUnknown = 1;
  OnPhone([&] {
    StartProgram();
    heapBefore = HeapUsage(tmail);
    GlobalMemoryStatus(&before);
    HibernateSweep(&before);
    GlobalMemoryStatus(&after);
    heapAfter = HeapUsage(tmail);
    heapUnknown = HeapUsage(0x7FFFFFF0u);
    StopProgram();
  });
  Phone().HideEntryPoint(u"toolhelp.dll", "Heap32ListNext");
  OnPhone([&] { heapHidden = HeapUsage(tmail); });
  EXPECT_EQ(after.dwAvailPhys - before.dwAvailPhys, (48u + 16u + 96u) * 1024u);
  EXPECT_EQ(heapBefore - heapAfter, 48u * 1024u);
  EXPECT_EQ(heapUnknown, 0u);
  EXPECT_EQ(heapHidden, 0u);
  for (const char* app : {"tmail.exe", "calc.exe", "marbles.exe"}) {
    const std::string line = std::string("app ") + app + " hibernates";
    EXPECT_EQ(std::count(Phone().JournalLines().begin(), Phone().JournalLines().end(), line), 1) << line;
  }
}

// The information box: memory, id in upper-case hexadecimal and the quoted path; without the
// heap functions only the id and the path.
TEST_F(TaskManagerTest, ProcessInformationLeavesOutTheMemoryItCannotRead) {
  Start(u"\\Windows\\tmail.exe");
  DWORD tmail = 0;
  for (const WindowInfo& w : TopLevelWindows(Phone()))
    if (w.className == u"tmail") tmail = w.processId;
  char id[16];
  snprintf(id, sizeof id, "0x%X", static_cast<unsigned>(tmail));
  const std::u16string hex(id, id + strlen(id));
  for (bool hidden : {false, true}) {
    if (hidden) Phone().HideEntryPoint(u"toolhelp.dll", "Heap32First");
    std::u16string text;
    DWORD bytes = 0;
    OnPhone([&] {
      StartProgram();
      bytes = HeapUsage(tmail);
      TaskEntry entry = {};
      entry.processId = tmail;
      wcscpy(entry.modulePath, u"\\Windows\\tmail.exe");
      PhoneThread watcher([&] {
        HWND box = HWND();
        for (int i = 0; i < 100 && !(box = FindWindowW(u"KEL_MSGBOX", nullptr)); ++i) Sleep(20);
        WCHAR shown[512] = {};
        GetWindowTextW(GetWindow(box, GW_CHILD), shown, 512);
        text = shown;
      });
      EXPECT_EQ(ProcessInfo(&entry), TASK_STAY);
      watcher.Join();
      StopProgram();
    });
    // The box breaks the path where it is too long for a line: compared without the breaks, with
    // the empty line before the path only where the memory line is.
    auto lines = [](std::u16string t) {
      std::erase(t, u'\n');
      return t;
    };
    const std::u16string tail = u"Process ID: " + hex + u"Path: \"\\Windows\\tmail.exe\"";
    EXPECT_EQ(text.find(u"\n\n") != std::u16string::npos, !hidden);
    if (hidden) {
      EXPECT_EQ(bytes, 0u);
      EXPECT_EQ(lines(text), tail);
    } else {
      ASSERT_GT(bytes, 0u);
      std::string n = std::to_string(bytes);
      EXPECT_EQ(lines(text), u"Memory Usage: " + std::u16string(n.begin(), n.end()) + u" bytes" + tail);
    }
  }
}

TEST_F(TaskManagerTest, TheHibernateCommandReportsInItsBox) {
  Start(u"\\Windows\\tmail.exe");
  std::u16string box;
  At(500, [&] { box = BoxTitle(); });
  TapAt(700, VK_TSOFT1);
  OnPhone([&] {
    StartProgram();
    HibernateCommand();
    StopProgram();
  });
  EXPECT_EQ(box, u"Hibernate");
  EXPECT_TRUE(Phone().JournalContains("app tmail.exe hibernates"));
}

}  // namespace
}  // namespace kel::test
