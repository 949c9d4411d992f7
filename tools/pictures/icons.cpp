// The icon strip: 18 small pictures drawn on a 16-unit grid and scaled to 16 or 22 pixels.
// Rectangles snap to whole pixels so that edges stay sharp; curves and slants are smoothed.
#include "icons.h"

#include "icon_cell.h"

#include <cmath>
#include <functional>

namespace pictures {

namespace {

void Folder(const Cell& c) {
  c.Shape({{1, 3}, {6, 3}, {7.5f, 4.5f}, {14, 4.5f}, {14, 13.5f}, {1, 13.5f}}, c.st.folder);
  // The front goes over the back and leans right: its top edge runs from 3.5 to 15.5, its bottom
  // edge from 1 to 13.
  c.Shape({{3.5f, 7.5f}, {15.5f, 7.5f}, {13, 13.5f}, {1, 13.5f}}, c.st.folderLight);
}

void ScheduleDocument(const Cell& c) {
  c.Page(1.5f, 0.5f, 12, 15.5f, 3);
  c.Disc(11.3f, 11.3f, 4.5f, c.st.accent);
  c.canvas.Ellipse(c.ox + 11.3f * c.k, 11.3f * c.k, 3.3f * c.k, 3.3f * c.k, c.st.paper);
  // The hands are 1.2 pixels wide at either icon size, as this width is not multiplied by k.
  c.canvas.Line(c.ox + 11.3f * c.k, 11.3f * c.k, c.ox + 11.3f * c.k, 8.9f * c.k, 1.2f, c.st.outline);
  c.canvas.Line(c.ox + 11.3f * c.k, 11.3f * c.k, c.ox + 13.2f * c.k, 11.3f * c.k, 1.2f, c.st.outline);
}


void StorageCard(const Cell& c) {
  c.Shape({{2.5f, 0.5f}, {10.5f, 0.5f}, {13.5f, 3.5f}, {13.5f, 15.5f}, {2.5f, 15.5f}}, c.st.card);
  // Each contact starts on a whole pixel and is at least one pixel wide. At 22 pixels k is 1.375,
  // and the starts round to 6, 9, 12 and 15, evenly spaced.
  for (int i = 0; i < 4; ++i) c.canvas.Rect(c.X(4 + 2.2f * i), c.Y(2), c.X(4 + 2.2f * i) + std::max(1.0f, c.k), c.Y(5), c.st.sun);
  c.Box(4, 8, 12, 14, Lighter(c.st.card, 0.75f));
}



void PowerButton(const Cell& c) {
  c.Disc(8, 8, 7.5f, c.st.power);
  // The gloss goes on before the symbol, which would otherwise be tinted by nothing but should
  // stay on top at full white.
  c.canvas.Ellipse(c.ox + 8 * c.k, 5.2f * c.k, 4.8f * c.k, 2.6f * c.k, Colour{1, 1, 1, 0.25f});
  Colour white = Hex(0xFFFFFF);
  // The arc covers 290 degrees and leaves a gap of 70 centred on 270, the top, where the upright
  // stroke passes through.
  c.canvas.Arc(c.ox + 8 * c.k, 8.6f * c.k, 3.7f * c.k, 1.8f * c.k, -55, 235, white);
  c.canvas.Line(c.ox + 8 * c.k, 3.2f * c.k, c.ox + 8 * c.k, 8 * c.k, 1.8f * c.k, white);
}

void TasksClipboard(const Cell& c) {
  c.Clipboard(1.5f, 0.5f, 14.5f, 15.5f);
  c.Box(3.5f, 4.5f, 12.5f, 14, c.st.paper);
  c.CheckMark(4.5f, 6.5f, 0.95f, c.st.check);
}


void Window(const Cell& c, float x0, float y0, float x1, float y1) {
  c.Box(x0, y0, x1, y1, c.st.paper);
  // The title bar keeps one pixel clear at the left, top and right for the box's edge. It uses the
  // same rounding as Box, so the two stay aligned: for y0 = 0.5 at 16 pixels the box starts at 1
  // and the bar covers 2 to 4.
  c.canvas.Rect(c.X(x0) + 1, c.Y(y0) + 1, c.X(x1) - 1, c.Y(y0 + 3), c.st.accent);
}

void TwoWindows(const Cell& c) {
  Window(c, 0.5f, 0.5f, 11, 10);
  Window(c, 5, 6, 15.5f, 15.5f);
}

void OneWindow(const Cell& c) { Window(c, 0.5f, 1.5f, 15.5f, 14.5f); }

void DoubleArrow(const Cell& c) {
  // The second arrow is the first moved by 6 units; it ends at 15.5, still inside the cell, and
  // 2.5 units stay free between the two.
  for (float dx : {0.0f, 6.0f})
    c.Shape({{1 + dx, 2.5f}, {4.5f + dx, 2.5f}, {9.5f + dx, 8}, {4.5f + dx, 13.5f}, {1 + dx, 13.5f}, {6 + dx, 8}},
            c.st.accent);
}

void SelectFrame(const Cell& c) {
  // The dashed frame: two pixels on, one off, all round.
  float x0 = c.X(0.5f), y0 = c.Y(0.5f), x1 = c.X(13), y1 = c.Y(11);
  for (float x = x0; x < x1; x += 3) {
    c.canvas.Rect(x, y0, std::min(x + 2, x1), y0 + 1, c.st.outline);
    c.canvas.Rect(x, y1 - 1, std::min(x + 2, x1), y1, c.st.outline);
  }
  // The minimum cuts the last dash at the frame's end: at 16 pixels y runs from 1 to 11, so the
  // dash that starts at 10 is one pixel long.
  for (float y = y0; y < y1; y += 3) {
    c.canvas.Rect(x0, y, x0 + 1, std::min(y + 2, y1), c.st.outline);
    c.canvas.Rect(x1 - 1, y, x1, std::min(y + 2, y1), c.st.outline);
  }
  // The pointer comes after the frame because it covers part of its lower right side.
  c.Shape({{7, 5}, {7, 15}, {9.3f, 12.8f}, {11, 16}, {12.8f, 15.1f}, {11.1f, 11.9f}, {14.2f, 11.9f}}, c.st.paper);
}

void CopyDocuments(const Cell& c) {
  c.Page(0.5f, 0.5f, 10, 11.5f, 2);
  c.Page(5.5f, 4.5f, 15.5f, 15.5f, 3);
}

void Scissors(const Cell& c) {
  c.Stroke(5.5f, 10, 12.5f, 0.8f, 1.7f, c.st.metal);
  c.Stroke(10.5f, 10, 3.5f, 0.8f, 1.7f, c.st.metal);
  // The pivot sits where the blades cross: both reach x = 8 at about y = 6.7.
  c.canvas.Ellipse(c.ox + 8 * c.k, 6.7f * c.k, 0.9f * c.k, 0.9f * c.k, c.st.outline);
  // The finger rings come after the blades and cover their lower ends, which lie within 3.3 units
  // of the ring centres.
  for (float cx : {4.2f, 11.8f}) {
    c.canvas.Ring(c.ox + cx * c.k, 12.6f * c.k, 3.3f * c.k, 1.3f * c.k, c.st.outline);
    c.canvas.Ring(c.ox + cx * c.k, 12.6f * c.k, 3.3f * c.k - 1, 1.3f * c.k + 1, c.st.power);
  }
}

void PasteClipboard(const Cell& c) {
  c.Clipboard(0.5f, 0.5f, 12, 14.5f);
  c.Page(6, 5.5f, 15.5f, 15.5f, 3);
}

void SwitchButton(const Cell& c) {
  c.RoundBox(0.5f, 3, 15.5f, 13, 3, c.st.orange);
  // Two pixels of inset keep the gloss off the one-pixel edge.
  c.canvas.Rect(c.X(0.5f) + 2, c.Y(3) + 2, c.X(15.5f) - 2, c.Y(7), Colour{1, 1, 1, 0.22f});
  Colour white = Hex(0xFFFFFF);
  c.canvas.Polygon(c.Ps({{2.5f, 8}, {6.5f, 4.8f}, {6.5f, 11.2f}}), white);
  c.canvas.Polygon(c.Ps({{13.5f, 8}, {9.5f, 4.8f}, {9.5f, 11.2f}}), white);
}

void Logo(const Cell& c) { DrawLogoBadge(c.canvas, c.ox, 0, 16 * c.k, 16 * c.k, c.st); }

}  // namespace

void CallHandset(const Cell& c) {
  Colour handset = c.st.check;
  // The handle: a thick curve with a round pad at each end.
  c.canvas.Arc(c.ox + 12 * c.k, 4 * c.k, 8 * c.k, 3.2f * c.k + 2, 95, 175, c.st.outline);
  // The angles run from just past straight down to just short of left, so the handle ends near
  // (11.3, 12) and (4, 4.7), where the two pads then cover its ends.
  c.canvas.Arc(c.ox + 12 * c.k, 4 * c.k, 8 * c.k, 3.2f * c.k, 95, 175, handset);
  c.Disc(4.2f, 4.6f, 2.6f, handset);
  c.Disc(11.3f, 11.8f, 2.6f, handset);
  // The arrow of an outgoing call.
  c.Stroke(10, 6, 13.5f, 2.5f, 1.6f, c.st.accent);
  c.Shape({{15.5f, 0.5f}, {15.5f, 5.5f}, {10.5f, 0.5f}}, c.st.accent);
}

void Person(const Cell& c) {
  // The body reaches y = 17, beyond the cell's 16, so its lower edge falls outside the picture and
  // the figure looks cut off by the border.
  c.RoundBox(2.5f, 9, 13.5f, 17, 5, c.st.person);
  c.Disc(8, 5, 3.8f, Lighter(c.st.person, 0.25f));
}

void SettingsCheck(const Cell& c) {
  c.Box(0.5f, 3.5f, 12, 15.5f, c.st.paper);
  c.CheckMark(2.8f, 6.5f, 1.0f, c.st.check);
  // A pen lying over the box's top right corner.
  c.Stroke(15, 1, 9, 7, 2.6f, c.st.orange);
  // The nib's base lies across the pen's end at (9, 7) and its tip continues the pen's slant, so
  // it has to follow the stroke.
  c.Shape({{9.9f, 8.1f}, {7.9f, 6.1f}, {6.6f, 9.4f}}, Darker(c.st.orange, 0.5f));
}

void Landscape(const Cell& c) {
  c.Box(0.5f, 2, 15.5f, 14, c.st.sky);
  c.canvas.Ellipse(c.ox + 11.5f * c.k, 5.8f * c.k, 1.8f * c.k, 1.8f * c.k, c.st.sun);
  std::vector<Point> hills = c.Ps({{1.5f, 13}, {1.5f, 11}, {5.5f, 6.5f}, {9, 10.5f}, {11, 8.5f}, {14.5f, 12}, {14.5f, 13}});
  c.canvas.Polygon(hills, c.st.land);
}

// A field added to IconStyle needs a value here and in SlateStyle; the compiler does not ask for
// it.
IconStyle DefaultStyle() {
  IconStyle s;
  s.outline = Hex(0x2B2B33);
  s.paper = Hex(0xFFFFFF);
  s.paperLine = Hex(0x8C96A8);
  s.folder = Hex(0xD9A33A);
  s.folderLight = Hex(0xF6CF62);
  s.accent = Hex(0x2F7FD8);
  s.person = Hex(0x2FA83F);
  s.check = Hex(0x2E9E3E);
  s.power = Hex(0xD8342C);
  s.orange = Hex(0xF08A1C);
  s.metal = Hex(0xB8C0CC);
  s.card = Hex(0x3B5694);
  s.sky = Hex(0x9BD3F7);
  s.land = Hex(0x3E9A3A);
  s.sun = Hex(0xF7D13A);
  s.brand = Hex(0x1E6FB8);
  return s;
}

IconStyle SlateStyle() {
  IconStyle s;
  s.outline = Hex(0x23313F);
  s.paper = Hex(0xEEF3F7);
  s.paperLine = Hex(0x7D93A8);
  s.folder = Hex(0x5F86A6);
  s.folderLight = Hex(0x8FB4CF);
  s.accent = Hex(0x1FA3A3);
  s.person = Hex(0x3F8FB3);
  s.check = Hex(0x1F9C8A);
  s.power = Hex(0xC4505A);
  // The fields name roles, not hues: orange is a blue in this set, and sun also colours the
  // storage card's contacts.
  s.orange = Hex(0x2AA7C9);
  s.metal = Hex(0xC9D3DC);
  s.card = Hex(0x35536E);
  s.sky = Hex(0xBFDDEE);
  s.land = Hex(0x4F7F96);
  s.sun = Hex(0xE3ECF2);
  s.brand = Hex(0x2B5C7E);
  return s;
}

Canvas IconStrip(int size, const IconStyle& style) {
  using Painter = void (*)(const Cell&);
  // The order here is the order in the strip: Scissors, entry 14, starts at x = 308 when size is
  // 22. The count 18 also stands in the strip's width and the loop.
  static const Painter kIcons[18] = {Folder,     ScheduleDocument, CallHandset,   StorageCard,    Person,
                                     SettingsCheck, PowerButton,   TasksClipboard, Landscape,     TwoWindows,
                                     OneWindow,  DoubleArrow,      SelectFrame,   CopyDocuments,  Scissors,
                                     PasteClipboard, SwitchButton, Logo};
  Canvas strip(18 * size, size);
  for (int i = 0; i < 18; ++i) {
    // Each icon is painted on its own cell, so that nothing spills into its neighbours.
    Canvas cell(size, size);
    // ox is 0 because each cell has its own canvas. The divisor is a float so that 22 gives 1.375;
    // whole-number division would give 1.
    kIcons[i](Cell{cell, style, 0, size / 16.0f});
    strip.Draw(cell, i * size, 0);
  }
  return strip;
}

}  // namespace pictures
