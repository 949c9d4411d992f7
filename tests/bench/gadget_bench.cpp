// Opening the gadget bar as a user feels it: the default set of built-in gadgets and the two
// gadget libraries loaded from the program's gadgets folder, the bar and its title window made,
// the first frame drawn and shown, then everything closed and unloaded again.
#include <benchmark/benchmark.h>

#include <string.h>

#include <kel/sim/install.h>
#include <kel/sim/install_kelvane.h>

#include "appearance/icon_set.h"
#include "appearance/skin.h"
#include "core/app_state.h"
#include "core/messages.h"
#include "core/settings.h"
#include "device_test.h"
#include "gadgethost/gadgets.h"
#include <windows.h>

namespace {


void WriteGadget(int subKey, const char16_t* name) {
  WCHAR path[80];
  wsprintfW(path, u"%s\\%i", GADGETS_KEY, subKey);
  DWORD order = static_cast<DWORD>(subKey);
  WriteRegValue(HKEY_CURRENT_USER, path, u"name", REG_SZ, name);
  WriteRegValue(HKEY_CURRENT_USER, path, u"order", REG_DWORD, &order);
}

// On the phone: the program's folder, resources and look, its main window, a status bar, and
// the default set with the clock and the web search after it.
void SetUpBar() {
  AppState* app = GetAppState();
  wcscpy(app->programFolder, u"\\Program Files\\Kelvane");
  app->instance = LoadLibraryW(kel::sim::kKelvaneProgram);
  WNDCLASSW wc = {};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"Tray";
  RegisterClassW(&wc);
  CreateWindowExW(WS_EX_TOPMOST, u"Tray", u"Tray", WS_POPUP | WS_VISIBLE, 0, 0, 240, 26, HWND(), HMENU(), HINSTANCE(),
                  nullptr);
  wc.lpszClassName = KEL_MAIN_CLASS;
  wc.hInstance = app->instance;
  RegisterClassW(&wc);
  app->mainWnd = CreateWindowExW(0, KEL_MAIN_CLASS, u"", WS_POPUP, 0, 294, 240, 26, HWND(), HMENU(), app->instance,
                                 nullptr);
  LoadIconSet();
  const char16_t* builtins[] = {u":SYSLAUNCH:", u":VOLUME:", u":PROFILES:", u":KEYLOCK:"};
  for (int i = 0; i < 4; ++i) WriteGadget(i + 1, builtins[i]);
  WriteGadget(5, u"Tockavel.dll");
  WriteGadget(6, u"Quesivo.dll");
}

void BM_OpenGadgetBarWithTwoLibraries(benchmark::State& state) {
  kel::test::TempDir dir;
  kel::DeviceOptions options;
  options.stateDir = dir.Path();
  options.moduleDir = KEL_MODULE_DIR;
  kel::Device phone(options);
  if (!phone.PowerOn() || !kel::sim::InstallFile(phone, "Kelvane.exe", kel::sim::kKelvaneProgram) ||
      !kel::sim::InstallFile(phone, "Tockavel.dll", u"\\Program Files\\Kelvane\\gadgets\\Tockavel.dll") ||
      !kel::sim::InstallFile(phone, "Quesivo.dll", u"\\Program Files\\Kelvane\\gadgets\\Quesivo.dll")) {
    state.SkipWithError("no phone");
    return;
  }
  memset(static_cast<void*>(GetAppState()), 0, sizeof(AppState));
  int loaded = 0;
  phone.RunOnThread([&] {
    SetUpBar();
    for (auto _ : state) {
      GadgetBar bar = {};
      bar.result = 1;
      GetAppState()->gadgetBar = &bar;
      CreateGadgetBar(&bar);
      DrawGadgetBar(0);
      ShowWindow(bar.barWnd, SW_SHOW);
      UpdateWindow(bar.barWnd);
      loaded = bar.set.count;
      DestroyGadgetBar(&bar);
      GetAppState()->gadgetBar = nullptr;
    }
    FreeBarImage();
    FreeIconSet();
    return DWORD{0};
  });
  if (loaded != 6) state.SkipWithError("not every gadget loaded");
}
BENCHMARK(BM_OpenGadgetBarWithTwoLibraries)->Unit(benchmark::kMicrosecond);

}  // namespace
