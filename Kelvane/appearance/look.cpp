// Reloading the look in place, for a new skin, language, character set or icon set.
#include "appearance/look.h"

#include "appearance/icon_set.h"
#include "appearance/lang_table.h"
#include "appearance/skin.h"

void ReloadLook() {
  // The bar background goes with the skin and the Start button; its layout and caption colour
  // are forgotten, so the next GetBarImage builds everything again.
  FreeBarImage();
  FreeIconSet();
  FreeLangTable();
  LoadIconSet();
  BuildLangTable();
  GetBarImage();
}
