// The phone's volume popup: the volume keys show it over whatever is in front, with the level
// in ten steps, for two seconds after the last key. It never takes the foreground or a key.
#include "handset/handset_internal.h"
#include "handset/shell_look.h"

namespace kel::sim {

namespace {

constexpr char16_t kVolumeClass[] = u"VolumePopup";
constexpr UINT_PTR kHideTimer = 1;
constexpr UINT kShownMs = 2000;
constexpr int kSteps = 10;
constexpr COLORREF kUnlit = RGB(0x50, 0x58, 0x68);

void Paint(HWND hwnd) {
  PaintWindow(hwnd, [hwnd](HDC dc, const RECT& client, const Metrics& m) {
    const int level = static_cast<int>(GetWindowLongW(hwnd, GWL_USERDATA));
    Fill(dc, client, colour::kBar);
    HBRUSH frame = CreateSolidBrush(colour::kSelection);
    FrameRect(dc, &client, frame);
    DeleteObject(HGDIOBJ(frame));
    const int pad = m.row / 4;
    {
      ScopedFont font(dc, m.row * 11 / 20, true);
      Text(dc, u"Volume", RECT{pad, 0, client.right - pad, m.row}, DT_LEFT | DT_VCENTER, colour::kBarText);
    }
    // Ten steps of growing height, lit up to the level.
    const int width = client.right - 2 * pad, step = width / kSteps, bottom = client.bottom - pad;
    const int tallest = client.bottom - m.row - pad;
    const int left = pad + (width - step * kSteps) / 2;
    for (int i = 0; i < kSteps; ++i) {
      const int h = tallest * (i + 1) / kSteps;
      Fill(dc, RECT{left + i * step + 1, bottom - h, left + (i + 1) * step - 1, bottom},
           i < level ? colour::kBarText : kUnlit);
    }
  });
}

LRESULT CALLBACK VolumeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_TIMER:
      if (wParam == kHideTimer) DestroyWindow(hwnd);
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace

void ShowVolumePopup(HINSTANCE instance, int level) {
  HWND hwnd = FindWindowW(kVolumeClass, nullptr);
  if (!hwnd) {
    if (!RegisterProgramClass(instance, kVolumeClass, VolumeProc)) return;
    const Metrics m = ScreenMetrics();
    const int w = m.width * 3 / 4, h = m.row * 5 / 2;
    hwnd = CreateWindowExW(WS_EX_TOPMOST, kVolumeClass, u"", WS_POPUP | WS_DISABLED, (m.width - w) / 2,
                           m.height - m.row * 3 / 2 - h, w, h, HWND(), HMENU(), instance, nullptr);
    if (!hwnd) return;
  }
  SetWindowLongW(hwnd, GWL_USERDATA, level);
  InvalidateRect(hwnd, nullptr, FALSE);
  ShowWindow(hwnd, SW_SHOWNA);
  SetTimer(hwnd, kHideTimer, kShownMs, nullptr);
}

}  // namespace kel::sim
