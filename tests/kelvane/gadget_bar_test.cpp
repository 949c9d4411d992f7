// The gadget bar's browsing rules, step by step on the bar model: scrolling and wrapping with
// more gadgets than cells and with fewer, paging, the number keys, the keys that close, and the
// title and auto-hide times of the bar's timer; and on its picture, the scroll arrows and the
// digit labels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <kel/sim/install.h>

#include "appearance/icon_set.h"
#include "appearance/skin.h"
#include "core/app_state.h"
#include "gadgethost/gadgets.h"
#include "kelvane_test.h"
#include <windows.h>

namespace kel::test {
namespace {

// Checks the bar's rules on tables of keys, screen sizes and timer ticks, then compares the drawn
// bar with the bare strip image pixel by pixel. The model tests fill a zeroed GadgetBar by hand,
// and the key and timer cases keep that one bar through all their steps, so the order of steps
// within a case matters. The picture test runs on the phone and hands its bar to the drawing code
// through the shared AppState, so that pointer has to be set before drawing and cleared before the
// bar goes out of scope.
struct Step {
  WPARAM key;
  int what;       // BAR_KEY_*
  int first;      // after the key
  int selection;
};

// One starting position and the keys pressed from it. The selection is a cell, not a gadget: the
// selected gadget is first + selection, so first 2 with selection 4 is index 6, the seventh
// gadget.
struct KeyCase {
  const char* name;
  int count;
  int cells;
  int first;      // before the first key
  int selection;
  std::vector<Step> steps;
};

// The digit keys have the codes of their characters, so DIGIT(4) is 0x34.
#define DIGIT(n) static_cast<WPARAM>(0x30 + (n))

TEST(GadgetBarModel, KeysMoveTheSelectionAsTheBarShowsIt) {
  // Paging moves by one cell less than the bar shows and stops at count - cells. With 12 gadgets
  // in 5 cells, first goes from 0 to 4, then to 7 instead of 8, and back to 3. Paging forward
  // selects the last filled cell and paging back selects cell 0.
  const KeyCase cases[] = {
      {"7 in 5: right scrolls on the last cell, then wraps",
       7, 5, 0, 3,
       {{VK_RIGHT, BAR_KEY_MOVED, 0, 4}, {VK_RIGHT, BAR_KEY_MOVED, 1, 4}, {VK_RIGHT, BAR_KEY_MOVED, 2, 4},
        {VK_RIGHT, BAR_KEY_MOVED, 0, 0}}},
      {"7 in 5: left on the first gadget shows 3 to 7 with the seventh selected",
       7, 5, 0, 0,
       {{VK_LEFT, BAR_KEY_MOVED, 2, 4}, {VK_LEFT, BAR_KEY_MOVED, 2, 3}}},
      {"7 in 5: left on the first cell scrolls back",
       7, 5, 2, 0,
       {{VK_LEFT, BAR_KEY_MOVED, 1, 0}, {VK_LEFT, BAR_KEY_MOVED, 0, 0}}},
      {"3 in 5: right on the third wraps, left on the first selects the third",
       3, 5, 0, 1,
       {{VK_RIGHT, BAR_KEY_MOVED, 0, 2}, {VK_RIGHT, BAR_KEY_MOVED, 0, 0}, {VK_LEFT, BAR_KEY_MOVED, 0, 2}}},
      {"7 in 5: page forward clamps at the end, page back returns to the start",
       7, 5, 0, 1,
       {{VK_F2, BAR_KEY_MOVED, 2, 4}, {VK_F1, BAR_KEY_MOVED, 0, 0}, {VK_F9, BAR_KEY_MOVED, 2, 4},
        {VK_F8, BAR_KEY_MOVED, 0, 0}}},
      {"12 in 5: page forward moves by four cells",
       12, 5, 0, 0,
       {{VK_F2, BAR_KEY_MOVED, 4, 4}, {VK_F2, BAR_KEY_MOVED, 7, 4}, {VK_F1, BAR_KEY_MOVED, 3, 0}}},
      {"3 in 5: page forward selects the last gadget",
       3, 5, 0, 0, {{VK_F2, BAR_KEY_MOVED, 0, 2}, {VK_F1, BAR_KEY_MOVED, 0, 0}}},
      {"3 in 5: digit 4 is only activity, digit 2 activates the second",
       3, 5, 0, 0,
       {{DIGIT(4), BAR_KEY_MOVED, 0, 0}, {DIGIT(5), BAR_KEY_MOVED, 0, 0}, {DIGIT(2), BAR_KEY_ACTIVATE, 0, 1}}},
      {"7 in 5: digits count from the leftmost cell; 6 is beyond the cells and closes",
       7, 5, 2, 0,
       {{DIGIT(5), BAR_KEY_ACTIVATE, 2, 4}, {VK_RETURN, BAR_KEY_ACTIVATE, 2, 4}, {DIGIT(6), BAR_KEY_CLOSE, 2, 4}}},
      {"the 0 key, Up, Back and the nameless key 0 close",
       3, 5, 0, 1,
       {{DIGIT(0), BAR_KEY_CLOSE, 0, 1}, {VK_UP, BAR_KEY_CLOSE, 0, 1}, {VK_ESCAPE, BAR_KEY_CLOSE, 0, 1},
        {0, BAR_KEY_CLOSE, 0, 1}}},
      {"an empty bar: arrows stay on cell 0 and Action does nothing",
       0, 5, 0, 0,
       {{VK_RIGHT, BAR_KEY_MOVED, 0, 0}, {VK_LEFT, BAR_KEY_MOVED, 0, 0}, {VK_F2, BAR_KEY_MOVED, 0, 0},
        {VK_RETURN, BAR_KEY_MOVED, 0, 0}, {DIGIT(1), BAR_KEY_MOVED, 0, 0}}},
  };
  for (const KeyCase& c : cases) {
    // The slots pointer stays null, so the key handling has to decide from the counts and the
    // position alone.
    GadgetBar bar = {};
    bar.set.count = c.count;
    bar.cells = c.cells;
    bar.first = c.first;
    bar.selection = c.selection;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      EXPECT_EQ(GadgetBarKey(&bar, s.key), s.what) << c.name << ", step " << i;
      // The position is checked after closing keys too, which must leave it as it was.
      EXPECT_EQ(bar.first, s.first) << c.name << ", step " << i;
      EXPECT_EQ(bar.selection, s.selection) << c.name << ", step " << i;
    }
  }
}

TEST(GadgetBarModel, TheStripIsCutIntoCellsBetweenTheArrowSpaces) {
  // The expected numbers follow from the screen width: the bar starts at a third of it, 8 pixels
  // at each end are kept for the arrows, and the rest is divided into cells. For 240 that is left
  // 80 and 160 - 16 = 144 pixels, which hold 5 cells of height 26, each 144 / 5 = 28 wide. At
  // width 30 only 4 pixels remain, and there is still one cell.
  struct Case {
    int screenW, stripH, cells, cellW, left;
  } cases[] = {{240, 26, 5, 28, 80}, {176, 20, 5, 20, 58}, {320, 26, 7, 28, 106}, {30, 26, 1, 4, 10}};
  for (const Case& c : cases) {
    GadgetBar bar = {};
    LayOutGadgetBar(&bar, c.screenW, 300, c.stripH);
    EXPECT_EQ(bar.cells, c.cells) << c.screenW;
    EXPECT_EQ(bar.cellW, c.cellW) << c.screenW;
    EXPECT_EQ(bar.barRect.left, c.left) << c.screenW;
    EXPECT_EQ(bar.barRect.right, c.screenW);
    EXPECT_EQ(bar.barRect.bottom - bar.barRect.top, c.stripH);
  }
}

// The bar opened at tick 10000 (title due a second later) and each tick of the timer after it.
struct Tick {
  DWORD at;
  int what;  // BAR_TICK_*
};

TEST(GadgetBarModel, TheTitleComesAfterAPauseAndTheBarHidesWhenLeftAlone) {
  struct Case {
    const char* name;
    // In seconds, while the ticks are in milliseconds; 0 turns hiding off.
    DWORD autohide;
    int count;
    std::vector<Tick> ticks;
  } cases[] = {
      {"the title shows after 1.6 s and goes 2 s later; autohide at 8 s", 8, 3,
       {{10300, BAR_TICK_NOTHING}, {11500, BAR_TICK_NOTHING}, {11601, BAR_TICK_SHOW_TITLE},
        {13601, BAR_TICK_NOTHING}, {13602, BAR_TICK_HIDE_TITLE}, {18000, BAR_TICK_NOTHING},
        {18001, BAR_TICK_CLOSE}}},
      {"autohide 0 keeps the bar open", 0, 3, {{11700, BAR_TICK_SHOW_TITLE}, {100000, BAR_TICK_HIDE_TITLE},
                                               {4000000, BAR_TICK_NOTHING}}},
      {"no title without a gadget", 8, 0, {{11700, BAR_TICK_NOTHING}, {14000, BAR_TICK_NOTHING}}},
  };
  for (const auto& c : cases) {
    GadgetBar bar = {};
    bar.set.count = c.count;
    bar.cells = 5;
    bar.lastActivity = 10000;
    bar.titleDue = 11000;
    // The limits are exclusive: with the last activity at 10000 and 8 seconds, tick 18000 does
    // nothing and 18001 closes. The title's two seconds count from the tick that showed it, 11601,
    // so it is still there at 13601 and goes at 13602.
    for (const Tick& t : c.ticks) EXPECT_EQ(GadgetBarTick(&bar, t.at, c.autohide), t.what) << c.name << " at " << t.at;
  }
}

// --- the bar's picture ---

class GadgetBarPictureTest : public KelvaneTest {
 protected:
  void SetUp() override {
    KelvaneTest::SetUp();
    // The picture test loads the program from this same path to get its module handle.
    ASSERT_TRUE(sim::InstallFile(Phone(), "Kelvane.exe", u"\\Program Files\\Kelvane\\Kelvane.exe"));
  }
};

// Whether anything was drawn over the strip's background in the columns x0 .. x1 - 1 and rows
// y0 .. y1 - 1 of the bar.
bool DrawnOver(HDC bar, HDC strip, int stripLeft, int x0, int x1, int y0, int y1) {
  // The bar's bitmap starts at column 0 while the strip image is addressed in screen columns, so
  // the strip is read stripLeft further right: with a bar at 80, column 0 is compared with column
  // 80. An empty range counts as nothing drawn.
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (GetPixel(bar, x, y) != GetPixel(strip, stripLeft + x, y)) return true;
  return false;
}

TEST_F(GadgetBarPictureTest, ArrowsShowOnlyWhereGadgetsAreHiddenAndDigitsOnlyBelowTenCells) {
  // The left arrow is expected when first is above 0, the right one when first + cells is below
  // count: 1 + 5 is below 7, but 2 + 5 is not.
  struct Case {
    const char* name;
    int count, cells, cellW, first;
    bool left, right, digits;
  } cases[] = {
      {"3 in 5", 3, 5, 28, 0, false, false, true},
      {"7 in 5 from the start", 7, 5, 28, 0, false, true, true},
      {"7 in 5 scrolled by one", 7, 5, 28, 1, true, true, true},
      {"7 in 5 at the end", 7, 5, 28, 2, true, false, true},
      {"10 in 10", 10, 10, 14, 0, false, false, false},
      {"12 in 10", 12, 10, 14, 0, false, true, false},
  };
  OnPhone([&] {
    AppState* app = GetAppState();
    wcscpy(app->programFolder, u"\\Program Files\\Kelvane");
    app->instance = LoadLibraryW(u"\\Program Files\\Kelvane\\Kelvane.exe");
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"Tray";
    RegisterClassW(&wc);
    CreateWindowExW(WS_EX_TOPMOST, u"Tray", u"Tray", WS_POPUP | WS_VISIBLE, 0, 0, 240, 26, HWND(), HMENU(),
                    HINSTANCE(), nullptr);
    LoadIconSet();
    HDC strip = GetBarImage();
    ASSERT_TRUE(strip);
    const int H = app->rowH;
    for (const Case& c : cases) {
      // Twelve is the largest count in the table, so a case with more gadgets needs a larger
      // array.
      GadgetSlot slots[12] = {};
      GadgetBar bar = {};
      LayOutGadgetBar(&bar, app->screenW, app->screenH - H, H);
      // These replace what the layout has just computed, so they must come after it; this is how
      // the ten-cell cases fit a narrow screen.
      bar.cells = c.cells;
      bar.cellW = c.cellW;
      bar.first = c.first;
      bar.set.slots = slots;
      bar.set.count = c.count;
      HDC screen = GetDC(HWND());
      bar.backDC = CreateCompatibleDC(screen);
      // Made from the screen's DC because a fresh memory DC holds a monochrome bitmap, and a
      // bitmap compatible with it would lose the colours.
      bar.backBitmap = CreateCompatibleBitmap(screen, bar.client.right, H);
      ReleaseDC(HWND(), screen);
      bar.backOld = SelectObject(bar.backDC, bar.backBitmap);
      // DrawGadgetBar takes no bar argument and finds this one through the app state.
      app->gadgetBar = &bar;
      DrawGadgetBar(0);
      const int width = bar.client.right, left = bar.barRect.left;
      EXPECT_EQ(DrawnOver(bar.backDC, strip, left, 0, 7, 0, H), c.left) << c.name << ": left arrow";
      EXPECT_EQ(DrawnOver(bar.backDC, strip, left, width - 8, width, 0, H), c.right) << c.name << ": right arrow";
      // Cells start after the 8 pixels of arrow space, so with a width of 28 the second one begins
      // at column 36. The digit is looked for in its bottom nine rows, from column 37 to 63.
      const int x1 = c.cellW * 1 + 8;  // the second cell, not selected
      EXPECT_EQ(DrawnOver(bar.backDC, strip, left, x1 + 1, x1 + c.cellW, H - 9, H), c.digits) << c.name << ": digit";
      EXPECT_EQ(bar.selectedEdge, 8) << c.name;
      // The bar is a local of this loop, so the shared pointer must not outlive the round.
      app->gadgetBar = nullptr;
      // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
      SelectObject(bar.backDC, bar.backOld);
      DeleteObject(bar.backBitmap);
      DeleteDC(bar.backDC);
    }
    FreeBarImage();
    FreeIconSet();
  });
}

}  // namespace
}  // namespace kel::test
