// A gadget for the host's tests. What it does comes from the "mode" value of its own key, so one
// library covers the contract's failure paths; built with TEST_GADGET_TWO_EXPORTS it lacks its
// callback, built with TEST_GADGET_WRITES it marks the key it is given in KelGadgetSetInfo
// ("seen"). It reports what reaches it in the phone's debug output ("testgadget ...").
#include <windows.h>

#include "kel_gadget.h"

#define MODE_POPUP 0        // a 40 x 30 popup
#define MODE_REFUSE 1       // KelGadgetSetInfo refuses
#define MODE_HUGE 2         // a popup larger than the screen
#define MODE_TWO_CLOSES 3   // posts close 2, then close 1, from its open message
#define MODE_STAY 4         // Init asks the bar to stay
#define MODE_TEXT_BOX 5     // a popup with a text box that has the focus
#define GADGET_TIMER 77

namespace {

HKEY g_key;

void Report(const WCHAR* what, int value) {
  WCHAR line[96];
  wsprintfW(line, u"testgadget %s %i", what, value);
  OutputDebugStringW(line);
}

DWORD Mode(HKEY key) {
  DWORD mode = MODE_POPUP, type = 0, size = sizeof(mode);
  if (!key || RegQueryValueExW(key, u"mode", nullptr, &type, reinterpret_cast<LPBYTE>(&mode), &size) != ERROR_SUCCESS)
    return MODE_POPUP;
  return mode;
}

}  // namespace

KEL_EXPORT INT WINAPI KelGadgetSetInfo(KelGadgetInfo* info) {
#ifdef TEST_GADGET_WRITES
  const DWORD seen = 1;
  if (info->key) RegSetValueExW(info->key, u"seen", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&seen), 4);
#endif
  info->wordA = 1;
  lstrcpynW(info->version, u"1.0", 16);
  lstrcpynW(info->name, u"Test Gadget", 32);
  lstrcpynW(info->description, u"For the host's tests", 64);
  return Mode(info->key) == MODE_REFUSE ? 0 : 1;
}

KEL_EXPORT INT WINAPI KelGadgetInit(KelGadgetSize* size) {
  g_key = size->key;
  const DWORD mode = Mode(g_key);
  Report(u"init", static_cast<int>(mode));
  if (mode == MODE_STAY) return GADGET_INIT_STAY;
  size->width = mode == MODE_HUGE ? 1000 : 40;
  size->height = mode == MODE_HUGE ? 900 : 30;
  return GADGET_INIT_POPUP;
}

#ifndef TEST_GADGET_TWO_EXPORTS
KEL_EXPORT LRESULT CALLBACK KelGadgetCallback(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEL_GADGETOPEN: {
      RECT r;
      GetWindowRect(hwnd, &r);
      Report(u"open x", r.left);
      Report(u"open y", r.top);
      const DWORD mode = Mode(g_key);
      if (mode == MODE_TWO_CLOSES) {
        PostMessageW(hwnd, WM_KEL_GADGETCLOSE, GADGET_CLOSE_STARTED, 0);
        PostMessageW(hwnd, WM_KEL_GADGETCLOSE, GADGET_CLOSE_DONE, 0);
      }
      if (mode == MODE_TEXT_BOX) {
        HWND box = CreateWindowExW(0, u"Edit", u"abc", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0, 40, 20, hwnd, HMENU(1),
                                   HINSTANCE(), nullptr);
        SetFocus(box);
        SendMessageW(box, EM_SETSEL, 3, 3);
      }
      SetTimer(hwnd, GADGET_TIMER, 500, nullptr);
      return 0;
    }
    case WM_TIMER:
      if (wParam == GADGET_TIMER) {
        Report(u"timer", GADGET_TIMER);
        KillTimer(hwnd, GADGET_TIMER);
      } else {
        Report(u"foreign-timer", static_cast<int>(wParam));
      }
      return 0;
    case WM_KEYDOWN:
      Report(u"key", static_cast<int>(wParam));
      return 0;
    case WM_KEL_GADGETCLOSE: {
      WCHAR text[16] = {};
      GetDlgItemTextW(hwnd, 1, text, 16);
      if (text[0]) OutputDebugStringW(text);
      Report(u"close", static_cast<int>(wParam));
      return wParam == GADGET_CLOSE_STARTED ? GADGET_ANSWER_STARTED : 0;
    }
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}
#endif
