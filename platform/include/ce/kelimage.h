// The imaging kit: pictures loaded from PNG or BMP files or resources and drawn onto a DC,
// scaled, with their transparency. A small C-style API of the phone's platform.
//
//   HKELIMAGE strip = KelImageCreate();
//   if (!KelImageLoadFile(strip, path)) KelImageLoadResource(strip, instance, MAKEINTRESOURCEW(109), TEXT("IMG"));
//   KelImageDraw(strip, dc, -22 * index, 0, -1, -1);   // at its own size
//   KelImageDestroy(strip);
#pragma once

#include <windows.h>

DECLARE_HANDLE(HKELIMAGE);

// A new picture, empty (0 x 0) until something loads into it; null when none can be made.
HKELIMAGE KelImageCreate();
// Loads a picture file (a phone path; PNG or BMP, also GIF and JPEG) in place of what the
// picture held. On failure the picture is empty and the result FALSE.
BOOL KelImageLoadFile(HKELIMAGE image, LPCWSTR path);
// The same from a module's resources (a null module is the calling program), e.g. type TEXT("IMG").
BOOL KelImageLoadResource(HKELIMAGE image, HMODULE module, LPCWSTR name, LPCWSTR type);
int KelImageWidth(HKELIMAGE image);
int KelImageHeight(HKELIMAGE image);
// The most opacity the picture is drawn with, 0 to 255 (every pixel's alpha is scaled by it);
// 255 at first.
BOOL KelImageSetOpacity(HKELIMAGE image, BYTE opacity);
// Draws the picture with its top left at (x, y), scaled to width x height; -1 for a side keeps
// the picture's own. Its alpha blends it over what is there.
BOOL KelImageDraw(HKELIMAGE image, HDC dc, int x, int y, int width, int height);
BOOL KelImageDestroy(HKELIMAGE image);
