// Stand-ins for the parts of the program that are not written yet.
#include "core/stand_ins.h"

#include "core/app_state.h"
#include "core/messages.h"

static void Record(LPCWSTR what) {
  WCHAR line[MAX_PATH + 64];
  wsprintfW(line, u"kelvane %s", what);
  OutputDebugStringW(line);
}

// Until the taskbar exists, this records the call with the first key and open mode queued for it.
void ShowTaskbar() {
  HWND main = GetAppState()->mainWnd;
  MSG key, open;
  int keyCode = PeekMessageW(&key, main, WM_KEL_MENUKEY, WM_KEL_MENUKEY, PM_REMOVE) ? static_cast<int>(key.wParam) : 0;
  int openMode = PeekMessageW(&open, main, WM_KEL_MENUOPEN, WM_KEL_MENUOPEN, PM_REMOVE) ? static_cast<int>(open.wParam) : 0;
  WCHAR what[64];
  wsprintfW(what, u"taskbar %i %i", keyCode, openMode);
  Record(what);
}

// Until the edit bar exists, this records the call.
void RunEditBar() { Record(u"editbar"); }

// Until the commands exist, this records the call.
void RunCommand(const MSG* msg) {
  WCHAR what[64];
  wsprintfW(what, u"command %u %i", static_cast<unsigned>(msg->wParam), static_cast<int>(msg->lParam));
  Record(what);
}

// Until the commands exist, programs start here.
void ShellRun(LPCWSTR file, LPCWSTR parameters) {
  SHELLEXECUTEINFO info = {};
  info.cbSize = sizeof(info);
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
  info.hwnd = GetAppState()->mainWnd;
  info.lpFile = file;
  info.lpParameters = parameters;
  info.nShow = SW_SHOW;
  if (ShellExecuteEx(&info) && info.hProcess) CloseHandle(info.hProcess);
}

// Until the scheduler exists, these record the calls.
void LoadSchedules() { Record(u"schedules load"); }
void FreeSchedules() { Record(u"schedules free"); }
DWORD WINAPI RunDueSchedule(LPVOID) {
  Record(u"schedule run");
  return 0;
}

// Until the keypad lock exists, these record the calls.
void KeylockLoop() { Record(u"keylock"); }
void StartActivityWatch() { Record(u"activity-watch on"); }
void StopActivityWatch() { Record(u"activity-watch off"); }

// Until the shell takeover exists, these record the calls; no deskbar ever runs.
void StartTakeover() { Record(u"takeover on"); }
void StopTakeover(int wait) { Record(wait ? u"takeover off wait" : u"takeover off"); }

// Until the tray skin exists, these record starting and stopping; the tray is never skinned.
void StartTraySkin() { Record(u"tray-skin on"); }
void StopTraySkin() { Record(u"tray-skin off"); }
int IsTraySkinActive() { return 0; }
int SetSkinClockText(LPCWSTR) { return 0; }
int SetSkinIndicator(HICON) { return 0; }

// Until the plugin viewer exists, this records the page asked for.
void RequestPluginPage(LPCWSTR path) {
  WCHAR what[MAX_PATH + 16];
  wsprintfW(what, u"plugin-page %s", path);
  Record(what);
}
