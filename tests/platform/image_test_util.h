// Helpers shared by the image reader tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gdi/image/image_codec.h"

namespace kel::test {

// Loads files, runs them through DecodeImage and compares the resulting pictures. A test calls
// Decode or DecodeFile, checks ok, and hands the image to SamePixels, whose failure text names the
// first differing pixel. A file that cannot be opened reads as an empty vector, so it reaches the
// decoder as zero bytes.
inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Bundles the result with the outputs, so that a test can print error when ok is not what it
// expects.
struct Decoded {
  bool ok = false;
  DecodedImage image;
  std::string error;
};

inline Decoded Decode(const std::vector<uint8_t>& bytes) {
  Decoded d;
  d.ok = DecodeImage(bytes.data(), bytes.size(), &d.image, &d.error);
  return d;
}

inline Decoded DecodeFile(const std::filesystem::path& path) { return Decode(ReadBytes(path)); }

// Compares two decoded images channel by channel within tolerance. Colour is not compared
// where both pixels are fully transparent, since it is invisible there.
inline ::testing::AssertionResult SamePixels(const DecodedImage& actual,
                                             const DecodedImage& expected, int tolerance = 0) {
  if (actual.width != expected.width || actual.height != expected.height) {
    return ::testing::AssertionFailure() << "size " << actual.width << "x" << actual.height
                                         << ", expected " << expected.width << "x"
                                         << expected.height;
  }
  for (size_t i = 0; i < actual.pixels.size(); ++i) {
    const uint32_t a = actual.pixels[i], e = expected.pixels[i];
    // Alpha is the top byte and is still compared below; just the three colour channels are
    // skipped.
    const bool invisible = (a >> 24) == 0 && (e >> 24) == 0;
    for (int shift = 0; shift < 32; shift += 8) {
      if (invisible && shift < 24) continue;
      const int diff = std::abs(int((a >> shift) & 0xFF) - int((e >> shift) & 0xFF));
      if (diff > tolerance) {
        char text[128];
        // Turns the index into column and row: pixel 5 of a picture 3 wide is (2, 1).
        std::snprintf(text, sizeof text, "pixel (%zu, %zu) is %08X, expected %08X",
                      i % size_t(actual.width), i / size_t(actual.width), unsigned(a), unsigned(e));
        return ::testing::AssertionFailure() << text;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace kel::test
