// The icon set: one strip of 18 icons, from the chosen set's file or the program's resources.
#include <kelimage.h>
#include <strsafe.h>

#include "appearance/drawing.h"
#include "appearance/icon_set.h"
#include "appearance/skin.h"
#include "core/app_state.h"

// The icon size of the strip file and resource: 22 only on phones with 22-pixel small icons.
static BOOL HasLargeStrip() { return GetSystemMetrics(SM_CXSMICON) == 22; }

// The size icons are drawn at: 16 on phones with small icons below 17 pixels, else 22.
static int DrawIconSize() { return GetSystemMetrics(SM_CXSMICON) < 17 ? 16 : 22; }

void LoadIconSet() {
  AppState* app = GetAppState();
  HMODULE core = app->coredll ? app->coredll : GetModuleHandleW(TEXT("coredll.dll"));
  app->alphaBlend = core ? reinterpret_cast<AlphaBlendProc>(GetProcAddressW(core, TEXT("AlphaBlend"))) : nullptr;
  app->screenDC = GetDC(HWND());
  app->iconStrip = KelImageCreate();
  WCHAR path[MAX_PATH];
  BOOL large = HasLargeStrip();
  BOOL loaded = SUCCEEDED(StringCchPrintfW(path, MAX_PATH, TEXT("%s\\icons\\%s\\icon%s.png"), app->programFolder,
                                           app->iconSetName, large ? TEXT("22") : TEXT("16"))) &&
                KelImageLoadFile(app->iconStrip, path);
  if (!loaded)
    KelImageLoadResource(app->iconStrip, app->instance, MAKEINTRESOURCEW(large ? IDP_STRIP22 : IDP_STRIP16), PICTURE_TYPE);
}

void FreeIconSet() {
  AppState* app = GetAppState();
  if (app->iconStrip) KelImageDestroy(app->iconStrip);
  app->iconStrip = HKELIMAGE();
  FreeBufferDC(&app->cellDC, &app->cellBitmap, &app->cellOld);
  app->cellThread = 0;
  app->cellSize = 0;
  if (app->screenDC) ReleaseDC(HWND(), app->screenDC);
  app->screenDC = HDC();
  app->alphaBlend = nullptr;
}

// A scratch cell of s x s in dc and bitmap, made alike to like. The thread that made the kept one
// uses it again (made anew for another size); other threads get a cell of their own to give back.
static int MakeCell(HDC like, int s, HDC* dc, HBITMAP* bitmap, HGDIOBJ* old) {
  *dc = CreateCompatibleDC(like);
  *bitmap = CreateCompatibleBitmap(like, s, s);
  if (!*dc || !*bitmap) {
    FreeBufferDC(dc, bitmap, old);
    return 0;
  }
  *old = SelectObject(*dc, *bitmap);
  return 1;
}

// Cell index of a strip of s x s cells, drawn at (x, y) over what dc shows there: the pixels are
// taken into a scratch cell, the strip is blended over them, and the result goes back.
static void DrawStripCell(HDC dc, HKELIMAGE strip, int s, int index, int x, int y) {
  AppState* app = GetAppState();
  DWORD thread = GetCurrentThreadId();
  if (app->cellThread == thread && app->cellSize != s) {
    FreeBufferDC(&app->cellDC, &app->cellBitmap, &app->cellOld);
    app->cellThread = 0;
  }
  if (!app->cellThread && MakeCell(dc, s, &app->cellDC, &app->cellBitmap, &app->cellOld)) {
    app->cellThread = thread;
    app->cellSize = s;
  }
  HDC own = HDC();
  HBITMAP ownBitmap = HBITMAP();
  HGDIOBJ ownOld = HGDIOBJ();
  HDC scratch = app->cellDC;
  if (app->cellThread != thread) {
    if (!MakeCell(dc, s, &own, &ownBitmap, &ownOld)) return;
    scratch = own;
  }
  // Pixels of the cell that lie outside dc are neither read nor written back, so what the cell
  // held before does not show.
  BitBlt(scratch, 0, 0, s, s, dc, x, y, SRCCOPY);
  KelImageDraw(strip, scratch, -s * index, 0, -1, -1);
  BitBlt(dc, x, y, s, s, scratch, 0, 0, SRCCOPY);
  FreeBufferDC(&own, &ownBitmap, &ownOld);
}

void DrawStripIcon(HDC dc, int index, int x, int y) {
  const AppState* app = GetAppState();
  if (!app->iconStrip || index < 0 || index >= ICON_COUNT) return;
  int s = DrawIconSize(), b = app->rowH;
  DrawStripCell(dc, app->iconStrip, s, index, x + (b - s) / 2, y + (b - s) / 2);
}

void DrawIconCentered(HDC dc, HICON icon, int x, int y) {
  int b = GetAppState()->rowH;
  int cx = GetSystemMetrics(SM_CXSMICON), cy = GetSystemMetrics(SM_CYSMICON);
  DrawIconEx(dc, x + (b - cx) / 2, y + (b - cy) / 2, icon, cx, cy, 0, HBRUSH(), DI_NORMAL);
}

HICON LoadSmallIcon(int id) {
  return HICON(LoadImageW(GetAppState()->instance, MAKEINTRESOURCEW(id), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                          GetSystemMetrics(SM_CYSMICON), 0));
}

void DrawPressFrame(HDC dc, int level, int x, int y) {
  if (level < 0 || level >= PRESS_FRAMES) return;
  HKELIMAGE strip = KelImageCreate();
  if (!strip) return;
  BOOL large = HasLargeStrip();
  if (KelImageLoadResource(strip, GetAppState()->instance, MAKEINTRESOURCEW(large ? IDP_PRESS22 : IDP_PRESS16),
                           PICTURE_TYPE))
    DrawStripCell(dc, strip, large ? 22 : 16, level, x, y);
  KelImageDestroy(strip);
}
