// Tockavel: the analog clock gadget. Its popup is a square of eight small-icon heights with the
// face redrawn once a minute and the second hand once a second; any key closes it.
#include <windows.h>

#include "clock_face.h"
#include "kel_gadget.h"

// Draws the clock in two layers: the face goes into a memory bitmap, and each repaint copies that
// to the window and puts the second hand on top. A timer compares the local second with the last
// one painted and repaints on a change. KelGadgetInit has to run before the open message, which
// makes the buffer and starts the timer; the close message undoes both.
#define IDS_NAME 101
#define IDS_DESCRIPTION 102
#define IDS_VERSION 103
#define IDI_CLOCK 102
#define IDT_CLOCK 10
#define NOT_DRAWN 80  // no second or minute has this value

namespace {

struct ClockState {
  HINSTANCE module;
  int e;
  WORD lastSecond;
  WORD lastMinute;
  HDC backDC;
  HBITMAP backBitmap;
  HGDIOBJ backOld;
  // Kept from the last drawing of the face, since a repaint within the same minute draws only the
  // second hand and still needs the centre and diameter.
  ClockGeometry geometry;
};
ClockState g_clock;

void CreateBackBuffer(HWND hwnd) {
  RECT client;
  GetClientRect(hwnd, &client);
  HDC screen = GetDC(HWND());
  g_clock.backDC = CreateCompatibleDC(screen);
  // Made from the screen DC: a fresh memory DC holds a monochrome bitmap, and one compatible with
  // it would lose the colours.
  g_clock.backBitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
  ReleaseDC(HWND(), screen);
  g_clock.backOld = SelectObject(g_clock.backDC, g_clock.backBitmap);
}

void DeleteBackBuffer() {
  if (g_clock.backDC) {
    // A bitmap cannot be deleted while it is selected into a DC, so the original one goes back
    // first.
    SelectObject(g_clock.backDC, g_clock.backOld);
    DeleteDC(g_clock.backDC);
  }
  if (g_clock.backBitmap) DeleteObject(g_clock.backBitmap);
  g_clock.backDC = HDC();
  g_clock.backBitmap = HBITMAP();
}

void Paint(HWND hwnd) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client;
  GetClientRect(hwnd, &client);
  if (g_clock.backDC) {
    if (now.wMinute != g_clock.lastMinute) g_clock.geometry = DrawClockFace(g_clock.backDC, &client, g_clock.e, &now);
    // The copy also wipes the previous second hand, which was drawn on the window and not into the
    // buffer.
    BitBlt(dc, 0, 0, client.right, client.bottom, g_clock.backDC, 0, 0, SRCCOPY);
    DrawSecondHand(dc, &g_clock.geometry, now.wSecond);
    g_clock.lastSecond = now.wSecond;
    g_clock.lastMinute = now.wMinute;
  }
  EndPaint(hwnd, &ps);
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) g_clock.module = instance;
  return TRUE;
}

extern "C" __declspec(dllexport) INT WINAPI KelGadgetSetInfo(KelGadgetInfo* info) {
  info->wordA = 1;
  info->wordB = 0;
  LoadStringW(g_clock.module, IDS_VERSION, info->version, 16);
  LoadStringW(g_clock.module, IDS_NAME, info->name, 32);
  LoadStringW(g_clock.module, IDS_DESCRIPTION, info->description, 64);
  info->icon = HICON(LoadImageW(g_clock.module, MAKEINTRESOURCEW(IDI_CLOCK), IMAGE_ICON,
                                GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
  return 1;
}

extern "C" __declspec(dllexport) INT WINAPI KelGadgetInit(KelGadgetSize* size) {
  g_clock.e = GetSystemMetrics(SM_CYSMICON);
  size->width = size->height = 8 * g_clock.e;
  // Makes the first paint draw the face: when reopened within the same minute, the new bitmap
  // would otherwise be shown without one.
  g_clock.lastSecond = g_clock.lastMinute = NOT_DRAWN;
  return GADGET_INIT_POPUP;
}

extern "C" __declspec(dllexport) LRESULT CALLBACK
    KelGadgetCallback(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEL_GADGETOPEN:
      CreateBackBuffer(hwnd);
      // Four ticks a second let the hand follow a new second within about 250 ms.
      SetTimer(hwnd, IDT_CLOCK, 250, nullptr);
      break;
    case WM_PAINT:
      Paint(hwnd);
      break;
    case WM_TIMER:
      if (wParam == IDT_CLOCK) {
        SYSTEMTIME now;
        GetLocalTime(&now);
        if (now.wSecond != g_clock.lastSecond) RedrawWindow(hwnd, nullptr, HRGN(), RDW_INVALIDATE | RDW_UPDATENOW);
        return 0;
      }
      break;
    case WM_KEYDOWN:
      if (LOWORD(lParam) == 1) PostMessageW(hwnd, WM_KEL_GADGETCLOSE, GADGET_CLOSE_KEY, 0);  // not a held key
      break;
    case WM_KEL_GADGETCLOSE:
      KillTimer(hwnd, IDT_CLOCK);
      DeleteBackBuffer();
      return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}
