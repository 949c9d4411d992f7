// The look's costs as a user feels them: building the bar background again (a skin or theme
// change) on a 240x320 phone, and one frame of the message box (a key press to the repainted
// soft keys).
#include <benchmark/benchmark.h>

#include <string.h>

#include <kel/keypad.h>
#include <kel/sim/install.h>
#include <kel/sim/install_kelvane.h>

#include "appearance/icon_set.h"
#include "appearance/skin.h"
#include "core/app_state.h"
#include "device_test.h"
#include "screens/message_box.h"
#include <windows.h>

namespace {


// A 240x320 phone with Kelvane.exe on it.
struct BenchPhone {
  kel::test::TempDir dir;
  std::unique_ptr<kel::Device> phone;
  bool ok = false;
  BenchPhone() {
    kel::DeviceOptions options;
    options.stateDir = dir.Path();
    options.moduleDir = KEL_MODULE_DIR;
    phone = std::make_unique<kel::Device>(options);
    ok = phone->PowerOn() && kel::sim::InstallFile(*phone, "Kelvane.exe", kel::sim::kKelvaneProgram);
    memset(static_cast<void*>(GetAppState()), 0, sizeof(AppState));
  }
};

// On the phone: the program's folder and pictures, and a status bar of 26 pixels at the top.
void SetUpLook() {
  AppState* app = GetAppState();
  wcscpy(app->programFolder, u"\\Program Files\\Kelvane");
  app->instance = LoadLibraryW(kel::sim::kKelvaneProgram);
  WNDCLASSW wc = {};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"Tray";
  RegisterClassW(&wc);
  CreateWindowExW(WS_EX_TOPMOST, u"Tray", u"Tray", WS_POPUP | WS_VISIBLE, 0, 0, 240, 26, HWND(), HMENU(), HINSTANCE(),
                  nullptr);
  LoadIconSet();
}

void BM_GetBarImageRebuild240x320(benchmark::State& state) {
  BenchPhone p;
  if (!p.ok) {
    state.SkipWithError("no phone");
    return;
  }
  p.phone->RunOnThread([&] {
    SetUpLook();
    GetBarImage();
    for (auto _ : state) {
      GetAppState()->barCaptionKnown = FALSE;  // as after a theme change
      benchmark::DoNotOptimize(GetBarImage());
    }
    FreeBarImage();
    FreeIconSet();
    return DWORD{0};
  });
}
BENCHMARK(BM_GetBarImageRebuild240x320)->Unit(benchmark::kMicrosecond);

// A box stays open while the focus moves between its keys, one key press per iteration.
void BM_MessageBoxFrame(benchmark::State& state) {
  BenchPhone p;
  if (!p.ok) {
    state.SkipWithError("no phone");
    return;
  }
  int result = -1;
  p.phone->RegisterProgram(u"\\Windows\\boxbench.exe", [&](HINSTANCE, LPWSTR) {
    SetUpLook();
    result = ShowMessageBox(HWND(), u"Task Manager", u"Close all running programs?", u"Yes", u"No", 0, 100000);
    FreeBarImage();
    FreeIconSet();
    return 0;
  });
  DWORD process = p.phone->StartProcess(u"\\Windows\\boxbench.exe", u"");
  p.phone->RunUntilIdle();
  for (auto _ : state) {
    kel::PressKeyDown(*p.phone, VK_LEFT);
    kel::PressKeyUp(*p.phone, VK_LEFT);
    p.phone->RunUntilIdle(10);
  }
  kel::PressKeyDown(*p.phone, VK_F1);
  kel::PressKeyUp(*p.phone, VK_F1);
  DWORD code = 0;
  p.phone->RunUntil([&] { return p.phone->ProcessExitCode(process, &code) && code != STILL_ACTIVE; }, 10'000);
  if (result != MSGBOX_FIRST) state.SkipWithError("the box did not answer");
}
BENCHMARK(BM_MessageBoxFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
