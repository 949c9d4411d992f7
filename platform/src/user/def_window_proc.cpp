// What a window does with the messages its procedure passes on.
#include "core/device_core.h"
#include "shell/status_bar.h"
#include "user/message_queue.h"
#include "user/painting.h"
#include "user/window_manager.h"
#include <plat/gdi.h>
#include <plat/kernel.h>
#include <plat/text.h>

using namespace kel;

namespace {

// Copies the window's text into a buffer of size code units; returns the length copied.
LRESULT CopyText(const Window& w, WPARAM size, LPARAM buffer) {
  auto* out = reinterpret_cast<WCHAR*>(buffer);
  if (!out || size == 0) return 0;
  size_t n = std::min<size_t>(w.text.size(), static_cast<size_t>(size) - 1);
  std::copy_n(w.text.data(), n, out);
  out[n] = 0;
  return static_cast<LRESULT>(n);
}

}  // namespace

LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowManager& wm = Windows();
  Window* w = wm.Find(hwnd);
  if (!w) return 0;
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_ERASEBKGND: {
      if (!w->cls || !w->cls->background) return 0;
      RECT client{0, 0, w->Width(), w->Height()};
      FillRect(HDC(static_cast<uint32_t>(wParam)), &client, w->cls->background);
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETTEXT: {
      const auto* text = reinterpret_cast<const WCHAR*>(lParam);
      w->text = text ? std::u16string(text) : std::u16string();
      if (!w->IsChild()) StatusBarChanged(wm.core);  // it may show the title
      return TRUE;
    }
    case WM_GETTEXT:
      return CopyText(*w, wParam, lParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    case WM_SETFONT:
      w->font = HFONT(static_cast<uint32_t>(wParam));
      if (LOWORD(lParam)) InvalidateWindow(*w, nullptr, true);
      return 0;
    case WM_GETFONT:
      return static_cast<LRESULT>(w->font.value);
    case WM_ACTIVATE:
      // An activated window takes the focus unless it or one of its children has it.
      if (LOWORD(wParam) != WA_INACTIVE && w->queue && WindowManager::OnOwnThread(*w)) {
        HWND focus = w->queue->focus;
        if (focus != hwnd && !wm.IsDescendant(focus, hwnd)) SetFocus(hwnd);
      }
      return 0;
    default:
      return 0;
  }
}

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!proc) return 0;
  return proc(hwnd, message, wParam, lParam);
}
