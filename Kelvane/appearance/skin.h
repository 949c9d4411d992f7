// Skins: the colours of the program's own windows and the images of its bars and boxes.
#pragma once

#include <windows.h>

#include "script/tag_splitter.h"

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

// Image names are relative to the skin folder; a longer name leaves the image out.
#define SKIN_NAME_MAX 59
// Each list holds at most this many images; further tags are ignored.
#define SKIN_IMAGES_MAX 255

// The tags of a skin file.
#define SKIN_TAG_LIST TEXT(":startui:bar:box:color:")
enum SkinTagCode { SKIN_TAG_STARTUI = 1, SKIN_TAG_BAR, SKIN_TAG_BOX, SKIN_TAG_COLOR };
#define SKIN_TAG_COUNT 4
// How many arguments each tag takes, by code - 1; a tag with another count is ignored.
struct SkinTagArgs {
  BYTE least;
  BYTE most;
};
extern const SkinTagArgs g_skinTagArgs[SKIN_TAG_COUNT];
// The colour names of "color" (compared ignoring case), by index SKIN_BASE .. SKIN_BOX_TEXT.
extern const WCHAR* const g_skinColorNames[SKIN_FILE_COLORS];

// A skin file is read whole; the tag splitter takes at most TAG_TEXT_MAX code units, so a larger
// file cannot be a skin and is not read at all.
#define SKIN_FILE_MAX_BYTES ((TAG_TEXT_MAX + 1) * 2)

// Which box an image frames.
#define BOX_ANY 0
#define BOX_START 1
#define BOX_PLUGINS 2
#define BOX_MESSAGE 3
// The sixth argument of "box" (ignoring case), by kind; any other word is BOX_ANY.
extern const WCHAR* const g_skinBoxKinds[BOX_MESSAGE + 1];

// An image placed on a bar or a box. right and bottom are coded: -1 is the far edge ("right",
// "bottom"), -n - 1 is n pixels before it, 0 is the image's own size, a positive value is an
// absolute coordinate. A negative x or y counts from the far edge.
struct SkinImage {
  WCHAR name[SKIN_NAME_MAX + 1];
  LONG x;
  LONG y;
  LONG right;
  LONG bottom;
  BYTE kind;  // BOX_ANY .. BOX_MESSAGE; always BOX_ANY on the bar
};

// The loaded skin (absent when none).
struct SkinInfo {
  COLORREF colors[SKIN_FILE_COLORS];
  BOOL colorSet[SKIN_FILE_COLORS];
  WCHAR startNormal[SKIN_NAME_MAX + 1];     // Start button pictures, empty when not given
  WCHAR startHighlight[SKIN_NAME_MAX + 1];
  WCHAR folder[MAX_PATH];                   // "<program folder>\skins\<name>\"
  int barCount;
  SkinImage bars[SKIN_IMAGES_MAX];
  int boxCount;                             // non-zero: the skin frames the program's boxes
  SkinImage boxes[SKIN_IMAGES_MAX];
  HLOCAL mem;                               // owns the record
};

// Colour index (0..6) of the current skin, or the defaults without one; black for any other
// index.
COLORREF GetSkinColor(int index);

// Reads the skin that the "skin" setting names, for this screen size, into a new record; null
// when there is no skin, no file for this size, or the file is not a skin.
SkinInfo* LoadSkin();
// The skin of a file's text (len code units) whose images live in folder; null on a syntax
// error, a tag that is not a skin tag, or no tag at all.
SkinInfo* ReadSkinText(const WCHAR* text, int len, const WCHAR* folder);
void FreeSkin(SkinInfo* skin);

// Where an image of the skin goes on a surface of width sw and height sh, for a picture of its
// own size (imageW x imageH).
RECT PlaceSkinImage(const SkinImage* image, int sw, int sh, int imageW, int imageH);
// Draws the images of a list that belong on box kind (BOX_ANY on the bar: all of them) onto a
// surface of sw x sh; images that do not load are skipped.
void DrawSkinImages(HDC dc, const SkinInfo* skin, const SkinImage* images, int count, int kind, int sw, int sh);

// The bar background: screenW x rowH, built from the skin's bar images or the generated bar,
// rebuilt when the screen size or the platform caption colour changes (which reloads the skin
// and rebuilds the Start button). Also records the screen layout in AppState.
HDC GetBarImage();
// Releases the bar background and the skin; the next GetBarImage builds both afresh.
void FreeBarImage();
