// Feeds arbitrary bytes to one image reader (chosen by KEL_IMAGE_READER at build time) and, when
// it accepts them, touches every pixel so that a short or wrong-sized buffer shows up.
#include <cstdlib>

#include "gdi/image/image_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kel::DecodedImage image;
  std::string error;
  if (!kel::KEL_IMAGE_READER(data, size, &image, &error)) {
    if (error.empty()) std::abort();  // every refusal gives its reason
    return 0;
  }
  if (image.width <= 0 || image.height <= 0 || image.width > kel::kMaxImageSide ||
      image.height > kel::kMaxImageSide ||
      image.pixels.size() != size_t(image.width) * size_t(image.height)) {
    std::abort();
  }
  uint32_t opaque = 0xFF000000u;
  for (uint32_t pixel : image.pixels) opaque &= pixel;
  if (image.hasAlpha == ((opaque >> 24) == 0xFF)) std::abort();
  return 0;
}
