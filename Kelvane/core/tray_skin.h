// Tray skinning: the phone's status bar ("Tray") and the soft-key bar of the application in
// front dressed in the current skin, from a thread of the program's own. A child window lies
// over the status bar; the window procedures of the status bar and of the foreground bar are
// replaced by ones that let the bars draw and then recompose the picture with the skin.
#pragma once

#include <windows.h>

#include "core/messages.h"

// The parameters of the skin's messages.
#define SKIN_QUIT_CODE 240
#define SKIN_METRIC_ICON 225
#define SKIN_METRIC_CLOCK 226
#define SKIN_METRIC_HEIGHT 227
// The skin window's watch of the window in front, whose title and soft-key bar it shows even
// while the status bar itself hears nothing.
#define SKIN_WATCH_TIMER 1
#define SKIN_WATCH_MS 1000

// The longest title of the window in front the skinned status bar shows.
#define SKIN_TITLE_MAX 30

// What the skin window showed last (the skin thread's): the status bar asks for it again at each
// of its own paints, and it is copied again while nothing it shows changed.
struct SkinShown {
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
  int width, height;
  HDC picture;          // the skin's picture it was drawn over; null: nothing is kept
  COLORREF ink, base;
  HICON indicator;
  WCHAR clock[16];
  WCHAR title[SKIN_TITLE_MAX + 1];
};
// Lets what the skin window showed go (the skin was read again, or stops).
void ForgetSkinShown();

struct TraySkin {
  BYTE active;          // the procedures are installed
  BYTE foundOther;      // the status bar already had a child window (another skin)
  BYTE ready;           // the skin thread finished its set-up
  HWND statusWnd;       // the "Tray" window
  HWND skinnedMenuBar;  // the foreground application's bar whose procedure is replaced
  HWND skinWnd;         // the child window over the status bar
  HWND lastFront;       // the window whose title it shows
  HINSTANCE instance;
  DWORD threadId;
  HANDLE thread;
  int iconSize;         // SM_CXSMICON
  int clockWidth;       // 2 x icon size + 5: the status bar's own clock at its right end
  int statusHeight;
  RECT statusRect;      // the status bar's client rectangle
  // The skin's status-bar picture, status width x status height (the skin thread's).
  HDC pictureDC;
  HBITMAP pictureBitmap;
  HGDIOBJ pictureOld;
  HLOCAL mem;           // owns the record
};

void StartTraySkin();
void StopTraySkin();
int IsTraySkinActive();
// Both store what the skinned status bar shows and redraw it; they return whether the skin is
// active (the caller then shows no notification icon).
int SetSkinClockText(LPCWSTR text);
int SetSkinIndicator(HICON icon);

// The procedures (skin_procs.cpp, skin_window.cpp).
LRESULT CALLBACK SkinWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK SkinStatusProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK SkinMenuBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Reads the skin into the record's picture and fits the skin window to the status bar.
void ReloadTraySkin(TraySkin* skin);
void FreeTraySkinPicture(TraySkin* skin);
