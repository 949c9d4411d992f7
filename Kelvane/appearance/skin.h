// Skins: the colours of the program's own windows and the images of its bars and boxes.
#pragma once

#include <windows.h>

// Colour indices of GetSkinColor.
#define SKIN_BASE 0
#define SKIN_HIGHLIGHT 1
#define SKIN_HIGHLIGHT_TEXT 2
#define SKIN_BAR_TEXT 3
#define SKIN_BOX_TEXT 4
#define SKIN_LIGHT_BASE 5
#define SKIN_PALE_BASE 6

// The colours a skin file sets ("color" tags), indexed SKIN_BASE .. SKIN_BOX_TEXT.
#define SKIN_FILE_COLORS 5

// The loaded skin (absent when none): what the colour lookup needs of it.
struct SkinInfo {
  COLORREF colors[SKIN_FILE_COLORS];
  BOOL colorSet[SKIN_FILE_COLORS];
};

// Colour index (0..6) of the current skin, or the defaults without one; black for any other
// index.
COLORREF GetSkinColor(int index);
