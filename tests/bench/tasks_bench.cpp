// The task manager as a user feels it: from the Task key to the list of twenty running
// applications on the screen, waiting for a key; and closed again.
#include <benchmark/benchmark.h>

#include <string.h>

#include <string>

#include <kel/sim/install.h>
#include <kel/sim/install_kelvane.h>

#include "appearance/icon_set.h"
#include "appearance/skin.h"
#include "core/app_state.h"
#include "core/messages.h"
#include "device_test.h"
#include "launcher/menu_list.h"
#include "taskmgr/task_manager.h"
#include <windows.h>

namespace {

constexpr int kApplications = 20;

// The command line becomes the window title, which gives each started copy its own name. The
// window spans y 26 to 320 and leaves the top 26 rows to the Tray window.
int WINAPI Application(HINSTANCE instance, LPWSTR commandLine) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = instance;
  wc.lpszClassName = u"BenchApp";
  RegisterClassW(&wc);
  CreateWindowExW(0, u"BenchApp", commandLine, WS_POPUP | WS_VISIBLE, 0, 26, 240, 294, HWND(), HMENU(), instance,
                  nullptr);
  MSG msg;
  while (GetMessageW(&msg, HWND(), 0, 0)) DispatchMessageW(&msg);
  return 0;
}

// Closes every opening of the task manager as soon as it waits for keys (the first moment this
// idle thread runs), until the benchmark is done.
bool g_benchDone = false;
DWORD WINAPI CloseWhenOpen(LPVOID) {
  while (!g_benchDone) {
    HWND tasks = FindWindowW(KEL_MAIN_CLASS, u"Tasks");
    if (tasks && IsWindowVisible(tasks)) {
      // Posted, so this thread does not wait for the handler. The loop after it holds until the
      // window is destroyed; otherwise one opening could receive several close messages.
      PostMessageW(tasks, WM_KEL_MENUCLOSE, 0, 0);
      while (IsWindow(tasks)) Sleep(1);
    } else {
      // Also reached while the window exists but is not visible yet.
      Sleep(1);
    }
  }
  return 0;
}

void BM_OpenTaskManagerWithTwentyApplications(benchmark::State& state) {
  kel::test::TempDir dir;
  kel::DeviceOptions options;
  options.stateDir = dir.Path();
  options.moduleDir = KEL_MODULE_DIR;
  kel::Device phone(options);
  if (!phone.PowerOn() || !kel::sim::InstallFile(phone, "Kelvane.exe", kel::sim::kKelvaneProgram)) {
    state.SkipWithError("no phone");
    return;
  }
  // A path must be registered before it can be started. The last round, i = 19, gives
  // \Windows\appt.exe and the title "Application T".
  for (int i = 0; i < kApplications; ++i) {
    std::u16string path = u"\\Windows\\app" + std::u16string(1, u'a' + i) + u".exe";
    phone.RegisterProgram(path, Application);
    std::u16string title = u"Application " + std::u16string(1, u'A' + i);
    phone.StartProcess(path, title);
  }
  // Lets the applications create their windows before anything lists them.
  phone.RunUntilIdle();
  memset(static_cast<void*>(GetAppState()), 0, sizeof(AppState));
  int listed = 0, results = 0;
  phone.RunOnThread([&] {
    AppState* app = GetAppState();
    wcscpy(app->programFolder, u"\\Program Files\\Kelvane");
    app->instance = LoadLibraryW(kel::sim::kKelvaneProgram);
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"Tray";
    RegisterClassW(&wc);
    CreateWindowExW(WS_EX_TOPMOST, u"Tray", u"Tray", WS_POPUP | WS_VISIBLE, 0, 0, 240, 26, HWND(), HMENU(),
                    HINSTANCE(), nullptr);
    // Reuses wc with only the class name changed. The window stays hidden, and its empty title
    // keeps CloseWhenOpen, which looks for "Tasks" in this same class, from matching it.
    wc.lpszClassName = KEL_MAIN_CLASS;
    RegisterClassW(&wc);
    app->mainWnd = CreateWindowExW(0, KEL_MAIN_CLASS, u"", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(), app->instance,
                                   nullptr);
    LoadIconSet();
    // The library may call this function more than once to settle the iteration count. A flag
    // still true from the previous call would end the new closer at once, and RunTaskManager would
    // wait for a close that never comes.
    g_benchDone = false;
    HANDLE closer = CreateThread(nullptr, 0, CloseWhenOpen, nullptr, 0, nullptr);
    SetThreadPriority(closer, THREAD_PRIORITY_IDLE);
    // Returns only after the closer has acted. The results are summed and compared with the
    // iteration count below, so each opening is expected to return 1.
    for (auto _ : state) results += RunTaskManager();
    g_benchDone = true;
    WaitForSingleObject(closer, INFINITE);
    CloseHandle(closer);
    // What the last opening listed, built again outside the timing.
    TaskManager tm = {};
    // Points at a local, so it is cleared again before tm goes out of scope; the count is copied
    // out before the list is freed.
    app->taskManager = &tm;
    tm.mode = TASK_MODE_APPLICATIONS;
    LoadExclusions();
    BuildTaskList();
    listed = tm.count;
    FreeTaskList();
    app->taskManager = nullptr;
    FreeBarImage();
    FreeIconSet();
    return DWORD{0};
  });
  if (listed != kApplications) state.SkipWithError("the list does not hold the twenty applications");
  if (results != static_cast<int>(state.iterations())) state.SkipWithError("the task manager did not close as asked");
  state.counters["listed"] = listed;
}
BENCHMARK(BM_OpenTaskManagerWithTwentyApplications)->Unit(benchmark::kMicrosecond);

}  // namespace
