// MessageBoxW: a modal dialog in the phone's look, standing on its soft-key bar: a caption band,
// the icon and the text; the answers on the soft keys.
#include <algorithm>

#include "controls/controls.h"
#include "controls/dialog.h"
#include "controls/softkey_bar.h"

namespace kel {

namespace {

// The text as the phone's message box lays it out: wrapped between words, a word too long for a
// line (an address) broken where the line is full, '&' shown as it is.
constexpr UINT kTextFormat = DT_LEFT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX;

// A text that the tallest box cannot hold takes a smaller font, at most this many pixels smaller
// (smaller still would not read); what even that cannot hold is cut at the box's bottom.
constexpr int kSmallerFont = 3;

// A font the box made for itself, deleted with it.
class OwnedFont {
 public:
  OwnedFont() = default;
  ~OwnedFont() { Reset(HFONT()); }
  OwnedFont(const OwnedFont&) = delete;
  OwnedFont& operator=(const OwnedFont&) = delete;
  void Reset(HFONT font) {
    if (font_) DeleteObject(font_);
    font_ = font;
  }
  HFONT Get() const { return font_; }

 private:
  HFONT font_{};
};

struct Box {
  const WCHAR* text;
  const WCHAR* caption;
  UINT type;
  RECT textRect{};
  int band = 0;
  OwnedFont smaller;  // the text's font where the phone's is too large for the box
};

HFONT TextFont(const Box& box) { return box.smaller.Get() ? box.smaller.Get() : TheControls().look.Font(); }

// Null until WM_INITDIALOG has stored the pointer, so BoxProc tests it before handling a command
// or a paint.
Box* BoxOf(HWND dialog) { return reinterpret_cast<Box*>(GetWindowLongW(dialog, DWLP_USER)); }

UINT Kind(const Box& box) { return box.type & MB_TYPEMASK; }
int IconSize() { return TheControls().look.Row() + 4; }

// The first button added lands on the left soft key, the second on the right. A kind other than
// MB_YESNO and MB_OKCANCEL gets a lone OK.
BarTemplate Buttons(const Box& box) {
  BarTemplate tmpl;
  auto add = [&](UINT command, const WCHAR* text) { tmpl.buttons.push_back(BarButtonTemplate{command, text, false, {}}); };
  if (Kind(box) == MB_YESNO) {
    add(IDYES, u"Yes");
    add(IDNO, u"No");
  } else {
    add(IDOK, u"OK");
    if (Kind(box) == MB_OKCANCEL) add(IDCANCEL, u"Cancel");
  }
  return tmpl;
}

// Sizes the box to its text, across the screen and standing on the soft-key bar.
void Layout(HWND dialog, Box& box) {
  const Look& look = TheControls().look;
  const int row = look.Row(), screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
  const int margin = std::max(3, row / 6), pad = std::max(4, row / 4);
  const bool icon = (box.type & MB_ICONMASK) != 0;
  const int width = screenW - 2 * margin;
  const int textLeft = pad + (icon ? IconSize() + pad : 0);
  const int tallest = screenH - 2 * row;
  box.band = row;
  HDC dc = CreateCompatibleDC(HDC());
  // The text's height in the box's width and the text's font.
  auto textHeight = [&] {
    RECT text{textLeft, 0, width - pad, 0};
    HGDIOBJ old = SelectObject(dc, TextFont(box));
    DrawTextW(dc, box.text ? box.text : u"", -1, &text, kTextFormat | DT_CALCRECT);
    SelectObject(dc, old);
    return static_cast<int>(text.bottom - text.top);
  };
  int need = textHeight();
  LOGFONTW lf{};
  GetObjectW(look.Font(), sizeof lf, &lf);
  const LONG size = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
  for (int step = 1; step <= kSmallerFont && box.band + 2 * pad + need > tallest && size - step > 0; ++step) {
    lf.lfHeight = lf.lfHeight < 0 ? -(size - step) : size - step;
    box.smaller.Reset(CreateFontIndirectW(&lf));
    need = textHeight();
  }
  DeleteDC(dc);
  const int body = std::max<int>(need, icon ? IconSize() : 0);
  const int height = std::min(box.band + 2 * pad + body, tallest);
  box.textRect = RECT{textLeft, box.band + pad, width - pad, height - pad};
  SetWindowPos(dialog, (box.type & MB_TOPMOST) ? HWND_TOPMOST : HWND(), margin, screenH - row - height, width, height,
               SWP_NOACTIVATE | ((box.type & MB_TOPMOST) ? 0 : SWP_NOZORDER));
}

void DrawIcon(HDC dc, const Box& box, int x, int y) {
  const UINT icon = box.type & MB_ICONMASK;
  const WCHAR* mark = icon == MB_ICONQUESTION      ? u"?"
                      : icon == MB_ICONINFORMATION ? u"i"
                      : icon == MB_ICONHAND        ? u"x"
                                                   : u"!";
  const COLORREF colour = icon == MB_ICONHAND          ? RGB(200, 30, 30)
                          : icon == MB_ICONEXCLAMATION ? RGB(230, 150, 0)
                                                       : GetSysColor(COLOR_HIGHLIGHT);
  const int size = IconSize();
  HBRUSH brush = CreateSolidBrush(colour);
  HPEN pen = CreatePen(PS_SOLID, 1, look::Mix(colour, RGB(0, 0, 0), 60));
  HGDIOBJ oldBrush = SelectObject(dc, brush), oldPen = SelectObject(dc, pen);
  Ellipse(dc, x, y, x + size, y + size);
  // The old brush and pen go back first, since a GDI object must not be deleted while a DC still
  // has it selected.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
  look::Text(dc, mark, 1, RECT{x, y, x + size, y + size}, DT_CENTER | DT_VCENTER | DT_SINGLELINE, RGB(255, 255, 255),
             TheControls().look.Bold());
}

void Paint(HWND dialog, const Box& box) {
  PaintScope paint(dialog);
  HDC dc = paint.Dc();
  RECT client;
  GetClientRect(dialog, &client);
  look::Fill(dc, client, GetSysColor(COLOR_WINDOW));
  const RECT band{0, 0, client.right, box.band};
  look::VerticalGradient(dc, band, GetSysColor(COLOR_GRADIENTACTIVECAPTION), GetSysColor(COLOR_ACTIVECAPTION));
  look::Frame(dc, client, GetSysColor(COLOR_WINDOWFRAME));
  const int pad = std::max(4, box.band / 4);
  const WCHAR* caption = box.caption ? box.caption : u"";
  look::Text(dc, caption, -1, RECT{pad, 0, client.right - pad, box.band},
             DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS, GetSysColor(COLOR_CAPTIONTEXT),
             TheControls().look.Bold());
  if (box.type & MB_ICONMASK) DrawIcon(dc, box, pad, box.band + pad);
  look::Text(dc, box.text ? box.text : u"", -1, box.textRect, kTextFormat, GetSysColor(COLOR_WINDOWTEXT), TextFont(box));
}

// Action is the left key's answer, Back the one that declines.
INT_PTR Answer(const Box& box, UINT command) {
  // A yes/no box has no OK or Cancel, so these commands become IDYES and IDNO; a box with a lone
  // OK answers IDOK even when cancelled. IDYES and IDNO pass through as they are.
  if (command == IDOK) return Kind(box) == MB_YESNO ? IDYES : IDOK;
  if (command == IDCANCEL) return Kind(box) == MB_YESNO ? IDNO : Kind(box) == MB_OKCANCEL ? IDCANCEL : IDOK;
  return command;
}

INT_PTR CALLBACK BoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  Box* box = BoxOf(dialog);
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongW(dialog, DWLP_USER, lParam);
      // Read again, because the pointer fetched on entry predates the store.
      box = BoxOf(dialog);
      Layout(dialog, *box);
      // The dialog is the bar's owner, so the soft keys' commands come back to this procedure as
      // WM_COMMAND.
      CreateSoftKeyBar(dialog, Buttons(*box), 0, 0);
      return FALSE;
    case WM_COMMAND: {
      const UINT command = LOWORD(wParam);
      if (!box || (command != IDOK && command != IDCANCEL && command != IDYES && command != IDNO)) return FALSE;
      EndDialog(dialog, Answer(*box, command));
      return TRUE;
    }
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT:
      if (!box) return FALSE;
      Paint(dialog, *box);
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace

}  // namespace kel

using namespace kel;

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  Box box{text, caption, type};
  DialogTemplate tmpl;
  tmpl.style = WS_POPUP;
  tmpl.caption = caption ? caption : u"";
  HWND dialog = MakeDialog(tmpl, HINSTANCE(), owner, &BoxProc, reinterpret_cast<LPARAM>(&box), true);
  return dialog ? static_cast<int>(RunModalDialog(dialog, owner)) : 0;
}
