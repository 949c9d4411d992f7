// The system colours: the phone's defaults, their brushes, and changes to them.
#include "gdi/objects.h"
#include <plat/kernel.h>

namespace kel {

namespace {

// The phone's default scheme, by index without the flag.
constexpr COLORREF kDefaults[C_SYS_COLOR_TYPES] = {
    RGB(200, 200, 200),  // scroll bar
    RGB(0, 56, 112),     // background
    RGB(16, 82, 156),    // active caption
    RGB(128, 128, 128),  // inactive caption
    RGB(255, 255, 255),  // menu
    RGB(255, 255, 255),  // window
    RGB(64, 64, 64),     // window frame
    RGB(0, 0, 0),        // menu text
    RGB(0, 0, 0),        // window text
    RGB(255, 255, 255),  // caption text
    RGB(192, 192, 192),  // active border
    RGB(192, 192, 192),  // inactive border
    RGB(128, 128, 128),  // application workspace
    RGB(0, 102, 204),    // highlight
    RGB(255, 255, 255),  // highlight text
    RGB(212, 212, 212),  // button face
    RGB(128, 128, 128),  // button shadow
    RGB(128, 128, 128),  // grey text
    RGB(0, 0, 0),        // button text
    RGB(224, 224, 224),  // inactive caption text
    RGB(255, 255, 255),  // button highlight
    RGB(64, 64, 64),     // dark shadow
    RGB(232, 232, 232),  // light
    RGB(0, 0, 0),        // tooltip text
    RGB(255, 255, 225),  // tooltip background
    RGB(255, 255, 255),  // static control background
    RGB(0, 0, 0),        // static control text
    RGB(96, 156, 220),   // active caption gradient
    RGB(192, 192, 192),  // inactive caption gradient
};

// An index with or without the phone's flag, or -1.
int IndexOf(int index) {
  const int i = index & ~SYS_COLOR_INDEX_FLAG;
  return i >= 0 && i < C_SYS_COLOR_TYPES ? i : -1;
}

}  // namespace

void CreateSystemColours(Gdi& gdi) {
  for (int i = 0; i < C_SYS_COLOR_TYPES; ++i) {
    gdi.sysColors[static_cast<size_t>(i)] = kDefaults[i];
    auto b = std::make_shared<BrushObject>();
    b->stock = true;
    b->sysIndex = i;
    gdi.sysBrushes[static_cast<size_t>(i)] = HBRUSH(AddObject(gdi, std::move(b)));
  }
}

}  // namespace kel

using namespace kel;

DWORD GetSysColor(int index) {
  Gdi* gdi = GdiPtr();
  const int i = IndexOf(index);
  return gdi && i >= 0 ? gdi->sysColors[static_cast<size_t>(i)] : 0;
}

HBRUSH GetSysColorBrush(int index) {
  Gdi* gdi = GdiPtr();
  const int i = IndexOf(index);
  return gdi && i >= 0 ? gdi->sysBrushes[static_cast<size_t>(i)] : HBRUSH();
}

BOOL SetSysColors(int count, const int* indices, const COLORREF* colours) {
  Gdi* gdi = GdiPtr();
  if (!gdi) return FALSE;
  if (count < 0 || (count > 0 && (!indices || !colours))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  for (int n = 0; n < count; ++n)
    if (const int i = IndexOf(indices[n]); i >= 0) gdi->sysColors[static_cast<size_t>(i)] = colours[n] & 0xFFFFFF;
  return TRUE;
}
