// The image readers and the PNG writer on small inputs made here: good ones written with the
// formats' own libraries (or by hand for BMP), and broken ones cut or patched from them.
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <array>
#include <cstring>
#include <functional>

#include <gif_lib.h>
#include <jpeglib.h>

#include "image_test_util.h"

namespace kel::test {
namespace {

using Bytes = std::vector<uint8_t>;

// Builds a good file for each format as a byte vector, patches or cuts copies of it at fixed
// header offsets, and checks that the decoders take the former and refuse the latter. The Put
// helpers overwrite bytes already in the vector, so the offset must lie inside it; the
// little-endian pair serves BMP and GIF, the big-endian pair PNG and JPEG. Formats() ties a good
// file to its decoder and to the length below which a prefix must fail, and ExpectRefused holds
// the checks on a refusal. Later tests compare decoded pixels, as 0xAARRGGBB values, with pictures
// written out by hand.
void Put16(Bytes& b, size_t at, uint32_t v) { b[at] = uint8_t(v), b[at + 1] = uint8_t(v >> 8); }
void Put32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}
// Most significant byte first, the order PNG uses for its sizes and checksums: 5000 is stored as
// 00 00 13 88.
void PutBig32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
}
void PutBig16(Bytes& b, size_t at, uint32_t v) { b[at] = uint8_t(v >> 8), b[at + 1] = uint8_t(v); }

// pixels must hold width * height values, top row first. hasAlpha is left as DecodedImage sets it,
// since SamePixels does not look at it.
DecodedImage Picture(int width, int height, std::vector<uint32_t> pixels) {
  DecodedImage image;
  image.width = width;
  image.height = height;
  image.pixels = std::move(pixels);
  return image;
}

// --- Fixtures -------------------------------------------------------------------------------

Bytes MakePng(int width, int height, const std::vector<uint32_t>& pixels) {
  Bytes png;
  // EXPECT does not stop the helper, so a failed encode is reported here and the caller goes on
  // with whatever png then holds.
  EXPECT_TRUE(EncodePng(width, height, pixels.data(), &png));
  return png;
}

// A PNG whose IHDR claims another size, with its checksum made right again so that only the
// size is wrong.
Bytes PngWithSize(Bytes png, uint32_t width, uint32_t height) {
  // The width sits at 16, after the 8-byte signature, the 4-byte chunk length and the 4-byte chunk
  // type; the height follows at 20.
  PutBig32(png, 16, width);
  PutBig32(png, 20, height);
  uint32_t crc = 0xFFFFFFFFu;
  // The checksum covers the chunk type and its 13 data bytes, 12 to 28, but not the length before
  // them. It is stored right behind them, at 29.
  for (size_t i = 12; i < 29; ++i) {
    crc ^= png[i];
    // One bit of the reflected CRC-32 at a time: 0u - (crc & 1) is all ones when the low bit is
    // set and zero otherwise, so the polynomial is mixed in exactly when a one is shifted out.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  PutBig32(png, 29, ~crc);
  return png;
}

// A bitmap with a 40-byte header; rows holds the pixel data as stored (bottom-up, padded).
Bytes MakeBmp(int32_t width, int32_t height, uint16_t bits, uint32_t compression,
              const std::vector<uint32_t>& palette, const Bytes& rows) {
  // 54 is the 14-byte file header plus the 40-byte info header. A palette entry takes 4 bytes, so
  // the two-colour palette of the RLE test puts the pixels at 62.
  const size_t offset = 54 + 4 * palette.size();
  Bytes b(offset, 0);
  b[0] = 'B', b[1] = 'M';
  Put32(b, 2, uint32_t(offset + rows.size()));
  Put32(b, 10, uint32_t(offset));
  Put32(b, 14, 40);
  Put32(b, 18, uint32_t(width));
  // A negative height passes through the cast as two's complement, which is how a BMP marks rows
  // stored top down.
  Put32(b, 22, uint32_t(height));
  Put16(b, 26, 1);
  Put16(b, 28, bits);
  Put32(b, 30, compression);
  Put32(b, 34, uint32_t(rows.size()));
  Put32(b, 46, uint32_t(palette.size()));
  // Written little-endian, a 0x00RRGGBB value lands as blue, green, red, zero, the byte order of a
  // BMP palette entry.
  for (size_t i = 0; i < palette.size(); ++i) Put32(b, 54 + 4 * i, palette[i]);
  b.insert(b.end(), rows.begin(), rows.end());
  return b;
}

// 3 x 2 pixels of 24 bits: rows of 9 bytes padded to 12, stored bottom row first.
const std::vector<uint32_t> kBmpPixels = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF,
                                          0xFFFFFFFF, 0xFF000000, 0xFF808080};
// Both settings describe the same picture, kBmpPixels. Only the order of the stored rows and the
// sign of the height differ, so a reader must turn the rows over in one case and not in the other.
Bytes Bmp24(bool topDown) {
  Bytes rows;
  for (int r = 0; r < 2; ++r) {
    // r counts rows as stored and y rows as seen: bottom-up, the first stored row is y = 1, so it
    // starts at pixel 3, the white one.
    const int y = topDown ? r : 1 - r;
    for (int x = 0; x < 3; ++x) {
      const uint32_t p = kBmpPixels[size_t(y * 3 + x)];
      rows.insert(rows.end(), {uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16)});
    }
    // 3 pixels take 9 bytes, and rows are aligned to 4, hence 3 bytes of padding.
    rows.insert(rows.end(), 3, 0);
  }
  return MakeBmp(3, topDown ? -2 : 2, 24, 0, {}, rows);
}

// One image of a GIF, placed on the screen by left and top. indexes needs width * height entries
// even when the frame is interlaced, since MakeGif does the reordering.
struct GifFrame {
  int left, top, width, height;
  bool interlace;
  std::vector<uint8_t> indexes;  // row by row, top to bottom
  // The palette index to be treated as clear. Below zero, no graphics control block is written for
  // the frame.
  int transparent = -1;
  // Empty means that the frame uses the global colours. Otherwise the count must be a power of
  // two, or GifMakeMapObject returns null.
  std::vector<GifColorType> localColors;
};

// The output callback of giflib. UserData is the Bytes pointer given to EGifOpen, and returning
// less than length would be taken as a failed write.
int WriteToBytes(GifFileType* gif, const GifByteType* data, int length) {
  auto* out = static_cast<Bytes*>(gif->UserData);
  out->insert(out->end(), data, data + length);
  return length;
}

// Writes the frames in the order given and returns the whole file. The number of colours must be a
// power of two here too. giflib is called in file order: screen, then for each frame its
// extension, descriptor and lines, then the close.
Bytes MakeGif(int width, int height, std::vector<GifColorType> colors,
              const std::vector<GifFrame>& frames) {
  Bytes out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, WriteToBytes, &error);
  EXPECT_NE(gif, nullptr);
  // Asks for the 89a signature, the format that defines the graphics control extension written
  // below for transparent frames.
  EGifSetGifVersion(gif, true);
  ColorMapObject* global = GifMakeMapObject(int(colors.size()), colors.data());
  EXPECT_EQ(EGifPutScreenDesc(gif, width, height, 8, 0, global), GIF_OK);
  // giflib keeps its own copy of a colour map, so this one can be released as soon as the screen
  // descriptor is written. The same goes for the local maps.
  GifFreeMapObject(global);
  for (const GifFrame& f : frames) {
    // The control block applies to the next image in the file, so it has to go out before the
    // image descriptor.
    if (f.transparent >= 0) {
      GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, f.transparent};
      GifByteType block[4];
      EGifGCBToExtension(&gcb, block);
      EXPECT_EQ(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, block), GIF_OK);
    }
    ColorMapObject* local = f.localColors.empty()
        ? nullptr : GifMakeMapObject(int(f.localColors.size()), f.localColors.data());
    EXPECT_EQ(EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlace, local), GIF_OK);
    if (local != nullptr) GifFreeMapObject(local);
    // giflib stores lines in the order it receives them, even with the interlace flag set, so the
    // four passes are worked out here. For a height of 11 the order is 0, 8, then 4, then 2, 6,
    // 10, then 1, 3, 5, 7, 9. Without interlacing a single pass runs straight down.
    std::vector<int> order;
    for (int pass = 0; pass < (f.interlace ? 4 : 1); ++pass) {
      const int start = f.interlace ? std::array{0, 4, 2, 1}[size_t(pass)] : 0;
      const int step = f.interlace ? std::array{8, 8, 4, 2}[size_t(pass)] : 1;
      for (int y = start; y < f.height; y += step) order.push_back(y);
    }
    for (int y : order) {
      std::vector<GifPixelType> line(f.indexes.begin() + y * f.width,
                                     f.indexes.begin() + (y + 1) * f.width);
      EXPECT_EQ(EGifPutLine(gif, line.data(), f.width), GIF_OK);
    }
  }
  // Closing writes the final ';' and frees gif, so out is complete only after this call.
  EXPECT_EQ(EGifCloseFile(gif, &error), GIF_OK);
  return out;
}

// In the same order as kQuadrants, so an index into this palette also picks the matching ARGB
// value there. The interlace test relies on it.
const std::vector<GifColorType> kGifColors = {
    {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
constexpr uint32_t kArgbRed = 0xFFFF0000, kArgbGreen = 0xFF00FF00, kArgbBlue = 0xFF0000FF, kArgbWhite = 0xFFFFFFFF;

// The rows are red, green, blue, white and then the reverse. With no control block the image
// descriptor directly follows the 13 header bytes and 12 colour bytes, which the patched offsets
// in the header test depend on.
Bytes SmallGif() {
  return MakeGif(4, 2, kGifColors, {{0, 0, 4, 2, false, {0, 1, 2, 3, 3, 2, 1, 0}}});
}

// A JPEG of samples (components per pixel as the space needs), optionally with its own scans.
Bytes MakeJpeg(int width, int height, J_COLOR_SPACE space, int components, const Bytes& samples,
               bool progressive, const std::vector<jpeg_scan_info>& scans = {}) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors{};
  // The error manager must be in place before jpeg_create_compress, which already reports through
  // it. The standard one ends the process on a fatal error, so a bad parameter here stops the test
  // program.
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  // A null buffer makes jpeg_mem_dest allocate and grow the memory itself. The pointer and size
  // are final only after jpeg_finish_compress, and the buffer is then freed here, as
  // jpeg_destroy_compress does not do it.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = JDIMENSION(width);
  cinfo.image_height = JDIMENSION(height);
  cinfo.input_components = components;
  cinfo.in_color_space = space;
  // The defaults depend on in_color_space, so that is set first. They also reset the sampling
  // factors and the scan script, so the changes below have to come after this call.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 100, TRUE);
  // Full-resolution chroma, so that no colour bleeds over the edge of a flat area.
  cinfo.comp_info[0].h_samp_factor = cinfo.comp_info[0].v_samp_factor = 1;
  if (progressive) jpeg_simple_progression(&cinfo);
  // A given script takes the place of the one chosen above. libjpeg keeps the pointer and not a
  // copy, so scans has to live until compression is finished.
  if (!scans.empty()) {
    cinfo.scan_info = scans.data();
    cinfo.num_scans = int(scans.size());
  }
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // Samples are packed without row padding, so row n starts at n * width * components. The cast
    // is needed because libjpeg takes non-const rows, although it only reads them here.
    JSAMPROW row = const_cast<JSAMPLE*>(samples.data()) +
                   size_t(cinfo.next_scanline) * size_t(width) * size_t(components);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  Bytes out(buffer, buffer + size);
  jpeg_destroy_compress(&cinfo);
  std::free(buffer);
  return out;
}

// 32 x 32 in four flat 16 x 16 quadrants, so no block straddles two colours.
const uint32_t kQuadrants[4] = {kArgbRed, kArgbGreen, kArgbBlue, kArgbWhite};
// x and y must be in 0 to 31. For example (20, 5) gives 0 * 2 + 1, green, and (5, 20) gives 1 * 2
// + 0, blue.
uint32_t QuadrantAt(int x, int y) { return kQuadrants[(y / 16) * 2 + x / 16]; }

Bytes RgbQuadrantJpeg(bool progressive) {
  Bytes samples;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const uint32_t p = QuadrantAt(x, y);
      samples.insert(samples.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
    }
  }
  return MakeJpeg(32, 32, JCS_RGB, 3, samples, progressive);
}

// Returns the position of the 0xFF byte of the first match. It compares raw bytes and does not
// walk the segments. If nothing matches, the test is marked failed and 0 keeps the callers'
// offsets usable.
size_t FindMarker(const Bytes& b, uint8_t marker) {
  for (size_t i = 0; i + 1 < b.size(); ++i) {
    if (b[i] == 0xFF && b[i + 1] == marker) return i;
  }
  ADD_FAILURE() << "marker not found";
  return 0;
}

// 0xC0 is the baseline frame header, so this works on a non-progressive file. Behind the marker
// come 2 bytes of length and 1 of precision, which puts the height at 5 and the width at 7. JPEG
// has no checksum to update.
Bytes JpegWithSize(Bytes jpeg, uint32_t width, uint32_t height) {
  const size_t sof = FindMarker(jpeg, 0xC0);
  PutBig16(jpeg, sof + 5, height);
  PutBig16(jpeg, sof + 7, width);
  return jpeg;
}

// n must not exceed b.size().
Bytes Prefix(const Bytes& b, size_t n) { return Bytes(b.begin(), b.begin() + std::ptrdiff_t(n)); }

// --- Tests ----------------------------------------------------------------------------------

using Decoder = std::function<bool(const uint8_t*, size_t, DecodedImage*, std::string*)>;

// A reader under test together with a file it must accept. decode is the format's own entry point,
// called directly so that a refusal comes from that reader.
struct Format {
  const char* name;
  Decoder decode;
  Bytes good;
  size_t essential;  // every shorter prefix must be refused
};

// BrokenHeadersAndSizesAreRefused picks the entries by position, so the order png, bmp, gif, jpeg
// has to stay.
std::vector<Format> Formats() {
  const std::vector<uint32_t> pixels = {kArgbRed, kArgbGreen, 0x80FFFFFF, 0x00000000, kArgbBlue, kArgbWhite};
  const Bytes png = MakePng(3, 2, pixels), bmp = Bmp24(false), gif = SmallGif(),
              jpeg = RgbQuadrantJpeg(false);
  return {{"png", DecodePng, png, png.size()},
          {"bmp", DecodeBmp, bmp, bmp.size()},
          // The closing ';' comes after the first frame, which is all that is read.
          {"gif", DecodeGif, gif, gif.size() - 1},
          {"jpeg", DecodeJpeg, jpeg, jpeg.size()}};
}

// A refusal has to return false, give a reason and leave no pixels behind. The same bytes must
// also fail through DecodeImage, which Decode calls.
void ExpectRefused(const Format& format, const Bytes& bytes, const std::string& what) {
  DecodedImage image;
  std::string error;
  EXPECT_FALSE(format.decode(bytes.data(), bytes.size(), &image, &error)) << what;
  EXPECT_FALSE(error.empty()) << what;
  EXPECT_TRUE(image.pixels.empty()) << what;
  EXPECT_FALSE(Decode(bytes).ok) << what;
}

TEST(ImageReaders, EveryTruncationOfAGoodFileIsRefused) {
  for (const Format& format : Formats()) {
    SCOPED_TRACE(format.name);
    const Decoded whole = Decode(format.good);
    // The uncut file has to decode first; otherwise the refusals below would prove nothing about
    // the cuts.
    ASSERT_TRUE(whole.ok) << whole.error;
    // Starts with no bytes at all, where data() may be null. For the GIF the last length tried is
    // two bytes short of the file, because the prefix lacking just the ';' is allowed to decode.
    for (size_t n = 0; n < format.essential; ++n) {
      ExpectRefused(format, Prefix(format.good, n), "first " + std::to_string(n) + " bytes");
    }
  }
}

TEST(ImageReaders, BrokenHeadersAndSizesAreRefused) {
  const std::vector<Format> formats = Formats();
  const Format &png = formats[0], &bmp = formats[1], &gif = formats[2], &jpeg = formats[3];
  const Bytes text = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e', '!', '!'};
  // The GIF screen size is at 6 and 8, behind the 6-byte signature, as 16-bit values, so 65535 is
  // the largest side that can be claimed.
  const auto gifSized = [&](uint32_t w, uint32_t h) {
    Bytes b = gif.good;
    Put16(b, 6, w);
    Put16(b, 8, h);
    return b;
  };
  // Takes signed sizes, since BMP stores them so. INT32_MIN is the awkward height: it would mean
  // top-down rows, but its negation does not fit in 32 bits.
  const auto bmpSized = [&](int32_t w, int32_t h) {
    Bytes b = bmp.good;
    Put32(b, 18, uint32_t(w));
    Put32(b, 22, uint32_t(h));
    return b;
  };
  Bytes gifNoFrame = Prefix(gif.good, 13 + 12);  // header and colours, then the closing ';'
  gifNoFrame.push_back(';');
  Bytes gifBigFrame = gif.good;  // the frame, not the screen, claims 5000 x 1
  // The image descriptor starts at 25 with its ',' byte, followed by left and top in 2 bytes each,
  // so width is at 5 and height at 7 from there. The screen stays 4 x 2.
  Put16(gifBigFrame, 13 + 12 + 5, 5000);
  Put16(gifBigFrame, 13 + 12 + 7, 1);
  Bytes bmpFarPixels = bmp.good;
  // Moves the start of the pixels 4 bytes beyond the end of the file, while the sizes stay valid.
  Put32(bmpFarPixels, 10, uint32_t(bmp.good.size() + 4));
  // Sizes such as 100000 x 1 cover few pixels, so a check of the area alone would let them
  // through; the sides need a limit as well. 33 bytes of PNG are the signature and the complete
  // IHDR chunk: 8 + 4 + 4 + 13 + 4. The PNG width 0x80000003 turns negative when read as a signed
  // 32-bit value.
  const struct {
    const Format& format;
    const char* what;
    Bytes bytes;
  } cases[] = {
      {png, "not an image", text},
      {png, "signature and IHDR only", Prefix(png.good, 33)},
      {png, "5000 x 5000", PngWithSize(png.good, 5000, 5000)},
      {png, "100000 x 1", PngWithSize(png.good, 100000, 1)},
      {png, "negative width", PngWithSize(png.good, 0x80000003u, 2)},
      {png, "zero height", PngWithSize(png.good, 3, 0)},
      {bmp, "not an image", text},
      {bmp, "headers only", Prefix(bmp.good, 54)},
      {bmp, "5000 x 5000", bmpSized(5000, 5000)},
      {bmp, "100000 x 1", bmpSized(100000, 1)},
      {bmp, "negative width", bmpSized(-3, 2)},
      {bmp, "most negative height", bmpSized(3, INT32_MIN)},
      {bmp, "zero height", bmpSized(3, 0)},
      {bmp, "pixels past the end", bmpFarPixels},
      {gif, "not an image", text},
      {gif, "header without its colour table", Prefix(gif.good, 13)},
      {gif, "no frame before the end", gifNoFrame},
      {gif, "5000 x 5000", gifSized(5000, 5000)},
      {gif, "65535 x 1", gifSized(65535, 1)},
      {gif, "0 x 0", gifSized(0, 0)},
      {gif, "frame 5000 x 1", gifBigFrame},
      {jpeg, "not an image", text},
      {jpeg, "start and end only", Bytes{0xFF, 0xD8, 0xFF, 0xD9}},
      {jpeg, "headers up to the first scan", Prefix(jpeg.good, FindMarker(jpeg.good, 0xDA))},
      {jpeg, "5000 x 5000", JpegWithSize(jpeg.good, 5000, 5000)},
      {jpeg, "65535 x 1", JpegWithSize(jpeg.good, 65535, 1)},
      {jpeg, "zero height", JpegWithSize(jpeg.good, 32, 0)},
  };
  for (const auto& c : cases) {
    ExpectRefused(c.format, c.bytes, std::string(c.format.name) + ": " + c.what);
  }
}

// Good signatures stand beside near misses: a PNG signature one byte short, a GIF with an
// undefined number, and the JPEG start without its third byte. A bare signature is enough, so
// sniffing does not promise that the file will decode.
TEST(ImageSniff, KnowsEachFormatByItsFirstBytes) {
  const struct {
    Bytes bytes;
    ImageFormat format;
  } cases[] = {
      {{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, ImageFormat::Png},
      {{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A}, ImageFormat::Unknown},
      {{'B', 'M'}, ImageFormat::Bmp},
      {{'B', 'A', 0, 0}, ImageFormat::Unknown},
      {{'G', 'I', 'F', '8', '9', 'a'}, ImageFormat::Gif},
      {{'G', 'I', 'F', '8', '7', 'a'}, ImageFormat::Gif},
      {{'G', 'I', 'F', '8', '8', 'a'}, ImageFormat::Unknown},
      {{0xFF, 0xD8, 0xFF}, ImageFormat::Jpeg},
      {{0xFF, 0xD8}, ImageFormat::Unknown},
      {{}, ImageFormat::Unknown},
  };
  for (const auto& c : cases) EXPECT_EQ(SniffImage(c.bytes.data(), c.bytes.size()), c.format);
  // A null pointer must give Unknown even when the size claims there are bytes to read.
  EXPECT_EQ(SniffImage(nullptr, 8), ImageFormat::Unknown);
}

TEST(PngWriter, RoundTripsPixelsAndWritesRgbWhenOpaque) {
  std::vector<uint32_t> translucent(7 * 5), opaque(7 * 5);
  for (size_t i = 0; i < translucent.size(); ++i) {
    // Alpha is (7 * i) ^ 0x5A, and for i up to 34 it never becomes 0 or 0xFF, so the pixels are
    // truly translucent. Pixel 1 is 0x5D399501, and its opaque twin 0xFF399501.
    translucent[i] = uint32_t(i * 0x07050301u) ^ 0x5A3C9600u;
    opaque[i] = translucent[i] | 0xFF000000u;
  }
  // Changed after the loop, so opaque[3] keeps its generated colour and only the translucent
  // picture has a clear pixel.
  translucent[3] = 0x00000000;
  const struct {
    const std::vector<uint32_t>& pixels;
    uint8_t colorType;
  } cases[] = {{translucent, 6}, {opaque, 2}};
  for (const auto& c : cases) {
    const Bytes png = MakePng(7, 5, c.pixels);
    ASSERT_GT(png.size(), 26u);
    // The colour type is byte 25: 16 bytes up to the IHDR data, 8 for the sizes and 1 for the bit
    // depth. 6 is RGB with alpha, 2 is plain RGB.
    EXPECT_EQ(png[25], c.colorType);
    const Decoded d = Decode(png);
    ASSERT_TRUE(d.ok) << d.error;
    // Exact, colour of the clear pixel included.
    EXPECT_EQ(d.image.pixels, c.pixels);
    EXPECT_EQ(d.image.hasAlpha, c.colorType == 6);
  }
}

TEST(PngWriter, RefusesWhatIsNotAPicture) {
  const uint32_t pixel = kArgbRed;
  // Marker bytes: a refused call must leave the output as it was, which the last line of the test
  // checks.
  Bytes png = {1, 2, 3};
  EXPECT_FALSE(EncodePng(0, 1, &pixel, &png));
  EXPECT_FALSE(EncodePng(1, -1, &pixel, &png));
  EXPECT_FALSE(EncodePng(1, 1, nullptr, &png));
  EXPECT_FALSE(EncodePng(1, 1, &pixel, nullptr));
  // One pixel is all the memory behind the pointer, so the side has to be checked before any
  // pixels are read.
  EXPECT_FALSE(EncodePng(kMaxImageSide + 1, 1, &pixel, &png));
  EXPECT_EQ(png, (Bytes{1, 2, 3}));
}

TEST(BmpReader, ReadsBottomUpAndTopDownRows) {
  for (bool topDown : {false, true}) {
    const Decoded d = Decode(Bmp24(topDown));
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_TRUE(SamePixels(d.image, Picture(3, 2, kBmpPixels))) << "top-down " << topDown;
    EXPECT_FALSE(d.image.hasAlpha);
  }
}

// Stream bytes come in pairs: a count and a palette index, or 0 and a code, where 0 ends the line,
// 1 ends the bitmap, 2 moves by the next two bytes and larger codes announce that many literal
// indexes. The first line is the bottom row. In the delta case, blue goes to the bottom left, the
// move 2 right and 1 up leads from x = 1 to x = 3 on the top row, and red lands there.
TEST(BmpReader, RleSkipsLeaveClearPixelsAndOverrunsAreRefused) {
  const std::vector<uint32_t> palette = {0x00FF0000, 0x000000FF};  // red, blue
  constexpr uint32_t kClear = 0;
  const struct {
    const char* what;
    Bytes stream;
    bool ok;
    std::vector<uint32_t> pixels;  // top row first
  } cases[] = {
      {"a run, end of line, literal pixels, end of bitmap", {4, 0, 0, 0, 0, 4, 1, 1, 0, 0, 0, 1},
       true, {kArgbBlue, kArgbBlue, kArgbRed, kArgbRed, kArgbRed, kArgbRed, kArgbRed, kArgbRed}},
      {"a delta skips pixels", {1, 1, 0, 2, 2, 1, 1, 0, 0, 1}, true,
       {kClear, kClear, kClear, kArgbRed, kArgbBlue, kClear, kClear, kClear}},
      {"an early end of bitmap", {2, 1, 0, 1}, true,
       {kClear, kClear, kClear, kClear, kArgbBlue, kArgbBlue, kClear, kClear}},
      {"a run past the end of its row", {5, 0, 0, 1}, false, {}},
      {"a literal run past the end of its row", {0, 5, 0, 1, 0, 1, 0, 0, 0, 1}, false, {}},
      {"a delta out of the bitmap", {0, 2, 0, 3, 0, 1}, false, {}},
      {"a pixel past the last row", {0, 0, 0, 0, 1, 0, 0, 1}, false, {}},
      {"a colour past the palette", {1, 2, 0, 1}, false, {}},
      {"no end mark with a row to go", {4, 0, 0, 0}, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A 4 x 2 bitmap with 8 bits per pixel and compression 1, which is RLE8. With two colours in
    // the palette, index 2 is already out of range.
    const Decoded d = Decode(MakeBmp(4, 2, 8, 1, palette, c.stream));
    ASSERT_EQ(d.ok, c.ok) << d.error;
    if (c.ok) {
      EXPECT_TRUE(SamePixels(d.image, Picture(4, 2, c.pixels)));
    }
  }
}

TEST(GifReader, TakesTheFirstFrameOnATransparentCanvas) {
  // The 2 x 2 frame starts at (1, 1): red and blue on its first row, a clear pixel and green on
  // its second. The canvas around it must stay clear too. The second frame would paint everything
  // green if it were drawn.
  const Bytes gif = MakeGif(4, 3, kGifColors, {
      {1, 1, 2, 2, false, {0, 2, 3, 1}, 3},             // white is its transparent colour
      {0, 0, 4, 3, false, std::vector<uint8_t>(12, 1)},  // a second frame, not shown
  });
  const Decoded d = Decode(gif);
  ASSERT_TRUE(d.ok) << d.error;
  EXPECT_TRUE(SamePixels(d.image, Picture(4, 3, {0, 0, 0, 0,
                                                 0, kArgbRed, kArgbBlue, 0,
                                                 0, 0, kArgbGreen, 0})));
  EXPECT_TRUE(d.image.hasAlpha);
}

TEST(GifReader, PlacesInterlacedRowsAndClipsAFrameToTheScreen) {
  std::vector<uint8_t> rows;
  // Row y holds colour y % 4. The file stores rows 0, 8 and 4 first, which are all red, so a
  // reader that ignores interlacing would show red instead of green in row 1.
  for (int y = 0; y < 11; ++y) rows.insert(rows.end(), 3, uint8_t(y % 4));
  const Decoded interlaced = Decode(MakeGif(3, 11, kGifColors, {{0, 0, 3, 11, true, rows}}));
  ASSERT_TRUE(interlaced.ok) << interlaced.error;
  std::vector<uint32_t> expected;
  for (int y = 0; y < 11; ++y) expected.insert(expected.end(), 3, kQuadrants[y % 4]);
  EXPECT_TRUE(SamePixels(interlaced.image, Picture(3, 11, expected)));

  // A frame with its own colours that hangs over the screen's right and bottom edges.
  const std::vector<GifColorType> local = {{0, 0, 0}, {255, 255, 255}};
  // Of the 3 x 3 frame only the upper left 2 x 2 part fits on the screen. The hidden third index
  // of a row must still be consumed, or the next row would shift. With the global palette, index 0
  // would come out red and not black.
  const Decoded clipped = Decode(MakeGif(3, 3, kGifColors,
      {{1, 1, 3, 3, false, {1, 0, 1, 0, 1, 0, 1, 0, 1}, -1, local}}));
  ASSERT_TRUE(clipped.ok) << clipped.error;
  EXPECT_TRUE(SamePixels(clipped.image, Picture(3, 3, {0, 0, 0,
                                                       0, kArgbWhite, 0xFF000000,
                                                       0, 0xFF000000, kArgbWhite})));
}

TEST(JpegReader, DecodesColourGrayAndCmyk) {
  Bytes gray(32 * 32), cmyk;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      gray[size_t(y * 32 + x)] = uint8_t(x < 16 ? 0x30 : 0xC0);
      // Adobe's inverted inks, as libjpeg writes them with its Adobe marker: red on the left,
      // white on the right.
      cmyk.insert(cmyk.end(), {255, uint8_t(x < 16 ? 0 : 255), uint8_t(x < 16 ? 0 : 255), 255});
    }
  }
  std::vector<uint32_t> quadrants, grays, inks;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      quadrants.push_back(QuadrantAt(x, y));
      grays.push_back(x < 16 ? 0xFF303030 : 0xFFC0C0C0);
      inks.push_back(x < 16 ? kArgbRed : kArgbWhite);
    }
  }
  const struct {
    const char* what;
    Bytes jpeg;
    // Refers to the vectors above, which outlive the table; both RGB cases share the same expected
    // picture.
    const std::vector<uint32_t>& expected;
  } cases[] = {
      {"baseline colour", RgbQuadrantJpeg(false), quadrants},
      {"progressive colour", RgbQuadrantJpeg(true), quadrants},
      {"gray", MakeJpeg(32, 32, JCS_GRAYSCALE, 1, gray, false), grays},
      {"cmyk", MakeJpeg(32, 32, JCS_CMYK, 4, cmyk, false), inks},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Decoded d = Decode(c.jpeg);
    ASSERT_TRUE(d.ok) << d.error;
    // JPEG is lossy even at quality 100, so a channel may be off by up to 4.
    EXPECT_TRUE(SamePixels(d.image, Picture(32, 32, c.expected), 4));
    EXPECT_FALSE(d.image.hasAlpha);
  }
}

TEST(JpegReader, RefusesAFileOfEndlessScans) {
  // A legal progressive gray file that sends each coefficient in nine steps: 568 scans.
  std::vector<jpeg_scan_info> scans = {{1, {0}, 0, 0, 0, 0}};
  for (int k = 1; k < 64; ++k) {
    // The first scan of a coefficient sends its value without the lowest 8 bits, and the eight
    // that follow add one bit each: 1 + 63 * 9 = 568. The DC scan in front is required before any
    // AC scan.
    scans.push_back({1, {0}, k, k, 0, 8});
    for (int bit = 8; bit > 0; --bit) scans.push_back({1, {0}, k, k, bit, bit - 1});
  }
  // One 8 x 8 block keeps the picture tiny, so its size gives no reason to refuse it. The
  // progressive flag can stay false because libjpeg takes the mode from the script.
  const Bytes jpeg = MakeJpeg(8, 8, JCS_GRAYSCALE, 1, Bytes(64, 0x80), false, scans);
  const Decoded d = Decode(jpeg);
  EXPECT_FALSE(d.ok);
  // Ties the refusal to the scan count; failing for another reason would not pass.
  EXPECT_NE(d.error.find("scans"), std::string::npos) << d.error;
}

}  // namespace
}  // namespace kel::test
