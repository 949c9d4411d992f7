// Reading a page's pictures from the phone's storage, within the page's budget.
#include "html/page_images.h"

#include <algorithm>
#include <vector>

#include "files/file_system.h"
#include "gdi/image/image_codec.h"
#include <kel/device.h>
#include <plat/files.h>
#include <plat/kernel.h>

namespace kel::html {

namespace {

// Turns image addresses into bitmaps read from the phone's storage. Load resolves an address to a
// phone path, stamps the file, then reads, decodes and converts it, charging its pixels to the
// page's budget. The outcome is kept under the address as written, failures as null, so a repeated
// address is answered without touching storage. Find and Loaded consult the same map, while
// Unchanged stamps the files again and compares. Clear resets map, stamps and budget together.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t k = 0; k < prefix.size(); ++k) {
    char c = s[k];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    // Only s is folded to lower case, so prefix must be given in lower case.
    if (c != prefix[k]) return false;
  }
  return true;
}

// The bytes of a phone file of at most kMaxImageFileBytes.
bool ReadPhoneFile(const std::u16string& path, std::vector<uint8_t>* data) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, HANDLE());
  if (file == INVALID_HANDLE_VALUE || !file) return false;
  DWORD high = 0;
  DWORD size = GetFileSize(file, &high);
  // GetFileSize returns the low 32 bits, so without the test of high a file of 4 GB plus 10 bytes
  // would pass as 10 bytes.
  bool ok = size != INVALID_FILE_SIZE && high == 0 && size > 0 && size <= kMaxImageFileBytes;
  if (ok) {
    data->resize(size);
    DWORD read = 0;
    ok = ReadFile(file, data->data(), size, &read, nullptr) && read == size;
  }
  CloseHandle(file);
  return ok;
}

// A DIB section holding the picture, premultiplied where it has transparent pixels.
bool MakeBitmap(const DecodedImage& decoded, PageImage* image) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = decoded.width;
  info.bmiHeader.biHeight = -decoded.height;  // top-down, as decoded
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  image->bitmap = Owned<HBITMAP>(CreateDIBSection(HDC(), &info, DIB_RGB_COLORS, &bits, HANDLE(), 0));
  if (!image->bitmap || !bits) return false;
  auto* out = static_cast<uint32_t*>(bits);
  for (size_t k = 0; k < decoded.pixels.size(); ++k) {
    uint32_t p = decoded.pixels[k];
    if (decoded.hasAlpha) {
      uint32_t a = p >> 24;
      // Adding 127 rounds to nearest: c = 200 with a = 128 gives 25727 / 255 = 100.
      auto scale = [a](uint32_t c) { return (c * a + 127) / 255; };
      p = (a << 24) | (scale((p >> 16) & 255) << 16) | (scale((p >> 8) & 255) << 8) | scale(p & 255);
    } else {
      p |= 0xFF000000u;
    }
    out[k] = p;
  }
  image->width = decoded.width;
  image->height = decoded.height;
  image->alpha = decoded.hasAlpha;
  return true;
}

}  // namespace

bool ImagePhonePath(std::string_view src, std::u16string* path) {
  while (!src.empty() && (src.front() == ' ' || src.front() == '\t' || src.front() == '\n')) src.remove_prefix(1);
  while (!src.empty() && (src.back() == ' ' || src.back() == '\t' || src.back() == '\n')) src.remove_suffix(1);
  if (StartsWithNoCase(src, "file://")) {
    src.remove_prefix(7);
    while (src.size() > 1 && src[0] == '/' && (src[1] == '/' || src[1] == '\\')) src.remove_prefix(1);
  }
  std::u16string phone = ToUtf16(src);
  for (char16_t& c : phone)
    if (c == u'/') c = u'\\';
  // Only a path from the root of the phone's storage; Normalize refuses "..", drive letters
  // and host paths.
  if (phone.empty() || phone[0] != u'\\') return false;
  return FileSystem::Normalize(phone, path);
}

const PageImage* PageImages::Load(std::string_view src) {
  if (auto it = images_.find(src); it != images_.end()) return it->second.get();
  // Refused addresses fill the map too, so they count towards this limit.
  if (images_.size() >= kMaxPageImages) return nullptr;
  std::unique_ptr<PageImage> image;
  std::u16string path;
  std::vector<uint8_t> data;
  DecodedImage decoded;
  std::string error;
  const bool phonePath = ImagePhonePath(src, &path);
  // Stamped before reading, so a file rewritten in between shows up as changed. Missing files are
  // stamped as well, which lets Unchanged notice when one appears.
  if (phonePath) stamps_.push_back(StampOf(path));
  if (phonePath && ReadPhoneFile(path, &data) &&
      DecodeImage(data.data(), data.size(), &decoded, &error)) {
    size_t pixels = static_cast<size_t>(decoded.width) * static_cast<size_t>(decoded.height);
    // pixels_ never exceeds the limit, so the subtraction cannot wrap. A 2048 x 1024 picture takes
    // half the budget; a third one is refused.
    if (pixels <= kMaxPagePixels - pixels_) {
      auto made = std::make_unique<PageImage>();
      if (MakeBitmap(decoded, made.get())) {
        pixels_ += pixels;
        image = std::move(made);
      }
    }
  }
  // Taken before the move below empties image; the picture stays at this address until Clear or
  // destruction.
  const PageImage* result = image.get();
  images_.emplace(std::string(src), std::move(image));
  return result;
}

const PageImage* PageImages::Find(std::string_view src) const {
  auto it = images_.find(src);
  return it == images_.end() ? nullptr : it->second.get();
}

// Invalidates every pointer that Load or Find has returned.
void PageImages::Clear() {
  images_.clear();
  stamps_.clear();
  pixels_ = 0;
}

PageImages::Stamp PageImages::StampOf(const std::u16string& path) {
  Stamp stamp;
  stamp.path = path;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, HANDLE());
  // An absent file keeps the default stamp, so one that is still absent compares equal.
  if (file == INVALID_HANDLE_VALUE || !file) return stamp;
  stamp.present = GetFileTime(file, nullptr, nullptr, &stamp.written) != FALSE;
  stamp.size = GetFileSize(file, nullptr);
  CloseHandle(file);
  return stamp;
}

bool PageImages::Unchanged() const {
  // True when nothing was stamped.
  return std::all_of(stamps_.begin(), stamps_.end(), [](const Stamp& s) { return StampOf(s.path) == s; });
}

size_t PageImages::Loaded() const {
  size_t n = 0;
  for (const auto& [src, image] : images_) n += image != nullptr;
  return n;
}

}  // namespace kel::html
