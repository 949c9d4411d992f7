// The skins' pictures. Bar pictures change only from top to bottom, so stretching them across the
// screen keeps their look; box frames come in nine pieces so their corners keep their shape.
#include "skins.h"

#include "icons.h"

#include <algorithm>

namespace pictures {

namespace {

// A glossy band b high: a lighter upper half over a darker lower half, and a light top line.
Canvas GlossBar(int b, Colour upperTop, Colour upperBottom, Colour lowerTop, Colour lowerBottom, Colour line) {
  Canvas c(8, b);
  int half = b * 11 / 20;
  c.VerticalGradient(0, 0, 8, static_cast<float>(half), upperTop, upperBottom);
  c.VerticalGradient(0, static_cast<float>(half), 8, static_cast<float>(b), lowerTop, lowerBottom);
  c.Rect(0, 0, 8, 1, line);
  return c;
}

// Diagonal light stripes fading in toward the right end of the bar.
Canvas Stripes(int w, int b, Colour c) {
  Canvas s(w, b);
  for (int i = 0; i < 4; ++i) {
    float x = static_cast<float>(w - 4 - i * 6);
    Colour faded = c;
    faded.a = c.a * (1.0f - i * 0.22f);
    s.Line(x, -1, x - b * 0.5f, static_cast<float>(b + 1), 2.0f, faded);
  }
  return s;
}

// A Start button pill w x h with the program's mark.
Canvas StartPill(int w, int h, Colour base, Colour edge, Colour mark, float glow) {
  Canvas c(w, h);
  if (glow > 0) c.RoundRect(0, 0, static_cast<float>(w), static_cast<float>(h), h / 2.0f, Colour{1, 0.85f, 0.55f, glow});
  c.RoundRect(1, 1, static_cast<float>(w - 1), static_cast<float>(h - 1), (h - 2) / 2.0f, edge);
  c.RoundRect(2, 2, static_cast<float>(w - 2), static_cast<float>(h - 2), (h - 4) / 2.0f, base);
  c.RoundRect(3, 2.5f, static_cast<float>(w - 3), h / 2.0f, (h - 6) / 2.0f, Colour{1, 1, 1, 0.3f});
  MarkInPill(c, w, h, mark);
  return c;
}

SkinPictures Ember() {
  SkinPictures s{"Ember", {}};
  s.pictures.emplace_back("line.png", Canvas(1, 1));
  s.pictures.back().second.Rect(0, 0, 1, 1, Hex(0xFFB46E));
  for (int b : {20, 26}) {
    std::string n = std::to_string(b);
    s.pictures.emplace_back("bar" + n + ".png", GlossBar(b, Hex(0xB4542A), Hex(0x8A3812), Hex(0x5E220A), Hex(0x2E1004),
                                                         Hex(0xF3A261)));
    s.pictures.emplace_back("stripes" + n + ".png", Stripes(b + 8, b, Colour{1, 0.8f, 0.6f, 0.22f}));
    int w = b == 20 ? 32 : 42, h = b;
    s.pictures.emplace_back("start" + n + ".png", StartPill(w, h, Hex(0xD8631F), Hex(0x4A1A06), Hex(0xFFF1E0), 0));
    s.pictures.emplace_back("start" + n + "_lit.png",
                            StartPill(w, h, Hex(0xFF8A3A), Hex(0x6A2A0A), Hex(0xFFFFFF), 0.35f));
  }
  return s;
}

// The nine pieces of a rounded frame with corners of r pixels: a dark edge, a light rim and a
// pale body.
void AddFrame(SkinPictures& s, int r) {
  int size = 2 * r + 1;
  Canvas full(size, size);
  full.RoundRect(0, 0, static_cast<float>(size), static_cast<float>(size), static_cast<float>(r), Hex(0x24527E));
  full.RoundRect(1, 1, static_cast<float>(size - 1), static_cast<float>(size - 1), static_cast<float>(r - 1), Hex(0xCFE6F7));
  full.RoundRect(2, 2, static_cast<float>(size - 2), static_cast<float>(size - 2), static_cast<float>(r - 2), Hex(0xF3F8FC));
  const char* names[3][3] = {{"frame_tl", "frame_t", "frame_tr"}, {"frame_l", "frame_c", "frame_r"},
                             {"frame_bl", "frame_b", "frame_br"}};
  int at[3] = {0, r, r + 1}, len[3] = {r, 1, r};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      s.pictures.emplace_back(std::string(names[row][col]) + ".png", full.Crop(at[col], at[row], len[col], len[row]));
}

// A title band b high in one colour family.
Canvas TitleBand(int b, Colour top, Colour bottom) {
  Canvas c(8, b);
  c.VerticalGradient(0, 0, 8, static_cast<float>(b), top, bottom);
  c.Rect(0, 0, 8, 1, Lighter(top, 0.5f));
  c.Rect(0, static_cast<float>(b - 1), 8, static_cast<float>(b), Darker(bottom, 0.35f));
  return c;
}

SkinPictures Glacier() {
  SkinPictures s{"Glacier", {}};
  for (int b : {20, 26}) {
    std::string n = std::to_string(b);
    s.pictures.emplace_back("bar" + n + ".png", GlossBar(b, Hex(0xF4FAFE), Hex(0xCFE5F5), Hex(0xA9CDEA), Hex(0x86B4DA),
                                                         Hex(0xFFFFFF)));
    s.pictures.emplace_back("shine" + n + ".png", Stripes(b + 8, b, Colour{1, 1, 1, 0.55f}));
    int w = b == 20 ? 32 : 42, h = b;
    s.pictures.emplace_back("start" + n + ".png", StartPill(w, h, Hex(0xFFFFFF), Hex(0x2F6796), Hex(0x2F6796), 0));
    // Light bands: the box text colour is dark, so that it reads on the bar's soft keys too.
    s.pictures.emplace_back("title_message" + n + ".png", TitleBand(b, Hex(0xF2F8FD), Hex(0xAFD0EC)));
    s.pictures.emplace_back("title_start" + n + ".png", TitleBand(b, Hex(0xEFFAF8), Hex(0xA6DCD4)));
    s.pictures.emplace_back("title_plugins" + n + ".png", TitleBand(b, Hex(0xF5F3FD), Hex(0xC4C0EC)));
  }
  AddFrame(s, 6);
  return s;
}

}  // namespace

std::vector<SkinPictures> Skins() { return {Ember(), Glacier()}; }

SkinPictures ExampleSkin() {
  SkinPictures s{"Dusk", {}};
  for (int b : {20, 26}) {
    std::string n = std::to_string(b);
    s.pictures.emplace_back("bar" + n + ".png", GlossBar(b, Hex(0x8A6AC0), Hex(0x5E3F92), Hex(0x3E2468), Hex(0x1E0E3A),
                                                         Hex(0xECA860)));
    s.pictures.emplace_back("start" + n + ".png",
                            StartPill(b == 20 ? 32 : 42, b, Hex(0xECA860), Hex(0x3A1C10), Hex(0x2A1008), 0));
  }
  return s;
}

}  // namespace pictures
