// The pictures a phone decoded last, found again by their encoded bytes: programs load the same
// pictures again and again (the icon strip and the Start button pictures at every change of the
// look, a skin's images at every opening of a box). The bytes are compared whole, so a picture
// always follows its file or resource.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gdi/image/image_codec.h"

namespace kel {

class DecodedPictures {
 public:
  // As DecodeImage, from what was kept when the same bytes were decoded before.
  bool Decode(const uint8_t* data, size_t size, DecodedImage* image);

 private:
  struct Entry {
    size_t hash;
    std::vector<uint8_t> bytes;
    DecodedImage image;
  };
  static constexpr size_t kMostEntries = 16;
  static constexpr size_t kMostBytes = 256 * 1024;  // larger files are decoded each time

  std::vector<Entry> entries_;  // the most recently used last
};

}  // namespace kel
