// kel-sheet: lays screenshots out as one contact sheet for review.
//
//   kel-sheet OUT.png IN.png ... [-- IN.png ...] ...
//
// Each "--" starts a new row; the pictures of a row stand side by side at their own size, rows
// one under the other, on a grey ground with a gap around each. A picture that cannot be read
// leaves a red cell and is named on standard error; the exit status is then 1 (2 for bad
// arguments or a sheet that cannot be written).
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kGap = 8;
constexpr uint32_t kGround = 0xFF808080;  // ABGR in memory order R, G, B, A
constexpr uint32_t kUnreadable = 0xFF0000C0;
constexpr int kMissingSize = 64;
constexpr png_uint_32 kMaxSide = 4096;

struct Picture {
  int width = kMissingSize, height = kMissingSize;
  std::vector<uint32_t> pixels;  // RGBA bytes, one word each; empty when unreadable
};

Picture Read(const char* path) {
  Picture p;
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) return p;
  image.format = PNG_FORMAT_RGBA;
  if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
    png_image_free(&image);
    return p;
  }
  std::vector<uint32_t> pixels(static_cast<size_t>(image.width) * image.height);
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return p;
  p.width = static_cast<int>(image.width);
  p.height = static_cast<int>(image.height);
  p.pixels = std::move(pixels);
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: kel-sheet OUT.png IN.png ... [-- IN.png ...] ...\n");
    return 2;
  }
  std::vector<std::vector<Picture>> rows(1);
  int status = 0;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) {
      if (!rows.back().empty()) rows.emplace_back();
      continue;
    }
    rows.back().push_back(Read(argv[i]));
    if (rows.back().back().pixels.empty()) {
      std::fprintf(stderr, "kel-sheet: cannot read %s\n", argv[i]);
      status = 1;
    }
  }
  int width = 0, height = kGap;
  for (const auto& row : rows) {
    int w = kGap, h = 0;
    for (const Picture& p : row) {
      w += p.width + kGap;
      h = std::max(h, p.height);
    }
    width = std::max(width, w);
    height += h + kGap;
  }
  if (width <= 0 || static_cast<png_uint_32>(width) > 16 * kMaxSide || static_cast<png_uint_32>(height) > 16 * kMaxSide) {
    std::fprintf(stderr, "kel-sheet: the sheet would be too large\n");
    return 2;
  }
  std::vector<uint32_t> sheet(static_cast<size_t>(width) * height, kGround);
  int y = kGap;
  for (const auto& row : rows) {
    int x = kGap, h = 0;
    for (const Picture& p : row) {
      for (int r = 0; r < p.height; ++r)
        for (int c = 0; c < p.width; ++c)
          sheet[static_cast<size_t>(y + r) * width + x + c] =
              p.pixels.empty() ? kUnreadable : p.pixels[static_cast<size_t>(r) * p.width + c];
      x += p.width + kGap;
      h = std::max(h, p.height);
    }
    y += h + kGap;
  }
  png_image out;
  std::memset(&out, 0, sizeof(out));
  out.version = PNG_IMAGE_VERSION;
  out.width = static_cast<png_uint_32>(width);
  out.height = static_cast<png_uint_32>(height);
  out.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&out, argv[1], 0, sheet.data(), 0, nullptr)) {
    std::fprintf(stderr, "kel-sheet: cannot write %s\n", argv[1]);
    return 2;
  }
  return status;
}
