// The popup's empty background, built once per opening of the Start menu: the skin's box images
// over the screen behind, or the default frame with its glass, gloss and shadow, which is kept
// and copied while the screen behind and the colours stay the same.
#include "appearance/drawing.h"
#include "appearance/kept_frame.h"
#include "appearance/skin.h"
#include "core/app_state.h"
#include "launcher/menu_list.h"

static const COLORREF kBlack = 0x000000;

int SkinHasBoxes() {
  const SkinInfo* skin = GetAppState()->skin;
  return skin && skin->boxCount > 0;
}

// The panel in the scratch surface: two outlines whose lower corners fall below the popup, the
// pale lines, the base gradient, and where the phone can blend the glass and the gloss.
static void DrawDefaultPanel(HDC scratch, HDC behind, int w, int h) {
  const AppState* app = GetAppState();
  int s = app->rowH / 5;
  COLORREF base = GetSkinColor(SKIN_BASE), pale = GetSkinColor(SKIN_PALE_BASE);
  DrawRoundOutline(scratch, -1, 0, w - s, h + 8, GetSysColor(COLOR_WINDOWFRAME));
  DrawRoundOutline(scratch, 0, 1, w - s - 1, h + 8, pale);
  FillColour(scratch, 1, 1, w - s - 2, 2, pale);
  FillColour(scratch, 1, h - 1, w - s - 1, h, pale);
  RECT panel = {1, 2, w - s - 2, h - 1};
  FillGradient(scratch, &panel, BlendColor(kBlack, base, 90), base, 0);
  if (!app->alphaBlend) return;
  AlphaCopy(scratch, 1, 2, w - s - 3, h - 3, behind, 1, 2, 40);
  ColourLayer gloss;
  OpenColourLayer(&gloss, scratch, w, 1, pale);
  int b = app->rowH;
  for (int i = 1; i <= b; ++i)
    AlphaCopy(scratch, 1, i, w - s - 3, 1, gloss.dc, 0, 0, static_cast<BYTE>(190 - (i - 1) * (190 / b)));
  CloseColourLayer(&gloss);
}

// The soft shadow in the s columns right of the panel, lighter further out.
static void DrawShadow(HDC dc, int w, int h) {
  int s = GetAppState()->rowH / 5;
  if (s <= 0) return;
  ColourLayer dark;
  OpenColourLayer(&dark, dc, 1, h, kBlack);
  for (int i = 1; i <= s; ++i) {
    int y = i + 2 + (i > s / 2 ? 2 * (i - s / 2) : 0);
    if (y < h) AlphaCopy(dc, w - s - 1 + i, y, 1, h - y, dark.dc, 0, 0, static_cast<BYTE>(150 - i * (120 / s)));
  }
  CloseColourLayer(&dark);
}

// The default frame over the screen already in dc.
static void DrawDefaultFrame(HDC dc, int w, int h) {
  const AppState* app = GetAppState();
  int s = app->rowH / 5;
  HDC scratch = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, w, h);
  HGDIOBJ old = SelectObject(scratch, bitmap);
  BitBlt(scratch, 0, 0, w, h, dc, 0, 0, SRCCOPY);
  DrawDefaultPanel(scratch, dc, w, h);
  BitBlt(dc, 0, 0, w - s, h, scratch, 0, 0, SRCCOPY);
  SelectObject(scratch, old);
  DeleteObject(bitmap);
  DeleteDC(scratch);
  if (app->alphaBlend) DrawShadow(dc, w, h);
}

void BuildPopupFrame(MenuPopup* popup) {
  AppState* app = GetAppState();
  int w = popup->rect.right, h = popup->rect.bottom;
  if (SkinHasBoxes()) {
    HDC screen = GetDC(HWND());
    BitBlt(popup->frameDC, 0, 0, w, h, screen, 0, popup->top, SRCCOPY);
    ReleaseDC(HWND(), screen);
    const SkinInfo* skin = app->skin;
    DrawSkinImages(popup->frameDC, skin, skin->boxes, skin->boxCount, BOX_START, w, h);
    return;
  }
  const DWORD inputs[KEPT_FRAME_INPUTS] = {GetSkinColor(SKIN_BASE), GetSkinColor(SKIN_PALE_BASE),
                                           GetSysColor(COLOR_WINDOWFRAME), static_cast<DWORD>(app->rowH),
                                           app->alphaBlend ? 1u : 0u, 0};
  if (ReuseKeptFrame(&app->popupFrame, popup->frameDC, 0, popup->top, w, h, inputs)) return;
  DrawDefaultFrame(popup->frameDC, w, h);
  KeepFrame(&app->popupFrame, popup->frameDC);
}
