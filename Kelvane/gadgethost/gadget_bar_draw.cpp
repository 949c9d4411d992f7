// The bar's picture and its two window procedures: the bar copies its back buffer, the title
// window shows the selected gadget's icon, name and description.
#include <math.h>

#include "appearance/drawing.h"
#include "appearance/skin.h"
#include "core/app_state.h"
#include "core/modal_wait.h"
#include "gadgethost/gadgets.h"

// The selected cell: dark above, and below either the pressed look or a glow rising from the
// bottom edge.
static void DrawSelectedCell(HDC dc, int x0, int x1, int H, int activating) {
  const COLORREF base = GetSkinColor(SKIN_BASE), pale = GetSkinColor(SKIN_PALE_BASE);
  // One pixel wider than the cell on both sides; the fills below stay within x0 to x1, so this
  // gradient remains visible as an edge.
  RECT r = {x0 - 1, 0, x1 + 1, H};
  FillGradient(dc, &r, BLACK, base, 0);
  // The upper part takes 40 percent, rounded up: 11 rows of a bar 26 high.
  const int h = static_cast<int>(ceilf(H * 0.4f));
  if (activating) {
    r = {x0, 0, x1, h};
    FillGradient(dc, &r, BlendColor(base, BLACK, 100), BlendColor(base, WHITE, 160), 0);
    r = {x0, h, x1, H};
    FillGradient(dc, &r, BlendColor(base, WHITE, 160), WHITE, 0);
    return;
  }
  r = {x0, 0, x1, h};
  FillGradient(dc, &r, BlendColor(BLACK, pale, 120), BlendColor(BLACK, pale, 30), 0);
  const int mid = x0 + (x1 - x0) / 2;
  const float span = static_cast<float>(H - h);
  for (int y = h; y < H; ++y) {
    // Runs from span in the top row down to 1 in the last. With span 15 the blend value for a
    // climbs from 0 to 238 and that for b from 0 to 84, so the glow grows towards the bottom.
    const float v = static_cast<float>(H - y);
    COLORREF a = BlendColor(BLACK, base, 255 - static_cast<int>(ceilf(v * 255 / span)));
    COLORREF b = BlendColor(BLACK, base, 90 - static_cast<int>(ceilf(v * 90 / span)));
    RECT left = {x0, y, mid, y + 1}, right = {mid, y, x1, y + 1};
    // The halves mirror each other and meet in colour a at the middle, with the weaker b at the
    // outer edges.
    FillGradient(dc, &left, b, a, 1);
    FillGradient(dc, &right, a, b, 1);
  }
}

void DrawGadgetBar(int repaint) {
  AppState* app = GetAppState();
  GadgetBar* bar = app->gadgetBar;
  if (!bar || !bar->backDC) return;
  HDC dc = bar->backDC;
  const int width = bar->client.right, H = bar->client.bottom;
  HDC strip = GetBarImage();
  // Copies the part of the strip that lies behind the bar, which also wipes the previous selection
  // and icons from the buffer.
  if (strip) BitBlt(dc, 0, 0, width, H, strip, bar->barRect.left, 0, SRCCOPY);
  const COLORREF text = GetSkinColor(SKIN_BAR_TEXT), contrast = ContrastTextColor(text);
  const int iconW = GetSystemMetrics(SM_CXSMICON), iconH = GetSystemMetrics(SM_CYSMICON);
  const int shown = bar->set.count < bar->cells ? bar->set.count : bar->cells;
  for (int i = 0; i < shown; ++i) {
    // The 8 pixels leave room for the left arrow. On a screen 240 wide with a strip 26 high there
    // are 5 cells of 28 pixels, and the second spans 36 to 64.
    const int x0 = bar->cellW * i + 8, x1 = bar->cellW * (i + 1) + 8;
    const GadgetSlot* slot = &bar->set.slots[bar->first + i];
    if (i == bar->selection) {
      bar->selectedEdge = x0;
      DrawSelectedCell(dc, x0, x1, H, bar->activating);
    }
    if (slot->info.icon)
      DrawIconEx(dc, x0 + (bar->cellW - iconW) / 2, (H - iconH) / 2, slot->info.icon, iconW, iconH, 0, HBRUSH(),
                 DI_NORMAL);
    // The digits name the keys that start the cells, and those keys end at 9; with ten or more
    // cells shown none are drawn.
    if (shown < 10) DrawSmallDigit(dc, i + 1, x0 + 1, H - 7, text, contrast);
  }
  // The arrow is drawn twice, first in the contrast colour one pixel lower and to the right, which
  // gives it a shadow.
  if (bar->first > 0) {
    DrawGlyph(dc, GLYPH_LEFT, 1, H / 2 - 2, contrast);
    DrawGlyph(dc, GLYPH_LEFT, 0, H / 2 - 3, text);
  }
  // With 8 gadgets in 5 cells the right arrow shows up to first = 2 (8 > 7) and disappears at 3.
  if (bar->set.count > shown + bar->first) {
    DrawGlyph(dc, GLYPH_RIGHT, width - 7, H / 2 - 2, contrast);
    DrawGlyph(dc, GLYPH_RIGHT, width - 8, H / 2 - 3, text);
  }
  // RunGadgetBar passes 0 for the first drawing, made before the window is shown and has its own
  // procedure.
  if (repaint && bar->barWnd) RedrawWindow(bar->barWnd, nullptr, HRGN(), RDW_INVALIDATE | RDW_UPDATENOW);
}

LRESULT CALLBACK GadgetBarWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const GadgetBar* bar = GetAppState()->gadgetBar;
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (bar && bar->backDC) BitBlt(dc, 0, 0, bar->client.right, bar->client.bottom, bar->backDC, 0, 0, SRCCOPY);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      if (bar && bar->backDC)
        BitBlt((HDC)wParam, 0, 0, bar->client.right, bar->client.bottom, bar->backDC, 0, 0,
               SRCCOPY);
      return 1;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE && bar) {
        HWND next = (HWND)lParam;
        if (next && next == bar->titleWnd) {
          SetForegroundWindow(hwnd);
        } else if (!next || GetParent(next) != hwnd) {
          // A foreign window took the front: the bar closes as on any other key.
          PostMessageW(hwnd, WM_KEYDOWN, 0, 0);
          PostMessageW(hwnd, WM_KEYUP, 0, 0);
        }
      }
      break;
    default:
      // Found by another program in place of the main window (the class, an empty title).
      if (PassEndToMainWindow(message)) return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

static void PaintTitle(HWND hwnd, HDC target) {
  const GadgetBar* bar = GetAppState()->gadgetBar;
  RECT client;
  GetClientRect(hwnd, &client);
  HDC dc = CreateCompatibleDC(target);
  HBITMAP bitmap = CreateCompatibleBitmap(target, client.right, client.bottom);
  HGDIOBJ old = SelectObject(dc, bitmap);
  FillGradient(dc, &client, WHITE, GetSkinColor(SKIN_PALE_BASE), 0);
  const int index = bar ? bar->first + bar->selection : -1;
  if (bar && index >= 0 && index < bar->set.count) {
    const KelGadgetInfo& info = bar->set.slots[index].info;
    const int H = bar->client.bottom;
    const int iconW = GetSystemMetrics(SM_CXSMICON), iconH = GetSystemMetrics(SM_CYSMICON);
    if (info.icon) DrawIconEx(dc, (H - iconW) / 2, (H - iconH) / 2, info.icon, iconW, iconH, 0, HBRUSH(), DI_NORMAL);
    // The name, and the description below it, each on its line in a fitting font.
    RECT r = {H, 0, client.right - 2, H};
    const WCHAR* const lines[2] = {info.name, info.description};
    const int kinds[2] = {4, 0};
    for (int i = 0; i < 2; ++i) {
      HFONT font = SelectKindFont(dc, kinds[i]);
      HFONT fitted = SelectFittingFont(dc, lines[i], r.right - r.left);
      DrawRowText(dc, lines[i], &r, BLACK, TEXT_SHADOW, 0);
      if (fitted) RestoreFont(dc, fitted);
      RestoreFont(dc, font);
      OffsetRect(&r, 0, H - H / 4);
    }
  }
  BitBlt(target, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

// Takes the place of the static control's own procedure, so the control's text drawing no longer
// runs and remaining messages get the default handling.
LRESULT CALLBACK GadgetTitleWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    PaintTitle(hwnd, dc);
    EndPaint(hwnd, &ps);
    return 0;
  }
  if (message == WM_ERASEBKGND) return 1;  // the paint covers everything
  return DefWindowProcW(hwnd, message, wParam, lParam);
}
