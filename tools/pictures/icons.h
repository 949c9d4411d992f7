// The 18 icons of an icon strip and the other small pictures built into the program.
#pragma once

#include "paint.h"

namespace pictures {

// The colours an icon set is drawn in.
struct IconStyle {
  Colour outline;      // the dark edge around every shape
  Colour paper;        // pages, window bodies
  Colour paperLine;    // lines of text on paper
  Colour folder;       // folders and the clipboard's board
  Colour folderLight;
  Colour accent;       // title bars, arrows, the clock
  Colour person;       // the contact figure
  Colour check;        // check marks
  Colour power;        // the power button
  Colour orange;       // the switch button
  Colour metal;        // clips and blades
  Colour card;         // the storage card
  Colour sky;
  Colour land;
  Colour sun;
  Colour brand;        // the program's own colour
};

IconStyle DefaultStyle();
// The alternative set: one cool colour family, so the menus look calm.
IconStyle SlateStyle();

// A strip of 18 icons of size x size side by side.
Canvas IconStrip(int size, const IconStyle& style);
// The program's logo mark (two figures like a 2, the second without its bottom bar) on its badge.
void DrawLogoBadge(Canvas& canvas, float x, float y, float w, float h, const IconStyle& style);
// The mark alone: two figures w wide (the second w + t) and h high, strokes t thick.
void DrawMark(Canvas& canvas, float x, float y, float w, float h, float t, Colour c);
// The mark centred in a Start button pill of width x height.
void MarkInPill(Canvas& canvas, int width, int height, Colour c);
// The press indicator: 9 frames of size x size, from empty (0) to full (8).
Canvas PressStrip(int size);
// The Start button picture, width x height.
Canvas StartPicture(int width, int height);

}  // namespace pictures
