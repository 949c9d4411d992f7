// The hidden main window's procedure. Its messages mostly go through the main loop; what is
// dispatched here is a scheduled run and what the platform sends.
#include "core/messages.h"
#include "core/tray_clock.h"
#include "hotkeys/scheduler.h"
#include "program/program.h"

LRESULT CALLBACK MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_QUIT: return 0;
    case WM_CLOSE:
      // Closing asks the user first; the window stays.
      PostMessageW(hwnd, WM_KEL_COMMAND, CMD_EXIT_QUESTION, 0);
      return 0;
    case WM_KEL_RUNATTIME: {
      // The scheduled work runs on its own thread, so that a second instance delivering this
      // is never held up.
      HANDLE thread = CreateThread(nullptr, 0, RunDueSchedule, nullptr, 0, nullptr);
      if (thread) CloseHandle(thread);
      return KEL_RUNATTIME_ANSWER;
    }
    case WM_KEL_CLOCKREFRESH:
      UpdateTrayClock(hwnd, CLOCK_FORCE, CLOCK_TIMER_ID, GetTickCount());
      return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}
