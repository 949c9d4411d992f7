// Recognising an image file by its first bytes, and what the four readers share.
#include "gdi/image/image_codec.h"

#include <algorithm>
#include <cstring>

namespace kel {

// Picks a reader from a file's leading bytes and gives the readers their shared error, size and
// alpha helpers. DecodeImage asks SniffImage for the format and hands the whole buffer to that one
// reader. Each signature is compared only once size shows enough bytes for it, so a short or empty
// buffer ends as Unknown instead of being read past its end.
ImageFormat SniffImage(const uint8_t* data, size_t size) {
  if (data == nullptr) return ImageFormat::Unknown;
  static constexpr uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size >= sizeof kPng && std::memcmp(data, kPng, sizeof kPng) == 0) return ImageFormat::Png;
  if (size >= 2 && data[0] == 'B' && data[1] == 'M') return ImageFormat::Bmp;
  if (size >= 6 && (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0)) {
    return ImageFormat::Gif;
  }
  if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return ImageFormat::Jpeg;
  return ImageFormat::Unknown;
}

bool DecodeImage(const uint8_t* data, size_t size, DecodedImage* image, std::string* error) {
  switch (SniffImage(data, size)) {
    case ImageFormat::Png: return DecodePng(data, size, image, error);
    case ImageFormat::Bmp: return DecodeBmp(data, size, image, error);
    case ImageFormat::Gif: return DecodeGif(data, size, image, error);
    case ImageFormat::Jpeg: return DecodeJpeg(data, size, image, error);
    case ImageFormat::Unknown: break;
  }
  return ImageError(error, "not a PNG, BMP, GIF or JPEG image");
}

bool ImageError(std::string* error, const char* reason) {
  if (error != nullptr) *error = reason;
  return false;
}

// The 64-bit parameters let a reader's unsigned 32-bit dimensions arrive without turning negative.
// A side of 4096 passes and 4097 is refused, which caps a picture at 16,777,216 pixels, or 64 MB.
bool CheckImageSize(int64_t width, int64_t height, std::string* error) {
  if (width <= 0 || height <= 0) return ImageError(error, "the image has no pixels");
  if (width > kMaxImageSide || height > kMaxImageSide) {
    return ImageError(error, "the image is larger than 4096 x 4096");
  }
  return true;
}

void UpdateHasAlpha(DecodedImage* image) {
  // The top byte is alpha, so 0xFE112233 counts as translucent; an empty pixel list gives false.
  image->hasAlpha = std::any_of(image->pixels.begin(), image->pixels.end(),
                                [](uint32_t p) { return (p >> 24) != 0xFF; });
}

}  // namespace kel
