// The task list: which windows of which programs are applications, one row per process in the
// Processes mode, and the exclusion list with its stored form.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "task_phone.h"

namespace kel::test {
namespace {

// A program that shows the windows its command line names ("A|B|..."): "@untitled" a window
// without a title, "@owned" one owned by the first window, "@hidden" a hidden titled one,
// "@many" 200 titled windows. Created in order, so the last stands in front.
int WindowMakerMain(HINSTANCE instance, LPWSTR commandLine) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = instance;
  wc.lpszClassName = u"Maker";
  RegisterClassW(&wc);
  std::u16string line = commandLine ? commandLine : u"";
  HWND first = HWND();
  auto make = [&](const std::u16string& title, DWORD style, HWND owner) {
    HWND w = CreateWindowExW(0, u"Maker", title.c_str(), WS_POPUP | style, 0, 26, 100, 100, owner, HMENU(), instance,
                             nullptr);
    if (!first) first = w;
  };
  size_t start = 0;
  while (start <= line.size()) {
    size_t bar = line.find(u'|', start);
    std::u16string token = line.substr(start, bar == std::u16string::npos ? std::u16string::npos : bar - start);
    if (token == u"@untitled") make(u"", WS_VISIBLE, HWND());
    else if (token == u"@owned") make(u"Owned Dialog", WS_VISIBLE, first);
    else if (token == u"@hidden") make(u"Hidden One", 0, HWND());
    else if (token == u"@many")
      for (int i = 0; i < 200; ++i) make(u"Window " + std::u16string(1, u'A' + i % 26), WS_VISIBLE, HWND());
    else if (!token.empty()) make(token, WS_VISIBLE, HWND());
    if (bar == std::u16string::npos) break;
    start = bar + 1;
  }
  MSG msg;
  while (GetMessageW(&msg, HWND(), 0, 0)) DispatchMessageW(&msg);
  return 0;
}

const std::u16string kLongTitle(300, u'x');

class TaskListTest : public TaskPhone {
 protected:
  void Prepare(Device& device) override {
    TaskPhone::Prepare(device);
    for (const char16_t* name : {u"\\Windows\\oddwin.exe", u"\\Windows\\nk.exe", u"\\Windows\\gwes2.exe",
                                 u"\\Windows\\repllog.exe", u"\\Windows\\many.exe"})
      device.RegisterProgram(name, WindowMakerMain);
  }
  void Open(const char16_t* path, const std::u16string& windows) {
    ASSERT_NE(Phone().StartProcess(path, windows), 0u);
    Phone().RunUntilIdle();
  }
  // Builds the list in mode on the phone and hands fn the record before it is freed.
  void Build(int mode, const std::function<void(const TaskManager&)>& fn) {
    OnPhone([&] {
      StartProgram();
      TaskManager tm = {};
      GetAppState()->taskManager = &tm;
      tm.mode = mode;
      LoadExclusions();
      BuildTaskList();
      fn(tm);
      FreeTaskList();
      EXPECT_EQ(tm.count, 0);
      GetAppState()->taskManager = nullptr;
      StopProgram();
    });
  }
  static std::vector<std::u16string> NamesOf(const TaskManager& tm) {
    std::vector<std::u16string> names;
    for (int i = 0; i < tm.count; ++i) names.push_back(tm.entries[i]->name);
    return names;
  }
  static const TaskEntry* Named(const TaskManager& tm, const std::u16string& name) {
    for (int i = 0; i < tm.count; ++i)
      if (tm.entries[i]->name == name) return tm.entries[i];
    return nullptr;
  }
};

TEST_F(TaskListTest, WithoutAStoredListTheDefaultIsStoredAndHidesItsPrograms) {
  Start(u"\\Windows\\tmail.exe");
  Open(u"\\Windows\\repllog.exe", u"Sync Log");
  std::vector<std::u16string> names;
  Build(TASK_MODE_APPLICATIONS, [&](const TaskManager& tm) { names = NamesOf(tm); });
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Messaging"}));  // the home screen is home.exe's
  EXPECT_EQ(StoredText(u"task_excluded"), TASK_EXCLUDED_DEFAULT);
}

// Front to back: untitled, owned, "Tray" and "Start" windows, excluded programs (NK also
// matches nk, gwes does not match gwes2) and the program's own windows are left out; a
// 300-character title is cut to the entry's 259.
TEST_F(TaskListTest, ApplicationsAreTheTitledUnownedWindowsOfProgramsNotExcluded) {
  StoreText(u"task_excluded", u"||home|NK|gwes|");
  Start(u"\\Windows\\tmail.exe");
  Open(u"\\Windows\\nk.exe", u"Kernel View");
  Open(u"\\Windows\\gwes2.exe", u"Gwes Two");
  Open(u"\\Windows\\oddwin.exe", u"Odd One|@owned|Tray|tray|START|@untitled|@hidden|" + kLongTitle);
  std::vector<std::u16string> names;
  Build(TASK_MODE_APPLICATIONS, [&](const TaskManager& tm) {
    names = NamesOf(tm);
    const TaskEntry* odd = Named(tm, u"Odd One");
    ASSERT_TRUE(odd);
    EXPECT_EQ(std::u16string(odd->modulePath), u"\\Windows\\oddwin.exe");
    EXPECT_EQ(odd->windowCount, 1);
    EXPECT_EQ(odd->isProtected, 0);
    EXPECT_TRUE(IsWindow(odd->window));
    DWORD pid = 0;
    GetWindowThreadProcessId(odd->window, &pid);
    EXPECT_EQ(odd->processId, pid);
  });
  EXPECT_EQ(names, (std::vector<std::u16string>{kLongTitle.substr(0, MAX_PATH - 1), u"Odd One", u"Gwes Two",
                                                 u"Messaging"}));
}

TEST_F(TaskListTest, ProcessesAreListedOnceInThePlaceOfTheirFrontWindowWithTheProtectedMarked) {
  StoreText(u"task_excluded", u"||home|NK|services|");
  Start(u"\\Windows\\tmail.exe");
  Open(u"\\Windows\\nk.exe", u"Kernel View");
  Open(u"\\Windows\\oddwin.exe", u"One|Two|Three");
  std::vector<std::u16string> names;
  std::vector<int> protection;
  Build(TASK_MODE_PROCESSES, [&](const TaskManager& tm) {
    names = NamesOf(tm);
    for (int i = 0; i < tm.count; ++i) protection.push_back(tm.entries[i]->isProtected);
  });
  auto at = [&](const std::u16string& name) {
    return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
  };
  EXPECT_EQ(std::count(names.begin(), names.end(), u"oddwin.exe"), 1);
  ASSERT_LT(at(u"oddwin.exe"), static_cast<int>(names.size()));
  EXPECT_LT(at(u"oddwin.exe"), at(u"nk.exe"));
  EXPECT_LT(at(u"nk.exe"), at(u"tmail.exe"));
  ASSERT_LT(at(u"services.exe"), static_cast<int>(names.size())) << "a program with only a hidden window is listed";
  // This program is listed and protected; the test's process has no program file on the phone,
  // so the shell gives no name for it.
  ASSERT_LT(at(u".exe"), static_cast<int>(names.size()));
  for (const auto& [name, expected] : std::vector<std::pair<std::u16string, int>>{
           {u"oddwin.exe", 0}, {u"tmail.exe", 0}, {u"nk.exe", 1}, {u"services.exe", 1}, {u".exe", 1}})
    EXPECT_EQ(protection[at(name)], expected) << std::string(name.begin(), name.end());
}

TEST_F(TaskListTest, TwoHundredWindowsFillTheListToItsLimit) {
  Open(u"\\Windows\\many.exe", u"@many");
  int applications = 0, processes = 0;
  Build(TASK_MODE_APPLICATIONS, [&](const TaskManager& tm) { applications = tm.count; });
  Build(TASK_MODE_PROCESSES, [&](const TaskManager& tm) { processes = tm.count; });
  EXPECT_EQ(applications, TASK_MAX);
  EXPECT_GT(processes, 1);
  EXPECT_LT(processes, 20);
}

TEST_F(TaskListTest, AnExcludedNameLiesBetweenTwoBarsIgnoringCase) {
  StoreText(u"task_excluded", u"||home|NK|gwes|");
  std::vector<std::pair<std::u16string, bool>> results;
  OnPhone([&] {
    TaskManager tm = {};
    GetAppState()->taskManager = &tm;
    LoadExclusions();
    for (const char16_t* name : {u"nk", u"NK", u"Home", u"gwes", u"gwes2", u"wes", u"home|NK"})
      results.push_back({name, IsExcluded(name)});
    GetAppState()->taskManager = nullptr;
  });
  EXPECT_EQ(results, (std::vector<std::pair<std::u16string, bool>>{{u"nk", true},
                                                                    {u"NK", true},
                                                                    {u"Home", true},
                                                                    {u"gwes", true},
                                                                    {u"gwes2", false},
                                                                    {u"wes", false},
                                                                    {u"home|NK", true}}));
}

// Each toggle from a stored text, and what is stored after it.
TEST_F(TaskListTest, ToggleAddsOrRemovesTheNameAndStoresTheList) {
  struct Case {
    std::u16string stored, name, expected;
  };
  const std::u16string nearlyFull = u"||" + std::u16string(510, u'a') + u"|";  // 513 code units
  const std::u16string full = u"||" + std::u16string(516, u'b') + u"|x";        // 520: the stored limit
  const std::vector<Case> cases = {
      {u"||home|NK|", u"tmail", u"||home|NK|tmail|"},
      {u"||home|NK|tmail|", u"tmail", u"||home|NK|"},
      {u"||home|NK|tmail|", u"TMAIL", u"||home|NK|"},            // ignoring case
      {u"||rapiclnt|a|rapiclnt|", u"rapiclnt", u"||a|"},         // both copies go
      {u"|||a||b|", u"c", u"||a|b|c|"},                          // empty names disappear
      {nearlyFull, u"abcd", nearlyFull + u"abcd|"},              // 518: still below the limit
      {nearlyFull, u"abcde", nearlyFull},                        // would reach it: refused
      {full, u"tmail", u"||" + std::u16string(516, u'b') + u"|"},  // read whole; no room for the name
  };
  for (const Case& c : cases) {
    StoreText(u"task_excluded", c.stored);
    std::u16string inMemory;
    OnPhone([&] {
      TaskManager tm = {};
      GetAppState()->taskManager = &tm;
      LoadExclusions();
      ToggleExclusion(c.name.c_str());
      inMemory = tm.excluded;
      GetAppState()->taskManager = nullptr;
    });
    EXPECT_EQ(inMemory, c.expected) << std::string(c.name.begin(), c.name.end());
    EXPECT_EQ(StoredText(u"task_excluded"), c.expected) << std::string(c.name.begin(), c.name.end());
  }
}

}  // namespace
}  // namespace kel::test
