// Readers and writers of image files. Pixels are 32-bit 0xAARRGGBB values (the byte order of the
// phone's 32-bit DIBs: blue, green, red, alpha), rows top-down, alpha straight (not premultiplied).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kel {

struct DecodedImage {
  int width = 0;
  int height = 0;
  bool hasAlpha = false;  // some pixel is not fully opaque
  std::vector<uint32_t> pixels;
};

enum class ImageFormat { Unknown, Png, Bmp, Gif, Jpeg };

inline constexpr int kMaxImageSide = 4096;

// Recognises the format by its first bytes.
ImageFormat SniffImage(const uint8_t* data, size_t size);

// Each reader fills image and returns true, or returns false with a short reason in error. A
// file that is truncated, lies about its size, or is not an image is refused; so is one wider or
// higher than kMaxImageSide.
bool DecodePng(const uint8_t* data, size_t size, DecodedImage* image, std::string* error);
bool DecodeBmp(const uint8_t* data, size_t size, DecodedImage* image, std::string* error);
bool DecodeGif(const uint8_t* data, size_t size, DecodedImage* image, std::string* error);
bool DecodeJpeg(const uint8_t* data, size_t size, DecodedImage* image, std::string* error);
// Any of the four, by sniffing.
bool DecodeImage(const uint8_t* data, size_t size, DecodedImage* image, std::string* error);

// A PNG (8-bit RGBA, or RGB when every pixel is opaque) of the given pixels.
bool EncodePng(int width, int height, const uint32_t* pixels, std::vector<uint8_t>* png);

// What the readers share. Each returns false after setting error (when given) to reason.
bool ImageError(std::string* error, const char* reason);
// Refuses a size that is empty, negative or beyond kMaxImageSide, before anything is allocated.
bool CheckImageSize(int64_t width, int64_t height, std::string* error);
// Sets hasAlpha from the pixels; a reader calls it once the pixels are final.
void UpdateHasAlpha(DecodedImage* image);

}  // namespace kel
