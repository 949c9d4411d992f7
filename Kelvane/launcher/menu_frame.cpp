// The popup's empty background, built once per opening of the Start menu: the skin's box images
// over the screen behind, or the default frame with its glass, gloss and shadow, which is kept
// and copied while the screen behind and the colours stay the same.
#include <string.h>

#include "appearance/drawing.h"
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

void FreeKeptFrame() {
  AppState* app = GetAppState();
  KeptFrame* kept = app->keptFrame;
  if (!kept) return;
  for (int i = 0; i < 2; ++i) {
    if (kept->captureDC[i]) {
      SelectObject(kept->captureDC[i], kept->captureOld[i]);
      DeleteDC(kept->captureDC[i]);
    }
    if (kept->captureBitmap[i]) DeleteObject(kept->captureBitmap[i]);
  }
  if (kept->dc) {
    SelectObject(kept->dc, kept->old);
    DeleteDC(kept->dc);
  }
  if (kept->bitmap) DeleteObject(kept->bitmap);
  LocalFree(app->keptFrameMem);
  app->keptFrameMem = HLOCAL();
  app->keptFrame = nullptr;
}

// The kept record for a popup of this size, made anew when the size changed; null when the
// phone has no memory for it (the frame is then simply built).
static KeptFrame* KeptFrameFor(HDC like, int w, int h) {
  AppState* app = GetAppState();
  if (app->keptFrame && (app->keptFrame->width != w || app->keptFrame->height != h)) FreeKeptFrame();
  if (app->keptFrame) return app->keptFrame;
  HLOCAL mem = LocalAlloc(LPTR, sizeof(KeptFrame));
  KeptFrame* kept = static_cast<KeptFrame*>(LocalLock(mem));
  if (!kept) {
    if (mem) LocalFree(mem);
    return nullptr;
  }
  app->keptFrameMem = mem;
  app->keptFrame = kept;
  kept->width = w;
  kept->height = h;
  kept->last = -1;
  int made = 1;
  for (int i = 0; i < 2; ++i) {
    kept->captureDC[i] = CreateCompatibleDC(like);
    kept->captureBitmap[i] = CreatePixelBitmap(like, w, h, &kept->capture[i]);
    made = made && kept->captureDC[i] && kept->captureBitmap[i];
    if (kept->captureDC[i] && kept->captureBitmap[i])
      kept->captureOld[i] = SelectObject(kept->captureDC[i], kept->captureBitmap[i]);
  }
  kept->dc = CreateCompatibleDC(like);
  kept->bitmap = CreateCompatibleBitmap(like, w, h);
  made = made && kept->dc && kept->bitmap;
  if (kept->dc && kept->bitmap) kept->old = SelectObject(kept->dc, kept->bitmap);
  if (!made) {
    FreeKeptFrame();
    return nullptr;
  }
  return kept;
}

void BuildPopupFrame(MenuPopup* popup) {
  const AppState* app = GetAppState();
  int w = popup->rect.right, h = popup->rect.bottom;
  HDC screen = GetDC(HWND());
  if (SkinHasBoxes()) {
    BitBlt(popup->frameDC, 0, 0, w, h, screen, 0, popup->top, SRCCOPY);
    ReleaseDC(HWND(), screen);
    const SkinInfo* skin = app->skin;
    DrawSkinImages(popup->frameDC, skin, skin->boxes, skin->boxCount, BOX_START, w, h);
    return;
  }
  KeptFrame* kept = KeptFrameFor(popup->frameDC, w, h);
  if (!kept) {
    BitBlt(popup->frameDC, 0, 0, w, h, screen, 0, popup->top, SRCCOPY);
    ReleaseDC(HWND(), screen);
    DrawDefaultFrame(popup->frameDC, w, h);
    return;
  }
  int next = kept->last == 0 ? 1 : 0;
  BitBlt(kept->captureDC[next], 0, 0, w, h, screen, 0, popup->top, SRCCOPY);
  ReleaseDC(HWND(), screen);
  COLORREF base = GetSkinColor(SKIN_BASE), pale = GetSkinColor(SKIN_PALE_BASE);
  COLORREF outline = GetSysColor(COLOR_WINDOWFRAME);
  int alpha = app->alphaBlend ? 1 : 0;
  if (kept->last >= 0 && kept->top == popup->top && kept->rowH == app->rowH && kept->alpha == alpha &&
      kept->base == base && kept->pale == pale && kept->outline == outline &&
      memcmp(kept->capture[next], kept->capture[kept->last], static_cast<size_t>(w) * h * sizeof(DWORD)) == 0) {
    BitBlt(popup->frameDC, 0, 0, w, h, kept->dc, 0, 0, SRCCOPY);
    return;
  }
  BitBlt(popup->frameDC, 0, 0, w, h, kept->captureDC[next], 0, 0, SRCCOPY);
  DrawDefaultFrame(popup->frameDC, w, h);
  BitBlt(kept->dc, 0, 0, w, h, popup->frameDC, 0, 0, SRCCOPY);
  kept->last = next;
  kept->top = popup->top;
  kept->rowH = app->rowH;
  kept->alpha = alpha;
  kept->base = base;
  kept->pale = pale;
  kept->outline = outline;
}
