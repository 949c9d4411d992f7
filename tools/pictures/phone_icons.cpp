/*
 * Paints one square icon for each program in a table and returns them with their names. The
 * painters draw on a grid of 16 x 16 units; the cell they are given carries the canvas, the
 * colours and the scale k in pixels per unit. Later shapes are composed over earlier ones, so the
 * order of calls in a painter is its stacking order. Coordinates passed straight to the canvas
 * must be scaled first, through the cell's helpers or by hand with c.k.
 */
#include "phone_icons.h"

#include <cmath>

#include "icon_cell.h"

namespace pictures {

namespace {

constexpr float kPi = 3.14159265f;

// The handset itself: a body with its screen and keypad.
void Handset(const Cell& c) {
  c.RoundBox(3.5f, 0.5f, 12.5f, 15.5f, 2, c.st.card);
  c.Box(5, 2.5f, 11, 8, c.st.sky);
  // The keys never shrink below one pixel: at size 8, k is 0.5, yet a key is still 1 x 1.
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 3; ++col)
      c.canvas.Rect(c.X(5.2f + 2.2f * col), c.Y(9.8f + 2.4f * row), c.X(5.2f + 2.2f * col) + std::max(1.0f, c.k),
                    c.Y(9.8f + 2.4f * row) + std::max(1.0f, c.k), c.st.metal);
}

void House(const Cell& c) {
  c.Shape({{8, 0.8f}, {15.5f, 7.5f}, {13.5f, 7.5f}, {13.5f, 15.5f}, {2.5f, 15.5f}, {2.5f, 7.5f}, {0.5f, 7.5f}},
          c.st.paper);
  // Repeats the top three corners of the silhouette, so the roof colour covers exactly the gable
  // and its eaves.
  c.Shape({{8, 0.8f}, {15.5f, 7.5f}, {0.5f, 7.5f}}, c.st.power);
  c.Box(6.5f, 10, 9.5f, 15.5f, c.st.folder);
}

// Four tiles, as the phone's Start menu lists its programs.
void Tiles(const Cell& c) {
  const Colour colours[4] = {c.st.accent, c.st.check, c.st.orange, c.st.power};
  for (int i = 0; i < 4; ++i) {
    // The low bit of i picks the column and the high bit the row: i = 2 gives x = 1, y = 8.5.
    // Tiles of 6.5 at a pitch of 7.5 leave a gap of one unit.
    const float x = 1 + 7.5f * (i % 2), y = 1 + 7.5f * (i / 2);
    c.RoundBox(x, y, x + 6.5f, y + 6.5f, 1.2f, colours[i]);
  }
}

void Envelope(const Cell& c) {
  c.Box(0.5f, 3, 15.5f, 13.5f, c.st.paper);
  c.canvas.Outline(c.Ps({{1, 3.5f}, {8, 9.5f}, {15, 3.5f}}), c.Px(), c.st.outline);
  c.canvas.Polygon(c.Ps({{1.5f, 4}, {8, 9}, {14.5f, 4}}), Lighter(c.st.accent, 0.55f));
}

void Globe(const Cell& c) {
  c.Disc(8, 8, 7.5f, c.st.accent);
  c.canvas.Polygon(c.Ps({{4, 4}, {7, 3.5f}, {8, 6}, {6, 8.5f}, {6.5f, 11}, {4.5f, 12}, {3, 8}}), c.st.land);
  c.canvas.Polygon(c.Ps({{10, 6.5f}, {13, 7}, {13, 10}, {10.5f, 12.5f}, {9.5f, 9.5f}}), c.st.land);
  c.canvas.Ellipse(c.ox + 6 * c.k, 4.5f * c.k, 3 * c.k, 1.6f * c.k, Colour{1, 1, 1, 0.3f});
}

// A loudspeaker with its sound going out.
void Speaker(const Cell& c) {
  c.Shape({{1, 5.5f}, {4.5f, 5.5f}, {9, 1.5f}, {9, 14.5f}, {4.5f, 10.5f}, {1, 10.5f}}, c.st.metal);
  // The outer wave reaches 9.5 + 5.5 + 0.65 = 15.65, just inside the 16 units.
  for (float r : {3.0f, 5.5f}) c.canvas.Arc(c.ox + 9.5f * c.k, 8 * c.k, r * c.k, 1.3f * c.k, -45, 45, c.st.accent);
}

void MusicNote(const Cell& c) {
  c.Disc(4.5f, 12.5f, 2.8f, c.st.accent);
  c.Disc(12, 11, 2.8f, c.st.accent);
  c.Stroke(6.6f, 12.5f, 6.6f, 2.5f, 1.2f, c.st.accent);
  c.Stroke(14.1f, 11, 14.1f, 1, 1.2f, c.st.accent);
  // The beam overhangs the stem centres by half their width: 6.6 - 0.6 = 6 and 14.1 + 0.6 = 14.7.
  c.Shape({{6, 1.5f}, {14.7f, 0.2f}, {14.7f, 3.2f}, {6, 4.5f}}, c.st.accent);
}

void NotePage(const Cell& c) {
  c.Page(1.5f, 0.5f, 13, 15.5f, 4);
  c.Stroke(15, 5, 8.5f, 11.5f, 2.4f, c.st.orange);
  c.Shape({{9.3f, 12.4f}, {7.6f, 10.7f}, {6.6f, 13.4f}}, Darker(c.st.orange, 0.5f));
}

// A cog: sixteen corners, teeth and gaps, round a hole.
void Cog(const Cell& c) {
  std::vector<Point> teeth;
  for (int i = 0; i < 32; ++i) {
    const float a = (i / 32.0f) * 2 * kPi;
    // Points come in pairs of equal radius: 0 and 1 on a tooth, 2 and 3 in a gap, which makes
    // eight of each.
    const float r = (i / 2) % 2 ? 5.4f : 7.4f;
    teeth.push_back(c.P(8 + r * std::cos(a), 8 + r * std::sin(a)));
  }
  c.canvas.Polygon(teeth, c.st.metal);
  c.canvas.Outline(teeth, c.Px(), c.st.outline);
  // The hole is painted in the paper colour, not cut through.
  c.Disc(8, 8, 2.6f, c.st.paper);
}

// Two arrows chasing each other round a circle.
void SyncArrows(const Cell& c) {
  for (int half = 0; half < 2; ++half) {
    const float a0 = half ? 200.0f : 20.0f;
    // The extra 2 is in pixels, not units, so a one-pixel rim shows on either side at any size.
    c.canvas.Arc(c.ox + 8 * c.k, 8 * c.k, 5.5f * c.k, 2 * c.k + 2, a0, a0 + 130, c.st.outline);
    c.canvas.Arc(c.ox + 8 * c.k, 8 * c.k, 5.5f * c.k, 2 * c.k, a0, a0 + 130, c.st.check);
    // The head sits 10 degrees past the arc's end, about 0.96 units along the circle, which the
    // round end of radius 1 bridges.
    const float a = (a0 + 140) * kPi / 180, x = 8 + 5.5f * std::cos(a), y = 8 + 5.5f * std::sin(a);
    const float tx = -std::sin(a), ty = std::cos(a);  // along the circle
    c.Shape({{x + 2.8f * tx, y + 2.8f * ty}, {x - 2.6f * std::cos(a), y - 2.6f * std::sin(a)},
             {x + 2.6f * std::cos(a), y + 2.6f * std::sin(a)}},
            c.st.check);
  }
}

void CalendarPage(const Cell& c) {
  c.Box(0.5f, 2, 15.5f, 15.5f, c.st.paper);
  // The insets of 1 are added after scaling, so they stay one pixel at every size.
  c.canvas.Rect(c.X(0.5f) + 1, c.Y(2) + 1, c.X(15.5f) - 1, c.Y(5.5f), c.st.power);
  for (float x : {4.0f, 12.0f}) c.Box(x - 1, 0.5f, x + 1, 4, c.st.metal);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 4; ++col)
      c.canvas.Rect(c.X(2.5f + 3 * col), c.Y(7.5f + 2.6f * row), c.X(2.5f + 3 * col) + std::max(1.0f, 1.4f * c.k),
                    c.Y(7.5f + 2.6f * row) + std::max(1.0f, 1.2f * c.k), row == 1 && col == 2 ? c.st.power : c.st.paperLine);
}

void Calculator(const Cell& c) {
  c.RoundBox(2, 0.5f, 14, 15.5f, 1.5f, c.st.card);
  c.Box(3.5f, 2, 12.5f, 5.5f, Lighter(c.st.land, 0.6f));
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      c.canvas.Rect(c.X(4 + 3 * col), c.Y(7 + 2.8f * row), c.X(4 + 3 * col) + std::max(1.0f, 1.6f * c.k),
                    c.Y(7 + 2.8f * row) + std::max(1.0f, 1.6f * c.k), col == 2 ? c.st.orange : c.st.paper);
}

void Marbles(const Cell& c) {
  const struct {
    float x, y;
    Colour colour;
  } balls[] = {{5, 11, c.st.power}, {11.5f, 11, c.st.accent}, {8.2f, 5, c.st.check}};
  // The balls overlap, so their order in the list decides which lies in front.
  for (const auto& b : balls) {
    c.Disc(b.x, b.y, 4, b.colour);
    c.canvas.Ellipse(c.ox + (b.x - 1.2f) * c.k, (b.y - 1.4f) * c.k, 1.3f * c.k, 1 * c.k, Colour{1, 1, 1, 0.7f});
  }
}

// A parcel: what the package installer opens.
void Parcel(const Cell& c) {
  c.Shape({{1, 5}, {8, 2}, {15, 5}, {15, 13}, {8, 15.5f}, {1, 13}}, c.st.folder);
  c.Shape({{1, 5}, {8, 2}, {15, 5}, {8, 8}}, c.st.folderLight);
  c.canvas.Line(c.ox + 8 * c.k, 8 * c.k, c.ox + 8 * c.k, 15.5f * c.k, 1, c.st.outline);
  // The tape joins the midpoints of two opposite lid edges: (1, 5) to (8, 2) gives (4.5, 3.5).
  c.Stroke(4.5f, 3.5f, 11.5f, 6.5f, 1.2f, c.st.metal);
}

}  // namespace

std::vector<std::pair<std::string, Canvas>> PhoneProgramIcons(int size) {
  using Painter = void (*)(const Cell&);
  // The order here is the order of the result.
  static const std::pair<const char*, Painter> kPrograms[] = {
      {"shell32", Handset},     {"home", House},        {"appman", Tiles},      {"cprog", CallHandset},
      {"poutlook", Person},     {"tmail", Envelope},    {"iexplore", Globe},    {"profiles", Speaker},
      {"pimg", Landscape},      {"sndmgr", MusicNote},  {"notes", NotePage},    {"settings", Cog},
      {"sync", SyncArrows},     {"calendar", CalendarPage}, {"calc", Calculator}, {"marbles", Marbles},
      {"wceload", Parcel},
  };
  const IconStyle style = DefaultStyle();
  std::vector<std::pair<std::string, Canvas>> icons;
  for (const auto& [name, paint] : kPrograms) {
    Canvas cell(size, size);
    // Painting must come before the cell is copied into the list. At size 32, k is 2; ox is 0
    // because each icon has its own canvas.
    paint(Cell{cell, style, 0, size / 16.0f});
    icons.emplace_back(name, cell);
  }
  return icons;
}

}  // namespace pictures
