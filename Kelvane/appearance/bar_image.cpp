// The bar background: the picture behind the taskbar, the soft-key strips and the Start button,
// made from the skin's bar images or generated from the base colour.
#include <math.h>

#include "appearance/drawing.h"
#include "appearance/icon_set.h"
#include "appearance/skin.h"
#include "core/app_state.h"
#include "core/find_main_window.h"

static const COLORREF kWhite = 0xFFFFFF;
static const COLORREF kBlack = 0x000000;

// One row (or band) of the generated bar: edge colour at both ends, centre colour at m.
static void FillMirrored(HDC dc, int top, int bottom, int m, int w, COLORREF edge, COLORREF centre) {
  RECT left = {0, top, m, bottom};
  FillGradient(dc, &left, edge, centre, 1);
  RECT right = {m, top, w, bottom};
  FillGradient(dc, &right, centre, edge, 1);
}

// A glossy band: a dark lower part under a lighter upper part that fades toward the edges, and a
// line of the platform's frame colour on top.
static void DrawGeneratedBar(HDC dc, int w, int b) {
  COLORREF c = AdjustContrast(GetSkinColor(SKIN_BASE), 120.0f, -20);
  int t = static_cast<int>(floor(0.45 * b));
  int m = static_cast<int>(ceil(0.5 * w));
  FillMirrored(dc, t, b, m, w, BlendColor(c, kBlack, 166), BlendColor(c, kBlack, 52));
  for (int k = 1; k <= t - 1; ++k) {
    int d = t - k;
    int e = d * 38 / (t - 1);
    COLORREF centre = k == 1 ? BlendColor(c, kWhite, 160)
                             : BlendColor(BlendColor(c, kBlack, 50 - e), kWhite, d * 110 / (t - 1) + 40);
    COLORREF edge = BlendColor(BlendColor(c, kBlack, e + 150), kWhite, d * 170 / (t - 1));
    FillMirrored(dc, k, k + 1, m, w, edge, centre);
  }
  RECT top = {0, 0, w, 1};
  FillRect(dc, &top, GetSysColorBrush(COLOR_WINDOWFRAME));
}

static void DeleteBarSurface(AppState* app) { FreeBufferDC(&app->barDC, &app->barBitmap, &app->barOldBitmap); }

// The height of the phone's top status bar, which every bar and row of the program takes. Before
// the phone's shell has made its status bar there is none to measure; the program then takes
// the height the phone's status bar has for its icon size.
static int StatusBarHeight() {
  RECT r;
  HWND tray = FindTrayWindow();
  if (tray && GetWindowRect(tray, &r) && r.bottom > 0) return r.bottom;
  return GetSystemMetrics(SM_CYSMICON) + 4;
}

// Lays the bar out again when the screen size is new, which also asks for a new picture.
static void LayOutBar(AppState* app) {
  int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  if (app->barDC && w == app->screenW && h == app->screenH) return;
  DeleteBarSurface(app);
  app->screenW = w;
  app->screenH = h;
  app->rowH = StatusBarHeight();
  app->barTop = h - app->rowH;
  HDC screen = GetDC(HWND());
  app->barDC = CreateCompatibleDC(screen);
  app->barBitmap = CreateCompatibleBitmap(screen, w, app->rowH);
  ReleaseDC(HWND(), screen);
  app->barOldBitmap = SelectObject(app->barDC, app->barBitmap);
  app->barCaptionKnown = FALSE;
}

HDC GetBarImage() {
  AppState* app = GetAppState();
  LayOutBar(app);
  COLORREF caption = GetSysColor(COLOR_ACTIVECAPTION);
  if (app->barCaptionKnown && caption == app->barCaption) return app->barDC;

  // A new skin, a new screen size or a new theme: read the skin again.
  FreeSkin(app->skin);
  app->skin = LoadSkin();
  app->barCaption = caption;
  app->barCaptionKnown = TRUE;
  int w = app->screenW, b = app->rowH;
  const SkinInfo* skin = app->skin;
  if (skin && skin->barCount > 0) {
    HBRUSH brush = CreateSolidBrush(GetSkinColor(SKIN_BASE));
    RECT all = {0, 0, w, b};
    FillRect(app->barDC, &all, brush);
    DeleteObject(brush);
    DrawSkinImages(app->barDC, skin, skin->bars, skin->barCount, BOX_ANY, w, b);
  } else {
    DrawGeneratedBar(app->barDC, w, b);
  }
  BuildStartButton();
  return app->barDC;
}

void FreeBarImage() {
  AppState* app = GetAppState();
  FreeStartButton();
  DeleteBarSurface(app);
  FreeSkin(app->skin);
  app->skin = nullptr;
  app->screenW = 0;
  app->screenH = 0;
  app->barCaptionKnown = FALSE;
}
