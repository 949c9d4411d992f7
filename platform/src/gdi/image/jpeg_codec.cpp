// JPEG files through libjpeg-turbo: gray, YCbCr and RGB as RGB; CMYK and YCCK converted from
// the inks. libjpeg's errors jump back to us instead of ending the process.
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first

#include <jpeglib.h>
#include <jerror.h>

#include "gdi/image/image_codec.h"

namespace kel {
namespace {

// A progressive file can repeat scans without end, each costing a pass over the picture.
constexpr int kMaxScans = 500;
// The most that libjpeg may hold at once (a progressive 4096 x 4096 CMYK picture needs 128 MB
// of coefficients); past it, it reports an error instead of using a backing store.
constexpr long kMaxDecoderMemory = 160L << 20;

struct JpegErrors {
  jpeg_error_mgr manager;  // first, so libjpeg's pointer to it is a pointer to this
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX + 8];
};

[[noreturn]] void OnJpegError(j_common_ptr cinfo) {
  auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
  char text[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, text);
  std::snprintf(errors->message, sizeof errors->message, "jpeg: %s", text);
  std::longjmp(errors->jump, 1);
}

// Corrupt-data warnings are recovered from, but a file that ends early is an error, not a
// picture with its bottom filled in.
void OnJpegMessage(j_common_ptr cinfo, int level) {
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) OnJpegError(cinfo);
}

void OnJpegProgress(j_common_ptr cinfo) {
  auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (dinfo->input_scan_number > kMaxScans) {
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    std::snprintf(errors->message, sizeof errors->message, "jpeg: too many scans");
    std::longjmp(errors->jump, 1);
  }
}

// libjpeg reports an error by jumping back to the setjmp here. Every step run here holds plain
// C data alone, so the jump never skips a destructor.
template <typename Step>
bool JpegGuarded(JpegErrors& errors, const Step& step) {
  if (setjmp(errors.jump)) return false;
  step();
  return true;
}

class JpegDecompressor {
 public:
  JpegDecompressor() {
    jpeg_std_error(&errors_.manager);
    errors_.manager.error_exit = OnJpegError;
    errors_.manager.emit_message = OnJpegMessage;
    errors_.message[0] = '\0';
    cinfo_.err = &errors_.manager;
    progress_.progress_monitor = OnJpegProgress;
  }
  // Safe whether or not creation got far: libjpeg frees only what it made.
  ~JpegDecompressor() { jpeg_destroy_decompress(&cinfo_); }
  JpegDecompressor(const JpegDecompressor&) = delete;
  JpegDecompressor& operator=(const JpegDecompressor&) = delete;

  bool Create() {
    return JpegGuarded(errors_, [&] {
      jpeg_create_decompress(&cinfo_);
      cinfo_.progress = &progress_;
      cinfo_.mem->max_memory_to_use = kMaxDecoderMemory;
    });
  }
  jpeg_decompress_struct& Info() { return cinfo_; }
  JpegErrors& Errors() { return errors_; }

 private:
  jpeg_decompress_struct cinfo_{};
  jpeg_progress_mgr progress_{};
  JpegErrors errors_{};
};

// One row of libjpeg output to 0xAARRGGBB pixels.
void ConvertRow(const JSAMPLE* src, int width, bool cmyk, bool adobe, uint32_t* dst) {
  for (int x = 0; x < width; ++x) {
    uint32_t r, g, b;
    if (!cmyk) {
      r = src[3 * x], g = src[3 * x + 1], b = src[3 * x + 2];
    } else {
      // Adobe's files store the inks inverted (255 is no ink); others store them as they are.
      uint32_t c = src[4 * x], m = src[4 * x + 1], y = src[4 * x + 2], k = src[4 * x + 3];
      if (!adobe) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
      r = (c * k + 127) / 255, g = (m * k + 127) / 255, b = (y * k + 127) / 255;
    }
    dst[x] = 0xFF000000u | r << 16 | g << 8 | b;
  }
}

}  // namespace

bool DecodeJpeg(const uint8_t* data, size_t size, DecodedImage* image, std::string* error) {
  if (data == nullptr || image == nullptr) return ImageError(error, "jpeg: no data");
  if (size < 3 || data[0] != 0xFF || data[1] != 0xD8) {
    return ImageError(error, "jpeg: not a JPEG file");
  }
  JpegDecompressor decoder;
  if (!decoder.Create()) return ImageError(error, decoder.Errors().message);
  jpeg_decompress_struct& cinfo = decoder.Info();

  bool cmyk = false;
  const bool headerRead = JpegGuarded(decoder.Errors(), [&] {
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  });
  if (!headerRead) return ImageError(error, decoder.Errors().message);
  if (!CheckImageSize(cinfo.image_width, cinfo.image_height, error)) return false;
  const J_COLOR_SPACE space = cinfo.jpeg_color_space;
  if (space != JCS_GRAYSCALE && space != JCS_YCbCr && space != JCS_RGB && !cmyk) {
    return ImageError(error, "jpeg: unsupported colour space");
  }

  DecodedImage result;
  result.width = int(cinfo.image_width);
  result.height = int(cinfo.image_height);
  result.pixels.resize(size_t(result.width) * size_t(result.height));
  std::vector<JSAMPLE> row(size_t(result.width) * 4);
  const bool adobe = cinfo.saw_Adobe_marker;
  bool complete = false;
  const bool pixelsRead = JpegGuarded(decoder.Errors(), [&] {
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_width != cinfo.image_width || cinfo.output_height != cinfo.image_height ||
        cinfo.output_components != (cmyk ? 4 : 3)) {
      return;
    }
    JSAMPROW rows[1] = {row.data()};
    while (cinfo.output_scanline < cinfo.output_height) {
      const JDIMENSION y = cinfo.output_scanline;
      if (jpeg_read_scanlines(&cinfo, rows, 1) != 1) return;
      uint32_t* dst = result.pixels.data() + size_t(y) * size_t(result.width);
      ConvertRow(row.data(), result.width, cmyk, adobe, dst);
    }
    jpeg_finish_decompress(&cinfo);
    complete = true;
  });
  if (!pixelsRead) return ImageError(error, decoder.Errors().message);
  if (!complete) return ImageError(error, "jpeg: the decoder stopped early");
  result.hasAlpha = false;
  *image = std::move(result);
  return true;
}

}  // namespace kel
