// Feeds arbitrary bytes to the skin reader as a skin file's UTF-16 text: a skin either is refused
// or keeps bounded lists of terminated names, known box kinds and colours within 24 bits, and
// every image placement is worked out without overflow.
#include <cstdlib>
#include <cstring>

#include "phone_fuzz_harness.h"

#include "appearance/skin.h"

static void CheckName(const WCHAR* name) {
  if (wcsnlen(name, SKIN_NAME_MAX + 1) > SKIN_NAME_MAX) std::abort();
}

static void CheckImages(const SkinImage* images, int count) {
  if (count < 0 || count > SKIN_IMAGES_MAX) std::abort();
  for (int i = 0; i < count; ++i) {
    CheckName(images[i].name);
    if (images[i].kind > BOX_MESSAGE) std::abort();
    RECT r = PlaceSkinImage(&images[i], 240, 26, 4096, 4096);
    if (images[i].right == 0 && r.right < r.left) std::abort();
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static kel::fuzz::PhoneHarness harness;
  harness.Run([&] {
    // The text the phone would read: whole code units, as the file reader gives them.
    int len = static_cast<int>(size / 2);
    HLOCAL mem = LocalAlloc(LPTR, static_cast<SIZE_T>(len + 1) * sizeof(WCHAR));
    WCHAR* text = static_cast<WCHAR*>(LocalLock(mem));
    memcpy(text, data, static_cast<size_t>(len) * sizeof(WCHAR));
    SkinInfo* skin = ReadSkinText(text, len, u"\\Fuzz\\skins\\Input\\");
    if (skin) {
      for (int i = 0; i < SKIN_FILE_COLORS; ++i)
        if (skin->colors[i] > 0xFFFFFF || (!skin->colorSet[i] && skin->colors[i])) std::abort();
      CheckName(skin->startNormal);
      CheckName(skin->startHighlight);
      CheckImages(skin->bars, skin->barCount);
      CheckImages(skin->boxes, skin->boxCount);
      for (int i = 0; i < skin->barCount; ++i)
        if (skin->bars[i].kind != BOX_ANY) std::abort();
    }
    FreeSkin(skin);
    LocalFree(mem);
  });
  return 0;
}
