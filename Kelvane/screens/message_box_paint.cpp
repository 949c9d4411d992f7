// The message box's pictures: the box with its frame, title band and message panel, and the
// soft-key strip with its two keys.
#include <strsafe.h>

#include "appearance/drawing.h"
#include "appearance/lang_table.h"
#include "appearance/skin.h"
#include "core/app_state.h"
#include "screens/message_box_state.h"

static const COLORREF kBlack = 0x000000;
static const COLORREF kWhite = 0xFFFFFF;

static BOOL SkinFramesBoxes() {
  const SkinInfo* skin = GetAppState()->skin;
  return skin && skin->boxCount > 0;
}

void LayOutMessageBox(MsgBox* mb, const WCHAR* text) {
  const AppState* app = GetAppState();
  mb->h = app->rowH;
  mb->w = app->screenW;
  mb->s = mb->h / 5;
  mb->boxW = 8 * mb->h + mb->s;
  mb->boxH = 7 * mb->h + mb->s;
  mb->boxX = mb->w / 2 - 8 * mb->h / 2;

  const RECT textRect = MessageTextRect(mb);
  const int width = textRect.right - textRect.left;
  const int cch = 2 * lstrlenW(text) + 1;
  mb->messageMem = LocalAlloc(LMEM_FIXED, static_cast<UINT>(cch) * sizeof(WCHAR));
  mb->message = mb->messageMem ? static_cast<WCHAR*>(LocalLock(mb->messageMem)) : nullptr;
  HDC screen = GetDC(HWND());
  HGDIOBJ old = SelectObject(screen, mb->textFont);
  int need = 0;
  if (mb->message) {
    BreakLongWords(screen, text, width, mb->message, cch);
    RECT lines = {0, 0, width, 0};
    DrawTextW(screen, mb->message, -1, &lines, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    need = lines.bottom;
  }
  SelectObject(screen, old);
  ReleaseDC(HWND(), screen);
  const int room = textRect.bottom - textRect.top;
  const int tallest = app->barTop + 1;  // the box's top at the top of the screen
  if (need > room) mb->boxH += need - room;
  if (mb->boxH > tallest) mb->boxH = tallest;
  mb->boxY = app->barTop - mb->boxH + 1;  // standing on the soft-key strip
}

RECT MessagePanelRect(const MsgBox* mb) {
  int c = mb->h == 20 ? 0 : 1;
  int inset = SkinFramesBoxes() ? 4 : mb->s;
  RECT r = {4, mb->h, 8 * mb->h + c - inset, mb->boxH - 3};
  return r;
}

RECT MessageTextRect(const MsgBox* mb) {
  RECT panel = MessagePanelRect(mb);
  const int s = mb->s;
  RECT r = {panel.left + s, panel.top + s, panel.right - s, panel.bottom - s - 1};
  return r;
}

// A solid frame of the default look: two rounded outlines whose bottom corners fall below the
// window, a light line under the top, and the title band.
static void DrawDefaultFrame(MsgBox* mb) {
  HDC dc = mb->boxDC;
  int h = mb->h;
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  HPEN frame = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWFRAME));
  HPEN pale = CreatePen(PS_SOLID, 1, GetSkinColor(SKIN_PALE_BASE));
  HGDIOBJ oldPen = SelectObject(dc, frame);
  RoundRect(dc, 0, 0, 8 * h, mb->boxH + 8, 6, 6);
  SelectObject(dc, pale);
  RoundRect(dc, 1, 1, 8 * h - 1, mb->boxH + 7, 6, 6);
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
  // The title, in a fitting font and cut with an ellipsis where it is too long for the band.
  RECT band = {4, 0, 8 * mb->h - 4, mb->h};
  HGDIOBJ old = SelectObject(mb->boxDC, mb->titleFont);
  HFONT fitted = SelectFittingFont(mb->boxDC, mb->title, band.right - band.left);
  DrawShadowText(mb->boxDC, mb->title, &band, GetSkinColor(SKIN_BOX_TEXT), TEXT_SHADOW,
                 DT_CENTER | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  if (fitted) RestoreFont(mb->boxDC, fitted);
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

// A key's label centred in its half, in a fitting font; a label still too long keeps its count
// whole at the right and cuts the choice's text before it with an ellipsis.
static void DrawKeyLabel(HDC dc, const WCHAR* text, int count, const RECT* half, COLORREF colour) {
  WCHAR suffix[16] = TEXT(""), label[LANG_TEXT_MAX + 16];
  if (count >= 0) StringCchPrintfW(suffix, ARRAYSIZE(suffix), TEXT(" (%i)"), count);
  StringCchPrintfW(label, LANG_TEXT_MAX + 16, TEXT("%s%s"), text, suffix);
  RECT room = {half->left + 2, half->top, half->right - 2, half->bottom};
  HFONT fitted = SelectFittingFont(dc, label, room.right - room.left);
  if (TextWidth(dc, label) <= room.right - room.left || !suffix[0]) {
    DrawRowText(dc, label, &room, colour, TEXT_SHADOW, 1);
  } else {
    RECT count = room, choice = room;
    choice.right -= TextWidth(dc, suffix);
    count.left = choice.right;
    DrawRowText(dc, text, &choice, colour, TEXT_SHADOW, 0);
    DrawRowText(dc, suffix, &count, colour, TEXT_SHADOW, 0);
  }
  if (fitted) RestoreFont(dc, fitted);
}

void PaintMessageBoxKeys(MsgBox* mb) {
  const WCHAR* texts[2] = {mb->first, mb->second};
  // The count-down stands on the default key.
  const int def = mb->defaultFirst ? 0 : 1;
  const int counts[2] = {mb->seconds > 0 && def == 0 ? mb->remaining : -1, mb->seconds > 0 && def == 1 ? mb->remaining : -1};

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
    if (!texts[i]) continue;
    COLORREF c = mb->pressed && mb->focus == i + 1 ? ContrastTextColor(colour) : colour;
    DrawKeyLabel(mb->stripDC, texts[i], counts[i], &halves[i], c);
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
