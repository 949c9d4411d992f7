// The message box's pictures: the box with its frame, title band and message panel, and the
// soft-key strip with its two keys.
#include "appearance/drawing.h"
#include "appearance/skin.h"
#include "core/app_state.h"
#include "screens/message_box_state.h"

static const COLORREF kBlack = 0x000000;
static const COLORREF kWhite = 0xFFFFFF;

static BOOL SkinFramesBoxes() {
  const SkinInfo* skin = GetAppState()->skin;
  return skin && skin->boxCount > 0;
}

void LayOutMessageBox(MsgBox* mb) {
  const AppState* app = GetAppState();
  mb->h = app->rowH;
  mb->w = app->screenW;
  mb->s = mb->h / 5;
  mb->boxW = 8 * mb->h + mb->s;
  mb->boxH = 7 * mb->h + mb->s;
  mb->boxX = mb->w / 2 - 8 * mb->h / 2;
  mb->boxY = app->barTop - mb->boxH + 1;  // standing on the soft-key strip
}

RECT MessagePanelRect(const MsgBox* mb) {
  int c = mb->h == 20 ? 0 : 1;
  int inset = SkinFramesBoxes() ? 4 : mb->s;
  RECT r = {4, mb->h, 8 * mb->h + c - inset, mb->boxH - 3};
  return r;
}

// A solid frame of the default look: two rounded outlines whose bottom corners fall below the
// window, a light line under the top, and the title band.
static void DrawDefaultFrame(MsgBox* mb) {
  HDC dc = mb->boxDC;
  int h = mb->h, s = mb->s;
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  HPEN frame = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWFRAME));
  HPEN pale = CreatePen(PS_SOLID, 1, GetSkinColor(SKIN_PALE_BASE));
  HGDIOBJ oldPen = SelectObject(dc, frame);
  RoundRect(dc, 0, 0, 8 * h, 7 * h + s + 8, 6, 6);
  SelectObject(dc, pale);
  RoundRect(dc, 1, 1, 8 * h - 1, 7 * h + s + 7, 6, 6);
  MoveToEx(dc, 3, 1, nullptr);
  LineTo(dc, 8 * h - 3, 1);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(frame);
  DeleteObject(pale);
  RECT band = {2, 2, 8 * h - 2, h};
  COLORREF base = GetSkinColor(SKIN_BASE);
  FillGradient(dc, &band, BlendColor(kBlack, base, 90), base, 0);
}

// A soft shadow along the right edge, darkest next to the box, where the phone can blend.
static void DrawShadow(MsgBox* mb) {
  if (!GetAppState()->alphaBlend || mb->s <= 0) return;
  HDC dark = CreateCompatibleDC(mb->boxDC);
  HBITMAP bitmap = CreateCompatibleBitmap(mb->boxDC, mb->s, mb->boxH);
  HGDIOBJ old = SelectObject(dark, bitmap);
  RECT all = {0, 0, mb->s, mb->boxH};
  FillRect(dark, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  int x = 8 * mb->h, top = mb->s, height = mb->boxH - top;
  AlphaCopy(mb->boxDC, x, top, mb->s, height, dark, 0, 0, 40);  // the area behind, darkened first
  for (int i = 0; i < mb->s; ++i)
    AlphaCopy(mb->boxDC, x + i, top + i, 1, height - i, dark, 0, 0, static_cast<BYTE>(150 - 150 * i / mb->s));
  SelectObject(dark, old);
  DeleteObject(bitmap);
  DeleteDC(dark);
}

static void DrawPanel(MsgBox* mb) {
  HDC dc = mb->boxDC;
  RECT r = MessagePanelRect(mb);
  COLORREF base = GetSkinColor(SKIN_BASE);
  FillGradient(dc, &r, BlendColor(base, kWhite, 150), BlendColor(base, kWhite, 200), 0);
  InflateRect(&r, -1, -1);
  FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
  InflateRect(&r, -1, -1);
  FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
}

void ComposeMessageBox(MsgBox* mb) {
  HDC screen = GetDC(HWND());
  mb->boxDC = CreateCompatibleDC(screen);
  mb->boxBitmap = CreateCompatibleBitmap(screen, mb->boxW, mb->boxH);
  mb->boxOld = SelectObject(mb->boxDC, mb->boxBitmap);
  BitBlt(mb->boxDC, 0, 0, mb->boxW, mb->boxH, screen, mb->boxX, mb->boxY, SRCCOPY);
  mb->stripDC = CreateCompatibleDC(screen);
  mb->stripBitmap = CreateCompatibleBitmap(screen, mb->w, mb->h);
  mb->stripOld = SelectObject(mb->stripDC, mb->stripBitmap);
  ReleaseDC(HWND(), screen);

  const SkinInfo* skin = GetAppState()->skin;
  if (SkinFramesBoxes()) {
    DrawSkinImages(mb->boxDC, skin, skin->boxes, skin->boxCount, BOX_MESSAGE, mb->boxW, mb->boxH);
  } else {
    DrawDefaultFrame(mb);
    DrawShadow(mb);
  }
  DrawPanel(mb);
  RECT band = {0, 0, 8 * mb->h, mb->h};
  HGDIOBJ old = SelectObject(mb->boxDC, mb->titleFont);
  DrawShadowText(mb->boxDC, mb->title, &band, GetSkinColor(SKIN_BOX_TEXT), TEXT_SHADOW,
                 DT_CENTER | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(mb->boxDC, old);
}

// The pressed look: each row of the key's half fades from the bar text colour at the screen's
// edge to the strip's own colour at the middle of the screen.
static void DrawPressedKey(MsgBox* mb, const RECT* half, BOOL left) {
  COLORREF edge = GetSkinColor(SKIN_BAR_TEXT);
  for (int y = half->top; y < half->bottom; ++y) {
    RECT row = {half->left, y, half->right, y + 1};
    COLORREF inner = GetPixel(mb->stripDC, left ? half->right - 1 : half->left, y);
    FillGradient(mb->stripDC, &row, left ? edge : inner, left ? inner : edge, 1);
  }
}

// The focus frame: a dark-to-base gradient one pixel wide around the strip picture.
static void DrawFocusedKey(MsgBox* mb, HDC bar, const RECT* half) {
  RECT frame = {half->left + 2, half->top + 2, half->right - 2, half->bottom - 1};
  FillGradient(mb->stripDC, &frame, kBlack, GetSkinColor(SKIN_BASE), 0);
  RECT inside = frame;
  InflateRect(&inside, -1, -1);
  BitBlt(mb->stripDC, inside.left, inside.top, inside.right - inside.left, inside.bottom - inside.top, bar, inside.left,
         inside.top, SRCCOPY);
}

void PaintMessageBoxKeys(MsgBox* mb) {
  const WCHAR* texts[2] = {mb->first ? mb->first : TEXT(""), mb->second ? mb->second : TEXT("")};
  WCHAR labels[2][96];
  for (int i = 0; i < 2; ++i) StringCchCopyW(labels[i], 96, texts[i]);
  int def = mb->defaultFirst ? 0 : 1;
  if (mb->seconds > 0 && (def == 0 ? mb->first : mb->second))
    StringCchPrintfW(labels[def], 96, TEXT("%s (%i)"), texts[def], mb->remaining);

  HDC bar = GetBarImage();
  BitBlt(mb->stripDC, 0, 0, mb->w, mb->h, bar, 0, 0, SRCCOPY);
  RECT halves[2] = {{0, 0, mb->w / 2, mb->h}, {mb->w / 2, 0, mb->w, mb->h}};
  RECT* focused = &halves[mb->focus - 1];
  if (mb->pressed)
    DrawPressedKey(mb, focused, mb->focus == 1);
  else
    DrawFocusedKey(mb, bar, focused);

  HGDIOBJ old = SelectObject(mb->stripDC, mb->textFont);
  COLORREF colour = GetSkinColor(SKIN_BOX_TEXT);
  for (int i = 0; i < 2; ++i) {
    if (!(i == 0 ? mb->first : mb->second)) continue;
    COLORREF c = mb->pressed && mb->focus == i + 1 ? ContrastTextColor(colour) : colour;
    DrawShadowText(mb->stripDC, labels[i], &halves[i], c, TEXT_SHADOW, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  SelectObject(mb->stripDC, old);

  if (mb->bar) {
    HDC dc = GetDC(mb->bar);
    BitBlt(dc, 0, 0, mb->w, mb->h, mb->stripDC, 0, 0, SRCCOPY);
    ReleaseDC(mb->bar, dc);
  }
  HDC dc = GetDC(mb->box);
  BitBlt(dc, 0, 0, mb->boxW, mb->boxH, mb->boxDC, 0, 0, SRCCOPY);
  ReleaseDC(mb->box, dc);
  // Where the phone does not keep a window's drawing off its children, the copy covered the
  // message: it draws itself again.
  if (mb->text) InvalidateRect(mb->text, nullptr, TRUE);
}
