// A phone with its shell, stock applications and services on which the test's own phone thread
// plays Kelvane's main thread: the program's look, its resources and a hidden main window of its
// class, so that the task manager and the screen capture run as in the program. Keys are pressed
// at set moments from the host while the task manager's loop waits.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <kel/keypad.h>
#include <kel/screen.h>
#include <kel/sim/handset.h>

#include "core/messages.h"
#include "look_test.h"
#include "taskmgr/task_manager.h"

namespace kel::test {

class TaskPhone : public LookTest {
 protected:
  explicit TaskPhone(std::string profile = "240x320") : LookTest(std::move(profile)) {}
  void Prepare(Device& device) override { sim::SetUpHandset(device, sim::HandsetOptions{.installKelvane = false}); }
  void SetUp() override {
    LookTest::SetUp();
    InstallProgram();
  }

  // Starts a stock program and lets it show its window.
  void Start(const char16_t* path) {
    ASSERT_NE(Phone().StartProcess(path, u""), 0u) << "cannot start a stock program";
    Phone().RunUntilIdle();
  }
  // On the phone: the program's state as its start-up leaves it for the task manager.
  static void StartProgram() {
    AppState* app = GetAppState();
    wcscpy(app->programFolder, kProgramFolder);
    wcscpy(app->documentsFolder, u"\\My Documents");
    app->charset = DEFAULT_CHARSET;
    app->instance = LoadLibraryW(u"\\Program Files\\Kelvane\\Kelvane.exe");
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = app->instance;
    wc.lpszClassName = KEL_MAIN_CLASS;
    RegisterClassW(&wc);
    app->mainWnd = CreateWindowExW(0, KEL_MAIN_CLASS, u"", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(), app->instance,
                                   nullptr);
    // The task manager runs on the taskbar, which stands on the main window.
    app->launcherWnd = app->mainWnd;
    LoadIconSet();
  }
  static void StopProgram() {
    AppState* app = GetAppState();
    DestroyWindow(app->mainWnd);
    app->mainWnd = app->launcherWnd = HWND();
    TearDownLook();
  }
  // A tap of key at ms after now, held 50 ms.
  void TapAt(uint32_t ms, BYTE vk) {
    uint64_t t = Phone().Now() + ms;
    Phone().At(t, [this, vk] { PressKeyDown(Phone(), vk); });
    Phone().At(t + 50, [this, vk] { PressKeyUp(Phone(), vk); });
  }
  // Taps keys one after another, 200 ms apart, beginning at ms after now.
  void TapKeys(uint32_t ms, std::initializer_list<BYTE> keys) {
    for (BYTE vk : keys) {
      TapAt(ms, vk);
      ms += 200;
    }
  }
  // Runs fn from the host at ms after now.
  void At(uint32_t ms, std::function<void()> fn) { Phone().At(Phone().Now() + ms, std::move(fn)); }

  // What the host sees of the task manager while it runs.
  static const TaskManager* Running() { return GetAppState()->taskManager; }
  static std::vector<std::u16string> Names() {
    std::vector<std::u16string> names;
    if (const TaskManager* tm = Running())
      for (int i = 0; i < tm->count; ++i) names.push_back(tm->entries[i]->name);
    return names;
  }
  // The top-level window of a class (and title, when given), or null.
  HWND Find(const std::u16string& cls, const char16_t* title = nullptr) {
    for (const WindowInfo& w : TopLevelWindows(Phone()))
      if (w.className == cls && (!title || w.title == title)) return w.hwnd;
    return HWND();
  }
  bool Visible(const std::u16string& cls) {
    for (const WindowInfo& w : TopLevelWindows(Phone()))
      if (w.className == cls && w.visible) return true;
    return false;
  }
  // The title of the program's message box while one shows, else empty.
  std::u16string BoxTitle() {
    for (const WindowInfo& w : TopLevelWindows(Phone()))
      if (w.className == u"KEL_MSGBOX" && w.visible) return w.title;
    return u"";
  }
};

}  // namespace kel::test
