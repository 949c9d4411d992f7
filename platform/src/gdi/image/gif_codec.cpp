// GIF files through giflib: the first frame, placed on a transparent canvas of the logical
// screen's size. Later frames are not read.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "gdi/image/image_codec.h"

namespace kel {
namespace {

struct GifSource {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

int ReadFromMemory(GifFileType* gif, GifByteType* out, int length) {
  auto* src = static_cast<GifSource*>(gif->UserData);
  if (length <= 0) return 0;
  const size_t n = std::min(size_t(length), src->size - src->pos);
  std::memcpy(out, src->data + src->pos, n);
  src->pos += n;
  return int(n);
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int ignored = 0;
    DGifCloseFile(gif, &ignored);
  }
};
using GifFile = std::unique_ptr<GifFileType, GifCloser>;

// Reads the extensions before the first image; the last graphic control block there gives the
// transparent index (-1 for none).
bool ReadUpToFirstImage(GifFileType* gif, int* transparent, std::string* error) {
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) {
      return ImageError(error, "gif: the file is truncated or damaged");
    }
    if (type == IMAGE_DESC_RECORD_TYPE) return true;
    if (type != EXTENSION_RECORD_TYPE) return ImageError(error, "gif: the file has no image");
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) {
      return ImageError(error, "gif: a damaged extension block");
    }
    if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr) {
      GraphicsControlBlock gcb;
      if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK) {
        *transparent = gcb.TransparentColor;
      }
    }
    while (block != nullptr) {
      if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) {
        return ImageError(error, "gif: a damaged extension block");
      }
    }
  }
}

}  // namespace

bool DecodeGif(const uint8_t* data, size_t size, DecodedImage* image, std::string* error) {
  if (data == nullptr || image == nullptr) return ImageError(error, "gif: no data");
  GifSource src{data, size, 0};
  int openError = 0;
  GifFile gif(DGifOpen(&src, ReadFromMemory, &openError));
  if (!gif) return ImageError(error, "gif: not a GIF file, or its header is damaged");
  if (!CheckImageSize(gif->SWidth, gif->SHeight, error)) return false;

  int transparent = -1;
  if (!ReadUpToFirstImage(gif.get(), &transparent, error)) return false;
  if (DGifGetImageDesc(gif.get()) == GIF_ERROR) {
    return ImageError(error, "gif: a damaged image descriptor");
  }
  const GifImageDesc& frame = gif->Image;
  // A frame may reach past the screen and is clipped to it, but is never larger than the
  // largest image we take.
  if (frame.Width > kMaxImageSide || frame.Height > kMaxImageSide) {
    return ImageError(error, "gif: the frame is larger than 4096 x 4096");
  }
  const ColorMapObject* colors = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
  if (colors == nullptr || colors->Colors == nullptr) {
    return ImageError(error, "gif: the image has no colour table");
  }

  DecodedImage result;
  result.width = gif->SWidth;
  result.height = gif->SHeight;
  result.pixels.assign(size_t(result.width) * size_t(result.height), 0);
  std::vector<GifPixelType> line(size_t(std::max(frame.Width, 1)));

  // An interlaced frame sends rows in four passes: every 8th from 0, every 8th from 4, every
  // 4th from 2, every 2nd from 1.
  static constexpr int kPassStart[4] = {0, 4, 2, 1};
  static constexpr int kPassStep[4] = {8, 8, 4, 2};
  const int passes = frame.Interlace ? 4 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    const int start = frame.Interlace ? kPassStart[pass] : 0;
    const int step = frame.Interlace ? kPassStep[pass] : 1;
    for (int row = start; row < frame.Height; row += step) {
      if (DGifGetLine(gif.get(), line.data(), frame.Width) == GIF_ERROR) {
        return ImageError(error, "gif: the image data is truncated or damaged");
      }
      const int y = frame.Top + row;
      if (y >= result.height) continue;
      uint32_t* dst = result.pixels.data() + size_t(y) * result.width;
      for (int col = 0; col < frame.Width; ++col) {
        const int x = frame.Left + col;
        const int index = line[size_t(col)];
        // Transparent pixels, and indexes past the colour table, leave the canvas showing.
        if (x >= result.width || index == transparent || index >= colors->ColorCount) continue;
        const GifColorType& c = colors->Colors[index];
        dst[x] = 0xFF000000u | uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | c.Blue;
      }
    }
  }
  UpdateHasAlpha(&result);
  *image = std::move(result);
  return true;
}

}  // namespace kel
