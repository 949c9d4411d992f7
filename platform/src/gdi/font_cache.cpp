// FreeType faces, sizes and the glyph caches.
#include "gdi/font_cache.h"

#include <filesystem>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <string>

#include <plat/text.h>

namespace kel {

// One font file, open for as long as any face drawn from it lives.
struct FtFile {
  std::shared_ptr<void> library;  // keeps FreeType up while the file is open
  FT_Face face = nullptr;
  // The body runs before the members go, so the face is closed while library still holds FreeType
  // open.
  ~FtFile() {
    if (face) FT_Done_Face(face);
  }
};

namespace {

// By family, then regular, bold, italic, bold italic.
constexpr const char* kFaceFiles[] = {
    "DejaVuSans.ttf",      "DejaVuSans-Bold.ttf",      "DejaVuSans-Oblique.ttf",     "DejaVuSans-BoldOblique.ttf",
    "DejaVuSerif.ttf",     "DejaVuSerif-Bold.ttf",     "DejaVuSerif-Italic.ttf",     "DejaVuSerif-BoldItalic.ttf",
    "DejaVuSansMono.ttf",  "DejaVuSansMono-Bold.ttf",  "DejaVuSansMono-Oblique.ttf", "DejaVuSansMono-BoldOblique.ttf",
};
// The lean of a face drawn leaning: x moves by this much of y, in 16.16 fixed point.
constexpr FT_Fixed kSlant = 0x3800;

// Names in the table must be lower-case ASCII: FamilyOfFace folds only the name it is asked about.
struct FaceName {
  const char* name;
  FontFamily family;
};
// The phone's faces by name, with the generic families and the names pages commonly ask for.
constexpr FaceName kFaceNames[] = {
    {"dejavu sans", FontFamily::Sans},   {"sans-serif", FontFamily::Sans},        {"arial", FontFamily::Sans},
    {"helvetica", FontFamily::Sans},     {"tahoma", FontFamily::Sans},            {"verdana", FontFamily::Sans},
    {"segoe ui", FontFamily::Sans},      {"dejavu serif", FontFamily::Serif},     {"serif", FontFamily::Serif},
    {"times", FontFamily::Serif},        {"times new roman", FontFamily::Serif},  {"georgia", FontFamily::Serif},
    {"dejavu sans mono", FontFamily::Mono}, {"monospace", FontFamily::Mono},     {"courier", FontFamily::Mono},
    {"courier new", FontFamily::Mono},   {"lucida console", FontFamily::Mono},
};
// GlyphOf compares this with the bytes already cached before it adds a glyph, so a face can go
// over it by the last glyph drawn.
constexpr size_t kGlyphBudget = 2u << 20;  // coverage bytes one face may cache
constexpr size_t kUnusedFaces = 32;        // faces kept while no font refers to them
constexpr int kDefaultHeight = 12;

int Round(double v) { return static_cast<int>(std::lround(v)); }

// Covers U+0000 to U+001F and U+007F to U+009F; U+00A0, the no-break space, is drawn like other
// characters.
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

}  // namespace

// Strips blanks and both kinds of quote in any mix from the two ends, and leaves blanks inside the
// name alone. The result points into the caller's text and lives no longer than that text.
std::u16string_view TrimFaceName(std::u16string_view name) {
  auto edge = [](char16_t c) { return c == u' ' || c == u'"' || c == u'\''; };
  while (!name.empty() && edge(name.front())) name.remove_prefix(1);
  while (!name.empty() && edge(name.back())) name.remove_suffix(1);
  return name;
}

// On false, *family is left as it was; Get relies on this to keep its sans default.
bool FamilyOfFace(std::u16string_view name, FontFamily* family) {
  name = TrimFaceName(name);
  for (const FaceName& f : kFaceNames) {
    std::string_view known = f.name;
    // Equal lengths are settled first, so name[i] stays in range in the loop below.
    if (known.size() != name.size()) continue;
    bool same = true;
    for (size_t i = 0; i < known.size() && same; ++i) {
      char16_t c = name[i];
      // Only ASCII letters are folded, which is enough because the table holds nothing else.
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
      same = c == static_cast<unsigned char>(known[i]);
    }
    if (same) {
      *family = f.family;
      return true;
    }
  }
  return false;
}

// Keeps the sign, since it decides between em height and cell height: 0 becomes -12, -300 becomes
// -256 and 300 becomes 256. Get puts the bounded value in its key, so heights of 0 and -12 share
// one face.
LONG BoundedFontHeight(LONG h) {
  if (h == 0) return -kDefaultHeight;
  if (h < -kMaxFontPixels) return -kMaxFontPixels;
  if (h > kMaxFontPixels) return kMaxFontPixels;
  return h;
}

// Works without a file too: the metrics then come from the default proportions and size_ stays
// null, which makes Render return empty glyphs. Text can still be laid out in lines, but nothing
// is drawn.
FontFace::FontFace(std::shared_ptr<FtFile> file, LONG lfHeight, bool mono, bool slant)
    : file_(std::move(file)), mono_(mono), slant_(slant) {
  const LONG h = BoundedFontHeight(lfHeight);
  double upem = 2048, winAscent = 1901, winDescent = 483;  // the proportions of DejaVu Sans
  FT_Face face = file_ ? file_->face : nullptr;
  const TT_OS2* os2 = nullptr;
  if (face) {
    upem = face->units_per_EM;
    os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType gives the descender as a negative number below the baseline, while usWinDescent
    // counts downwards as positive; hence the minus when the file has no OS/2 table.
    winAscent = os2 ? os2->usWinAscent : face->ascender;
    winDescent = os2 ? os2->usWinDescent : -face->descender;
    // Both values are divisors below, so proportions that cannot be used are replaced as a set.
    if (upem <= 0 || winAscent + winDescent <= 0) upem = 2048, winAscent = 1901, winDescent = 483;
  }
  // A negative height is the character (em) height; a positive one the whole cell.
  double em;
  FontMetrics& m = metrics_;
  if (h < 0) {
    // With the default proportions, -12 gives em 12, ascent 11 (11.14) and descent 3 (2.83): a
    // line of 14 with an internal leading of 2.
    em = -h;
    m.ascent = Round(em * winAscent / upem);
    m.descent = Round(em * winDescent / upem);
  } else {
    // The reverse case: a cell of 14 gives an em of 12.03 and an ascent of 11. The descent is what
    // remains, not rounded on its own, so that the height is exactly the 14 asked for.
    em = h * upem / (winAscent + winDescent);
    m.ascent = Round(h * winAscent / (winAscent + winDescent));
    m.descent = h - m.ascent;
  }
  m.height = m.ascent + m.descent;
  m.internalLeading = std::max(0, m.height - Round(em));
  m.aveCharWidth = std::max(1, Round(em * (os2 ? os2->xAvgCharWidth : upem / 2) / upem));
  // The maximum is never below the average, whatever the file states.
  m.maxCharWidth = std::max(m.aveCharWidth, face ? Round(em * face->max_advance_width / upem) : Round(em));
  if (face) {
    // The font's underline position is negative below the baseline and the metric is positive, so
    // the sign turns. At least 1 keeps the line off the baseline at small sizes.
    m.underlineOffset = std::max(1, Round(-em * face->underline_position / upem));
    m.underlineThickness = std::max(1, Round(em * face->underline_thickness / upem));
    m.strikeoutOffset = os2 ? Round(em * os2->yStrikeoutPosition / upem) : m.ascent / 3;
    FT_Size size = nullptr;
    // Several FontFaces can share one FT_Face, so each has a size object of its own. It must be
    // made active before the character size is set, because that call changes the active size.
    if (FT_New_Size(face, &size) == 0) {
      size_ = size;
      FT_Activate_Size(size);
      // Sizes are in 1/64 of a point, and at 72 dpi a point is a pixel: an em of 12.03 is passed
      // as 770. A width of 0 means the same as the height.
      FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(em * 64)), 72, 72);
    }
  }
}

FontFace::~FontFace() {
  // The size belongs to the face in file_, which is still open here because members are released
  // after this body.
  if (size_) FT_Done_Size(static_cast<FT_Size>(size_));
}

// Glyphs are rendered on first use and kept: characters below 256 in an array, the rest in a map.
const Glyph& FontFace::GlyphOf(char32_t c) {
  // Checked on entry, before the lookup, so the glyph about to be returned is never the one
  // dropped. Everything goes at once, which is why a reference from an earlier call may not be
  // kept.
  if (bytes_ > kGlyphBudget) {
    for (auto& g : latin_) g.reset();
    others_.clear();
    bytes_ = 0;
  }
  if (c < latin_.size()) {
    std::unique_ptr<Glyph>& slot = latin_[c];
    if (!slot) {
      slot = std::make_unique<Glyph>(Render(c));
      // The size of the struct counts too, so that glyphs without pixels, such as blanks, also use
      // up the budget.
      bytes_ += slot->coverage.size() + sizeof(Glyph);
    }
    return *slot;
  }
  auto it = others_.find(c);
  if (it == others_.end()) {
    it = others_.emplace(c, Render(c)).first;
    bytes_ += it->second.coverage.size() + sizeof(Glyph);
  }
  return it->second;
}

// Draws one glyph and copies it out of FreeType's slot, which the next load on the shared face
// overwrites. A failure gives back what was filled in so far, and GlyphOf caches that like any
// other glyph.
Glyph FontFace::Render(char32_t c) {
  Glyph g;
  if (IsControl(c) || !size_) return g;
  FT_Face face = file_->face;
  // Another FontFace on the same file may have made its own size active since the last call.
  FT_Activate_Size(static_cast<FT_Size>(size_));
  // A character the font lacks has index 0, the font's missing-glyph picture, and is drawn as
  // that.
  const FT_UInt index = FT_Get_Char_Index(face, c);
  // The lean is 0x3800 / 0x10000 = 0.21875, so a point 16 pixels above the baseline moves 3.5
  // pixels to the right.
  FT_Matrix lean = {0x10000, slant_ ? kSlant : 0, 0, 0x10000};
  FT_Set_Transform(face, &lean, nullptr);  // the file is shared: every glyph sets its own
  if (FT_Load_Glyph(face, index, mono_ ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL) != 0) return g;
  FT_GlyphSlot slot = face->glyph;
  // Rounds 1/64 pixels to whole ones: 480 (7.5 pixels) gives 512 >> 6 = 8. Set before rendering,
  // so a glyph that fails to render still moves the pen.
  g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  if (FT_Render_Glyph(slot, mono_ ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0) return g;
  const FT_Bitmap& b = slot->bitmap;
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.width = static_cast<int>(b.width);
  g.rows = static_cast<int>(b.rows);
  g.coverage.resize(static_cast<size_t>(g.width) * static_cast<size_t>(g.rows));
  const int pitch = b.pitch < 0 ? -b.pitch : b.pitch;
  for (int y = 0; y < g.rows; ++y) {
    // A negative pitch means the rows are stored bottom-up.
    const unsigned char* row = b.buffer + static_cast<ptrdiff_t>(b.pitch < 0 ? g.rows - 1 - y : y) * pitch;
    uint8_t* out = g.coverage.data() + static_cast<size_t>(y) * static_cast<size_t>(g.width);
    for (int x = 0; x < g.width; ++x) {
      // Mono rows pack eight pixels to a byte, leftmost in the highest bit: x = 10 tests 0x20 of
      // byte 1. Both modes end up as one byte per pixel, so callers need not know which was used.
      if (b.pixel_mode == FT_PIXEL_MODE_MONO) out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
      else if (b.pixel_mode == FT_PIXEL_MODE_GRAY) out[x] = row[x];
    }
  }
  return g;
}

FontCache::FontCache() {
  // If FreeType does not start, library_ stays null, File finds nothing and every face is made
  // without a file.
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) == 0)
    library_ = std::shared_ptr<void>(library, [](void* l) { FT_Done_FreeType(static_cast<FT_Library>(l)); });
}

FontCache::~FontCache() = default;

// Opens a file on first request and keeps it in files_ from then on. Null means the index is out
// of range or the file could not be opened.
std::shared_ptr<FtFile> FontCache::File(size_t i) {
  if (i >= kFiles) return nullptr;
  if (!tried_[i] && library_) {
    // Set before the attempt, so a missing file is looked for once and not at every new font.
    tried_[i] = true;
    auto file = std::make_shared<FtFile>();
    file->library = library_;
    const std::filesystem::path path = std::filesystem::path(KEL_FONT_DIR) / kFaceFiles[i];
    if (FT_New_Face(static_cast<FT_Library>(library_.get()), path.c_str(), 0, &file->face) == 0) files_[i] = file;
    else file->face = nullptr;
  }
  return files_[i];
}

std::shared_ptr<FontFace> FontCache::Get(const LOGFONTW& font) {
  // DejaVu has no medium weight: up to 599 is the regular face.
  FontFamily family = FontFamily::Sans;
  // The length is bounded because a name may fill the whole array without a terminator. The result
  // is ignored: an unknown name leaves family at sans.
  FamilyOfFace(std::u16string_view(font.lfFaceName, wcsnlen(font.lfFaceName, LF_FACESIZE)), &family);
  const Key key{family, font.lfWeight >= FW_SEMIBOLD, font.lfItalic != 0, BoundedFontHeight(font.lfHeight),
                font.lfQuality == NONANTIALIASED_QUALITY};
  for (auto& [k, face] : faces_)
    if (k == key) return face;
  // Not a hard limit: from 32 entries on, faces that only this list refers to (a use count of 1)
  // are dropped, while faces still in use stay and the list may grow past it.
  if (faces_.size() >= kUnusedFaces) {
    std::erase_if(faces_, [](const auto& entry) { return entry.second.use_count() == 1; });
  }
  // A family without its own file falls back to sans; an italic without one leans the upright.
  const size_t upright = static_cast<size_t>(family) * 4 + (key.bold ? 1 : 0);
  // Follows the order of kFaceFiles: serif bold italic is 1 * 4 + 1 + 2 = 7.
  std::shared_ptr<FtFile> file = File(upright + (key.italic ? 2 : 0));
  const bool slant = key.italic && !file;
  if (!file) file = File(upright);
  // The last resort is upright sans, regular or bold; slant still holds, so an italic leans here
  // too. If this file is missing as well, the face is made with none.
  if (!file) file = File(key.bold ? 1 : 0);
  auto face = std::make_shared<FontFace>(file, key.height, key.mono, slant);
  faces_.emplace_back(key, face);
  return face;
}

}  // namespace kel
