// The stock cursors and SetCursor. The wait cursor is a spinner of eight dots on a dark disc.
#include "gdi/cursor.h"

#include <cmath>

#include "core/device_core.h"
#include "gdi/icons.h"
#include "gdi/raster.h"
#include "user/window_manager.h"
#include <plat/kernel.h>

namespace kel {

namespace {

// Builds the two stock cursors, keeps track of the one that is set and blends its picture over a
// composed screen. CreateStockCursors leaves both handles in the Gdi state, where LoadCursorW
// finds them. SetCursor stores the handle there with a shared reference to its icon, and
// CurrentCursorImage, CursorArea and DrawCursorOverlay all start from that reference, so they
// agree on what shows and where.
constexpr int kSpinnerSize = 32;

// The spinner, anti-aliased by sampling each pixel 4 x 4 times.
Surface Spinner() {
  Surface s(kSpinnerSize, kSpinnerSize, 0);
  const double c = kSpinnerSize / 2.0;
  double dotX[8], dotY[8];
  for (int k = 0; k < 8; ++k) {
    // The dots run clockwise in steps of 45 degrees, with y negated because rows grow downwards: k
    // = 0 lies at (0, -10), the top, and k = 2 at (10, 0), the right.
    dotX[k] = 10 * std::sin(k * 3.14159265358979 / 4);
    dotY[k] = -10 * std::cos(k * 3.14159265358979 / 4);
  }
  for (int y = 0; y < kSpinnerSize; ++y) {
    for (int x = 0; x < kSpinnerSize; ++x) {
      double disc = 0, dots = 0, shade = 0;
      for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
          const double px = x + (sx + 0.5) / 4 - c, py = y + (sy + 0.5) / 4 - c;
          if (px * px + py * py <= 15.5 * 15.5) disc += 1;
          for (int k = 0; k < 8; ++k) {
            const double dx = px - dotX[k], dy = py - dotY[k];
            if (dx * dx + dy * dy <= 3.2 * 3.2) {
              dots += 1;
              shade += 255 - k * 24;  // the dot at the top is the brightest
            }
          }
        }
      }
      // A pixel with no sample on the disc stays fully transparent. No dot is lost by this, since
      // dots reach 13.2 from the centre and the disc 15.5.
      if (disc == 0) continue;
      // Mixes the dots' mean shade with the disc's grey 48 by coverage: a pixel with 8 of its 16
      // samples in the top dot gets 255 * 0.5 + 48 * 0.5 = 151.5, rounded to 152. Neighbouring
      // dots do not overlap, so dots never passes 16.
      const double grey = dots > 0 ? (shade / dots) * (dots / 16) + 48 * (1 - dots / 16) : 48;
      const uint32_t g = static_cast<uint32_t>(std::lround(grey));
      const uint32_t a = static_cast<uint32_t>(std::lround(disc / 16 * 220));
      s.Row(y)[x] = (a << 24) | (g << 16) | (g << 8) | g;
    }
  }
  return s;
}

HCURSOR StockCursor(Gdi& gdi, Surface picture, bool hidden) {
  HICON handle = AddIcon(gdi, std::move(picture), false, {kSpinnerSize / 2, kSpinnerSize / 2});
  if (auto icon = FindIcon(gdi, handle)) {
    icon->stock = true;
    icon->owner = 0;
    icon->hidden = hidden;
  }
  return handle;
}

// Has the screen recompose where a cursor was or is, so that the change shows.
void Damage(DeviceCore& core, const RECT& area) {
  if (core.windows && area.left < area.right && area.top < area.bottom) core.windows->Damage(area);
}

}  // namespace

void CreateStockCursors(Gdi& gdi) {
  // The arrow has a real handle that can be loaded and set, but its hidden flag makes
  // CurrentCursorImage report nothing to draw.
  gdi.arrowCursor = StockCursor(gdi, Surface(1, 1, 0), true);
  gdi.waitCursor = StockCursor(gdi, Spinner(), false);
}

const Surface* CurrentCursorImage() {
  Gdi* gdi = GdiPtr();
  if (!gdi || !gdi->cursorIcon || gdi->cursorIcon->hidden) return nullptr;
  return &gdi->cursorIcon->image;
}

RECT CursorArea(int screenWidth, int screenHeight) {
  const Surface* image = CurrentCursorImage();
  if (!image) return {0, 0, 0, 0};
  // A 32 x 32 picture on a 240 x 320 screen starts at (104, 144) and ends at (136, 176).
  const int x = (screenWidth - image->width) / 2, y = (screenHeight - image->height) / 2;
  return {x, y, x + image->width, y + image->height};
}

void DrawCursorOverlay(Surface& screen, const RECT& area) {
  const Surface* image = CurrentCursorImage();
  if (!image) return;
  const RECT whole{0, 0, screen.width, screen.height};
  // Drawing stays within area because pixels outside it were not composed afresh and may already
  // carry the cursor; blending there again would make it denser.
  const raster::Canvas canvas{&screen, raster::Clipped(whole, {area.left, area.top, area.right, area.bottom})};
  const RECT at = CursorArea(screen.width, screen.height);
  raster::DrawPicture(canvas, at.left, at.top, *image, 255);
}

}  // namespace kel

using namespace kel;

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name) {
  Gdi* gdi = GdiPtr();
  if (!gdi) return HCURSOR();
  if (!instance && name == IDC_WAIT) return gdi->waitCursor;
  if (!instance && name == IDC_ARROW) return gdi->arrowCursor;
  SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return HCURSOR();
}

HCURSOR SetCursor(HCURSOR cursor) {
  Gdi* gdi = GdiPtr();
  if (!gdi) return HCURSOR();
  std::shared_ptr<Icon> icon;
  // An unknown handle leaves the current cursor in place, while a null handle passes with an empty
  // icon, so that no cursor shows.
  if (cursor && !(icon = FindIcon(*gdi, cursor))) return HCURSOR();
  const DeviceProfile& p = gdi->core.device.Options().profile;
  const HCURSOR previous = gdi->cursor;
  // Taken before cursorIcon changes, since CursorArea measures whichever picture is set;
  // afterwards the old cursor's place could no longer be found and would not be recomposed.
  const RECT before = CursorArea(p.screenWidth, p.screenHeight);
  gdi->cursor = cursor;
  gdi->cursorIcon = std::move(icon);
  Damage(gdi->core, before);
  Damage(gdi->core, CursorArea(p.screenWidth, p.screenHeight));
  return previous;
}

HCURSOR GetCursor() {
  Gdi* gdi = GdiPtr();
  return gdi ? gdi->cursor : HCURSOR();
}
