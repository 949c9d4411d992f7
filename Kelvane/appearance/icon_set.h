// The icon strip that menus, bars and lists draw their small pictures from, the Start button
// images, and the pictures built into the program.
#pragma once

#include <windows.h>

// Pictures in the program's resources. The strips and the Start button pictures are PNG images
// of type "IMG"; the program icon is an icon resource.
#define IDI_KELVANE 105      // the program's window icon
#define IDP_STRIP22 109      // the default icon strip, 18 icons of 22 x 22
#define IDP_STRIP16 111      // the same at 16 x 16
#define IDP_START20 112      // the Start button picture, 26 x 20, for phones without 22-pixel icons
#define IDP_START26 113      // the same, 35 x 27, for phones with 22-pixel icons
#define IDP_PRESS22 114      // the press indicator: 9 frames of 22 x 22 side by side, empty to full
#define IDP_PRESS16 115      // the same at 16 x 16
#define PICTURE_TYPE TEXT("IMG")

// The icons of the strip, by index.
#define ICON_COUNT 18
#define ICON_FOLDER 0
#define ICON_SCHEDULE 1
#define ICON_CALL 2
#define ICON_STORAGE_CARD 3
#define ICON_CONTACT 4
#define ICON_SETTINGS 5
#define ICON_POWER 6
#define ICON_TASKS 7
#define ICON_PICTURE 8
#define ICON_WINDOWS 9
#define ICON_WINDOW 10
#define ICON_FORWARD 11
#define ICON_SELECT 12
#define ICON_COPY 13
#define ICON_CUT 14
#define ICON_PASTE 15
#define ICON_SWITCH 16
#define ICON_LOGO 17

// Frames of the press indicator (levels 0 to 8).
#define PRESS_FRAMES 9

// Loads the icon set that "icon_set" names ("<program folder>\icons\<name>\icon22.png" or
// icon16.png), or the built-in strip; looks up the platform's AlphaBlend and keeps the screen DC.
void LoadIconSet();
void FreeIconSet();
// Draws icon index of the strip centred in the rowH x rowH cell at (x, y), blended over what is
// there.
void DrawStripIcon(HDC dc, int index, int x, int y);
// Draws an icon at small-icon size centred in the rowH x rowH cell at (x, y).
void DrawIconCentered(HDC dc, HICON icon, int x, int y);
// An icon resource of the program at small-icon size.
HICON LoadSmallIcon(int id);
// Draws frame level (0 to 8) of the press indicator, small-icon sized, at (x, y).
void DrawPressFrame(HDC dc, int level, int x, int y);

// The two Start button images, normal and highlighted, (screenW / 3) x rowH each, from the skin's
// pictures or the built-in one over the left of the bar background.
void BuildStartButton();
void FreeStartButton();
