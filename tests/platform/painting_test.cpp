// Painting and the screen: update areas, WM_PAINT and WM_ERASEBKGND, window and screen DCs, and
// the composition of the top-level windows' surfaces into the framebuffer.
#include <algorithm>
#include <vector>

#include "device_test.h"
#include <kel/surface.h>
#include "message_log.h"
#include "user/compositor.h"
#include "user/damage.h"
#include <kel/screen.h>
#include <windows.h>

namespace kel::test {
namespace {

class PaintingTest : public DeviceTest {};

COLORREF ScreenAt(int x, int y) { return ColorOf(Framebuffer(*Device::Current()).Row(y)[x]); }

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255),
                   kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);

// A reaction that paints the whole client area in one colour.
Reaction PaintWith(COLORREF colour, int* paints = nullptr) {
  return [colour, paints](HWND hwnd, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m != WM_PAINT) return std::nullopt;
    if (paints) ++*paints;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    EndPaint(hwnd, &ps);
    return 0;
  };
}

TEST_F(PaintingTest, TheCompositorStacksSurfacesFrontToBackAndLeavesTheRestBlack) {
  Compositor compositor(8, 6);
  Surface back(6, 6, PixelOf(kRed)), middle(4, 4, PixelOf(kGreen)), front(2, 2, PixelOf(kBlue));
  // The middle window is wider than its surface: the part its surface does not reach shows what
  // lies behind. The front one hangs over the screen's edge.
  std::vector<Layer> layers = {
      {{7, 5, 9, 7}, &front}, {{1, 1, 7, 5}, &middle}, {{0, 0, 6, 6}, &back}};
  compositor.Compose({-5, -5, 100, 100}, layers);
  const Surface& fb = *compositor.Framebuffer();
  auto at = [&](int x, int y) { return ColorOf(fb.Row(y)[x]); };
  struct Probe {
    int x, y;
    COLORREF expected;
  } probes[] = {
      {0, 0, kRed}, {1, 1, kGreen}, {4, 4, kGreen}, {5, 1, kRed},  // beyond the middle surface
      {6, 0, kBlack}, {7, 4, kBlack}, {7, 5, kBlue}, {6, 5, kBlack},
  };
  for (const Probe& p : probes) EXPECT_EQ(at(p.x, p.y), p.expected) << p.x << "," << p.y;
  // Only the damaged area is composed.
  back.pixels.assign(back.pixels.size(), PixelOf(kWhite));
  compositor.Compose({0, 0, 1, 1}, layers);
  EXPECT_EQ(at(0, 0), kWhite);
  EXPECT_EQ(at(0, 1), kRed);
}

TEST_F(PaintingTest, TheDamageCoversWhatChangedWithRectanglesThatNeverOverlap) {
  struct Case {
    const char* name;
    std::vector<RECT> added;
  } cases[] = {
      {"one", {{1, 1, 5, 5}}},
      {"inside another", {{0, 0, 10, 10}, {2, 2, 4, 4}}},
      {"around others", {{2, 2, 4, 4}, {5, 5, 6, 6}, {0, 0, 10, 10}}},
      {"crossing", {{0, 3, 12, 6}, {4, 0, 7, 12}}},
      {"overlapping corners", {{0, 0, 6, 6}, {4, 4, 10, 10}, {2, 8, 9, 12}, {3, 3, 5, 5}}},
      {"empty and outside", {{3, 3, 3, 8}, {5, 5, 2, 2}, {8, 8, 12, 12}}},
  };
  for (const Case& c : cases) {
    DamageRegion region;
    int expected[12][12] = {}, covered[12][12] = {};
    for (const RECT& r : c.added) {
      region.Add(r);
      for (LONG y = std::max<LONG>(r.top, 0); y < std::min<LONG>(r.bottom, 12); ++y)
        for (LONG x = std::max<LONG>(r.left, 0); x < std::min<LONG>(r.right, 12); ++x) expected[y][x] = 1;
    }
    const size_t count = region.Count();
    const std::vector<RECT> rects = region.Take();
    EXPECT_EQ(rects.size(), count) << c.name;
    EXPECT_TRUE(region.Empty()) << c.name;
    for (const RECT& r : rects)
      for (LONG y = r.top; y < r.bottom; ++y)
        for (LONG x = r.left; x < r.right; ++x) ++covered[y][x];
    // Every changed pixel once, and nothing else.
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x) EXPECT_EQ(covered[y][x], expected[y][x]) << c.name << " at " << x << "," << y;
  }
}

TEST_F(PaintingTest, WindowsPaintTheirSurfacesAndTheScreenShowsThemInZOrder) {
  int backPaints = 0;
  OnPhone([&] {
    MessageLog log;
    HWND back = log.Create(u"back", WS_POPUP | WS_VISIBLE, HWND(), PaintWith(kRed, &backPaints), {0, 0, 240, 320});
    HWND front = log.Create(u"front", WS_POPUP | WS_VISIBLE, HWND(), PaintWith(kBlue), {20, 20, 60, 60});
    log.Pump();
    EXPECT_EQ(ScreenAt(10, 10), kRed);
    EXPECT_EQ(ScreenAt(30, 30), kBlue);
    EXPECT_EQ(ScreenAt(59, 59), kBlue);
    EXPECT_EQ(ScreenAt(60, 60), kRed);
    // Hiding the front window shows what its surface held behind it, without a repaint.
    int before = backPaints;
    ShowWindow(front, SW_HIDE);
    log.Pump();
    EXPECT_EQ(ScreenAt(30, 30), kRed);
    EXPECT_EQ(backPaints, before);
    // Moved and shown again at once, topmost above the other.
    SetWindowPos(front, HWND_TOPMOST, 100, 100, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    EXPECT_EQ(ScreenAt(110, 110), kBlue);
    EXPECT_EQ(ScreenAt(30, 30), kRed);
    // Grown: what it showed stays, and the part it gained is black until it paints there.
    SetWindowPos(front, HWND(), 0, 0, 80, 50, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(ScreenAt(139, 139), kBlue);
    EXPECT_EQ(ScreenAt(170, 110), kBlack);
    EXPECT_EQ(ScreenAt(110, 145), kBlack);
    log.Pump();
    EXPECT_EQ(ScreenAt(170, 110), kBlue);
    EXPECT_EQ(ScreenAt(110, 145), kBlue);
    // Destroyed: nothing covers the screen where no window is.
    DestroyWindow(back);
    EXPECT_EQ(ScreenAt(10, 10), kBlack);
    EXPECT_EQ(ScreenAt(110, 110), kBlue);
  });
}

TEST_F(PaintingTest, ChildrenPaintAfterTheirParentClippedToIt) {
  OnPhone([] {
    MessageLog log;
    log.Ignore(WM_ERASEBKGND);
    HWND parent = log.Create(u"parent", WS_POPUP | WS_VISIBLE, HWND(), PaintWith(kRed), {10, 10, 110, 110});
    HWND child = log.Create(u"child", WS_CHILD | WS_VISIBLE, parent, PaintWith(kGreen), {80, 80, 140, 140});
    HWND hidden = log.Create(u"hidden", WS_CHILD, parent, PaintWith(kBlue), {0, 0, 20, 20});
    log.Pump();
    EXPECT_EQ(ScreenAt(50, 50), kRed);
    EXPECT_EQ(ScreenAt(95, 95), kGreen);   // the child over its parent
    EXPECT_EQ(ScreenAt(115, 115), kBlack);  // cut at the parent's edge
    EXPECT_EQ(ScreenAt(12, 12), kRed);      // a hidden child draws nothing
    // A repaint of the parent repaints the child over it.
    log.Clear();
    InvalidateRect(parent, nullptr, TRUE);
    log.Pump();
    std::vector<std::pair<HWND, UINT>> order;
    for (const auto& m : log.Messages())
      if (m.message == WM_PAINT) order.emplace_back(m.hwnd, m.message);
    EXPECT_EQ(order, (std::vector<std::pair<HWND, UINT>>{{parent, WM_PAINT}, {child, WM_PAINT}}));
    EXPECT_EQ(ScreenAt(95, 95), kGreen);
    // Hiding the child has the parent redraw what it covered.
    ShowWindow(child, SW_HIDE);
    log.Pump();
    EXPECT_EQ(ScreenAt(95, 95), kRed);
    EXPECT_FALSE(IsWindowVisible(hidden));
  });
}

TEST_F(PaintingTest, BeginPaintErasesWithTheClassBrush) {
  OnPhone([] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hbrBackground = CreateSolidBrush(kGreen);
    wc.lpszClassName = u"Brushed";
    ASSERT_TRUE(RegisterClassW(&wc));
    HWND w = CreateWindowExW(0, u"Brushed", u"", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, HWND(), HMENU(), HINSTANCE(),
                             nullptr);
    UpdateWindow(w);  // paints at once
    EXPECT_EQ(ScreenAt(25, 25), kGreen);
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, w, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    // Without a brush the background is left for the painter: fErase says so.
    MessageLog log;
    BOOL erase = FALSE;
    HWND plain = log.Create(u"plain", WS_POPUP | WS_VISIBLE, HWND(), [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (m != WM_PAINT) return std::nullopt;
      PAINTSTRUCT ps;
      BeginPaint(h, &ps);
      erase = ps.fErase;
      EndPaint(h, &ps);
      return 0;
    });
    log.Pump();
    EXPECT_TRUE(erase);
    ExpectSequence(log.Of(plain),
                   {{WM_CREATE}, {WM_SIZE}, {WM_MOVE}, {WM_SHOWWINDOW}, {WM_ACTIVATE}, {WM_SETFOCUS},
                    {WM_PAINT, kPosted}, {WM_ERASEBKGND, kSent}},
                   "paint with erase");
  });
}

TEST_F(PaintingTest, UpdateAreasGrowToTheirBoundsAndValidationStopsPainting) {
  OnPhone([] {
    MessageLog log;
    RECT painted{};
    HWND w = log.Create(u"areas", WS_POPUP | WS_VISIBLE, HWND(), [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (m != WM_PAINT) return std::nullopt;
      PAINTSTRUCT ps;
      BeginPaint(h, &ps);
      painted = ps.rcPaint;
      EndPaint(h, &ps);
      return 0;
    });
    log.Pump();
    RECT a{10, 10, 20, 20}, b{30, 5, 40, 15};
    InvalidateRect(w, &a, FALSE);
    InvalidateRect(w, &b, FALSE);
    RECT update;
    EXPECT_TRUE(GetUpdateRect(w, &update, FALSE));
    log.Pump();
    EXPECT_EQ(painted.left, 10);
    EXPECT_EQ(painted.top, 5);
    EXPECT_EQ(painted.right, 40);
    EXPECT_EQ(painted.bottom, 20);
    // Validated before the loop looked: no WM_PAINT.
    InvalidateRect(w, &a, FALSE);
    ValidateRect(w, nullptr);
    log.Clear();
    log.Pump();
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_FALSE(GetUpdateRect(w, &update, FALSE));
    // RedrawWindow with RDW_UPDATENOW paints before it returns.
    log.Clear();
    RedrawWindow(w, nullptr, HRGN(), RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0].message, static_cast<UINT>(WM_PAINT));
    EXPECT_EQ(painted.right, 100);
  });
}

TEST_F(PaintingTest, WhatIsDrawnOnTheScreenStaysUntilTheWindowsUnderItChange) {
  OnPhone([] {
    MessageLog log;
    HWND left = log.Create(u"left", WS_POPUP | WS_VISIBLE, HWND(), PaintWith(kRed), {0, 0, 100, 100});
    HWND right = log.Create(u"right", WS_POPUP | WS_VISIBLE, HWND(), PaintWith(kBlue), {100, 0, 200, 100});
    log.Pump();
    HDC screen = GetDC(HWND());
    ASSERT_TRUE(screen);
    EXPECT_EQ(GetPixel(screen, 150, 50), kBlue);  // it reads the composed picture
    SetPixel(screen, 50, 50, kWhite);
    SetPixel(screen, 150, 50, kWhite);
    ReleaseDC(HWND(), screen);
    EXPECT_EQ(ScreenAt(50, 50), kWhite);
    // The right window repaints: its part of the drawing goes, the left part stays.
    InvalidateRect(right, nullptr, TRUE);
    log.Pump();
    EXPECT_EQ(ScreenAt(150, 50), kBlue);
    EXPECT_EQ(ScreenAt(50, 50), kWhite);
    // Drawing on the screen straight after a window painted lands over that window's picture.
    InvalidateRect(left, nullptr, TRUE);
    log.Pump();
    screen = GetDC(HWND());
    SetPixel(screen, 60, 60, kGreen);
    ReleaseDC(HWND(), screen);
    EXPECT_EQ(ScreenAt(60, 60), kGreen);
    EXPECT_EQ(ScreenAt(50, 50), kRed);
    // A window DC shows what it drew once released.
    HDC dc = GetDC(left);
    SetPixel(dc, 1, 1, kGreen);
    ReleaseDC(left, dc);
    EXPECT_EQ(ScreenAt(1, 1), kGreen);
    EXPECT_EQ(ReleaseDC(left, dc), 0);  // released once only
  });
}

TEST_F(PaintingTest, TheHostSeesTheTopLevelWindows) {
  OnPhone([] {
    MessageLog log;
    log.Create(u"first", WS_POPUP | WS_VISIBLE, HWND(), nullptr, {0, 0, 50, 60});
    log.Create(u"second", WS_POPUP, HWND(), nullptr, {5, 5, 10, 10}, WS_EX_TOPMOST);
    auto windows = TopLevelWindows(*Device::Current());
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0].title, u"second");
    EXPECT_TRUE(windows[0].topmost);
    EXPECT_FALSE(windows[0].visible);
    EXPECT_EQ(windows[1].title, u"first");
    EXPECT_EQ(windows[1].className, std::u16string(MessageLog::ClassName()));
    EXPECT_EQ(windows[1].rect.bottom, 60);
    EXPECT_EQ(windows[1].processId, GetCurrentProcessId());
    EXPECT_EQ(FrontWindow(*Device::Current()), windows[1].hwnd);
    EXPECT_EQ(ForegroundWindow(*Device::Current()), windows[1].hwnd);
  });
}

}  // namespace
}  // namespace kel::test
