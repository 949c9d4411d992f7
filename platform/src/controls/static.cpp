// "Static": a text (left, centred or right, wrapped unless SS_LEFTNOWORDWRAP), an icon or a
// bitmap. A disabled static draws its text grey.
#include "controls/controls.h"

namespace kel {

namespace {

struct StaticState final : ControlState {
  UINT imageType = IMAGE_BITMAP;
  uint32_t image = 0;  // an HICON or HBITMAP value, not owned
};

// The size is read from the picture itself and it is drawn unscaled, at the top left unless
// SS_CENTERIMAGE is set.
void DrawImage(HDC dc, const RECT& client, const StaticState& s, LONG_PTR style) {
  int w = 0, h = 0;
  if (s.imageType == IMAGE_ICON) {
    ICONINFO info{};
    if (!GetIconInfo(HICON(s.image), &info)) return;
    BITMAP bm{};
    GetObjectW(info.hbmColor, sizeof bm, &bm);
    w = bm.bmWidth, h = bm.bmHeight;
    // GetIconInfo hands out copies of both bitmaps, which the caller must delete; the icon itself
    // stays as it was.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
  } else {
    BITMAP bm{};
    if (!GetObjectW(HBITMAP(s.image), sizeof bm, &bm)) return;
    w = bm.bmWidth, h = bm.bmHeight;
  }
  int x = 0, y = 0;
  if (style & SS_CENTERIMAGE) {
    // A 40 wide picture in a 100 wide client starts at (100 - 40) / 2 = 30. A wider one gets a
    // negative start and loses the same amount on both sides.
    x = (client.right - w) / 2;
    y = (client.bottom - h) / 2;
  }
  if (s.imageType == IMAGE_ICON) {
    DrawIconEx(dc, x, y, HICON(s.image), 0, 0, 0, HBRUSH(), DI_NORMAL);
    return;
  }
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, HBITMAP(s.image));
  BitBlt(dc, x, y, w, h, memory, 0, 0, SRCCOPY);
  // The bitmap has to leave the memory DC before that DC is deleted, and it can be selected into
  // just one DC at a time.
  SelectObject(memory, old);
  DeleteDC(memory);
}

void Paint(HWND hwnd) {
  PaintScope paint(hwnd);
  HDC dc = paint.Dc();
  RECT client;
  GetClientRect(hwnd, &client);
  look::Fill(dc, client, GetSysColor(COLOR_STATIC));
  const LONG_PTR style = GetWindowLongW(hwnd, GWL_STYLE);
  const StaticState* s = TheControls().Get<StaticState>(hwnd);
  const DWORD type = style & SS_TYPEMASK;
  if (type == SS_ICON || type == SS_BITMAP) {
    if (s && s->image) DrawImage(dc, client, *s, style);
    return;
  }
  WCHAR text[1024];
  const int length = static_cast<int>(DefWindowProcW(hwnd, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text)));
  UINT format = type == SS_CENTER ? DT_CENTER : type == SS_RIGHT ? DT_RIGHT : DT_LEFT;
  format |= type == SS_LEFTNOWORDWRAP ? DT_SINGLELINE : DT_WORDBREAK;
  // DT_VCENTER works only together with DT_SINGLELINE, so centring gives up wrapping.
  if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
  const COLORREF ink = (style & WS_DISABLED) ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(COLOR_STATICTEXT);
  look::Text(dc, text, length, client, format, ink, look::FontOf(hwnd));
}

// Returns the former handle only when it was of the same type, since the caller takes it back as
// that type: a bitmap set over an icon returns 0. The caller keeps ownership of both.
LRESULT SetImage(HWND hwnd, UINT type, uint32_t image) {
  StaticState* s = TheControls().Get<StaticState>(hwnd);
  if (!s || (type != IMAGE_BITMAP && type != IMAGE_ICON)) return 0;
  const uint32_t old = s->imageType == type ? s->image : 0;
  s->imageType = type;
  s->image = image;
  InvalidateRect(hwnd, nullptr, TRUE);
  return static_cast<LRESULT>(old);
}

}  // namespace

LRESULT CALLBACK StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: TheControls().Make<StaticState>(hwnd); break;
    case WM_DESTROY: TheControls().Drop(hwnd); return 0;
    case WM_PAINT: Paint(hwnd); return 0;
    // Paint fills the whole client area, so erasing first would only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_SETTEXT:
    // DefWindowProcW must still run to store the new text or state. The repaint comes later and
    // reads the text back with WM_GETTEXT.
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); break;
    case STM_SETICON: return SetImage(hwnd, IMAGE_ICON, static_cast<uint32_t>(wParam));
    case STM_SETIMAGE: return SetImage(hwnd, static_cast<UINT>(wParam), static_cast<uint32_t>(lParam));
    case STM_GETICON:
    case STM_GETIMAGE: {
      const StaticState* s = TheControls().Get<StaticState>(hwnd);
      const UINT want = message == STM_GETICON ? IMAGE_ICON : static_cast<UINT>(wParam);
      return s && s->imageType == want ? static_cast<LRESULT>(s->image) : 0;
    }
    default: break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace kel
