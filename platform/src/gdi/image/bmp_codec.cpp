// Windows bitmaps, read by our own code: the core (12-byte) and OS/2 (16 and 64-byte) headers,
// the info headers of 40, 52, 56, 108 and 124 bytes, palettes of 1, 2, 4 and 8 bits, 16 and 32
// bits with the default layouts or bit-field masks, 24 bits, RLE8 and RLE4. Every size the file
// states is checked against the bytes it really has before anything is allocated.
#include <algorithm>
#include <array>
#include <bit>

#include "gdi/image/image_codec.h"

namespace kel {
namespace {

enum Compression : uint32_t {
  kRgb = 0,
  kRle8 = 1,
  kRle4 = 2,
  kBitFields = 3,
  kAlphaBitFields = 6,  // the handsets' own variant: four masks after a 40-byte header
};

uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// One colour channel of a bit-field pixel, scaled to 8 bits. A mask of no bits is a channel the
// file does not have.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  uint64_t max = 0;

  uint8_t Sample(uint32_t pixel, uint8_t absent) const {
    if (mask == 0) return absent;
    return uint8_t((((pixel & mask) >> shift) * 255 + max / 2) / max);
  }
};

bool MakeChannel(uint32_t mask, Channel* channel) {
  *channel = {};
  if (mask == 0) return true;
  const int shift = std::countr_zero(mask);
  const uint32_t bits = mask >> shift;
  if ((bits & (bits + 1)) != 0) return false;  // the bits must be one run
  *channel = {mask, shift, bits};
  return true;
}

struct BmpLayout {
  int width = 0;
  int height = 0;
  bool topDown = false;
  int bitCount = 0;
  uint32_t compression = kRgb;
  size_t bitsOffset = 0;
  size_t bitsSize = 0;  // bytes from bitsOffset that belong to the bitmap
  Channel red, green, blue, alpha;
  std::array<uint32_t, 256> palette{};
  size_t paletteSize = 0;
};

// Reads and checks everything before the pixels.
bool ReadLayout(const uint8_t* data, size_t size, BmpLayout* out, std::string* error) {
  if (size < 18) return ImageError(error, "bmp: the file is truncated");
  if (data[0] != 'B' || data[1] != 'M') return ImageError(error, "bmp: not a BMP file");
  // A stated file size past the end is a lie; a smaller one (some OS/2 writers put the size of
  // the headers there) does no harm and is not used.
  if (U32(data + 2) > size) return ImageError(error, "bmp: the file is shorter than it says");
  const size_t bitsOffset = U32(data + 10);
  const uint32_t headerSize = U32(data + 14);
  switch (headerSize) {
    case 12: case 16: case 40: case 52: case 56: case 64: case 108: case 124: break;
    default: return ImageError(error, "bmp: unknown header size");
  }
  if (14 + size_t{headerSize} > size) return ImageError(error, "bmp: the file is truncated");
  const uint8_t* h = data + 14;
  const bool core = headerSize == 12;
  int64_t width, height;
  uint32_t planes;
  uint32_t compression = kRgb, sizeImage = 0, colorsUsed = 0;
  if (core) {
    width = U16(h + 4);
    height = U16(h + 6);
    planes = U16(h + 8);
    out->bitCount = U16(h + 10);
  } else {
    width = int32_t(U32(h + 4));
    height = int32_t(U32(h + 8));
    planes = U16(h + 12);
    out->bitCount = U16(h + 14);
    if (headerSize >= 40) {
      compression = U32(h + 16);
      sizeImage = U32(h + 20);
      colorsUsed = U32(h + 32);
    }
  }
  if (planes != 1) return ImageError(error, "bmp: the plane count is not 1");
  if (headerSize == 64 && (compression == 3 || compression == 4)) {
    return ImageError(error, "bmp: OS/2 Huffman and RLE24 compression are not supported");
  }
  out->topDown = height < 0;
  if (height < 0) height = -height;
  if (!CheckImageSize(width, height, error)) return false;
  out->width = int(width);
  out->height = int(height);
  out->compression = compression;

  const int bits = out->bitCount;
  bool valid = false;
  switch (compression) {
    case kRgb: valid = bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 ||
                       bits == 24 || bits == 32; break;
    case kRle8: valid = bits == 8; break;
    case kRle4: valid = bits == 4; break;
    case kBitFields: case kAlphaBitFields: valid = bits == 16 || bits == 32; break;
    default: break;
  }
  if (!valid) return ImageError(error, "bmp: unsupported bit count or compression");
  if (out->topDown && (compression == kRle8 || compression == kRle4)) {
    return ImageError(error, "bmp: a compressed bitmap cannot be top-down");
  }

  // Masks: inside the larger headers, or after a 40-byte one.
  uint32_t masks[4] = {0, 0, 0, 0};
  size_t paletteStart = 14 + size_t{headerSize};
  if (compression == kBitFields || compression == kAlphaBitFields) {
    size_t count = headerSize >= 56 ? 4 : 3;
    if (headerSize == 40) {
      count = compression == kAlphaBitFields ? 4 : 3;
      if (paletteStart + 4 * count > size) return ImageError(error, "bmp: the file is truncated");
      paletteStart += 4 * count;
    }
    for (size_t i = 0; i < count; ++i) masks[i] = U32(h + 40 + 4 * i);
  } else if (bits == 16) {
    masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
  } else if (bits == 32) {
    masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
  }
  if (!MakeChannel(masks[0], &out->red) || !MakeChannel(masks[1], &out->green) ||
      !MakeChannel(masks[2], &out->blue) || !MakeChannel(masks[3], &out->alpha)) {
    return ImageError(error, "bmp: a colour mask is not one run of bits");
  }

  if (bitsOffset < paletteStart || bitsOffset > size) {
    return ImageError(error, "bmp: the pixel offset is outside the file");
  }
  if (bits <= 8) {
    // The core header has no colour count: its palette fills the room up to the pixels. A
    // stated count must fit in that room; only the first 256 entries can be used.
    const size_t entryBytes = core ? 3 : 4;
    const size_t room = (bitsOffset - paletteStart) / entryBytes;
    size_t count = size_t{1} << bits;
    if (colorsUsed != 0) {
      if (colorsUsed > room) return ImageError(error, "bmp: the palette does not fit the file");
      count = std::min<size_t>(colorsUsed, 256);
    }
    count = std::min(count, room);
    if (count == 0) return ImageError(error, "bmp: the palette is missing");
    for (size_t i = 0; i < count; ++i) {
      const uint8_t* e = data + paletteStart + i * entryBytes;
      out->palette[i] = 0xFF000000u | uint32_t(e[2]) << 16 | uint32_t(e[1]) << 8 | e[0];
    }
    out->paletteSize = count;
  }

  const size_t available = size - bitsOffset;
  if (sizeImage > available) {
    return ImageError(error, "bmp: the pixel data is shorter than it says");
  }
  out->bitsOffset = bitsOffset;
  out->bitsSize = available;
  if (compression == kRle8 || compression == kRle4) {
    if (sizeImage != 0) out->bitsSize = sizeImage;  // the compressed stream's own length
  } else {
    const uint64_t stride = (uint64_t(out->width) * bits + 31) / 32 * 4;
    if (stride * uint64_t(out->height) > available) {
      return ImageError(error, "bmp: the pixel data is truncated");
    }
  }
  return true;
}

bool DecodeRows(const uint8_t* data, const BmpLayout& l, uint32_t* pixels, std::string* error) {
  const size_t stride = (size_t(l.width) * l.bitCount + 31) / 32 * 4;
  for (int y = 0; y < l.height; ++y) {
    const uint8_t* src = data + l.bitsOffset + stride * size_t(l.topDown ? y : l.height - 1 - y);
    uint32_t* dst = pixels + size_t(y) * l.width;
    for (int x = 0; x < l.width; ++x) {
      uint32_t value;
      switch (l.bitCount) {
        case 1: case 2: case 4: case 8: {
          const size_t bit = size_t(x) * l.bitCount;
          const unsigned mask = (1u << l.bitCount) - 1;
          const unsigned index = (src[bit / 8] >> (8 - l.bitCount - bit % 8)) & mask;
          if (index >= l.paletteSize) {
            return ImageError(error, "bmp: a palette index is out of range");
          }
          dst[x] = l.palette[index];
          continue;
        }
        case 24:
          dst[x] = 0xFF000000u | uint32_t(src[3 * x + 2]) << 16 | uint32_t(src[3 * x + 1]) << 8 |
                   src[3 * x];
          continue;
        case 16: value = U16(src + 2 * x); break;
        default: value = U32(src + 4 * x); break;
      }
      const uint32_t a = l.alpha.Sample(value, 0xFF), r = l.red.Sample(value, 0),
                     g = l.green.Sample(value, 0), b = l.blue.Sample(value, 0);
      dst[x] = a << 24 | r << 16 | g << 8 | b;
    }
  }
  return true;
}

// RLE8 and RLE4. Pixels the stream skips (deltas, early ends of line or bitmap) stay
// transparent. A run that leaves its row or the bitmap is refused, as is a stream that stops
// before the end-of-bitmap mark with rows still to come.
bool DecodeRle(const uint8_t* data, const BmpLayout& l, uint32_t* pixels, std::string* error) {
  const bool four = l.compression == kRle4;
  const uint8_t* p = data + l.bitsOffset;
  const uint8_t* const end = p + l.bitsSize;
  int64_t x = 0, y = 0;  // y counts rows from the bottom
  auto put = [&](unsigned index) {
    if (x >= l.width || y >= l.height || index >= l.paletteSize) return false;
    pixels[size_t(l.height - 1 - y) * l.width + size_t(x)] = l.palette[index];
    ++x;
    return true;
  };
  const char* const overrun = "bmp: RLE data runs outside the bitmap or palette";
  while (end - p >= 2) {
    const unsigned count = p[0], code = p[1];
    p += 2;
    if (count > 0) {
      for (unsigned i = 0; i < count; ++i) {
        const unsigned index = !four ? code : (i % 2 == 0 ? code >> 4 : code & 0x0F);
        if (!put(index)) return ImageError(error, overrun);
      }
      continue;
    }
    if (code == 0) {
      x = 0;
      ++y;
    } else if (code == 1) {
      return true;
    } else if (code == 2) {
      if (end - p < 2) break;
      x += p[0];
      y += p[1];
      p += 2;
      if (x > l.width || y > l.height) return ImageError(error, overrun);
    } else {
      const size_t bytes = four ? (code + 1) / 2 : code;
      const size_t padded = bytes + (bytes & 1);
      if (size_t(end - p) < padded) break;
      for (unsigned i = 0; i < code; ++i) {
        const unsigned index = !four ? p[i] : (i % 2 == 0 ? p[i / 2] >> 4 : p[i / 2] & 0x0F);
        if (!put(index)) return ImageError(error, overrun);
      }
      p += padded;
    }
  }
  if (y >= l.height) return true;  // every row was given; only the closing mark is missing
  return ImageError(error, "bmp: RLE data is truncated");
}

}  // namespace

bool DecodeBmp(const uint8_t* data, size_t size, DecodedImage* image, std::string* error) {
  if (data == nullptr || image == nullptr) return ImageError(error, "bmp: no data");
  BmpLayout layout;
  if (!ReadLayout(data, size, &layout, error)) return false;
  DecodedImage result;
  result.width = layout.width;
  result.height = layout.height;
  result.pixels.assign(size_t(layout.width) * size_t(layout.height), 0);
  const bool rle = layout.compression == kRle8 || layout.compression == kRle4;
  if (!(rle ? DecodeRle : DecodeRows)(data, layout, result.pixels.data(), error)) return false;
  UpdateHasAlpha(&result);
  *image = std::move(result);
  return true;
}

}  // namespace kel
