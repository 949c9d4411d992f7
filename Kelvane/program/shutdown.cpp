// Shutdown: everything start-up took, given back in reverse order; then the restart, if asked.
#include "appearance/drawing.h"
#include "appearance/icon_set.h"
#include "appearance/kept_frame.h"
#include "appearance/lang_table.h"
#include "appearance/skin.h"
#include "core/app_state.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/takeover.h"
#include "core/tray_clock.h"
#include "core/tray_skin.h"
#include "hotkeys/hotkey_table.h"
#include "hotkeys/keylock.h"
#include "hotkeys/phone_actions.h"
#include "hotkeys/scheduler.h"
#include "program/program.h"

void ShutdownApp() {
  AppState* app = GetAppState();
  // Without the clock bit the clock procedure takes its icons away.
  app->generalSettings &= ~static_cast<DWORD>(GS_TRAY_CLOCK);
  UpdateTrayClock(app->mainWnd, WM_TIMER, CLOCK_TIMER_ID, GetTickCount());
  KillTimer(app->mainWnd, app->clockTimerId);
  StopTraySkin();
  StopTakeover(1);
  StopActivityWatch();
  WaitForScheduledRuns();
  FreeSchedules();
  FreeBarImage();
  FreeKeptFrame(&app->popupFrame);
  FreeKeptFrame(&app->viewerFrame);
  FreeDigitPictures();
  ReleaseAllHotkeys();
  FreeIconSet();
  FreeLangTable();
  if (app->coredll) FreeLibrary(app->coredll);
  app->coredll = HMODULE();
  DestroyWindow(app->mainWnd);
  UnregisterClassW(KEL_MAIN_CLASS, app->instance);
  // From here a start is a first start again (the restart below is one).
  if (app->firstStart) CloseHandle(app->firstStart);
  app->firstStart = HANDLE();
  if (app->restartWanted) {
    WCHAR path[MAX_PATH];
    GetModuleFileNameW(HMODULE(), path, MAX_PATH);
    ShellRun(path);
  }
}
