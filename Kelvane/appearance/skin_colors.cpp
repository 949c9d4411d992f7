// The colour lookup of the skin, with the defaults that follow the platform's caption colour.
#include <windows.h>

#include "appearance/drawing.h"
#include "appearance/skin.h"
#include "core/app_state.h"

static const COLORREF kWhite = 0xFFFFFF;
static const COLORREF kBlack = 0x000000;

// The platform colour the built-in look is made from.
static COLORREF SystemBase() {
  return GetSysColor(GetAppState()->oldOs ? COLOR_GRADIENTACTIVECAPTION : COLOR_ACTIVECAPTION);
}

COLORREF GetSkinColor(int index) {
  const SkinInfo* skin = GetAppState()->skin;
  if (index >= SKIN_BASE && index <= SKIN_BOX_TEXT && skin && skin->colorSet[index]) return skin->colors[index];
  COLORREF base = skin && skin->colorSet[SKIN_BASE] ? skin->colors[SKIN_BASE] : SystemBase();
  switch (index) {
    case SKIN_BASE: return base;
    case SKIN_HIGHLIGHT: return BlendColor(SystemBase(), kWhite, 60);
    case SKIN_HIGHLIGHT_TEXT: return kBlack;
    case SKIN_BAR_TEXT: return kWhite;
    case SKIN_BOX_TEXT: return kWhite;
    case SKIN_LIGHT_BASE: return BlendColor(base, kWhite, 250);
    case SKIN_PALE_BASE: return BlendColor(base, kWhite, 190);
    default: return kBlack;
  }
}
