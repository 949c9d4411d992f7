// PNG files through libpng: every colour type and bit depth read as 8-bit RGBA, and the writer
// behind screenshots.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include "gdi/image/image_codec.h"

namespace kel {
namespace {

// Ancillary chunks that libpng would decompress or keep (text, profiles) are skipped unread,
// and none may ask for more than this.
constexpr png_alloc_size_t kMaxChunkBytes = 1 << 20;

// What the callbacks share with the code that drives libpng.
struct PngIo {
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t pos = 0;
  std::vector<uint8_t>* out = nullptr;
  char message[160] = "";
};

void OnPngError(png_structp png, png_const_charp message) {
  auto* io = static_cast<PngIo*>(png_get_error_ptr(png));
  std::snprintf(io->message, sizeof io->message, "png: %s", message);
  png_longjmp(png, 1);
}

// A warning is a damaged ancillary chunk that libpng has already dropped: nothing to report.
void OnPngWarning(png_structp, png_const_charp) {}

void ReadFromMemory(png_structp png, png_bytep out, size_t length) {
  auto* io = static_cast<PngIo*>(png_get_io_ptr(png));
  if (length > io->size - io->pos) png_error(png, "the file is truncated");
  std::memcpy(out, io->data + io->pos, length);
  io->pos += length;
}

void WriteToVector(png_structp png, png_bytep bytes, size_t length) {
  auto* io = static_cast<PngIo*>(png_get_io_ptr(png));
  bool stored = true;
  try {
    io->out->insert(io->out->end(), bytes, bytes + length);
  } catch (const std::bad_alloc&) {
    stored = false;
  }
  if (!stored) png_error(png, "out of memory");  // jumps, so not from inside the handler
}

void FlushNothing(png_structp) {}

// libpng reports an error by jumping back to the last setjmp. That happens only here, and every
// step run here holds plain C data alone, so the jump never skips a destructor.
template <typename Step>
bool PngGuarded(png_structp png, const Step& step) {
  if (setjmp(png_jmpbuf(png))) return false;
  step();
  return true;
}

class PngReadStruct {
 public:
  explicit PngReadStruct(PngIo* io)
      : png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, io, OnPngError, OnPngWarning)),
        info_(png_ != nullptr ? png_create_info_struct(png_) : nullptr) {}
  ~PngReadStruct() { png_destroy_read_struct(&png_, info_ != nullptr ? &info_ : nullptr, nullptr); }
  PngReadStruct(const PngReadStruct&) = delete;
  PngReadStruct& operator=(const PngReadStruct&) = delete;
  bool Ok() const { return info_ != nullptr; }
  png_structp Png() const { return png_; }
  png_infop Info() const { return info_; }

 private:
  png_structp png_;
  png_infop info_;
};

class PngWriteStruct {
 public:
  explicit PngWriteStruct(PngIo* io)
      : png_(png_create_write_struct(PNG_LIBPNG_VER_STRING, io, OnPngError, OnPngWarning)),
        info_(png_ != nullptr ? png_create_info_struct(png_) : nullptr) {}
  ~PngWriteStruct() { png_destroy_write_struct(&png_, info_ != nullptr ? &info_ : nullptr); }
  PngWriteStruct(const PngWriteStruct&) = delete;
  PngWriteStruct& operator=(const PngWriteStruct&) = delete;
  bool Ok() const { return info_ != nullptr; }
  png_structp Png() const { return png_; }
  png_infop Info() const { return info_; }

 private:
  png_structp png_;
  png_infop info_;
};

// Asks libpng for 8-bit RGBA whatever the file holds. Gamma is left alone: the samples are
// taken as they are stored.
void RequestRgba8(png_structp png) {
  png_set_expand(png);  // palette to RGB, gray below 8 bits to 8, tRNS to alpha
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);  // only where there is no alpha yet
  png_set_interlace_handling(png);
}

}  // namespace

bool DecodePng(const uint8_t* data, size_t size, DecodedImage* image, std::string* error) {
  if (data == nullptr || image == nullptr) return ImageError(error, "png: no data");
  if (size < 8 || png_sig_cmp(data, 0, 8) != 0) return ImageError(error, "png: not a PNG file");
  PngIo io;
  io.data = data;
  io.size = size;
  PngReadStruct reader(&io);
  if (!reader.Ok()) return ImageError(error, "png: out of memory");
  png_structp png = reader.Png();
  png_infop info = reader.Info();

  png_uint_32 width = 0;
  png_uint_32 height = 0;
  size_t rowBytes = 0;
  const bool headerRead = PngGuarded(png, [&] {
    png_set_read_fn(png, &io, ReadFromMemory);
    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_read_info(png, info);
    RequestRgba8(png);
    png_read_update_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    rowBytes = png_get_rowbytes(png, info);
  });
  if (!headerRead) return ImageError(error, io.message);
  if (!CheckImageSize(width, height, error)) return false;
  if (rowBytes != size_t{width} * 4) return ImageError(error, "png: unexpected row layout");

  DecodedImage result;
  result.width = static_cast<int>(width);
  result.height = static_cast<int>(height);
  result.pixels.resize(size_t{width} * height);
  std::vector<png_bytep> rows(height);
  for (png_uint_32 y = 0; y < height; ++y) {
    rows[y] = reinterpret_cast<png_bytep>(result.pixels.data() + size_t{y} * width);
  }
  const bool pixelsRead = PngGuarded(png, [&] {
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
  });
  if (!pixelsRead) return ImageError(error, io.message);

  // libpng left R, G, B, A bytes in each pixel's place; make them 0xAARRGGBB values.
  for (uint32_t& pixel : result.pixels) {
    uint8_t rgba[4];
    std::memcpy(rgba, &pixel, 4);
    pixel = uint32_t{rgba[3]} << 24 | uint32_t{rgba[0]} << 16 | uint32_t{rgba[1]} << 8 | rgba[2];
  }
  UpdateHasAlpha(&result);
  *image = std::move(result);
  return true;
}

bool EncodePng(int width, int height, const uint32_t* pixels, std::vector<uint8_t>* png) {
  if (pixels == nullptr || png == nullptr || !CheckImageSize(width, height, nullptr)) return false;
  const size_t count = size_t(width) * size_t(height);
  bool opaque = true;
  for (size_t i = 0; i < count && opaque; ++i) opaque = (pixels[i] >> 24) == 0xFF;
  const int channels = opaque ? 3 : 4;

  std::vector<uint8_t> out;
  std::vector<uint8_t> row(size_t(width) * channels);
  PngIo io;
  io.out = &out;
  PngWriteStruct writer(&io);
  if (!writer.Ok()) return false;
  png_structp ps = writer.Png();
  png_infop info = writer.Info();
  const bool written = PngGuarded(ps, [&] {
    png_set_write_fn(ps, &io, WriteToVector, FlushNothing);
    png_set_IHDR(ps, info, width, height, 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(ps, info);
    for (int y = 0; y < height; ++y) {
      const uint32_t* src = pixels + size_t(y) * width;
      uint8_t* dst = row.data();
      for (int x = 0; x < width; ++x, dst += channels) {
        dst[0] = uint8_t(src[x] >> 16);
        dst[1] = uint8_t(src[x] >> 8);
        dst[2] = uint8_t(src[x]);
        if (!opaque) dst[3] = uint8_t(src[x] >> 24);
      }
      png_write_row(ps, row.data());
    }
    png_write_end(ps, nullptr);
  });
  if (!written) return false;
  *png = std::move(out);
  return true;
}

}  // namespace kel
