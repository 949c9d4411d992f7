/*
 * Chooses a built-in picture by file extension and draws it from flat boxes and discs.
 * DrawShellPicture starts with a transparent square and has a Painter lay the shapes on it in
 * turn. A later shape replaces the pixels of an earlier one without blending, so the order of the
 * calls is part of each picture.
 */
#include "shell/file_icons.h"

#include <algorithm>
#include <cmath>

namespace kel {

namespace {

constexpr double kGrid = 16.0;  // each picture is laid out on a 16 x 16 grid and scaled

// Paints shapes given in grid units; a pixel takes a shape's colour when its centre lies inside.
class Painter {
 public:
  // One scale, taken from the width, serves both axes, which suits a square surface. At 32 pixels
  // a grid unit is 2 pixels wide.
  explicit Painter(Surface& s) : s_(s), scale_(s.width / kGrid) {}

  // The left and top edges belong to the box, the right and bottom ones do not, so boxes sharing
  // an edge neither overlap nor leave a gap.
  void Box(double x0, double y0, double x1, double y1, uint32_t argb) {
    Each([&](double u, double v) { return u >= x0 && u < x1 && v >= y0 && v < y1; }, argb);
  }
  void Disc(double cx, double cy, double r, uint32_t argb) {
    Each([&](double u, double v) { return (u - cx) * (u - cx) + (v - cy) * (v - cy) <= r * r; }, argb);
  }

 private:
  // Tests the centre of each pixel in grid units. At 32 pixels, column 1 has its centre at 0.75
  // and column 2 at 1.25, so a box starting at 1 begins in column 2.
  template <class Inside>
  void Each(Inside inside, uint32_t argb) {
    for (int y = 0; y < s_.height; ++y)
      for (int x = 0; x < s_.width; ++x)
        if (inside((x + 0.5) / scale_, (y + 0.5) / scale_)) s_.Row(y)[x] = argb;
  }

  Surface& s_;
  double scale_;
};

struct ExtensionPicture {
  const char16_t* extension;
  ShellPicture picture;
};

constexpr ExtensionPicture kExtensions[] = {
    {u".JPG", ShellPicture::Picture}, {u".JPEG", ShellPicture::Picture}, {u".PNG", ShellPicture::Picture},
    {u".GIF", ShellPicture::Picture}, {u".BMP", ShellPicture::Picture},  {u".WAV", ShellPicture::Sound},
    {u".MP3", ShellPicture::Sound},   {u".WMA", ShellPicture::Sound},    {u".MID", ShellPicture::Sound},
    {u".HTM", ShellPicture::Web},     {u".HTML", ShellPicture::Web},     {u".URL", ShellPicture::Web},
    {u".EXE", ShellPicture::Program}, {u".DLL", ShellPicture::Program},
};

}  // namespace

// The comparison is exact, so the extension must come in upper case with its dot; an unlisted or
// empty one gives Document.
ShellPicture PictureOfExtension(std::u16string_view extension) {
  for (const ExtensionPicture& e : kExtensions)
    if (extension == e.extension) return e.picture;
  return ShellPicture::Document;
}

Surface DrawShellPicture(ShellPicture picture, int size) {
  Surface s(size, size, 0x00000000u);
  Painter p(s);
  switch (picture) {
    case ShellPicture::Folder:
      p.Box(1, 3, 7, 5, 0xFFC89600);
      p.Box(1, 5, 15, 14, 0xFFF0C028);
      p.Box(1, 13, 15, 14, 0xFFB07800);
      break;
    case ShellPicture::Document:
      p.Box(3, 1, 13, 15, 0xFF707070);
      // The white page is one unit smaller on each side, which leaves the grey box beneath showing
      // as a border.
      p.Box(4, 2, 12, 14, 0xFFFFFFFF);
      p.Box(5, 5, 11, 6, 0xFF909090);
      p.Box(5, 8, 11, 9, 0xFF909090);
      p.Box(5, 11, 9, 12, 0xFF909090);
      break;
    case ShellPicture::Picture:
      p.Box(1, 3, 15, 13, 0xFF505050);
      p.Box(2, 4, 14, 12, 0xFF68B0F0);
      // The green covers the lower part of the blue laid down just before it.
      p.Box(2, 9, 14, 12, 0xFF38A038);
      p.Disc(10.5, 6.5, 1.6, 0xFFF8E040);
      break;
    case ShellPicture::Sound:
      p.Disc(6, 12, 2.6, 0xFF2848A8);
      p.Box(7.4, 3, 8.8, 12, 0xFF2848A8);
      p.Box(8.8, 3, 13, 5, 0xFF2848A8);
      break;
    case ShellPicture::Program:
      p.Box(1, 2, 15, 14, 0xFF203060);
      p.Box(2, 3, 14, 5, 0xFF3878D8);
      p.Box(2, 5, 14, 13, 0xFFFFFFFF);
      break;
    case ShellPicture::Web:
      p.Disc(8, 8, 6.5, 0xFF2070D0);
      p.Disc(6, 6, 2.6, 0xFF40B040);
      p.Disc(10.5, 10.5, 2.2, 0xFF40B040);
      break;
  }
  return s;
}

}  // namespace kel
