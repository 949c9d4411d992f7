// The alarm: the phone's sound player plays the file, and its window becomes the alarm window,
// a panel above the soft-key strip with the title, the message and "OK". Vibration and the
// display blink in phases of 1000 ms on and 400 ms off until "OK" or for at most a minute; the
// system-sound volume is the alarm's meanwhile.
#include <aygshell.h>

#include "appearance/drawing.h"
#include "appearance/lang_table.h"
#include "core/app_state.h"
#include "core/find_main_window.h"
#include "core/modal_wait.h"
#include "core/settings.h"
#include "hotkeys/key_toolkit.h"
#include "hotkeys/keylock.h"
#include "hotkeys/phone_actions.h"
#include "hotkeys/scheduler.h"
#include "screens/message_box.h"

#define ALARM_TIMER 4
#define ALARM_TICK_MS 200
#define ALARM_LIMIT_MS 60000
#define PHASE_ON_MS 1000
#define PHASE_OFF_MS 400
#define PLAYER_WAIT_MS 8000
#define VOLUME_KEY TEXT("ControlPanel\\SoundCategories\\System")

struct AlarmRun {
  const WCHAR* title;
  const WCHAR* message;
  int blink;
  int vibrate;
  int phaseOn;       // in the on phase
  DWORD phaseStart;  // tick count the phase began
};

// The panel straight onto the screen, where the player's window now stands.
static void PaintAlarm(const AlarmRun* run) {
  const AppState* app = GetAppState();
  HDC screen = GetDC(HWND());
  RECT panel = {0, app->barTop - 5 * app->rowH, app->screenW, app->barTop};
  FillGradient(screen, &panel, 0xFFFFFF, 0xDCDCDC, 0);
  int pad = app->rowH / 4;
  RECT line = {pad, panel.top + pad, panel.right - pad, panel.top + pad + app->rowH};
  HFONT old = SelectKindFont(screen, 4);
  DrawShadowText(screen, run->title, &line, 0x000000, TEXT_PLAIN, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  RestoreFont(screen, old);
  RECT text = {pad, line.bottom, panel.right - pad, panel.bottom - pad};
  old = SelectKindFont(screen, 0);
  DrawShadowText(screen, run->message, &text, 0x000000, TEXT_PLAIN, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  RestoreFont(screen, old);
  ReleaseDC(HWND(), screen);
}

static void StartPhase(AlarmRun* run, int on) {
  run->phaseOn = on;
  run->phaseStart = GetTickCount();
  if (run->vibrate) {
    if (on) Vibrate(0, nullptr, TRUE, VIBRATE_INFINITE);
    else VibrateStop();
  }
  if (run->blink) SetDisplayPower(on);
}

// The player's window made into the alarm window; its new bar, or null when that fails.
static HWND TakeOverPlayer(HWND player) {
  const AppState* app = GetAppState();
  SetWindowPos(player, HWND(), -app->screenW, app->barTop - 5 * app->rowH, 2 * app->screenW, 5 * app->rowH, 0x244);
  HWND oldBar = SHFindMenuBar(player);
  if (oldBar) DestroyWindow(oldBar);
  SendMessageW(player, WM_ERASEBKGND, 0, 0);
  SetWindowTextW(player, TEXT(""));
  PostMessageW(FindTrayWindow(), WM_USER, 4, 0);
  SHMENUBARINFO info = {};
  info.cbSize = sizeof(info);
  info.hwndParent = player;
  info.nToolBarId = IDM_MSGBOX_BAR;
  info.hInstRes = app->instance;
  if (!SHCreateMenuBar(&info)) return HWND();
  WCHAR ok[LANG_TEXT_MAX + 1];
  lstrcpynW(ok, GetLangText(TXT_OK), LANG_TEXT_MAX + 1);  // the button's text field is not const
  TBBUTTONINFOW button = {};
  button.cbSize = sizeof(button);
  button.dwMask = TBIF_TEXT;
  button.pszText = ok;
  SendMessageW(info.hwndMB, TB_SETBUTTONINFO, 30011, reinterpret_cast<LPARAM>(&button));
  return info.hwndMB;
}

// The alarm window's loop; ends on "OK", after the time limit, when the window goes, or as the
// program ends (as if answered).
static void RunAlarmLoop(HWND player, HWND bar, AlarmRun* run) {
  SetTimer(bar, ALARM_TIMER, ALARM_TICK_MS, nullptr);
  const DWORD start = GetTickCount();
  StartPhase(run, 1);
  PaintAlarm(run);
  MSG msg;
  BOOL got;
  while ((got = GetModalMessage(&msg, bar, 0, 0)) > 0) {
    if (msg.message == WM_TIMER && msg.wParam == ALARM_TIMER) {
      DWORD now = GetTickCount();
      if (now - start >= ALARM_LIMIT_MS) {
        PostMessageW(player, WM_CLOSE, 0, 0);
        break;
      }
      if (now - run->phaseStart >= static_cast<DWORD>(run->phaseOn ? PHASE_ON_MS : PHASE_OFF_MS))
        StartPhase(run, !run->phaseOn);
      continue;
    }
    if (msg.message == WM_HOTKEY && HIWORD(msg.lParam) == VK_TSOFT1) {
      KillTimer(bar, ALARM_TIMER);
      VibrateStop();
      SetDisplayPower(1);
      WaitKeyRelease(VK_TSOFT1);
      DropQueuedHotkeys(bar);
      PostMessageW(player, WM_CLOSE, 0, 0);
      break;
    }
    DispatchMessageW(&msg);
    if (msg.message == WM_PAINT) PaintAlarm(run);
  }
  if (got == FALSE) PostMessageW(player, WM_CLOSE, 0, 0);
}

void AlarmPopup(const WCHAR* file, const WCHAR* title, const WCHAR* message, int volume, int blink, int vibrate,
                int unlockFirst) {
  if (volume < 1) volume = 1;
  if (volume > 5) volume = 5;
  if (unlockFirst) UnlockForEvent();
  DWORD savedVolume = 3;
  ReadRegValue(HKEY_CURRENT_USER, VOLUME_KEY, TEXT("InitVol"), REG_DWORD, &savedVolume, 0);
  DWORD alarmVolume = static_cast<DWORD>(volume);
  WriteRegValue(HKEY_CURRENT_USER, VOLUME_KEY, TEXT("InitVol"), REG_DWORD, &alarmVolume);

  EnableHardwareKeyboard(FALSE);
  SetForegroundWindow(GetDesktopWindow());
  Sleep(1000);
  HWND before = GetForegroundWindow();
  ShellRun(TEXT("sndmgr.exe"), file);
  DWORD waitStart = GetTickCount();
  while (GetForegroundWindow() == before && GetTickCount() - waitStart < PLAYER_WAIT_MS) Sleep(1);
  EnableHardwareKeyboard(TRUE);

  HWND player = GetForegroundWindow();
  WCHAR className[32] = {};
  if (player != before) GetClassNameW(player, className, ARRAYSIZE(className));
  if (wcscmp(className, TEXT("Dialog")) == 0) {
    AlarmRun run = {title, message, blink, vibrate, 0, 0};
    HWND bar = TakeOverPlayer(player);
    if (bar) RunAlarmLoop(player, bar, &run);
    if (bar) {
      KillTimer(bar, ALARM_TIMER);
      if (IsWindow(bar)) DestroyWindow(bar);
    }
    VibrateStop();
    SetDisplayPower(1);
  }
  WriteRegValue(HKEY_CURRENT_USER, VOLUME_KEY, TEXT("InitVol"), REG_DWORD, &savedVolume);
}
