// Start-up: the settings, the texts and the look, the hidden main window and the hotkeys.
#include "appearance/icon_set.h"
#include "appearance/lang_table.h"
#include "appearance/skin.h"
#include "core/app_state.h"
#include "core/messages.h"
#include "core/paths.h"
#include "core/settings.h"
#include "hotkeys/hotkey_table.h"
#include "hotkeys/key_toolkit.h"
#include "program/program.h"

#define PROGRAM_ICON 105

int InitApp(HINSTANCE instance) {
  AppState* app = GetAppState();
  app->coredll = LoadLibraryW(TEXT("coredll.dll"));
  OSVERSIONINFOW version = {};
  version.dwOSVersionInfoSize = sizeof(version);
  GetVersionExW(&version);
  app->oldOs = version.dwMajorVersion < 5;
  app->instance = instance;
  app->repeatFirstDelay = 600;
  app->repeatNextDelay = 60;

  ReadStartupSettings();
  ComputeProgramFolder();
  LoadIconSet();
  BuildLangTable();
  // Reads the skin and measures the screen and the phone's status bar.
  GetBarImage();

  WNDCLASSW wc = {};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = MainWndProc;
  wc.hInstance = instance;
  wc.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(PROGRAM_ICON), IMAGE_ICON,
                                           GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
  wc.lpszClassName = KEL_MAIN_CLASS;
  if (!RegisterClassW(&wc)) return 0;
  // Hidden: the window only receives; the taskbar later takes its place at the bottom.
  app->mainWnd = CreateWindowExW(0, KEL_MAIN_CLASS, nullptr, WS_CLIPSIBLINGS, 0, app->barTop, app->screenW, app->rowH,
                                 HWND(), HMENU(), instance, nullptr);
  if (!app->mainWnd) return 0;

  ProbeKeyInject();
  RegisterAllHotkeys();
  return 1;
}
