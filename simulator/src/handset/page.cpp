// What the handset's programs do alike: their window classes, their page windows with the
// phone's soft-key bars from their own menu-bar resources (handset.krc), and their message loops.
#include "handset/handset_internal.h"
#include "handset/shell_look.h"
#include <aygshell.h>

namespace kel::sim {

bool RegisterProgramClass(HINSTANCE instance, const char16_t* name, WNDPROC proc) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  wc.lpszClassName = name;
  return RegisterClassW(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND CreatePage(HINSTANCE instance, const char16_t* windowClass, WNDPROC proc, const WCHAR* title, void* state) {
  if (!RegisterProgramClass(instance, windowClass, proc)) return HWND();
  const Metrics m = ScreenMetrics();
  return CreateWindowExW(0, windowClass, title, WS_POPUP | WS_VISIBLE, 0, m.row, m.width, m.height - m.row, HWND(),
                         HMENU(), instance, state);
}

int RunMessages() {
  MSG msg;
  while (GetMessageW(&msg, HWND(), 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}

LRESULT DefPageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_SETTINGCHANGE:  // the screen turned
      FitPage(hwnd);
      return 0;
    case WM_ERASEBKGND:  // the page paints all of itself
      return 1;
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

LRESULT DefViewPageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      CreatePhoneBar(hwnd, reinterpret_cast<CREATESTRUCTW*>(lParam)->hInstance, kCloseBar);
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_TBACK) DestroyWindow(hwnd);
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kCloseCommand) DestroyWindow(hwnd);
      return 0;
    default:
      return DefPageProc(hwnd, message, wParam, lParam);
  }
}

void FitPage(HWND page) {
  const Metrics m = ScreenMetrics();
  MoveWindow(page, 0, m.row, m.width, m.height - m.row, TRUE);
  InvalidateRect(page, nullptr, FALSE);
}

HWND CreatePhoneBar(HWND owner, HINSTANCE instance, UINT barId) {
  SHMENUBARINFO info{};
  info.cbSize = sizeof(info);
  info.hwndParent = owner;
  info.nToolBarId = barId;
  info.hInstRes = instance;
  return SHCreateMenuBar(&info) ? info.hwndMB : HWND();
}

}  // namespace kel::sim
