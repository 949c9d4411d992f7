// The pictures of one page. A page may show only files of the phone: a phone path
// ("\My Documents\a.png") or a file address of one ("file://\My Documents/a.png"). Anything else
// (http:, relative names, host paths, "..") shows nothing and is never read.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "html/gdi_owned.h"
#include <plat/files.h>

namespace kel::html {

// Most pictures one page loads, most pixels they hold together, and the largest file read.
inline constexpr size_t kMaxPageImages = 64;
inline constexpr size_t kMaxPagePixels = 4u << 20;
inline constexpr size_t kMaxImageFileBytes = 8u << 20;

// The canonical phone path an image address names, or false when it names none.
bool ImagePhonePath(std::string_view src, std::u16string* path);

struct PageImage {
  int width = 0;
  int height = 0;
  bool alpha = false;        // drawn blended, from premultiplied pixels
  Owned<HBITMAP> bitmap;     // a 32-bit DIB section
};

class PageImages {
 public:
  // Loads the picture of an address once; null when the address is refused, the file is
  // missing or not a picture, or the page's budget is spent.
  const PageImage* Load(std::string_view src);
  // A picture loaded before, or null.
  const PageImage* Find(std::string_view src) const;
  void Clear();
  size_t Loaded() const;
  // Whether every file the pictures were read from (or looked for) is as it was then.
  bool Unchanged() const;

 private:
  struct Stamp {
    std::u16string path;
    bool present = false;
    FILETIME written{};
    DWORD size = 0;
    bool operator==(const Stamp& o) const {
      return path == o.path && present == o.present && written.dwLowDateTime == o.written.dwLowDateTime &&
             written.dwHighDateTime == o.written.dwHighDateTime && size == o.size;
    }
  };
  static Stamp StampOf(const std::u16string& path);

  std::map<std::string, std::unique_ptr<PageImage>, std::less<>> images_;  // null: refused
  std::vector<Stamp> stamps_;
  size_t pixels_ = 0;
};

}  // namespace kel::html
