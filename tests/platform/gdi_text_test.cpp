// Fonts and text: sizes and weights, smoothing, placement, wrapping, ellipses, prefixes.
#include <string>

#include "gdi_test_util.h"
#include "colours.h"

namespace kel::test {
namespace {


// Reads the metrics of whatever font is selected in the DC at the call, so a SelectedFont must
// still be alive. A failed call is recorded and the test goes on.
TEXTMETRICW Metrics(HDC dc) {
  TEXTMETRICW tm{};
  EXPECT_TRUE(GetTextMetricsW(dc, &tm));
  return tm;
}

// Measures with the font now selected in the DC. The length is passed along, so the text needs no
// terminating null and may hold a lone surrogate or control characters.
SIZE Extent(HDC dc, std::u16string_view text) {
  SIZE s{};
  EXPECT_TRUE(GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &s));
  return s;
}

// Nothing is drawn here, so a tiny bitmap is enough: the DC just carries the fonts being measured.
TEST_F(GdiTest, FontHeightsFollowTheLogfont) {
  MemoryDC m(8, 8);
  {
    SelectedFont f(m.dc(), -15);  // a character height
    const TEXTMETRICW tm = Metrics(m.dc());
    EXPECT_GT(tm.tmHeight, 15);
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    // A negative height leaves out the internal leading, so the cell is taller than 15 by exactly
    // that amount: a cell of 18 would have a leading of 3.
    EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - 15);
    EXPECT_GT(tm.tmAveCharWidth, 3);
    EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
    EXPECT_EQ(Extent(m.dc(), u"Ag").cy, tm.tmHeight);
  }
  {
    SelectedFont f(m.dc(), 20);  // a cell height
    EXPECT_EQ(Metrics(m.dc()).tmHeight, 20);
  }
  // Declared outside the blocks because each block's font is deselected and deleted at its closing
  // brace, and the two heights are compared after that.
  LONG defaultHeight, twelve;
  {
    SelectedFont f(m.dc(), 0);
    defaultHeight = Metrics(m.dc()).tmHeight;
  }
  {
    SelectedFont f(m.dc(), -12);
    twelve = Metrics(m.dc()).tmHeight;
  }
  EXPECT_EQ(defaultHeight, twelve);
  // INT32_MIN has no positive counterpart in 32 bits, so taking its magnitude needs care; the
  // other two are merely far too large.
  for (LONG silly : {INT32_MIN, INT32_MAX, -100000}) {
    SelectedFont f(m.dc(), silly);
    EXPECT_LE(Metrics(m.dc()).tmHeight, 400) << silly;  // bounded, not refused
  }
}

TEST_F(GdiTest, WeightsFromSixHundredAreBold) {
  MemoryDC m(8, 8);
  // The width is measured before the font is destroyed on return, so every call starts from the
  // DC's old font and one DC serves all weights.
  auto width = [&](LONG weight) {
    SelectedFont f(m.dc(), -14, weight);
    return Extent(m.dc(), u"Kelvane menus").cx;
  };
  EXPECT_EQ(width(500), width(400));  // no medium face: 500 is regular
  EXPECT_GT(width(800), width(400));
  // Width stands in for the face here: the same text at the same height comes out equally wide
  // when both weights pick the same bold face.
  EXPECT_EQ(width(600), width(800));
}

TEST_F(GdiTest, NonAntialiasedTextHasOnlyTwoColours) {
  auto greys = [](BYTE quality) {
    MemoryDC m(60, 20);
    SelectedFont f(m.dc(), -14, FW_NORMAL, quality);
    SetBkMode(m.dc(), TRANSPARENT);
    ExtTextOutW(m.dc(), 2, 2, 0, nullptr, u"Sawyer", 6, nullptr);
    // Counts the blended pixels: of the 1200 in the bitmap, those neither background white nor
    // text black. Smoothed glyph edges leave such in-between colours, hard edges leave none.
    return 60 * 20 - m.Count(kWhite) - m.Count(kBlack);
  };
  EXPECT_EQ(greys(NONANTIALIASED_QUALITY), 0);
  EXPECT_GT(greys(CLEARTYPE_COMPAT_QUALITY), 5);
  EXPECT_GT(greys(ANTIALIASED_QUALITY), 5);
}

// One case: the flags to draw with, and the indexes into the x and y tables of expected positions
// in the test below.
struct Placement {
  UINT format;
  int expectX;  // 0 left, 1 centre, 2 right
  int expectY;  // 0 top, 1 centre, 2 bottom
};

class TextPlacementTest : public GdiTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(TextPlacementTest, TheCellLandsWhereTheFlagsSay) {
  const Placement p = GetParam();
  MemoryDC m(120, 60);
  SelectedFont f(m.dc(), -15);
  SetBkColor(m.dc(), RGB(255, 255, 0));  // an opaque cell shows where the text's cell went
  RECT r{10, 5, 110, 55};
  const std::u16string text = u"Centre";
  const SIZE size = Extent(m.dc(), text);
  const int h = DrawTextW(m.dc(), text.c_str(), -1, &r, p.format | DT_SINGLELINE);
  EXPECT_EQ(h, size.cy);
  // The background is white and the cell is yellow, so the ink rectangle is the whole text cell,
  // not just the strokes of the letters.
  const RECT cell = m.Ink(kWhite);
  // The rectangle is 100 wide and 50 high. Centring rounds down, so an odd pixel is left over on
  // the right or at the bottom: a text 45 wide starts at 10 + 55 / 2 = 37, with 27 pixels before
  // it and 28 after.
  const LONG x[] = {10, 10 + (100 - size.cx) / 2, 110 - size.cx};
  const LONG y[] = {5, 5 + (50 - size.cy) / 2, 55 - size.cy};
  EXPECT_EQ(cell.left, x[p.expectX]);
  EXPECT_EQ(cell.right, x[p.expectX] + size.cx);
  EXPECT_EQ(cell.top, y[p.expectY]);
  EXPECT_EQ(cell.bottom, y[p.expectY] + size.cy);
}

// DT_LEFT and DT_TOP are both zero, so the first case also checks what happens with no placement
// flags.
INSTANTIATE_TEST_SUITE_P(Flags, TextPlacementTest,
                         ::testing::Values(Placement{DT_LEFT | DT_TOP, 0, 0}, Placement{DT_CENTER | DT_VCENTER, 1, 1},
                                           Placement{DT_RIGHT | DT_BOTTOM, 2, 2}, Placement{DT_CENTER | DT_BOTTOM, 1, 2},
                                           Placement{DT_RIGHT | DT_VCENTER, 2, 1}));

// Without DT_SINGLELINE the vertical flags have no effect and the text stays at the top. The
// yellow cell makes row 0 count as ink even where no letter reaches it.
TEST_F(GdiTest, VerticalPlacementNeedsASingleLine) {
  MemoryDC m(120, 60);
  SelectedFont f(m.dc(), -15);
  SetBkColor(m.dc(), RGB(255, 255, 0));
  RECT r{0, 0, 120, 60};
  DrawTextW(m.dc(), u"Top", -1, &r, DT_VCENTER | DT_BOTTOM);
  EXPECT_EQ(m.Ink(kWhite).top, 0);
}

TEST_F(GdiTest, WordBreaksMeasuredWithCalcRect) {
  MemoryDC m(200, 200);
  SelectedFont f(m.dc(), -14, 800);
  const LONG line = Metrics(m.dc()).tmHeight;
  const std::u16string text = u"Set the screen saver text to something rather long";
  const uint64_t untouched = m.Hash();
  // The height starts at zero because DT_CALCRECT sets the bottom itself; the width of 100 is the
  // limit for wrapping.
  RECT r{0, 0, 100, 0};
  const int h = DrawTextW(m.dc(), text.c_str(), -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
  EXPECT_EQ(m.Hash(), untouched);  // measuring draws nothing
  EXPECT_GE(h, 3 * line);
  EXPECT_EQ(h % line, 0);
  EXPECT_EQ(r.bottom, h);
  EXPECT_LE(r.right, 100);
  EXPECT_GT(r.right, 50);

  // Drawn, the lines fill exactly the measured height; wider, fewer lines.
  SetBkMode(m.dc(), TRANSPARENT);
  RECT box{0, 0, 100, 200};
  EXPECT_EQ(DrawTextW(m.dc(), text.c_str(), -1, &box, DT_WORDBREAK | DT_CENTER | DT_NOPREFIX), h);
  EXPECT_LE(m.Ink(kWhite).bottom, h);
  // Transparent text leaves just the letters as ink, so the lowest one must fall within the last
  // measured line, not exactly on its lower edge.
  EXPECT_GT(m.Ink(kWhite).bottom, h - line);
  RECT wide{0, 0, 190, 0};
  EXPECT_LT(DrawTextW(m.dc(), text.c_str(), -1, &wide, DT_CALCRECT | DT_WORDBREAK), h);

  // A word wider than the rectangle keeps its own line and widens the measure.
  RECT narrow{0, 0, 20, 0};
  // Three lines: "a", "Unbreakable" and "b". The long word takes the measured right edge past the
  // 20 that was given.
  EXPECT_EQ(DrawTextW(m.dc(), u"a Unbreakable b", -1, &narrow, DT_CALCRECT | DT_WORDBREAK), 3 * line);
  EXPECT_EQ(narrow.right, Extent(m.dc(), u"Unbreakable").cx);
  // As an edit control lays it out, the word is broken where a line is full, each piece as
  // long as fits; the words around it keep their lines.
  const int width = Extent(m.dc(), u"xxxx").cx;
  RECT broken{0, 0, width, 0};
  EXPECT_EQ(DrawTextW(m.dc(), u"a xxxxxxxxxx xxxx", -1, &broken, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL), 5 * line);
  EXPECT_EQ(broken.right, width);
  MemoryDC drawn(100, 100), expected(100, 100);
  SelectedFont f2(drawn.dc(), -14, 800), f3(expected.dc(), -14, 800);
  RECT box2{0, 0, width, 100};
  DrawTextW(drawn.dc(), u"a xxxxxxxxxx xxxx", -1, &box2, DT_WORDBREAK | DT_EDITCONTROL);
  int y = 0;
  // Builds the expected picture piece by piece, one line height apart, with the same font and
  // default colours, so that equal hashes mean the breaks fell in the same places.
  for (const char16_t* piece : {u"a", u"xxxx", u"xxxx", u"xx", u"xxxx"}) {
    ExtTextOutW(expected.dc(), 0, y, 0, nullptr, piece, static_cast<UINT>(std::u16string(piece).size()), nullptr);
    y += line;
  }
  EXPECT_EQ(HashText(drawn.Hash()), HashText(expected.Hash()));
  // Line breaks in the text break lines unless it is a single line.
  RECT lines{0, 0, 200, 0};
  // The pair \r\n counts as one break, otherwise this would measure four lines.
  EXPECT_EQ(DrawTextW(m.dc(), u"one\r\ntwo\nthree", -1, &lines, DT_CALCRECT), 3 * line);
  EXPECT_EQ(DrawTextW(m.dc(), u"one\r\ntwo\nthree", -1, &lines, DT_CALCRECT | DT_SINGLELINE), line);
}

TEST_F(GdiTest, EndEllipsisCutsWhatDoesNotFit) {
  MemoryDC cut(80, 20), expected(80, 20);
  SelectedFont f1(cut.dc(), -13), f2(expected.dc(), -13);
  const std::u16string text = u"Program Files and more";
  RECT r{0, 0, 60, 20};
  DrawTextW(cut.dc(), text.c_str(), -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  // The longest beginning that fits with "..." after it.
  std::u16string shown;
  // Tries the full text first and drops one character at a time, so the first candidate within 60
  // pixels is the longest one.
  for (size_t n = text.size(); n > 0; --n) {
    shown = text.substr(0, n) + u"...";
    if (Extent(expected.dc(), shown).cx <= 60) break;
  }
  ExtTextOutW(expected.dc(), 0, 0, 0, nullptr, shown.c_str(), static_cast<UINT>(shown.size()), nullptr);
  EXPECT_EQ(HashText(cut.Hash()), HashText(expected.Hash())) << "expected " << std::string(shown.begin(), shown.end());
  // Measuring with the ellipsis flag reports the width of the shortened text, which has to stay
  // within the 60 given.
  RECT measured{0, 0, 60, 0};
  DrawTextW(cut.dc(), text.c_str(), -1, &measured, DT_CALCRECT | DT_SINGLELINE | DT_END_ELLIPSIS);
  EXPECT_LE(measured.right, 60);
  RECT fits{0, 0, 200, 0};
  DrawTextW(cut.dc(), text.c_str(), -1, &fits, DT_CALCRECT | DT_SINGLELINE | DT_END_ELLIPSIS);
  EXPECT_EQ(fits.right, Extent(cut.dc(), text).cx);  // nothing to cut
}

TEST_F(GdiTest, AmpersandsUnderlineTheNextCharacter) {
  // This and the next helper draw at the same origin in the same font on fresh bitmaps, so their
  // hashes differ just where the prefix handling changes the picture.
  auto draw = [](const char16_t* text, UINT format) {
    MemoryDC m(60, 20);
    SelectedFont f(m.dc(), -13);
    RECT r{0, 0, 60, 20};
    DrawTextW(m.dc(), text, -1, &r, format | DT_SINGLELINE);
    return m.Hash();
  };
  auto plain = [](const char16_t* text) {
    MemoryDC m(60, 20);
    SelectedFont f(m.dc(), -13);
    ExtTextOutW(m.dc(), 0, 0, 0, nullptr, text, static_cast<UINT>(std::char_traits<char16_t>::length(text)), nullptr);
    return m.Hash();
  };
  EXPECT_NE(draw(u"&File", 0), plain(u"File"));  // the underline
  EXPECT_EQ(draw(u"&File", DT_NOPREFIX), plain(u"&File"));
  EXPECT_EQ(draw(u"A&&B", 0), plain(u"A&B"));
  // An ampersand at the end has no character to underline and is dropped.
  EXPECT_EQ(draw(u"File&", 0), plain(u"File"));

  MemoryDC m(60, 20);
  SelectedFont f(m.dc(), -13);
  RECT r{0, 0, 60, 20};
  DrawTextW(m.dc(), u"&File", -1, &r, DT_CALCRECT | DT_SINGLELINE);
  // The prefix takes up no width.
  EXPECT_EQ(r.right, Extent(m.dc(), u"File").cx);
  // The underline sits under the F only.
  MemoryDC u(60, 20);
  SelectedFont uf(u.dc(), -13);
  SetBkMode(u.dc(), TRANSPARENT);
  RECT ur{0, 0, 60, 20};
  DrawTextW(u.dc(), u"&File", -1, &ur, DT_SINGLELINE);
  const TEXTMETRICW tm = Metrics(u.dc());
  const int fWidth = Extent(u.dc(), u"F").cx;
  int underlined = 0;
  // Looks at two rows below the baseline, where "File" has no descenders, so black there is the
  // underline. A column counts once even when both rows are black.
  for (int x = 0; x < 60; ++x) underlined += u.At(x, tm.tmAscent + 1) == kBlack || u.At(x, tm.tmAscent + 2) == kBlack;
  EXPECT_GE(underlined, fWidth - 1);
  EXPECT_LE(underlined, fWidth + 1);
}

TEST_F(GdiTest, BackgroundModesAndTheOpaqueCell) {
  MemoryDC m(80, 20);
  SelectedFont f(m.dc(), -13);
  SetBkColor(m.dc(), RGB(0, 0, 200));
  SetTextColor(m.dc(), RGB(255, 255, 0));
  // SetBkMode returns the mode it replaces, so this checks the default without changing it.
  EXPECT_EQ(SetBkMode(m.dc(), OPAQUE), OPAQUE);  // the default
  ExtTextOutW(m.dc(), 1, 1, 0, nullptr, u"ii", 2, nullptr);
  const SIZE s = Extent(m.dc(), u"ii");
  EXPECT_EQ(m.At(1, 1), RGB(0, 0, 200));
  // The cell starts at (1, 1), so its last pixel is at (cx, cy), and one step further diagonally
  // is untouched background.
  EXPECT_EQ(m.At(s.cx, s.cy), RGB(0, 0, 200));
  EXPECT_EQ(m.At(s.cx + 1, s.cy + 1), kWhite);
  m.Fill(kWhite);
  SetBkMode(m.dc(), TRANSPARENT);
  ExtTextOutW(m.dc(), 1, 1, 0, nullptr, u"ii", 2, nullptr);
  EXPECT_EQ(m.Count(RGB(0, 0, 200)), 0);
  EXPECT_LT(m.Count(kWhite), 80 * 20);  // the text itself
  // An unknown mode is refused with 0.
  EXPECT_EQ(SetBkMode(m.dc(), 7), 0);

  // ETO_OPAQUE fills the rectangle; ETO_CLIPPED keeps the text inside it.
  m.Fill(kWhite);
  RECT r{0, 0, 6, 20};
  // The background mode set above is TRANSPARENT, so the blue comes from ETO_OPAQUE, which fills
  // with the background colour in either mode. "MMMM" is wider than the 6 pixels and has to be
  // clipped.
  ExtTextOutW(m.dc(), 0, 0, ETO_OPAQUE | ETO_CLIPPED, &r, u"MMMM", 4, nullptr);
  EXPECT_EQ(m.Ink(kWhite).right, 6);
  EXPECT_EQ(m.At(5, 19), RGB(0, 0, 200));
}

TEST_F(GdiTest, GreekAndCyrillicDraw) {
  for (const char16_t* text : {u"Ελληνικά", u"Кириллица", u"Ünïcödé"}) {
    MemoryDC m(120, 24);
    SelectedFont f(m.dc(), -14);
    SetBkMode(m.dc(), TRANSPARENT);
    const std::u16string_view t(text);
    const SIZE s = Extent(m.dc(), t);
    EXPECT_GT(s.cx, static_cast<LONG>(t.size()) * 4);
    ExtTextOutW(m.dc(), 0, 0, 0, nullptr, text, static_cast<UINT>(t.size()), nullptr);
    // Asks for more than ten inked pixels per character, so the nine letters of the second word
    // need over 90. The first character is printed as a number to tell which text failed.
    EXPECT_GT(120 * 24 - m.Count(kWhite), static_cast<int>(t.size()) * 10) << static_cast<int>(t[0]);
  }
}

TEST_F(GdiTest, ExtentsFitAndBadTextInput) {
  MemoryDC m(8, 8);
  SelectedFont f(m.dc(), -13);
  const std::u16string text = u"Hello there";
  int fit = 0;
  int extents[11] = {};
  SIZE whole{};
  // The limit is the exact width of the first five characters, which checks that a text just
  // reaching the limit still fits.
  const int limit = Extent(m.dc(), u"Hello").cx;
  ASSERT_TRUE(GetTextExtentExPointW(m.dc(), text.c_str(), 11, limit, &fit, extents, &whole));
  EXPECT_EQ(fit, 5);
  EXPECT_EQ(extents[4], limit);
  // Each entry is the width up to and including that character, so the last one equals the whole
  // text, even though just five characters fit.
  EXPECT_EQ(extents[10], whole.cx);
  // A pair of surrogates is one character; a lone one draws as a replacement.
  EXPECT_GT(Extent(m.dc(), u"\U0001F600").cx, 0);
  EXPECT_GT(Extent(m.dc(), std::u16string(1, char16_t(0xD800))).cx, 0);
  EXPECT_EQ(Extent(m.dc(), u"\t\r\n").cx, 0);

  RECT r{0, 0, 8, 8};
  // Missing text, a missing rectangle, an empty text and a negative length must each fail or give
  // 0 without crashing.
  EXPECT_EQ(DrawTextW(m.dc(), nullptr, 3, &r, 0), 0);
  EXPECT_EQ(DrawTextW(m.dc(), u"x", 1, nullptr, 0), 0);
  EXPECT_EQ(DrawTextW(m.dc(), u"", 0, &r, DT_CALCRECT), 0);
  EXPECT_FALSE(GetTextExtentPoint32W(m.dc(), u"x", -1, &whole));
  EXPECT_FALSE(ExtTextOutW(m.dc(), 0, 0, 0, nullptr, nullptr, 4, nullptr));
  EXPECT_FALSE(GetTextMetricsW(m.dc(), nullptr));
  // Far away and huge, text is clipped and cheap.
  RECT far{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  EXPECT_GT(DrawTextW(m.dc(), u"far", -1, &far, DT_CENTER | DT_VCENTER | DT_SINGLELINE), 0);
  // Starting three pixels before the largest coordinate, the right edge of the text passes the
  // LONG range, yet the call still has to succeed.
  EXPECT_TRUE(ExtTextOutW(m.dc(), INT32_MAX - 3, INT32_MIN, 0, nullptr, u"far", 3, nullptr));
}

}  // namespace
}  // namespace kel::test
