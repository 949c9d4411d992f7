/*
 * Looks for a picture by hash, size and bytes before decoding it, and keeps successful results in
 * order of last use.
 */
#include "gdi/decoded_pictures.h"

#include <cstring>
#include <functional>
#include <string_view>

namespace kel {

bool DecodedPictures::Decode(const uint8_t* data, size_t size, DecodedImage* image) {
  if (size > kMostBytes) return DecodeImage(data, size, image, nullptr);
  const size_t hash = std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(data), size));
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (e.hash != hash || e.bytes.size() != size || std::memcmp(e.bytes.data(), data, size) != 0) continue;
    *image = e.image;
    // A hit moves to the end: A, B, C becomes B, C, A. The entry is moved out first because erase
    // shifts the others.
    if (i + 1 != entries_.size()) {
      Entry used = std::move(e);
      entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
      entries_.push_back(std::move(used));
    }
    return true;
  }
  if (!DecodeImage(data, size, image, nullptr)) return false;
  // The front entry is the one unused longest.
  if (entries_.size() >= kMostEntries) entries_.erase(entries_.begin());
  entries_.push_back(Entry{hash, std::vector<uint8_t>(data, data + size), *image});
  return true;
}

}  // namespace kel
