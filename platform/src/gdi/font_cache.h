// Fonts rendered with FreeType from the DejaVu faces: one FontFace per face, pixel size and
// rendering mode, each with a cache of the glyphs it has drawn. Memory is bounded: a face keeps
// at most a budget of glyph pixels and the cache at most a number of unused faces.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <plat/gdi.h>

namespace kel {

struct FtFile;

struct Glyph {
  int left = 0;     // from the pen position to the first column
  int top = 0;      // from the baseline up to the first row
  int width = 0;
  int rows = 0;
  int advance = 0;  // whole pixels
  std::vector<uint8_t> coverage;  // width x rows, 0 to 255
};

struct FontMetrics {
  int ascent = 0;
  int descent = 0;
  int height = 0;  // ascent + descent: one line
  int internalLeading = 0;
  int aveCharWidth = 0;
  int maxCharWidth = 0;
  int underlineOffset = 1;  // below the baseline
  int underlineThickness = 1;
  int strikeoutOffset = 0;  // above the baseline
};

// The largest character height a font may ask for.
inline constexpr int kMaxFontPixels = 256;

// The families of the phone's font set.
enum class FontFamily { Sans, Serif, Mono };
// A face name of a list without the blanks and quotes around it.
std::u16string_view TrimFaceName(std::u16string_view name);
// The family a face name names ("DejaVu Serif", "serif", "Courier New", ...); false for a name
// the phone has no face for.
bool FamilyOfFace(std::u16string_view name, FontFamily* family);

class FontFace {
 public:
  // slant: an upright file drawn leaning, where the set has no italic of it.
  FontFace(std::shared_ptr<FtFile> file, LONG lfHeight, bool mono, bool slant = false);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  const FontMetrics& Metrics() const { return metrics_; }
  // The glyph of a character (control characters have none and no width), valid until the next
  // call.
  const Glyph& GlyphOf(char32_t c);
  int Advance(char32_t c) { return GlyphOf(c).advance; }

 private:
  Glyph Render(char32_t c);

  std::shared_ptr<FtFile> file_;
  void* size_ = nullptr;  // the FreeType size object of this face
  bool mono_;
  bool slant_;
  FontMetrics metrics_;
  std::array<std::unique_ptr<Glyph>, 256> latin_;
  std::unordered_map<char32_t, Glyph> others_;
  size_t bytes_ = 0;
};

class FontCache {
 public:
  FontCache();
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // The face for a LOGFONT: the family of its face name (sans-serif when the phone has none of
  // that name), weight from 600 bold, italic, quality NONANTIALIASED_QUALITY in two colours.
  std::shared_ptr<FontFace> Get(const LOGFONTW& font);

 private:
  static constexpr size_t kFiles = 12;  // three families, each regular, bold, italic, bold italic
  std::shared_ptr<FtFile> File(size_t index);

  std::shared_ptr<void> library_;
  std::array<std::shared_ptr<FtFile>, kFiles> files_;
  std::array<bool, kFiles> tried_{};
  struct Key {
    FontFamily family;
    bool bold;
    bool italic;
    LONG height;
    bool mono;
    bool operator==(const Key&) const = default;
  };
  std::vector<std::pair<Key, std::shared_ptr<FontFace>>> faces_;
};

// The pixel size a LOGFONT height asks for, bounded.
LONG BoundedFontHeight(LONG lfHeight);

}  // namespace kel
