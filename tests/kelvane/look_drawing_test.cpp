// The drawing primitives: colour arithmetic, font kinds on both handsets, gradients, alpha copies,
// text effects, the selection bar, glyphs and small digits.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "appearance/drawing.h"
#include "appearance/skin.h"
#include "look_test.h"
#include "colours.h"

namespace kel::test {
namespace {


// A memory DC with a w x h bitmap filled with one colour, for drawing and reading pixels.
struct Scratch {
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
  Scratch(int w, int h, COLORREF fill) {
    HDC screen = GetDC(HWND());
    dc = CreateCompatibleDC(screen);
    bitmap = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(HWND(), screen);
    old = SelectObject(dc, bitmap);
    HBRUSH brush = CreateSolidBrush(fill);
    RECT r = {0, 0, w, h};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
  }
  ~Scratch() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
  // Every pixel of one colour in the area.
  std::set<std::pair<int, int>> Where(COLORREF c, int w, int h) const {
    std::set<std::pair<int, int>> s;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (At(x, y) == c) s.insert({x, y});
    return s;
  }
};

std::set<std::pair<int, int>> Shifted(const std::set<std::pair<int, int>>& s, int dx, int dy) {
  std::set<std::pair<int, int>> out;
  for (auto [x, y] : s) out.insert({x + dx, y + dy});
  return out;
}

TEST(LookColours, BlendContrastAndContrastColour) {
  struct Case {
    COLORREF got, want;
  } cases[] = {
      {BlendColor(0x123456, kWhite, 0), 0x123456},
      {BlendColor(kBlack, kWhite, 255), kWhite},
      {BlendColor(kBlack, kWhite, 300), kWhite},
      {BlendColor(0x123456, kWhite, -5), 0x123456},
      // Each channel on its own: 255 * (1 - 128/255) = 126.99.., 255 * 128/255 = 128.
      {BlendColor(0x0000FF, 0xFF0000, 128), 0x80007E},
      {AdjustContrast(0x808080, 120, -20), 0x6C6C6C},
      // (255 - 128) * 2 + 128 and (0 - 128) * 2 + 128 are held to 255 and 0.
      {AdjustContrast(0xFF00FF, 200, 0), 0xFF00FF},
      // Red 128, green 192, blue 64 at half contrast and 10 brighter: 138, 170, 106.
      {AdjustContrast(0x40C080, 50, 10), 0x6AAA8A},
      {ContrastTextColor(0x7F7F7F), kWhite},         // 381
      {ContrastTextColor(0x808080), kBlack},         // 384
      {ContrastTextColor(0x7F807F), kWhite},         // 382
      {ContrastTextColor(0x7F8080), kBlack},         // 383
      {ContrastTextColor(0x0000FF), kWhite},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << std::hex << c.got << " " << c.want;
}

class LookFontTest : public LookTest, public ::testing::WithParamInterface<const char*> {
 protected:
  LookFontTest() : LookTest(GetParam()) {}
};

// lfHeight of every kind for each "fontsize": -(((size + fontsize - small) & 255) * icon / 16).
TEST_P(LookFontTest, KindsScaleWithTheIconSizeAndTheFontSizeSetting) {
  OnPhone([] {
    SetUpLook();
    bool large = GetSystemMetrics(SM_CXSMICON) == 22;
    const int sizes[7] = {12, 13, 12, 14, 14, 11, 11};
    const int weights[7] = {400, 800, 800, 500, 800, 400, 800};
    for (int fontSize : {0, 1, 2, 7}) {
      GetAppState()->fontSize = static_cast<BYTE>(fontSize);
      int added = fontSize > 2 ? 2 : fontSize;  // values above 2 count as 2
      for (int kind = 0; kind < 7; ++kind) {
        HFONT font = CreateKindFont(kind);
        LOGFONTW lf = {};
        ASSERT_EQ(GetObjectW(font, sizeof lf, &lf), static_cast<int>(sizeof lf));
        int want = large ? (sizes[kind] + added) * 22 / 16 : sizes[kind] + added - 1;
        EXPECT_EQ(lf.lfHeight, -want) << "kind " << kind << " fontsize " << fontSize;
        EXPECT_EQ(lf.lfWeight, weights[kind]);
        EXPECT_EQ(lf.lfQuality, CLEARTYPE_COMPAT_QUALITY);
        DeleteObject(font);
      }
    }
    GetAppState()->fontSize = 1;
    HFONT kind4 = CreateKindFont(4);
    LOGFONTW lf = {};
    GetObjectW(kind4, sizeof lf, &lf);
    EXPECT_EQ(lf.lfHeight, large ? -20 : -14);  // 15 * 22 / 16 = 20.6 is cut to 20
    DeleteObject(kind4);
  });
}

INSTANTIATE_TEST_SUITE_P(Handsets, LookFontTest, ::testing::Values("240x320", "176x220"));

TEST_F(LookTest, SizedFontsAndTheCharacterSet) {
  OnPhone([] {
    SetUpLook();
    LOGFONTW stock = {}, lf = {};
    GetObjectW(GetStockObject(SYSTEM_FONT), sizeof stock, &stock);
    HFONT sharp = CreateSizedFont(10, 700, FALSE), smooth = CreateSizedFont(10, 700);
    GetObjectW(sharp, sizeof lf, &lf);
    EXPECT_EQ(lf.lfHeight, -(10 * 22 / 16));
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfQuality, NONANTIALIASED_QUALITY);
    GetObjectW(smooth, sizeof lf, &lf);
    EXPECT_EQ(lf.lfQuality, CLEARTYPE_COMPAT_QUALITY);
    DeleteObject(sharp);
    DeleteObject(smooth);
    // The program's character set goes into the font, except DEFAULT_CHARSET and OEM_CHARSET.
    struct {
      int charset;
      BYTE want;
    } cases[] = {{RUSSIAN_CHARSET, RUSSIAN_CHARSET}, {DEFAULT_CHARSET, stock.lfCharSet}, {OEM_CHARSET, stock.lfCharSet},
                 {ANSI_CHARSET, ANSI_CHARSET}};
    for (auto c : cases) {
      GetAppState()->charset = c.charset;
      HFONT font = CreateKindFont(0);
      GetObjectW(font, sizeof lf, &lf);
      EXPECT_EQ(lf.lfCharSet, c.want) << c.charset;
      DeleteObject(font);
    }
    // SelectKindFont hands back the font it replaced; RestoreFont puts it back and deletes the new.
    Scratch s(4, 4, kWhite);
    HGDIOBJ before = GetCurrentObject(s.dc, OBJ_FONT);
    HFONT previous = SelectKindFont(s.dc, 2);
    EXPECT_EQ(previous.value, before.value);
    HGDIOBJ made = GetCurrentObject(s.dc, OBJ_FONT);
    RestoreFont(s.dc, previous);
    EXPECT_EQ(GetCurrentObject(s.dc, OBJ_FONT).value, before.value);
    EXPECT_EQ(GetObjectType(made), 0u);
  });
}

TEST_F(LookTest, GradientsAlphaCopiesAndFades) {
  OnPhone([] {
    SetUpLook();
    Scratch s(16, 16, kWhite);
    RECT r = {0, 0, 16, 8};
    FillGradient(s.dc, &r, 0x0000FF, 0xFF0000, 1);
    EXPECT_EQ(s.At(0, 3), Vertex(0x0000FF));  // the first column has the first colour
    EXPECT_EQ(s.At(0, 3), 0x0000FEu);
    EXPECT_NE(s.At(15, 3), s.At(14, 3));      // and it moves toward the second
    EXPECT_EQ(s.At(7, 0), s.At(7, 7));    // horizontal: each column one colour
    RECT v = {0, 8, 16, 16};
    FillGradient(s.dc, &v, 0x00FF00, 0x000000, 0);
    EXPECT_EQ(s.At(3, 8), Vertex(0x00FF00));
    EXPECT_EQ(s.At(0, 12), s.At(15, 12));  // vertical: each row one colour
    FillGradient(s.dc, &v, 0x336699, 0x336699, 0);
    EXPECT_EQ(s.At(0, 8), Vertex(0x336699));  // equal colours: one solid colour
    EXPECT_EQ(s.At(15, 15), Vertex(0x336699));

    // Black over white at alpha 80 blends to 0xAFAFAF; without AlphaBlend the copy is opaque.
    Scratch black(4, 4, kBlack);
    AppState* app = GetAppState();
    app->animation = 2;
    ASSERT_TRUE(app->alphaBlend);  // LoadIconSet looked the entry point up
    EXPECT_TRUE(FadeEnabled());
    app->animation = 1;
    EXPECT_FALSE(FadeEnabled());
    Scratch target(8, 4, kWhite);
    AlphaCopy(target.dc, 0, 0, 4, 4, black.dc, 0, 0, 80);
    EXPECT_EQ(target.At(1, 1), 0xAFAFAFu);
    app->alphaBlend = nullptr;
    AlphaCopy(target.dc, 4, 0, 4, 4, black.dc, 0, 0, 80);
    EXPECT_EQ(target.At(5, 1), kBlack);
    EXPECT_FALSE(FadeEnabled());
    FreeIconSet();
  });
}

TEST_F(LookTest, AlphaBlendLookedUpOnlyWhereThePhoneHasIt) {
  Phone().HideEntryPoint(u"coredll.dll", "AlphaBlend");
  OnPhone([] {
    SetUpLook();  // loads the icon set, which looks AlphaBlend up
    GetAppState()->animation = 2;
    EXPECT_FALSE(GetAppState()->alphaBlend);
    EXPECT_FALSE(FadeEnabled());
    FreeIconSet();
  });
}

// The effects, drawn with two-colour glyphs so that every pixel is text or background: each one
// is the plain text's pixels moved as the effect says.
TEST_F(LookTest, TextEffectsMoveTheContrastCopies) {
  OnPhone([] {
    SetUpLook();
    const int w = 60, h = 24;
    const COLORREF grey = 0x808080, text = 0xFFFFFF;  // white text: its contrast colour is black
    RECT r = {4, 4, w - 4, h - 4};
    auto render = [&](int effect, Scratch& s) {
      HGDIOBJ old = SelectObject(s.dc, CreateSizedFont(12, 400, FALSE));
      DrawShadowText(s.dc, u"Kel", &r, text, effect, DT_LEFT | DT_TOP | DT_NOPREFIX);
      DeleteObject(SelectObject(s.dc, old));
    };
    Scratch plain(w, h, grey);
    render(TEXT_PLAIN, plain);
    auto ink = plain.Where(text, w, h);
    ASSERT_FALSE(ink.empty());
    EXPECT_TRUE(plain.Where(kBlack, w, h).empty());
    EXPECT_EQ(GetBkMode(plain.dc), TRANSPARENT);

    Scratch shadow(w, h, grey);
    render(TEXT_SHADOW, shadow);
    EXPECT_EQ(shadow.Where(text, w, h), ink);
    std::set<std::pair<int, int>> wantShadow;
    for (auto p : Shifted(ink, 1, 1))
      if (!ink.count(p)) wantShadow.insert(p);
    EXPECT_EQ(shadow.Where(kBlack, w, h), wantShadow);

    Scratch raised(w, h, grey);
    render(TEXT_RAISED, raised);
    auto moved = Shifted(ink, 1, 1);
    EXPECT_EQ(raised.Where(text, w, h), moved);
    std::set<std::pair<int, int>> wantRaised;
    for (auto p : ink)
      if (!moved.count(p)) wantRaised.insert(p);
    EXPECT_EQ(raised.Where(kBlack, w, h), wantRaised);

    Scratch outline(w, h, grey);
    render(TEXT_OUTLINE, outline);
    EXPECT_EQ(outline.Where(text, w, h), ink);
    std::set<std::pair<int, int>> ring;
    for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
      for (auto p : Shifted(ink, dx, dy))
        if (!ink.count(p)) ring.insert(p);
    EXPECT_EQ(outline.Where(kBlack, w, h), ring);
  });
}

TEST_F(LookTest, AlignedTextGoesToTheLeftCentreOrRight) {
  OnPhone([] {
    SetUpLook();
    const int w = 120;
    int first[3], last[3];
    for (int alignment = 0; alignment < 3; ++alignment) {
      Scratch s(w, 20, kBlack);
      HFONT old = SelectKindFont(s.dc, 0);
      RECT r = {0, 0, w, 20};
      DrawAlignedText(s.dc, u"Menu", &r, kWhite, TEXT_PLAIN, alignment);
      RestoreFont(s.dc, old);
      first[alignment] = w, last[alignment] = -1;
      for (int x = 0; x < w; ++x)
        for (int y = 0; y < 20; ++y)
          if (s.At(x, y) != kBlack) first[alignment] = std::min(first[alignment], x), last[alignment] = x;
    }
    EXPECT_LT(first[0], 3);
    EXPECT_GT(last[2], w - 4);
    EXPECT_NEAR(first[1] + last[1], w - 1, 3);  // centred
  });
}

// A text too wide for its box: one line takes a lighter or smaller font before it is cut with
// "...", and wrapped lines break a word that no line holds (a path after its backslash) so that
// nothing runs past the box.
TEST_F(LookTest, TextTooWideForItsBoxFitsOrWraps) {
  OnPhone([] {
    SetUpLook();
    Scratch s(240, 100, kBlack);
    HFONT old = SelectKindFont(s.dc, 4);
    const int wide = TextWidth(s.dc, u"Aufgaben");
    EXPECT_EQ(SelectFittingFont(s.dc, u"Aufgaben", wide), HFONT());  // it fits: the font stays
    HFONT fitted = SelectFittingFont(s.dc, u"Aufgaben", wide - 4);
    ASSERT_NE(fitted, HFONT());
    EXPECT_LE(TextWidth(s.dc, u"Aufgaben"), wide - 4);
    RestoreFont(s.dc, fitted);
    EXPECT_EQ(TextWidth(s.dc, u"Aufgaben"), wide);  // RestoreFont put the bar font back
    // Far too narrow: the smallest try stays selected, for the ellipsis to cut.
    fitted = SelectFittingFont(s.dc, u"Aufgaben", 10);
    ASSERT_NE(fitted, HFONT());
    EXPECT_GT(TextWidth(s.dc, u"Aufgaben"), 10);
    EXPECT_LT(TextWidth(s.dc, u"Aufgaben"), wide);
    RestoreFont(s.dc, fitted);

    const std::u16string path = u"\\My Documents\\Pictures\\Captured-12.bmp";
    const int width = TextWidth(s.dc, u"\\My Documents\\") + 2;
    WCHAR broken[128];
    BreakLongWords(s.dc, path.c_str(), width, broken, 128);
    std::u16string lines = broken;
    EXPECT_EQ(lines.substr(0, 14), u"\\My Documents\\");
    for (size_t from = 0; from <= lines.size();) {
      size_t end = lines.find_first_of(u" \n", from);
      if (end == std::u16string::npos) end = lines.size();
      EXPECT_LE(TextWidth(s.dc, lines.substr(from, end - from).c_str()), width) << ToUtf8(lines);
      from = end + 1;
    }
    std::u16string joined;
    for (char16_t c : lines)
      if (c != u'\n') joined += c;
    EXPECT_EQ(joined, path);  // every character is kept
    const LONG line = [&] {
      TEXTMETRICW m;
      GetTextMetricsW(s.dc, &m);
      return m.tmHeight;
    }();
    EXPECT_EQ(WrappedTextHeight(s.dc, broken, width), 4 * line);
    EXPECT_EQ(WrappedTextHeight(s.dc, u"one two", 240), line);
    RestoreFont(s.dc, old);
  });
}

TEST_F(LookTest, SelectionBarBlendsTheHighlightColour) {
  OnPhone([] {
    SetUpLook();
    COLORREF h = GetSkinColor(SKIN_HIGHLIGHT);
    for (BOOL strong : {TRUE, FALSE}) {
      Scratch s(10, 30, kBlack);
      RECT r = {0, 4, 10, 24};  // m = 24 - 10 = 14
      DrawSelectionBar(s.dc, &r, strong);
      EXPECT_EQ(s.At(5, 4), BlendColor(kWhite, h, strong ? 255 : 230));   // the fill shows on the top row
      EXPECT_EQ(s.At(5, 5), Vertex(BlendColor(kWhite, h, strong ? 110 : 70)));    // upper gradient starts
      EXPECT_EQ(s.At(5, 14), Vertex(BlendColor(kWhite, h, strong ? 220 : 200)));  // lower gradient starts
      EXPECT_EQ(s.At(5, 23), BlendColor(kWhite, h, strong ? 255 : 230));  // and the bottom row
      EXPECT_EQ(s.At(5, 3), kBlack);
      EXPECT_EQ(s.At(5, 24), kBlack);
    }
  });
}

TEST_F(LookTest, GlyphsSetOnlyTheirCells) {
  // Two glyphs as the table gives them.
  const char* check[7] = {".......", "......X", ".....XX", "X...XX.", "XX.XX..", ".XXX...", "..X...."};
  const char* logo[7] = {"XXXXXX.", ".....X.", ".....X.", "XXXXXX.", "X......", "X......", "XXXXXXX"};
  OnPhone([&] {
    SetUpLook();
    for (auto [glyph, rows] : {std::pair{GLYPH_CHECK, check}, std::pair{GLYPH_LOGO_LEFT, logo}}) {
      Scratch s(11, 11, 0x123456);
      DrawGlyph(s.dc, glyph, 2, 3, 0x00FF00);
      for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 11; ++x) {
          bool inCell = x >= 2 && x < 9 && y >= 3 && y < 10;
          bool set = inCell && rows[y - 3][x - 2] == 'X';
          EXPECT_EQ(s.At(x, y), set ? 0x00FF00u : 0x123456u) << glyph << " at " << x << "," << y;
        }
    }
    Scratch s(11, 11, 0x123456);
    DrawGlyph(s.dc, GLYPH_COUNT, 2, 3, 0x00FF00);
    DrawGlyph(s.dc, -1, 2, 3, 0x00FF00);
    EXPECT_EQ(s.Where(0x123456, 11, 11).size(), 121u);
  });
}

class LookDigitTest : public LookTest, public ::testing::WithParamInterface<const char*> {
 protected:
  LookDigitTest() : LookTest(GetParam()) {}
};

// The whole cell is painted: on a 26-pixel bar 7 x 9 from (x, y - 2), on a 20-pixel bar 5 x 7; in
// the colours of each drawing, also after the same digit was drawn in others.
TEST_P(LookDigitTest, SmallDigitsPaintTheirWholeCell) {
  const char* four5x7[7] = {"X...X", "X...X", "X...X", "XXXXX", "....X", "....X", "....X"};
  const char* four3x5[5] = {"X.X", "X.X", "XXX", "..X", "..X"};
  OnPhone([&] {
    SetUpLook();
    GetBarImage();
    bool tall = GetAppState()->rowH != 20;
    int cw = tall ? 7 : 5, ch = tall ? 9 : 7, top = tall ? 8 : 10;
    Scratch s(20, 20, 0x123456);
    const std::pair<COLORREF, COLORREF> colours[] = {
        {kWhite, kBlack}, {0x0000FF, 0xFF0000}, {kBlack, kWhite}, {0x00FF00, 0x0000FF}, {kWhite, kBlack}};
    for (auto [foreColour, backColour] : colours) {
      DrawSmallDigit(s.dc, 4, 5, 10, foreColour, backColour);
      int fore = 0, back = 0;
      for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
          bool inCell = x >= 5 && x < 5 + cw && y >= top && y < top + ch;
          if (!inCell) {
            EXPECT_EQ(s.At(x, y), 0x123456u) << x << "," << y;
            continue;
          }
          int fx = x - 6, fy = y - top - 1;
          bool inForm = fx >= 0 && fx < cw - 2 && fy >= 0 && fy < ch - 2;
          bool set = inForm && (tall ? four5x7[fy][fx] : four3x5[fy][fx]) == 'X';
          EXPECT_EQ(s.At(x, y), set ? foreColour : backColour) << x << "," << y << " in " << foreColour;
          (set ? fore : back)++;
        }
      EXPECT_EQ(fore + back, cw * ch);  // 63 cells on the tall bar, 35 on the short one
    }
    DrawSmallDigit(s.dc, 10, 5, 10, 0x00FF00, 0x00FF00);
    EXPECT_TRUE(s.Where(0x00FF00, 20, 20).empty());
    TearDownLook();
  });
}

INSTANTIATE_TEST_SUITE_P(Handsets, LookDigitTest, ::testing::Values("240x320", "176x220"));

}  // namespace
}  // namespace kel::test
