// The viewer's geometry and its frame image: the skin's box images over the screen behind, or
// the default frame with its glass, gloss and shadow, which is kept and copied while the screen
// behind and the colours stay the same; the HTML area's border on both; and the title over it.
#include <strsafe.h>
#include <string.h>

#include "appearance/drawing.h"
#include "appearance/kept_frame.h"
#include "appearance/skin.h"
#include "core/app_state.h"
#include "launcher/menu_list.h"
#include "script/viewer.h"

static const COLORREF kBlack = 0x000000;
static const COLORREF kWhite = 0xFFFFFF;

void ComputeViewerGeometry(PluginPage* page) {
  const AppState* app = GetAppState();
  int b = app->rowH, w = app->screenW, s = app->screenH - b;
  int q = b / 5;
  int m = SkinHasBoxes() ? 4 : q;
  int extra = b != 20 ? 1 : 0;
  int width, height;
  if (page->fullScreen) {
    width = w;
    height = s + 1;
    page->x = 0;
    page->y = 0;
  } else {
    width = 8 * b;
    height = 7 * b + q;
    page->x = w / 2 - width / 2;
    page->y = s - height + 1;  // the bottom edge on the soft-key bar
  }
  page->shadow = q;
  SetRect(&page->windowRect, 0, 0, width, height);
  SetRect(&page->htmlRect, 4, b, width - m + extra, height - 4);
}

// The glass: the screen behind shows faintly through the panel, the top rows fade from the
// pale base, and a shadow darkens the columns right of the frame, lighter further out.
static void DrawGlass(HDC work, HDC behind, int width, int height, int q) {
  int b = GetAppState()->rowH;
  AlphaCopy(work, 1, 1, width - 1, height - 1, behind, 1, 1, 40);
  ColourLayer pale;
  OpenColourLayer(&pale, work, width, 1, GetSkinColor(SKIN_PALE_BASE));
  for (int k = 1; k <= b; ++k)
    AlphaCopy(work, 1, k, width - 2, 1, pale.dc, 0, 0, static_cast<BYTE>(190 - (k - 1) * (190 / b)));
  CloseColourLayer(&pale);
  if (q <= 0) return;
  ColourLayer dark;
  OpenColourLayer(&dark, work, 1, height, kBlack);
  for (int k = 1; k <= q; ++k) {
    int top = k + 2 + (k > q / 2 ? 2 * (k - q / 2) : 0);
    int rows = height - k;
    if (top + rows > height) rows = height - top;  // the column ends at the window's bottom
    if (rows > 0)
      AlphaCopy(work, width + k - 1, top, 1, rows, dark.dc, 0, 0, static_cast<BYTE>(150 - k * (120 / q)));
  }
  CloseColourLayer(&dark);
}

// The default frame in a work image over the screen behind (in frameDC), copied back whole.
static void DrawDefaultFrame(PluginPage* page, int width, int height) {
  const AppState* app = GetAppState();
  int full = width + page->shadow;
  HDC work = CreateCompatibleDC(page->frameDC);
  HBITMAP bitmap = CreateCompatibleBitmap(page->frameDC, full, height);
  HGDIOBJ old = SelectObject(work, bitmap);
  BitBlt(work, 0, 0, full, height, page->frameDC, 0, 0, SRCCOPY);
  COLORREF base = GetSkinColor(SKIN_BASE), pale = GetSkinColor(SKIN_PALE_BASE);
  DrawRoundOutline(work, 0, 0, width, height + 8, GetSysColor(COLOR_WINDOWFRAME));
  DrawRoundOutline(work, 1, 1, width - 1, height + 8, pale);
  FillColour(work, 2, 1, width - 2, 2, pale);
  RECT inside = {2, 2, width - 2, height};
  FillGradient(work, &inside, BlendColor(kBlack, base, 90), base, 0);
  if (app->alphaBlend) DrawGlass(work, page->frameDC, width, height, page->shadow);
  BitBlt(page->frameDC, 0, 0, full, height, work, 0, 0, SRCCOPY);
  SelectObject(work, old);
  DeleteObject(bitmap);
  DeleteDC(work);
}

void FreeViewerFrame(PluginPage* page) {
  page->titled = FALSE;
  FreeBufferDC(&page->stripDC, &page->stripBitmap, &page->stripOld);
  FreeBufferDC(&page->frameDC, &page->frameBitmap, &page->frameOld);
}

// The HTML area's border.
static void DrawHtmlBorder(const PluginPage* page) {
  COLORREF base = GetSkinColor(SKIN_BASE);
  RECT border = page->htmlRect;
  InflateRect(&border, -1, -1);
  FillGradient(page->frameDC, &border, BlendColor(base, kWhite, 150), BlendColor(base, kWhite, 200), 0);
  InflateRect(&border, -1, -1);
  FillRect(page->frameDC, &border, GetSysColorBrush(COLOR_WINDOW));
}

static void DrawViewerFrame(PluginPage* page) {
  AppState* app = GetAppState();
  int width = page->windowRect.right, height = page->windowRect.bottom, full = width + page->shadow;
  HDC screen = GetDC(HWND());
  page->frameDC = CreateCompatibleDC(screen);
  page->frameBitmap = CreateCompatibleBitmap(screen, full, height);
  page->frameOld = SelectObject(page->frameDC, page->frameBitmap);
  if (SkinHasBoxes()) {
    BitBlt(page->frameDC, 0, 0, full, height, screen, page->x, page->y, SRCCOPY);
    ReleaseDC(HWND(), screen);
    const SkinInfo* skin = app->skin;
    DrawSkinImages(page->frameDC, skin, skin->boxes, skin->boxCount, BOX_PLUGINS, full, height);
    DrawHtmlBorder(page);
    return;
  }
  ReleaseDC(HWND(), screen);
  // The geometry follows from the place, the size and the row height, which the inputs hold.
  const DWORD inputs[KEPT_FRAME_INPUTS] = {GetSkinColor(SKIN_BASE), GetSkinColor(SKIN_PALE_BASE),
                                           GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOW),
                                           static_cast<DWORD>(app->rowH) | (app->alphaBlend ? 0x10000u : 0u),
                                           static_cast<DWORD>(page->shadow)};
  if (ReuseKeptFrame(&app->viewerFrame, page->frameDC, page->x, page->y, full, height, inputs)) return;
  DrawDefaultFrame(page, width, height);
  DrawHtmlBorder(page);
  KeepFrame(&app->viewerFrame, page->frameDC);
}

// The rows the title may draw on: its line and the one its shadow reaches below.
static int TitleRows(const PluginPage* page) {
  int rows = GetAppState()->rowH + 1;
  return rows < page->windowRect.bottom ? rows : page->windowRect.bottom;
}

void BuildViewerFrame(PluginPage* page) {
  FreeViewerFrame(page);
  DrawViewerFrame(page);
  if (!page->frameBitmap) return;
  int full = page->windowRect.right + page->shadow, rows = TitleRows(page);
  HDC strip = CreateCompatibleDC(page->frameDC);
  HBITMAP bitmap = strip ? CreateCompatibleBitmap(page->frameDC, full, rows) : HBITMAP();
  if (!bitmap) {  // the title is then drawn at each paint
    if (strip) DeleteDC(strip);
    return;
  }
  page->stripDC = strip;
  page->stripBitmap = bitmap;
  page->stripOld = SelectObject(strip, bitmap);
  BitBlt(strip, 0, 0, full, rows, page->frameDC, 0, 0, SRCCOPY);
}

void DrawViewerTitle(const PluginPage* page, HDC dc) {
  RECT title = {0, 0, page->windowRect.right, GetAppState()->rowH};
  HFONT old = SelectKindFont(dc, 4);
  DrawShadowText(dc, page->title, &title, GetSkinColor(SKIN_BOX_TEXT), TEXT_SHADOW, TITLE_TEXT_FLAGS);
  RestoreFont(dc, old);
}

BOOL PutViewerTitle(PluginPage* page) {
  const AppState* app = GetAppState();
  const DWORD look[3] = {GetSkinColor(SKIN_BOX_TEXT), app->fontSize, static_cast<DWORD>(app->charset)};
  if (!page->frameDC || !page->stripDC) return FALSE;
  if (page->titled && lstrcmpW(page->titledText, page->title) == 0 && memcmp(page->titledLook, look, sizeof look) == 0)
    return TRUE;
  BitBlt(page->frameDC, 0, 0, page->windowRect.right + page->shadow, TitleRows(page), page->stripDC, 0, 0, SRCCOPY);
  DrawViewerTitle(page, page->frameDC);
  StringCchCopyW(page->titledText, ARRAYSIZE(page->titledText), page->title);
  memcpy(page->titledLook, look, sizeof look);
  page->titled = TRUE;
  return TRUE;
}

// The control's place: the HTML area, 2 pixels in.
static void PlaceHtmlControl(const PluginPage* page) {
  RECT r = page->htmlRect;
  InflateRect(&r, -2, -2);
  SetWindowPos(page->htmlWnd, HWND(), r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void SetViewerBarState(const PluginPage* page, int state) {
  GetAppState()->titleMode = state;
  if (page->drawBar) page->drawBar(1);
}

void RelayoutViewer(PluginPage* page) {
  const AppState* app = GetAppState();
  ComputeViewerGeometry(page);
  // Out of the way first, so that the new frame is built over what lies behind the window.
  SetWindowPos(page->viewerWnd, HWND_TOPMOST, 0, app->rowH, 0, 0, 0);
  SetViewerBarState(page, TITLE_NORMAL);
  Sleep(800);
  BuildViewerFrame(page);
  SetWindowPos(page->viewerWnd, HWND_TOPMOST, page->x, page->y, page->windowRect.right + page->shadow,
               page->windowRect.bottom, 0);
  PlaceHtmlControl(page);
  SetForegroundWindow(page->viewerWnd);
  SetFocus(page->htmlWnd);
  InvalidateRect(page->viewerWnd, nullptr, TRUE);
  UpdateWindow(page->viewerWnd);
}
