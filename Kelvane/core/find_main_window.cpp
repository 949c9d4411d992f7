// Finding the running program's main window from any program of the phone, and the phone's
// status bar.
#include "core/find_main_window.h"

#include "core/constants.h"
#include "core/messages.h"

static BOOL CALLBACK TakeMainWindow(HWND hwnd, LPARAM found) {
  if (GetWindow(hwnd, GW_OWNER) || GetWindowTextLengthW(hwnd) != 0) return TRUE;
  WCHAR className[32];
  if (!GetClassNameW(hwnd, className, ARRAYSIZE(className)) || lstrcmpiW(className, KEL_MAIN_CLASS) != 0) return TRUE;
  *reinterpret_cast<HWND*>(found) = hwnd;
  return FALSE;
}

HWND FindMainWindow() {
  HWND found = HWND();  // null where HWND is a pointer, as in the phone's SDK
  EnumWindows(TakeMainWindow, reinterpret_cast<LPARAM>(&found));
  return found;
}

// Its class and its window name are both "Tray".
HWND FindTrayWindow() { return FindWindowW(TRAY_CLASS, TRAY_CLASS); }
