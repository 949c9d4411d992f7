// The phone's drawing layer: device contexts, bitmaps, pens, brushes, fonts, shapes, copies and
// blends, text, icons and cursors, and the system colours.
//
// Colours are 0x00BBGGRR. Coordinates are device pixels plus the DC's origin (there are no
// mapping modes), and every call clips to the DC's drawable area. Pixels that drawing produces
// are opaque; only a plain copy (SRCCOPY) and the blends carry an alpha channel along.
#pragma once

#include <plat/modules.h>
#include <plat/types.h>

// --- records ---------------------------------------------------------------------------------

#define LF_FACESIZE 32

// Every face draws from one upright family; the width, angles, italic flag, pitch and face name
// are kept and given back but do not change the drawing.
struct LOGFONTW {
  LONG lfHeight;  // < 0: character height (em) in pixels; > 0: cell height; 0: the default size
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;  // below 600 regular, from 600 bold
  BYTE lfItalic;
  BYTE lfUnderline;  // underlined and struck-out text are drawn
  BYTE lfStrikeOut;
  BYTE lfCharSet;  // kept and given back; every character set draws from the same faces
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;  // NONANTIALIASED_QUALITY draws in two colours, anything else smoothed
  BYTE lfPitchAndFamily;
  WCHAR lfFaceName[LF_FACESIZE];
};
typedef LOGFONTW* LPLOGFONTW;
typedef LOGFONTW LOGFONT;

struct TEXTMETRICW {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  WCHAR tmFirstChar;
  WCHAR tmLastChar;
  WCHAR tmDefaultChar;
  WCHAR tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};
typedef TEXTMETRICW* LPTEXTMETRICW;
typedef TEXTMETRICW TEXTMETRIC;

struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;  // the pixels of a DIB section, null for other bitmaps
};
typedef BITMAP* LPBITMAP;

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;  // > 0: rows bottom-up; < 0: rows top-down
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
typedef BITMAPINFOHEADER* LPBITMAPINFOHEADER;

struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};
typedef BITMAPINFO* LPBITMAPINFO;

#pragma pack(push, 2)
struct BITMAPFILEHEADER {
  WORD bfType;  // "BM"
  DWORD bfSize;
  WORD bfReserved1;
  WORD bfReserved2;
  DWORD bfOffBits;
};
#pragma pack(pop)

struct DIBSECTION {
  BITMAP dsBm;
  BITMAPINFOHEADER dsBmih;
  DWORD dsBitfields[3];
  HANDLE dshSection;
  DWORD dsOffset;
};

typedef USHORT COLOR16;
// A corner of a gradient; each channel is 16 bits (0xFF00 is full intensity).
struct TRIVERTEX {
  LONG x;
  LONG y;
  COLOR16 Red;
  COLOR16 Green;
  COLOR16 Blue;
  COLOR16 Alpha;
};
typedef TRIVERTEX* PTRIVERTEX;
struct GRADIENT_RECT {
  ULONG UpperLeft;
  ULONG LowerRight;
};

struct BLENDFUNCTION {
  BYTE BlendOp;
  BYTE BlendFlags;
  BYTE SourceConstantAlpha;
  BYTE AlphaFormat;
};

struct ICONINFO {
  BOOL fIcon;
  DWORD xHotspot;
  DWORD yHotspot;
  HBITMAP hbmMask;   // white where the icon is transparent
  HBITMAP hbmColor;  // 32 bits; an alpha channel, when it has one, wins over the mask
};
typedef ICONINFO* PICONINFO;

struct LOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  LONG lbHatch;
};
struct LOGPEN {
  UINT lopnStyle;
  POINT lopnWidth;
  COLORREF lopnColor;
};

static_assert(sizeof(LOGFONTW) == 92 && sizeof(TEXTMETRICW) == 60 && sizeof(BITMAPINFOHEADER) == 40);
static_assert(sizeof(BITMAPFILEHEADER) == 14 && sizeof(TRIVERTEX) == 16 && sizeof(BLENDFUNCTION) == 4);

// LoadImageW gives an icon or a bitmap, by the kind asked for: cast the result to HICON or HBITMAP.
struct KelLoadedImage {
  uint32_t value = 0;
  constexpr explicit operator HICON() const { return HICON(value); }
  constexpr explicit operator HBITMAP() const { return HBITMAP(value); }
  constexpr explicit operator HGDIOBJ() const { return HGDIOBJ(value); }
  constexpr explicit operator bool() const { return value != 0; }
};

// --- constants -------------------------------------------------------------------------------

#define CLR_INVALID 0xFFFFFFFFu

// Raster operations of the copies: the pattern (the selected brush), the source and the
// destination combined bit by bit.
#define SRCCOPY 0x00CC0020u
#define SRCPAINT 0x00EE0086u
#define SRCAND 0x008800C6u
#define SRCINVERT 0x00660046u
#define SRCERASE 0x00440328u
#define NOTSRCCOPY 0x00330008u
#define NOTSRCERASE 0x001100A6u
#define MERGECOPY 0x00C000CAu
#define MERGEPAINT 0x00BB0226u
#define PATCOPY 0x00F00021u
#define PATPAINT 0x00FB0A09u
#define PATINVERT 0x005A0049u
#define DSTINVERT 0x00550009u
#define BLACKNESS 0x00000042u
#define WHITENESS 0x00FF0062u

// How pens and shape interiors combine with what is there (SetROP2).
#define R2_BLACK 1
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16

#define TRANSPARENT 1
#define OPAQUE 2

#define PS_SOLID 0
#define PS_DASH 1
#define PS_NULL 5

#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL

#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17

#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_MEMDC 10

#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_REGULAR 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_EXTRABOLD 800
#define FW_HEAVY 900

#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define SHIFTJIS_CHARSET 128
#define HANGUL_CHARSET 129
#define GB2312_CHARSET 134
#define CHINESEBIG5_CHARSET 136
#define GREEK_CHARSET 161
#define TURKISH_CHARSET 162
#define HEBREW_CHARSET 177
#define ARABIC_CHARSET 178
#define BALTIC_CHARSET 186
#define RUSSIAN_CHARSET 204
#define THAI_CHARSET 222
#define EASTEUROPE_CHARSET 238
#define OEM_CHARSET 255

#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4
#define CLEARTYPE_QUALITY 5

#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define TMPF_FIXED_PITCH 0x01  // set for a font that is NOT fixed pitch, as on the platform
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04

#define DT_TOP 0x0000
#define DT_LEFT 0x0000
#define DT_CENTER 0x0001
#define DT_RIGHT 0x0002
#define DT_VCENTER 0x0004  // with DT_SINGLELINE only
#define DT_BOTTOM 0x0008   // with DT_SINGLELINE only
#define DT_WORDBREAK 0x0010
#define DT_SINGLELINE 0x0020
#define DT_NOCLIP 0x0100
#define DT_CALCRECT 0x0400
#define DT_NOPREFIX 0x0800
#define DT_EDITCONTROL 0x2000  // with DT_WORDBREAK: a word wider than a line is broken
#define DT_END_ELLIPSIS 0x8000

#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

#define GRADIENT_FILL_RECT_H 0x00
#define GRADIENT_FILL_RECT_V 0x01

#define AC_SRC_OVER 0x00
#define AC_SRC_ALPHA 0x01

#define BI_RGB 0
#define DIB_RGB_COLORS 0

#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMCOLORS 24
#define LOGPIXELSX 88
#define LOGPIXELSY 90

#define NULLREGION 1
#define SIMPLEREGION 2

#define DFC_CAPTION 1
#define DFC_MENU 2
#define DFC_SCROLL 3
#define DFC_BUTTON 4
#define DFCS_BUTTONCHECK 0x0000
#define DFCS_BUTTONPUSH 0x0010
#define DFCS_INACTIVE 0x0100
#define DFCS_PUSHED 0x0200
#define DFCS_CHECKED 0x0400
#define DFCS_FLAT 0x4000

#define DI_MASK 0x0001
#define DI_IMAGE 0x0002
#define DI_NORMAL 0x0003

#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2
#define LR_DEFAULTCOLOR 0x0000
#define LR_DEFAULTSIZE 0x0040
#define LR_SHARED 0x8000  // accepted; every loaded image is the caller's own

#define IDC_ARROW MAKEINTRESOURCEW(32512)
#define IDC_WAIT MAKEINTRESOURCEW(32514)

// System colours, by the phone's indices (SYS_COLOR_INDEX_FLAG). A window class may name a system
// colour as its background brush: (HBRUSH)(COLOR_x + 1).
#define COLOR_SCROLLBAR (0 | SYS_COLOR_INDEX_FLAG)
#define COLOR_BACKGROUND (1 | SYS_COLOR_INDEX_FLAG)
#define COLOR_DESKTOP COLOR_BACKGROUND
#define COLOR_ACTIVECAPTION (2 | SYS_COLOR_INDEX_FLAG)
#define COLOR_INACTIVECAPTION (3 | SYS_COLOR_INDEX_FLAG)
#define COLOR_MENU (4 | SYS_COLOR_INDEX_FLAG)
#define COLOR_WINDOW (5 | SYS_COLOR_INDEX_FLAG)
#define COLOR_WINDOWFRAME (6 | SYS_COLOR_INDEX_FLAG)
#define COLOR_MENUTEXT (7 | SYS_COLOR_INDEX_FLAG)
#define COLOR_WINDOWTEXT (8 | SYS_COLOR_INDEX_FLAG)
#define COLOR_CAPTIONTEXT (9 | SYS_COLOR_INDEX_FLAG)
#define COLOR_ACTIVEBORDER (10 | SYS_COLOR_INDEX_FLAG)
#define COLOR_INACTIVEBORDER (11 | SYS_COLOR_INDEX_FLAG)
#define COLOR_APPWORKSPACE (12 | SYS_COLOR_INDEX_FLAG)
#define COLOR_HIGHLIGHT (13 | SYS_COLOR_INDEX_FLAG)
#define COLOR_HIGHLIGHTTEXT (14 | SYS_COLOR_INDEX_FLAG)
#define COLOR_BTNFACE (15 | SYS_COLOR_INDEX_FLAG)
#define COLOR_3DFACE COLOR_BTNFACE
#define COLOR_BTNSHADOW (16 | SYS_COLOR_INDEX_FLAG)
#define COLOR_3DSHADOW COLOR_BTNSHADOW
#define COLOR_GRAYTEXT (17 | SYS_COLOR_INDEX_FLAG)
#define COLOR_BTNTEXT (18 | SYS_COLOR_INDEX_FLAG)
#define COLOR_INACTIVECAPTIONTEXT (19 | SYS_COLOR_INDEX_FLAG)
#define COLOR_BTNHIGHLIGHT (20 | SYS_COLOR_INDEX_FLAG)
#define COLOR_3DHIGHLIGHT COLOR_BTNHIGHLIGHT
#define COLOR_3DDKSHADOW (21 | SYS_COLOR_INDEX_FLAG)
#define COLOR_3DLIGHT (22 | SYS_COLOR_INDEX_FLAG)
#define COLOR_INFOTEXT (23 | SYS_COLOR_INDEX_FLAG)
#define COLOR_INFOBK (24 | SYS_COLOR_INDEX_FLAG)
#define COLOR_GRADIENTACTIVECAPTION (27 | SYS_COLOR_INDEX_FLAG)
#define COLOR_GRADIENTINACTIVECAPTION (28 | SYS_COLOR_INDEX_FLAG)

// --- device contexts -------------------------------------------------------------------------

// A memory DC, with a 1 x 1 stock bitmap selected until the caller selects its own.
HDC CreateCompatibleDC(HDC dc);
// driver "DISPLAY": a DC on the whole composed screen, as GetDC(NULL); end it with DeleteDC.
HDC CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR output, const void* mode);
BOOL DeleteDC(HDC dc);
int GetDeviceCaps(HDC dc, int index);
// Selecting keeps the object alive; a bitmap goes into one memory DC at a time.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC dc, UINT type);
COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF colour);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
int SetROP2(HDC dc, int mode);
int GetROP2(HDC dc);
int GetClipBox(HDC dc, LPRECT rect);

// --- objects ---------------------------------------------------------------------------------

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// bitsPerPixel 1 (rows of bits padded to 16 bits, 1 = white) or 32; bits may be null.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// 24 or 32 bits, BI_RGB. *bits points at the pixels for as long as the bitmap lives.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);
HBRUSH CreateSolidBrush(COLORREF colour);
HPEN CreatePen(int style, int width, COLORREF colour);
HPEN CreatePenIndirect(const LOGPEN* pen);
HFONT CreateFontIndirectW(const LOGFONTW* font);
HGDIOBJ GetStockObject(int index);
// Fails for an object selected into a DC. Stock objects stay; deleting them is harmless.
BOOL DeleteObject(HGDIOBJ object);
// Copies the object's description (BITMAP or DIBSECTION, LOGBRUSH, LOGPEN, LOGFONTW) into buffer
// and returns the bytes copied; with a null buffer returns the size needed.
int GetObjectW(HGDIOBJ object, int size, LPVOID buffer);
DWORD GetObjectType(HGDIOBJ object);

DWORD GetSysColor(int index);
HBRUSH GetSysColorBrush(int index);
BOOL SetSysColors(int count, const int* indices, const COLORREF* colours);

// --- pixels, lines and shapes ----------------------------------------------------------------

COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour);
COLORREF GetPixel(HDC dc, int x, int y);
BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous);
// Draws from the current position up to, but not including, (x, y).
BOOL LineTo(HDC dc, int x, int y);
BOOL Polyline(HDC dc, const POINT* points, int count);
// Shapes are outlined with the pen and filled with the brush; right and bottom are exclusive.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
// Filled with the alternate (even-odd) rule.
BOOL Polygon(HDC dc, const POINT* points, int count);
// brush may also be a system colour index + 1.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);

// --- copies and blends -----------------------------------------------------------------------

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop);
// Scales by nearest pixel; sizes of opposite signs mirror.
BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                int srcWidth, int srcHeight, DWORD rop);
// mesh is an array of GRADIENT_RECT. Across a rectangle n pixels wide (RECT_H) or high (RECT_V),
// pixel i takes, per 16-bit channel, c0 + (c1 - c0) * i / n, and its high byte is the colour: the
// first column or row has the first vertex's colour, the last stops one step short of the other's.
BOOL GradientFill(HDC dc, const TRIVERTEX* vertices, ULONG vertexCount, const void* mesh, ULONG meshCount,
                  ULONG mode);
// AlphaBlend exists only on some phones, so programs look it up in coredll.dll with
// GetProcAddressW (u"AlphaBlend") and call it through this type. With a constant alpha a each
// channel is src * a / 255 + dst * (255 - a) / 255, each term truncated (black over white at 80
// is 0xAFAFAF); with AC_SRC_ALPHA the source is premultiplied. Only AC_SRC_OVER, and the source
// rectangle must lie within the source.
typedef BOOL(WINAPI* PFNALPHABLEND)(HDC dst, int x, int y, int width, int height, HDC src, int srcX,
                                    int srcY, int srcWidth, int srcHeight, BLENDFUNCTION blend);

// --- text ------------------------------------------------------------------------------------

// (x, y) is the top left of the text's cell. ETO_OPAQUE fills rect with the background colour,
// ETO_CLIPPED clips to it; advances, when given, replace the font's.
BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const int* advances);
// count -1: up to the terminating zero. Returns the height of the text, 0 on failure.
int DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format);
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, LPSIZE size);
BOOL GetTextExtentExPointW(HDC dc, LPCWSTR text, int count, int maxExtent, int* fit, int* extents,
                           LPSIZE size);
BOOL GetTextMetricsW(HDC dc, LPTEXTMETRICW metrics);

// --- icons, cursors, resources' pictures -----------------------------------------------------

HICON CreateIconIndirect(const ICONINFO* info);
// Gives the caller new bitmaps (colour with alpha, and mask) that it deletes.
BOOL GetIconInfo(HICON icon, PICONINFO info);
// width and height 0: the icon's own size.
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH flickerFree,
                UINT flags);
BOOL DestroyIcon(HICON icon);
// IMAGE_ICON (resource type RT_ICON) or IMAGE_BITMAP (RT_BITMAP): a PNG or BMP file in the module's
// resources, scaled to width x height when they are not 0 (LR_DEFAULTSIZE: the large icon size
// for an icon). IMAGE_CURSOR with a null module: the stock cursors.
KelLoadedImage LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int width, int height, UINT flags);
HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name);

// Escapes to the display driver: the phone's power escapes (windows_ce.h), and QUERYESCSUPPORT,
// which tells (1) or denies (0) an escape given as a 4-byte number. Returns 1 done, 0 an escape
// the driver does not know, -1 bad input.
#define QUERYESCSUPPORT 8
int ExtEscape(HDC dc, int escape, int inputSize, LPCSTR input, int outputSize, LPSTR output);
// IDC_WAIT and IDC_ARROW with a null instance.
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);
// While the wait cursor is set, a spinner is drawn over the middle of the screen. Null removes
// it. Returns the cursor set before.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

// --- controls' drawing -----------------------------------------------------------------------

// DFC_BUTTON with DFCS_BUTTONPUSH (a raised button, sunk with DFCS_PUSHED, lit with DFCS_CHECKED)
// or DFCS_BUTTONCHECK (a check box, ticked with DFCS_CHECKED).
BOOL DrawFrameControl(HDC dc, LPRECT rect, UINT type, UINT state);
