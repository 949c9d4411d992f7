// Fonts, text, boxes and pictures of a page, drawn with the phone's drawing layer. The layout
// engine speaks UTF-8; the drawing layer UTF-16.
#include "html/container.h"

#include "gdi/font_cache.h"

#include <el_text.h>

#include <algorithm>

#include "gdi/blit.h"
#include <kel/device.h>
#include <plat/text.h>
#include <plat/user.h>

namespace kel::html {

namespace {

// Answers the layout engine's questions about fonts, text, pictures and the screen, and paints the
// page it has laid out. create_font stores a font and hands back an id, which text_width,
// draw_text and draw_list_marker look up again. Measuring uses the container's own memory device
// context; drawing uses the one that comes with each call. set_clip and del_clip work a shared
// stack of rectangles that all painting goes through by way of Clip, so the two have to be called
// in pairs. Pictures are found by their source text: load_image first, then get_image_size and
// draw_background.
constexpr LONG kFar = 1 << 24;  // an unbounded clip edge
// Tiles a background may take before it falls back to a single one. A 1 by 1 picture repeated over
// 240 by 320 pixels would take 76800 calls of DrawImage.
constexpr size_t kMaxTiles = 4096;

// The engine carries the device context as a plain integer and never looks into it; the handle is
// its low 32 bits.
HDC ToDc(litehtml::uint_ptr hdc) { return HDC(static_cast<uint32_t>(hdc)); }

// Right and bottom are added up as long long, since x + width may not fit an int. Each edge is
// then held within kFar, so later sums of a few edges still fit a LONG: an x of 20000000 becomes
// 16777216.
RECT ToRect(const litehtml::position& p) {
  auto clampTo = [](long long v) { return static_cast<LONG>(std::clamp<long long>(v, -kFar, kFar)); };
  return {clampTo(p.x), clampTo(p.y), clampTo(static_cast<long long>(p.x) + p.width),
          clampTo(static_cast<long long>(p.y) + p.height)};
}

// Tells the inputs that create_element turns into buttons. The type is compared without regard to
// ASCII case, so "SUBMIT" counts; an input with no type does not.
bool IsButton(const litehtml::string_map& attributes) {
  auto type = attributes.find("type");
  if (type == attributes.end()) return false;
  std::string t = type->second;
  for (char& c : t)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return t == "button" || t == "submit" || t == "reset";
}

// "3." or "c." or "iii." for the index of an ordered list's item.
std::u16string MarkerText(const litehtml::list_marker& marker) {
  // Letters and roman numerals have no zero, and the loops below would give an empty text for it,
  // so the smallest index is 1.
  int n = std::max(marker.index, 1);
  std::string text;
  switch (marker.marker_type) {
    case litehtml::list_style_type_lower_alpha:
    case litehtml::list_style_type_lower_latin:
    case litehtml::list_style_type_upper_alpha:
    case litehtml::list_style_type_upper_latin: {
      bool upper = marker.marker_type == litehtml::list_style_type_upper_alpha ||
                   marker.marker_type == litehtml::list_style_type_upper_latin;
      // Letters count in base 26 without a zero digit, hence the k - 1, and come out last letter
      // first. For 28: 27 % 26 gives "b", k becomes 27 / 26 = 1, which puts "a" in front: "ab".
      for (int k = n; k > 0; k = (k - 1) / 26) text.insert(text.begin(), static_cast<char>((upper ? 'A' : 'a') + (k - 1) % 26));
      break;
    }
    case litehtml::list_style_type_lower_roman:
    case litehtml::list_style_type_upper_roman: {
      // Largest first, with the subtractive pairs as entries of their own; the loop below relies
      // on this order.
      static const std::pair<int, const char*> numerals[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"},
                                                             {100, "c"},  {90, "xc"},  {50, "l"},  {40, "xl"},
                                                             {10, "x"},   {9, "ix"},   {5, "v"},   {4, "iv"},
                                                             {1, "i"}};
      // Takes the largest numeral that fits, then starts again from the top: 14 gives "x", leaves
      // 4, gives "iv". The cap keeps a huge index from becoming a long run of "m"; anything above
      // 3999 shows as 3999.
      for (int k = std::min(n, 3999); k > 0;)
        for (const auto& [value, letters] : numerals)
          if (k >= value) {
            text += letters;
            k -= value;
            break;
          }
      if (marker.marker_type == litehtml::list_style_type_upper_roman)
        for (char& c : text) c = static_cast<char>(c - 32);
      break;
    }
    // Decimal, and also the fallback for numbering styles that have no case here.
    default: text = std::to_string(n);
  }
  return ToUtf16(text + ".");
}

}  // namespace

// A null handle asks for a memory context that matches the screen, so text can be measured before
// there is anything to draw on.
Container::Container() : measureDc_(CreateCompatibleDC(HDC())) {}

// At least one pixel each way, so neither the layout nor a media query sees an empty or negative
// area.
void Container::SetViewport(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
}

// --- fonts and text ----------------------------------------------------------------------------

litehtml::uint_ptr Container::create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                          litehtml::font_style italic, unsigned int decoration,
                                          litehtml::font_metrics* fm) {
  // Zeroed, so the face name stays empty when no face matches, and stays terminated when one is
  // copied in.
  LOGFONTW lf = {};
  // The first face of the list that the phone has; none of them: its default face.
  const std::u16string faces = ToUtf16(faceName ? faceName : "");
  for (size_t start = 0; start < faces.size();) {
    // The last face has no comma after it: find gives npos, which min turns into the end of the
    // list.
    size_t end = std::min(faces.find(u',', start), faces.size());
    std::u16string_view face = TrimFaceName(std::u16string_view(faces).substr(start, end - start));
    FontFamily family;
    if (FamilyOfFace(face, &family)) {
      // A longer name is cut to leave room for the terminating zero.
      const size_t n = std::min<size_t>(face.size(), LF_FACESIZE - 1);
      std::copy_n(face.data(), n, lf.lfFaceName);
      break;
    }
    start = end + 1;
  }
  // A height of 0 would let the system pick its own size, so the least is 1. The minus sign asks
  // for the em height rather than the cell height.
  lf.lfHeight = -std::clamp(size, 1, 200);  // the em height in pixels
  lf.lfWeight = std::clamp(weight, 100, 900);
  lf.lfItalic = italic == litehtml::fontStyleItalic;
  lf.lfUnderline = (decoration & litehtml::font_decoration_underline) != 0;
  lf.lfStrikeOut = (decoration & litehtml::font_decoration_linethrough) != 0;
  lf.lfQuality = clearType_ ? CLEARTYPE_QUALITY : ANTIALIASED_QUALITY;
  Font font;
  font.handle = Owned<HFONT>(CreateFontIndirectW(&lf));
  // 0 is never a valid id, since nextFont_ starts at 1; text in such a font measures 0 wide and is
  // not drawn.
  if (!font.handle) return 0;
  TEXTMETRICW tm = {};
  {
    Selected selected(measureDc_.Get(), font.handle.Get());
    GetTextMetricsW(measureDc_.Get(), &tm);
  }
  // Kept with the font because draw_list_marker needs it to put a number on its baseline.
  font.ascent = tm.tmAscent;
  if (fm) {
    fm->ascent = tm.tmAscent;
    fm->descent = tm.tmDescent;
    fm->height = tm.tmHeight;
    // An estimate, half the ascent: 13 gives 6.
    fm->x_height = std::max<int>(1, tm.tmAscent / 2);
    // Blanks are drawn only when a line runs under or through them; otherwise an underline would
    // break between words.
    fm->draw_spaces = lf.lfUnderline || lf.lfStrikeOut;
  }
  litehtml::uint_ptr id = nextFont_++;
  fonts_.emplace(id, std::move(font));
  return id;
}

void Container::delete_font(litehtml::uint_ptr font) { fonts_.erase(font); }

// Null for 0 and for a deleted id. The pointer holds until that font is deleted, as adding others
// to the map does not move it.
const Container::Font* Container::FindFont(litehtml::uint_ptr font) const {
  auto it = fonts_.find(font);
  return it == fonts_.end() ? nullptr : &it->second;
}

// The call is counted before the checks, so one that fails counts too.
int Container::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font) {
  ++measures_;
  const Font* f = FindFont(font);
  if (!f || !text) return 0;
  std::u16string wide = ToUtf16(text);
  Selected selected(measureDc_.Get(), f->handle.Get());
  SIZE size = {};
  if (!GetTextExtentPoint32W(measureDc_.Get(), wide.c_str(), static_cast<int>(wide.size()), &size)) return 0;
  return size.cx;
}

// Only the left and top of pos are used. The clip starts unbounded, so text wider than its box is
// cut by the clip stack alone.
void Container::draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr font,
                          litehtml::web_color color, const litehtml::position& pos) {
  const Font* f = FindFont(font);
  if (!f || !text || color.alpha == 0) return;
  HDC dc = ToDc(hdc);
  std::u16string wide = ToUtf16(text);
  Selected selected(dc, f->handle.Get());
  SetTextColor(dc, RGB(color.red, color.green, color.blue));
  SetBkMode(dc, TRANSPARENT);
  RECT clip = {-kFar, -kFar, kFar, kFar};
  if (!Clip(&clip)) return;
  ExtTextOutW(dc, pos.x, pos.y, ETO_CLIPPED, &clip, wide.c_str(), static_cast<UINT>(wide.size()), nullptr);
}

// A point is 1/72 inch: 12 points at 96 dpi are 16 pixels, with fractions dropped. The clamp and
// the long long product keep absurd sizes from overflowing; 96 stands in when the device reports
// no resolution.
int Container::pt_to_px(int pt) const {
  int dpi = GetDeviceCaps(measureDc_.Get(), LOGPIXELSY);
  return static_cast<int>(static_cast<long long>(std::clamp(pt, -10000, 10000)) * (dpi > 0 ? dpi : 96) / 72);
}

// 12 pixels on a phone whose small icons are 16 pixels high, larger on a finer screen.
int Container::get_default_font_size() const { return std::max(8, 12 * GetSystemMetrics(SM_CYSMICON) / 16); }

void Container::transform_text(litehtml::tstring& text, litehtml::text_transform tt) {
  if (tt == litehtml::text_transform_none) return;
  std::u16string wide = ToUtf16(text);
  // Each call starts a new word, whatever text came before it.
  bool wordStart = true;
  for (char16_t& c : wide) {
    // Capitalizing touches only the first letter of a word and leaves the rest as written: "big
    // CAT" becomes "Big CAT".
    bool upper = tt == litehtml::text_transform_uppercase || (tt == litehtml::text_transform_capitalize && wordStart);
    if (upper) c = KelToUpper(c);
    else if (tt == litehtml::text_transform_lowercase) c = KelToLower(c);
    wordStart = c == u' ' || c == u'\t' || c == u'\n';
  }
  text = ToUtf8(wide);
}

// --- boxes -------------------------------------------------------------------------------------

bool Container::Clip(RECT* rect) const {
  // Every rectangle on the stack counts, not just the last, so an inner clip can only narrow an
  // outer one. On false the rectangle may already have been changed.
  for (const RECT& c : clips_) {
    RECT r = *rect;
    if (!IntersectRect(rect, &r, &c)) return false;
  }
  return rect->left < rect->right && rect->top < rect->bottom;
}

// The rectangle comes by value because Clip narrows it. Alpha only decides whether to paint: any
// value but 0 gives the solid colour.
void Container::Fill(HDC dc, RECT rect, litehtml::web_color color) {
  if (color.alpha == 0 || !Clip(&rect)) return;
  // An opaque blank text is the cheapest solid fill.
  SetBkColor(dc, RGB(color.red, color.green, color.blue));
  ExtTextOutW(dc, rect.left, rect.top, ETO_OPAQUE, &rect, u"", 0, nullptr);
}

void Container::set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool validX, bool validY) {
  RECT r = ToRect(pos);
  // An axis that is not valid is left open, yet a rectangle is still pushed, so that the matching
  // del_clip takes off the right one.
  if (!validX) r.left = -kFar, r.right = kFar;
  if (!validY) r.top = -kFar, r.bottom = kFar;
  clips_.push_back(r);
}

void Container::del_clip() {
  // pop_back on an empty vector is undefined, so a surplus call is ignored.
  if (!clips_.empty()) clips_.pop_back();
}

void Container::draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& b, const litehtml::position& drawPos, bool) {
  HDC dc = ToDc(hdc);
  RECT box = ToRect(drawPos);
  // A side needs both a width and a style that shows; every style that shows is painted as a solid
  // bar.
  auto visible = [](const litehtml::border& side) {
    return side.width > 0 && side.style != litehtml::border_style_none && side.style != litehtml::border_style_hidden;
  };
  // Keeps a bar inside its box: a 10 pixel border on a box 4 pixels high fills 4.
  auto w = [](int width, LONG extent) { return std::min<LONG>(width, extent); };
  const LONG bw = box.right - box.left, bh = box.bottom - box.top;
  if (visible(b.top)) Fill(dc, {box.left, box.top, box.right, box.top + w(b.top.width, bh)}, b.top.color);
  if (visible(b.bottom)) Fill(dc, {box.left, box.bottom - w(b.bottom.width, bh), box.right, box.bottom}, b.bottom.color);
  // The sides are painted after top and bottom over the full height, so the corners take the
  // colour of the left and right borders.
  if (visible(b.left)) Fill(dc, {box.left, box.top, box.left + w(b.left.width, bw), box.bottom}, b.left.color);
  if (visible(b.right)) Fill(dc, {box.right - w(b.right.width, bw), box.top, box.right, box.bottom}, b.right.color);
}

void Container::draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) {
  HDC dc = ToDc(hdc);
  RECT box = ToRect(marker.pos);
  switch (marker.marker_type) {
    case litehtml::list_style_type_none: return;
    case litehtml::list_style_type_disc:
    case litehtml::list_style_type_circle:
    case litehtml::list_style_type_square: {
      // Fill clips by itself, so a square may be partly shown, unlike the round markers below.
      if (marker.marker_type == litehtml::list_style_type_square) return Fill(dc, box, marker.color);
      RECT clip = box;
      if (!Clip(&clip) || !EqualRect(&clip, &box)) return;  // the shapes are not clipped: all or nothing
      Owned<HPEN> pen(CreatePen(PS_SOLID, 1, RGB(marker.color.red, marker.color.green, marker.color.blue)));
      Owned<HBRUSH> brush(CreateSolidBrush(RGB(marker.color.red, marker.color.green, marker.color.blue)));
      // Declared after the pen and brush, so these selections end before the objects they use are
      // destroyed.
      Selected p(dc, pen.Get());
      Selected f(dc, marker.marker_type == litehtml::list_style_type_disc ? HGDIOBJ(brush.Get()) : GetStockObject(NULL_BRUSH));
      Ellipse(dc, box.left, box.top, box.right, box.bottom);
      return;
    }
    default: {
      const Font* f = FindFont(marker.font);
      if (!f) return;
      std::u16string text = MarkerText(marker);
      Selected selected(dc, f->handle.Get());
      SIZE size = {};
      GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
      RECT clip = {-kFar, -kFar, kFar, kFar};
      if (!Clip(&clip)) return;
      SetTextColor(dc, RGB(marker.color.red, marker.color.green, marker.color.blue));
      SetBkMode(dc, TRANSPARENT);
      // Numbers are aligned to the right edge, so "9." and "10." end in the same column. With an
      // ascent of 12 and a box bottom of 100 the text starts at 88, which puts its baseline on the
      // bottom edge.
      int x = box.right - size.cx, y = box.bottom - f->ascent;
      ExtTextOutW(dc, x, y, ETO_CLIPPED, &clip, text.c_str(), static_cast<UINT>(text.size()), nullptr);
    }
  }
}

// --- pictures ----------------------------------------------------------------------------------

void Container::load_image(const litehtml::tchar_t* src, const litehtml::tchar_t*, bool) {
  if (src) images_.Load(src);
}

// A picture that was not loaded reports 0 by 0.
void Container::get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t*, litehtml::size& sz) {
  const PageImage* image = src ? images_.Find(src) : nullptr;
  sz.width = image ? image->width : 0;
  sz.height = image ? image->height : 0;
}

// dest is the whole picture as scaled; only what lies in both within and the clip stack is
// painted, using the matching part of the source.
void Container::DrawImage(HDC dc, const PageImage& image, RECT dest, const RECT& within) {
  RECT visible;
  if (!IntersectRect(&visible, &dest, &within) || !Clip(&visible)) return;
  const long long dw = dest.right - dest.left, dh = dest.bottom - dest.top;
  if (dw <= 0 || dh <= 0) return;
  // The part of the picture that lands in the visible part of the destination.
  int sx = static_cast<int>((visible.left - dest.left) * image.width / dw);
  int sy = static_cast<int>((visible.top - dest.top) * image.height / dh);
  // Starts round down and ends round up, so source pixels that are only partly visible are
  // included. A picture 10 wide drawn 25 wide and visible from 6 to 12: 60 / 25 gives 2, (120 +
  // 24) / 25 gives 5, so columns 2 to 4 are used.
  int sr = static_cast<int>(((visible.right - dest.left) * image.width + dw - 1) / dw);
  int sb = static_cast<int>(((visible.bottom - dest.top) * image.height + dh - 1) / dh);
  sr = std::clamp(sr, sx + 1, image.width);
  sb = std::clamp(sb, sy + 1, image.height);
  if (sx >= image.width || sy >= image.height) return;
  Owned<HDC> source(CreateCompatibleDC(dc));
  if (!source) return;
  Selected selected(source.Get(), image.bitmap.Get());
  const int w = visible.right - visible.left, h = visible.bottom - visible.top;
  if (image.alpha) {
    // The constant alpha of 255 adds no fading of its own, leaving the picture's own alpha to
    // decide.
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlendEntry(dc, visible.left, visible.top, w, h, source.Get(), sx, sy, sr - sx, sb - sy, blend);
  } else {
    StretchBlt(dc, visible.left, visible.top, w, h, source.Get(), sx, sy, sr - sx, sb - sy, SRCCOPY);
  }
}

void Container::draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) {
  HDC dc = ToDc(hdc);
  RECT clip = ToRect(bg.clip_box);
  // The colour goes first, so it shows through and around the picture, and stands alone when there
  // is none.
  Fill(dc, clip, bg.color);
  if (bg.image.empty()) return;
  const PageImage* image = images_.Find(bg.image);
  if (!image) return;
  // A size that is not positive means the picture's own.
  LONG tw = bg.image_size.width > 0 ? bg.image_size.width : image->width;
  LONG th = bg.image_size.height > 0 ? bg.image_size.height : image->height;
  if (tw <= 0 || th <= 0) return;
  // Bounded like the clip edges, so the tile sums below fit a LONG.
  tw = std::min(tw, kFar);
  th = std::min(th, kFar);
  LONG x0 = std::clamp<LONG>(bg.position_x, -kFar, kFar), y0 = std::clamp<LONG>(bg.position_y, -kFar, kFar);
  bool repeatX = bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_x;
  bool repeatY = bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_y;
  // Tiles start at the first one that reaches into the clip box.
  if (repeatX && x0 > clip.left) x0 -= (x0 - clip.left + tw - 1) / tw * tw;
  // Steps back by whole tiles, rounded up: from 25 with a clip top of 0 and tiles of 10, (25 + 9)
  // / 10 * 10 = 30, so the first starts at -5.
  if (repeatY && y0 > clip.top) y0 -= (y0 - clip.top + th - 1) / th * th;
  if (repeatX && x0 + tw <= clip.left) x0 += (clip.left - x0) / tw * tw;
  // The opposite case skips whole tiles above the clip: from -25, 25 / 10 * 10 = 20 leads to -5
  // again.
  if (repeatY && y0 + th <= clip.top) y0 += (clip.top - y0) / th * th;
  // Rounded up to cover the right edge: from -5 to 100 in tiles of 10 is (105 + 9) / 10 = 11
  // columns. Without repeat there is one, and DrawImage drops it if it lies outside the clip box.
  size_t columns = repeatX ? static_cast<size_t>((clip.right - x0 + tw - 1) / tw) : 1;
  size_t rows = repeatY ? static_cast<size_t>((clip.bottom - y0 + th - 1) / th) : 1;
  if (columns == 0 || rows == 0) return;
  if (columns * rows > kMaxTiles) columns = rows = 1;  // a wall of tiny tiles: one is enough
  for (size_t r = 0; r < rows; ++r)
    for (size_t c = 0; c < columns; ++c) {
      LONG x = x0 + static_cast<LONG>(c) * tw, y = y0 + static_cast<LONG>(r) * th;
      DrawImage(dc, *image, {x, y, x + tw, y + th}, clip);
    }
}

// --- the page ----------------------------------------------------------------------------------

void Container::get_client_rect(litehtml::position& client) const { client = litehtml::position(0, 0, width_, height_); }

// Null leaves the tag to the engine, which then makes its usual element; text fields and other
// inputs go that way.
std::shared_ptr<litehtml::element> Container::create_element(const litehtml::tchar_t* tagName,
                                                             const litehtml::string_map& attributes,
                                                             const std::shared_ptr<litehtml::document>& doc) {
  // A button is an inline box that shows its value; the engine has no form controls.
  if (!tagName || std::string_view(tagName) != "input" || !IsButton(attributes)) return nullptr;
  auto button = std::make_shared<litehtml::html_tag>(doc);
  // With no value, or an empty one, the button stays without a text child.
  auto value = attributes.find("value");
  if (value != attributes.end() && !value->second.empty())
    button->appendChild(std::make_shared<litehtml::el_text>(value->second.c_str(), doc));
  return button;
}

// Media queries see the viewport as the page's size and the whole screen as the device's.
void Container::get_media_features(litehtml::media_features& media) const {
  media.type = litehtml::media_type_screen;
  media.width = width_;
  media.height = height_;
  media.device_width = GetSystemMetrics(SM_CXSCREEN);
  media.device_height = GetSystemMetrics(SM_CYSCREEN);
  media.color = 8;
  media.monochrome = 0;
  media.color_index = 256;
  media.resolution = 96;
}

// The same for every page, whatever language the phone is set to.
void Container::get_language(litehtml::tstring& language, litehtml::tstring& culture) const {
  language = "en";
  culture.clear();
}

}  // namespace kel::html
