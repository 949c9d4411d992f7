// What one open message box holds, shared by its loop and its painting.
#pragma once

#include <windows.h>

struct MsgBox {
  // The call's arguments.
  const WCHAR* title;
  const WCHAR* first;   // null: no left choice
  const WCHAR* second;  // null: no right choice
  int defaultFirst;
  int seconds;

  // Layout: the strip height h, the screen width w, the shadow width s and the box.
  int h, w, s;
  int boxX, boxY, boxW, boxH;

  // The message as the box shows it: over-long words broken (heap, freed on closing).
  WCHAR* message;
  HLOCAL messageMem;

  // Windows and pictures.
  HWND box, bar, text;
  HDC boxDC, stripDC;
  HBITMAP boxBitmap, stripBitmap;
  HGDIOBJ boxOld, stripOld;
  HFONT titleFont, textFont;

  // The choice in progress.
  int focus;        // 1 or 2: the key with the focus
  BOOL pressed;     // a choice key is down
  BOOL running;     // cleared when the choice key comes up
  int result;       // the choice made so far, 0 for none
  DWORD start;      // the tick count at the count-down's start
  int remaining;    // seconds shown on the default key
  int openedInput;  // this box took the game input and gives it back
};

// Works out the box's place from the strip height and the screen width, and its height from
// the message: the message wraps at the panel's width in the text font (a word too long for a
// line broken), and the box grows upwards by the lines that need it, as far as the top of the
// screen. The fonts exist before.
void LayOutMessageBox(MsgBox* mb, const WCHAR* text);
// The panel for the message, inside the box, and the message's text within it.
RECT MessagePanelRect(const MsgBox* mb);
RECT MessageTextRect(const MsgBox* mb);
// Composes the box picture over a copy of the screen behind it: frame, title band, panel, title.
void ComposeMessageBox(MsgBox* mb);
// Paints both soft keys (labels, focus, pressed look, count-down) into the strip and copies the
// strip to the soft-key bar and the box picture to the box.
void PaintMessageBoxKeys(MsgBox* mb);
