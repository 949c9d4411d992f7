// The Start button images over the left third of the bar: normal and highlighted.
#include <kelimage.h>
#include <strsafe.h>

#include "appearance/drawing.h"
#include "appearance/icon_set.h"
#include "appearance/skin.h"
#include "core/app_state.h"

// Loads a picture of the skin folder; FALSE (and an empty picture) when it does not load.
static BOOL LoadSkinPicture(HKELIMAGE picture, const SkinInfo* skin, const WCHAR* name) {
  WCHAR path[MAX_PATH];
  return name[0] && SUCCEEDED(StringCchPrintfW(path, MAX_PATH, TEXT("%s%s"), skin->folder, name)) &&
         KelImageLoadFile(picture, path);
}

// The generated highlight: each row a gradient from a lit copy of the bar's colour near the top
// left toward the bar's own colour at the right end of that row.
static void DrawGeneratedHighlight(HDC dc, HDC bar, int wb, int b) {
  COLORREF p = GetPixel(bar, 1, b / 3 - 1);
  COLORREF barText = GetSkinColor(SKIN_BAR_TEXT);
  // The last row, b, lies outside the image: nothing of it would show.
  for (int k = 1; k < b; ++k) {
    COLORREF q = GetPixel(bar, wb - 2, k);
    RECT row = {0, k, wb - 2, k + 1};
    FillGradient(dc, &row, BlendColor(p, barText, (220 / b) * k), q, 1);
  }
}

void BuildStartButton() {
  AppState* app = GetAppState();
  FreeStartButton();
  int wb = app->screenW / 3, b = app->rowH;
  HKELIMAGE picture = KelImageCreate(), highlight = KelImageCreate();
  const SkinInfo* skin = app->skin;
  BOOL skinPicture = skin && LoadSkinPicture(picture, skin, skin->startNormal);
  BOOL skinHighlight = skinPicture && LoadSkinPicture(highlight, skin, skin->startHighlight);
  if (!skinPicture)
    KelImageLoadResource(picture, app->instance, MAKEINTRESOURCEW(GetSystemMetrics(SM_CXSMICON) == 22 ? IDP_START26 : IDP_START20),
                         PICTURE_TYPE);

  for (int i = 0; i < 2; ++i) {
    app->startDC[i] = CreateCompatibleDC(app->barDC);
    app->startBitmap[i] = CreateCompatibleBitmap(app->barDC, wb, b);
    app->startOldBitmap[i] = SelectObject(app->startDC[i], app->startBitmap[i]);
    BitBlt(app->startDC[i], 0, 0, wb, b, app->barDC, 0, 0, SRCCOPY);
  }
  HDC lit = app->startDC[1];
  if (skinHighlight) {
    KelImageDraw(highlight, lit, 0, 0, -1, -1);
  } else {
    DrawGeneratedHighlight(lit, app->barDC, wb, b);
    KelImageDraw(picture, lit, 0, 0, -1, -1);
    KelImageSetOpacity(picture, 210);
  }
  KelImageDraw(picture, app->startDC[0], 0, 0, -1, -1);
  KelImageDestroy(picture);
  KelImageDestroy(highlight);
}

void FreeStartButton() {
  AppState* app = GetAppState();
  for (int i = 0; i < 2; ++i) {
    if (!app->startDC[i]) continue;
    SelectObject(app->startDC[i], app->startOldBitmap[i]);
    DeleteObject(app->startBitmap[i]);
    DeleteDC(app->startDC[i]);
    app->startDC[i] = HDC();
    app->startBitmap[i] = HBITMAP();
    app->startOldBitmap[i] = HGDIOBJ();
  }
}
