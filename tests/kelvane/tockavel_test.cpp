// The clock gadget library on a phone: its info and popup size, the hands at the times that
// tell the angle rules apart, the face drawn again when the minute changes, a held key, and the
// anti-aliased points it draws with.
#include <gtest/gtest.h>

#include <math.h>

#include <string>

#include <kel/sim/install.h>

#include "aa_draw.h"
#include "kel_gadget.h"
#include "kelvane_test.h"

namespace kel::test {
namespace {

// Loads the clock gadget library inside the simulated phone and drives it as its host would,
// through its exported functions and window messages, then reads pixels back to see what was
// drawn. The fixture installs the library file before a test loads it, and sets the phone's clock
// to a chosen time. The popup tests set the clock first, open the window and paint it at once,
// check points on the face, then send the close message before destroying the window. The last
// test needs no popup: it calls the point-drawing and circle helpers directly.
class TockavelTest : public KelvaneTest {
 protected:
  void SetUp() override {
    KelvaneTest::SetUp();
    ASSERT_TRUE(sim::InstallFile(Phone(), "Tockavel.dll", u"\\Windows\\Tockavel.dll"));
  }
  void SetTime(WORD hour, WORD minute, WORD second) {
    SYSTEMTIME t = {};
    t.wYear = 2026;
    t.wMonth = 12;
    t.wDay = 18;
    t.wHour = hour;
    t.wMinute = minute;
    t.wSecond = second;
    Phone().SetClock(t);
  }
};

// Members are initialised in the order they are declared, so module must stay first: the three
// lookups use it. The destructor unloads the code that the popup's window procedure lies in, so a
// test declares its Library before the window and destroys the window before the scope ends.
struct Library {
  HMODULE module = LoadLibraryW(u"Tockavel.dll");
  KelGadgetSetInfoProc setInfo = reinterpret_cast<KelGadgetSetInfoProc>(GetProcAddressW(module, KEL_GADGET_SETINFO));
  KelGadgetInitProc init = reinterpret_cast<KelGadgetInitProc>(GetProcAddressW(module, KEL_GADGET_INIT));
  KelGadgetCallbackProc callback =
      reinterpret_cast<KelGadgetCallbackProc>(GetProcAddressW(module, KEL_GADGET_CALLBACK));
  ~Library() { FreeLibrary(module); }
};

// A popup as the host makes it: the gadget's size, its callback installed, opened.
HWND OpenPopup(const Library& lib, int* size) {
  WNDCLASSW wc = {};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"ClockTest";
  RegisterClassW(&wc);
  KelGadgetSize s = {};
  EXPECT_EQ(lib.init(&s), GADGET_INIT_POPUP);
  *size = s.width;
  HWND w = CreateWindowExW(0, u"ClockTest", u"Tockavel", WS_POPUP | WS_BORDER | WS_VISIBLE, 0, 0, s.width, s.height,
                           HWND(), HMENU(), HINSTANCE(), nullptr);
  // The callback goes in after creation, so the creation messages reach DefWindowProcW and the
  // gadget's first message of its own is the open one.
  SetWindowLongW(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(lib.callback));
  SendMessageW(w, WM_KEL_GADGETOPEN, 0, 0);
  // RDW_UPDATENOW paints before the call returns; without it a GetPixel right after could read an
  // unpainted window.
  RedrawWindow(w, nullptr, HRGN(), RDW_INVALIDATE | RDW_UPDATENOW);
  return w;
}

// Dark where a hand is: the face itself is never darker than 0xBB.
bool DarkAt(HWND w, int size, double degrees, double fractionOfFace) {
  // With 16-pixel icons the window is 128 wide and f is 112, the face's diameter, so a fraction of
  // 0.5 would be the rim. The centre is 63, the middle of the 126 pixels left inside a one-pixel
  // border. At 90 degrees and 0.42, r is 47.04 and the point read is (110, 63).
  const int e = GetSystemMetrics(SM_CYSMICON);
  const double f = size - e, r = f * fractionOfFace, a = degrees * 3.14159265358979 / 180;
  const int xc = size / 2 - 1, yc = size / 2 - 1;
  HDC dc = GetDC(w);
  // Clock angles run clockwise from 12, hence sine for x and minus cosine for y, which grows
  // downwards.
  COLORREF c = GetPixel(dc, static_cast<int>(lround(xc + r * sin(a))), static_cast<int>(lround(yc - r * cos(a))));
  ReleaseDC(w, dc);
  return GetRValue(c) < 0x80;
}

TEST_F(TockavelTest, ItDescribesItselfFromItsResourcesAndAsksForASquareOfEightIconHeights) {
  OnPhone([] {
    Library lib;
    ASSERT_TRUE(lib.setInfo && lib.init && lib.callback);
    EXPECT_FALSE(GetProcAddressW(lib.module, KEL_GADGET_CONFIG)) << "nothing to configure";
    KelGadgetInfo info = {};
    EXPECT_EQ(lib.setInfo(&info), 1);
    EXPECT_EQ(std::u16string(info.name), u"Tockavel");
    EXPECT_EQ(std::u16string(info.description), u"Analog Clock Gadget");
    EXPECT_EQ(std::u16string(info.version), u"07.11.17");
    EXPECT_EQ(info.wordA, 1);
    EXPECT_EQ(info.wordB, 0);
    EXPECT_TRUE(info.icon);
    // The icon belongs to the caller of setInfo, who must destroy it.
    DestroyIcon(info.icon);
    KelGadgetSize size = {};
    EXPECT_EQ(lib.init(&size), GADGET_INIT_POPUP);
    EXPECT_EQ(size.width, 8 * GetSystemMetrics(SM_CYSMICON));
    EXPECT_EQ(size.height, size.width);
  });
}

TEST_F(TockavelTest, TheHandsPointAtTheirAngles) {
  struct Case {
    WORD hour, minute;
    // The hour hand stands at 30 degrees an hour plus half a degree a minute, the minute hand at 6
    // a minute: 18:45 gives 180 + 22.5 = 202.5 and 270.
    double hourAngle, minuteAngle;  // where the hands must be
    double emptyAngle;              // where neither is
  } cases[] = {
      {3, 0, 90, 0, 225},      // the hour hand points right
      {12, 30, 15, 180, 270},  // halfway between 12 and 1
      {23, 59, 359.5, 354, 90},
      {0, 0, 0, 0, 180},
      {18, 45, 202.5, 270, 90},
  };
  for (const Case& c : cases) {
    SetTime(c.hour, c.minute, 10);
    OnPhone([&] {
      Library lib;
      int size = 0;
      HWND w = OpenPopup(lib, &size);
      EXPECT_TRUE(DarkAt(w, size, c.hourAngle, 0.2)) << c.hour << ":" << c.minute << " hour hand";
      EXPECT_TRUE(DarkAt(w, size, c.minuteAngle, 0.42)) << c.hour << ":" << c.minute << " minute hand";
      EXPECT_FALSE(DarkAt(w, size, c.emptyAngle, 0.3)) << c.hour << ":" << c.minute << " empty face";
      SendMessageW(w, WM_KEL_GADGETCLOSE, 0, 0);
      DestroyWindow(w);
    });
  }
}

TEST_F(TockavelTest, TheFaceIsDrawnAgainWhenTheMinuteChanges) {
  SetTime(10, 15, 58);
  OnPhone([&] {
    Library lib;
    int size = 0;
    HWND w = OpenPopup(lib, &size);
    EXPECT_TRUE(DarkAt(w, size, 90, 0.42));
    EXPECT_FALSE(DarkAt(w, size, 270, 0.42));
    SetTime(10, 45, 3);
    // Sent directly, so the test need not wait for the timer. No redraw is asked for afterwards:
    // the face must be repainted by the time the handler returns.
    SendMessageW(w, WM_TIMER, 10, 0);  // the 250 ms tick sees a new second
    EXPECT_TRUE(DarkAt(w, size, 270, 0.42)) << "the minute hand moved to 45";
    EXPECT_FALSE(DarkAt(w, size, 90, 0.42));
    SendMessageW(w, WM_KEL_GADGETCLOSE, 0, 0);
    DestroyWindow(w);
  });
}

TEST_F(TockavelTest, TheFirstPressClosesAndAHeldKeyDoesNot) {
  OnPhone([] {
    Library lib;
    int size = 0;
    HWND w = OpenPopup(lib, &size);
    MSG msg;
    // Empties the queue, so that a close message found later can only come from the keys below.
    while (PeekMessageW(&msg, w, 0, 0, PM_REMOVE)) {
    }
    // The last argument's low word is the repeat count: 2 stands for a held key, 1 below for a
    // single press.
    SendMessageW(w, WM_KEYDOWN, VK_DOWN, 2);  // a repeat
    EXPECT_FALSE(PeekMessageW(&msg, w, WM_KEL_GADGETCLOSE, WM_KEL_GADGETCLOSE, PM_REMOVE));
    SendMessageW(w, WM_KEYDOWN, VK_DOWN, 1);
    ASSERT_TRUE(PeekMessageW(&msg, w, WM_KEL_GADGETCLOSE, WM_KEL_GADGETCLOSE, PM_REMOVE));
    EXPECT_EQ(msg.wParam, GADGET_CLOSE_KEY);
    EXPECT_EQ(SendMessageW(w, WM_KEL_GADGETCLOSE, 0, 0), 0) << "back to the bar";
    DestroyWindow(w);
  });
}

// Which pixels of a black 6 x 6 surface a white point lights.
std::vector<POINT> Touched(double x, double y) {
  std::vector<POINT> lit;
  HDC screen = GetDC(HWND());
  HDC dc = CreateCompatibleDC(screen);
  // Made from the screen's DC, because a new memory DC holds a monochrome bitmap and would lose
  // the intermediate shades.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 6, 6);
  ReleaseDC(HWND(), screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all = {0, 0, 6, 6};
  FillRect(dc, &all, HBRUSH(GetStockObject(BLACK_BRUSH)));
  PlotAA(dc, x, y, RGB(255, 255, 255));
  for (int py = 0; py < 6; ++py)
    for (int px = 0; px < 6; ++px)
      if (GetPixel(dc, px, py) != RGB(0, 0, 0)) lit.push_back({px, py});
  // A bitmap cannot be deleted while selected, so the old one goes back first.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return lit;
}

TEST_F(TockavelTest, AFractionalPointTouchesTheNeighbourPixelsOfItsFractions) {
  OnPhone([] {
    struct Case {
      double x, y;
      std::vector<POINT> lit;
    } cases[] = {
        {2, 3, {{2, 3}}},
        {2, 3.25, {{2, 3}, {2, 4}}},
        {2.5, 1, {{2, 1}, {3, 1}}},
        {2.5, 3.75, {{2, 3}, {3, 3}, {2, 4}, {3, 4}}},
    };
    for (const Case& c : cases) {
      std::vector<POINT> lit = Touched(c.x, c.y);
      ASSERT_EQ(lit.size(), c.lit.size()) << c.x << "," << c.y;
      // The counts already match and no pixel is listed twice in lit, so finding each one among
      // the expected proves the sets equal, in whatever order.
      for (size_t i = 0; i < lit.size(); ++i) {
        bool found = false;
        for (const POINT& p : c.lit) found = found || (p.x == lit[i].x && p.y == lit[i].y);
        EXPECT_TRUE(found) << c.x << "," << c.y << ": pixel " << lit[i].x << "," << lit[i].y;
      }
    }
    // On the circle: 12 o'clock is straight up, 3 o'clock straight right.
    POINT up = CirclePoint(50, 50, 40, 0), right = CirclePoint(50, 50, 40, 90);
    // The third argument is a diameter: 40 puts the points 20 from the centre, at 50 - 20 = 30 and
    // 50 + 20 = 70.
    EXPECT_EQ(up.x, 50);
    EXPECT_EQ(up.y, 30);
    EXPECT_EQ(right.x, 70);
    EXPECT_EQ(right.y, 50);
  });
}

}  // namespace
}  // namespace kel::test
