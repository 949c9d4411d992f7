// The launcher's drawing where room is short: the Task button's caption, which the taskbar and
// the deskbar draw alike (whole, right-aligned with the task icon before it, where it has room,
// else cut with "..." with the icon kept; never past its room), the Start caption beside the
// gadget bar, and a contact's second line, which always tells which kind of number it shows.
#include <gtest/gtest.h>

#include "appearance/drawing.h"
#include "appearance/icon_set.h"
#include "core/app_state.h"
#include "core/settings.h"
#include "appearance/lang_table.h"
#include "launcher/launcher.h"
#include "launcher/launcher_draw.h"
#include "launcher/menu_list.h"
#include "launcher/taskbar.h"
#include "look_test.h"
#include "colours.h"

namespace kel::test {
namespace {

class LauncherDrawTest : public LookTest, public ::testing::WithParamInterface<const char*> {
 protected:
  LauncherDrawTest() : LookTest(GetParam()) {}
};

// A bar-sized picture with the caption drawn (or only the icon, for comparing), and its ink.
struct CaptionPicture {
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
  int w, h;
  CaptionPicture(int width, int height) : w(width), h(height) {
    HDC screen = GetDC(HWND());
    dc = CreateCompatibleDC(screen);
    bitmap = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(HWND(), screen);
    old = SelectObject(dc, bitmap);
    RECT r = {0, 0, w, h};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  ~CaptionPicture() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  // The first and last column with a pixel other than black in [from, to).
  std::pair<int, int> Ink(int from, int to) const {
    int first = -1, last = -1;
    for (int x = from; x < to; ++x)
      for (int y = 0; y < h; ++y)
        if (GetPixel(dc, x, y) != kBlack) {
          if (first < 0) first = x;
          last = x;
          break;
        }
    return {first, last};
  }
  bool SameColumns(const CaptionPicture& other, int from, int to) const {
    for (int x = from; x < to; ++x)
      for (int y = 0; y < h; ++y)
        if (GetPixel(dc, x, y) != GetPixel(other.dc, x, y)) return false;
    return true;
  }
};

TEST_P(LauncherDrawTest, WholeWhereItHasRoomElseCutWithTheIconKept) {
  OnPhone([] {
    SetUpLook();
    AppState* app = GetAppState();
    app->screenW = GetSystemMetrics(SM_CXSCREEN);
    app->rowH = GetSystemMetrics(SM_CYSMICON) == 22 ? 26 : 20;
    const int w = app->screenW, b = app->rowH;
    struct Case {
      const char16_t* caption;
      int left;  // where the room ends: the clock's edge
      bool whole;
    } cases[] = {{u"Task", w / 2, true}, {u"Aufgaben", w / 2, w > 200}, {u"Aufgaben", w - 3 * b, false}};
    for (const Case& c : cases) {
      CaptionPicture bar(w, b);
      HFONT font = SelectKindFont(bar.dc, 4);
      const int whole = TextWidth(bar.dc, c.caption);
      DrawTaskCaption(bar.dc, c.caption, c.left, w - 4, kWhite, TEXT_PLAIN);
      RestoreFont(bar.dc, font);
      EXPECT_EQ(bar.Ink(0, c.left).first, -1) << "past its room: " << ToUtf8(c.caption);
      // The icon stands right before the text: where the text begins is where the icon ends.
      const int textLeft = c.whole ? w - 4 - whole : c.left + b;
      CaptionPicture icon(w, b);
      DrawStripIcon(icon.dc, ICON_WINDOWS, textLeft - b, 0);
      EXPECT_TRUE(bar.SameColumns(icon, textLeft - b, textLeft)) << "no icon before " << ToUtf8(c.caption);
      const auto [first, last] = bar.Ink(textLeft, w);
      EXPECT_GE(first, textLeft);
      EXPECT_LE(last, w - 4);
      EXPECT_GE(last, w - 8) << "right-aligned";
    }
    TearDownLook();
  });
}

// The German Task caption shows whole beside the taskbar's clock on both handsets, in the bar
// font or a fitting one; "Aufgaben" had to be cut there.
TEST_P(LauncherDrawTest, TheGermanTaskCaptionShowsWholeBesideTheClock) {
  InstallDeployed("langs");
  OnPhone([] {
    SetUpLook();
    AppState* app = GetAppState();
    app->screenW = GetSystemMetrics(SM_CXSCREEN);
    app->rowH = GetSystemMetrics(SM_CYSMICON) == 22 ? 26 : 20;
    wcscpy(app->langId, u"Deutsch.lang");
    BuildLangTable();
    const int w = app->screenW, b = app->rowH;
    CaptionPicture bar(w, b);
    HFONT list = SelectKindFont(bar.dc, 0);
    const int clockRight = w / 2 + TextWidth(bar.dc, u"00:00") / 2 + 1;  // as the bar centres its clock
    RestoreFont(bar.dc, list);
    const int room = (w - 4) - (clockRight + 4) - b;  // the icon stands before the caption
    HFONT font = SelectKindFont(bar.dc, 4);
    HFONT fitted = SelectFittingFont(bar.dc, GetLangText(1), room);
    EXPECT_LE(TextWidth(bar.dc, GetLangText(1)), room) << ToUtf8(GetLangText(1));
    if (fitted) RestoreFont(bar.dc, fitted);
    RestoreFont(bar.dc, font);
    TearDownLook();
  });
}

// With the gadget bar over the two right thirds the "Start" caption keeps to the left third,
// where it shows whole; over the clock's empty edge it may reach only when nothing covers it.
TEST_P(LauncherDrawTest, StartKeepsToItsThirdBesideTheGadgetBar) {
  OnPhone([] {
    SetUpLook();
    AppState* app = GetAppState();
    app->generalSettings = GS_START_TEXT;  // no clock, no Task caption: the bar and "Start" only
    HDC background = GetBarImage();
    ASSERT_TRUE(background);
    const int w = app->screenW, b = app->rowH, t = w / 3;
    CaptionPicture picture(w, b), bare(w, b);
    BitBlt(bare.dc, 0, 0, w, b, background, 0, 0, SRCCOPY);
    TaskbarState bar = {};
    bar.backDC = picture.dc;
    app->taskbar = &bar;
    for (BYTE pressed : {BAR_PRESSED_GADGETS, BAR_PRESSED_NONE}) {
      bar.pressed = pressed;
      DrawTaskbar(0);
      const bool untouched = picture.SameColumns(bare, t, w);
      EXPECT_EQ(untouched, pressed == BAR_PRESSED_GADGETS) << "pressed " << int(pressed);
    }
    app->taskbar = nullptr;
    TearDownLook();
  });
}

// A contact's number line in the list's width: the kind's label starts the line (after the
// arrow when there are several numbers) and the number ends it, both within the line, for a
// long number as for a short one. A number that fits beside the kind's initial shows whole,
// its first digits too, where before the kind's name took their room.
TEST_P(LauncherDrawTest, TheNumberLineAlwaysShowsTheKind) {
  OnPhone([] {
    SetUpLook();
    AppState* app = GetAppState();
    app->screenW = GetSystemMetrics(SM_CXSCREEN);
    app->rowH = GetSystemMetrics(SM_CYSMICON) == 22 ? 26 : 20;
    const int b = app->rowH, s = b / 5;
    const int left = 4, right = 7 * b + s - (s + 5);  // the list's work area in the popup
    struct Case {
      const char16_t* number;
      int count;
      bool whole;  // shows whole on every handset
    } cases[] = {{u"+46 70 123 4567", 1, true},  {u"+46 70 123 4567", 3, true},
                 {u"+86 10 6552 9988", 3, true}, {u"112", 2, true},
                 {u"+44 20 7946 0958 1234 5678", 2, false}};
    for (const Case& c : cases) {
      // The line drawn with the number as it is, or with its first digit changed.
      auto draw = [&](CaptionPicture& line, bool changed) {
        DetailEntry entries[3] = {};
        for (DetailEntry& e : entries) {
          e.kind = DETAIL_MOBILE;
          lstrcpynW(e.text, c.number, DETAIL_TEXT_MAX);
          if (changed) e.text[1] = e.text[1] == u'9' ? u'8' : static_cast<WCHAR>(e.text[1] + 1);
        }
        ItemDetail detail = {};
        detail.entries = entries;
        detail.entryCount = c.count;
        DrawDetailLine(line.dc, &detail, left, right, 0, kWhite);
      };
      CaptionPicture line(app->screenW, b), other(app->screenW, b);
      draw(line, false);
      draw(other, true);
      const int arrows = c.count >= 2 ? 11 : 3;
      const auto [first, last] = line.Ink(left + arrows, right - arrows);
      EXPECT_LE(first, left + arrows + 2) << ToUtf8(c.number) << ": the kind starts the line";
      EXPECT_GE(last, right - arrows - 4) << ToUtf8(c.number) << ": the number ends it";
      EXPECT_EQ(line.Ink(right - 3, app->screenW).first, -1) << "nothing past the line";
      if (c.whole) {
        EXPECT_FALSE(line.SameColumns(other, 0, app->screenW)) << ToUtf8(c.number) << ": its first digits show";
      }
    }
    TearDownLook();
  });
}

// The Start menu's column in front shows every one of its texts whole, in one font for all of
// its rows: the list font, or a fitting one where a text is wider than its row (English "My
// Documents" and the phone's "Internet Explorer" on the larger screens), where before the
// smaller list font still cut them. The rooms are the rows' as the Start menu lays them out.
struct StartFontCase {
  const char* profile;
  const char16_t* language;  // a file of deploy/langs, or none for the built-in texts
};
void PrintTo(const StartFontCase& c, std::ostream* os) { *os << c.profile << " " << (c.language[0] ? ToUtf8(c.language) : "English"); }

class StartMenuFontTest : public LookTest, public ::testing::WithParamInterface<StartFontCase> {
 protected:
  StartMenuFontTest() : LookTest(GetParam().profile) {}
};

TEST_P(StartMenuFontTest, TheColumnInFrontShowsItsTextsWhole) {
  if (GetParam().language[0]) InstallDeployed("langs");
  OnPhone([] {
    SetUpLook();
    AppState* app = GetAppState();
    app->rowH = GetSystemMetrics(SM_CYSMICON) == 22 ? 26 : 20;
    wcscpy(app->langId, GetParam().language);
    BuildLangTable();
    StartMenu menu = {};
    const char16_t* phoneOrder[6] = {u"Phone", u"Contacts", u"Messaging", u"Internet Explorer", u"Profiles", u"Pictures"};
    for (int i = 0; i < 6; ++i) wcscpy(menu.launcherNames[i], phoneOrder[i]);
    const int b = app->rowH, s = b / 5, right = 7 * b + s - (s + 3);
    menu.popup.rect = {0, 0, 7 * b + s, 7 * b + 17};
    HDC screen = GetDC(HWND());
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(HWND(), screen);
    for (int column = 0; column < 2; ++column) {
      menu.column = column;
      const int left = column == 1 ? b + 6 : right - b - 1;  // the left area's right edge
      HFONT old = SelectStartColumnFont(dc, &menu);
      for (int row = 0; row < 7; ++row) {
        const WCHAR* text = column == 1 ? GetLangText(55 + row) : row < 6 ? menu.launcherNames[row] : GetLangText(3);
        const int room = column == 1 ? (row == 4 ? right : right - 10) - (left + 1 + b) : left - 1 - (5 + b);
        EXPECT_LE(TextWidth(dc, text), room) << "column " << column << ": " << ToUtf8(text);
      }
      RestoreFont(dc, old);
    }
    DeleteDC(dc);
    TearDownLook();
  });
}

INSTANTIATE_TEST_SUITE_P(HandsetsAndLanguages, StartMenuFontTest,
                         ::testing::Values(StartFontCase{"240x320", u""}, StartFontCase{"176x220", u""},
                                           StartFontCase{"320x240", u""}, StartFontCase{"176x220", u"Deutsch.lang"}));

INSTANTIATE_TEST_SUITE_P(Handsets, LauncherDrawTest, ::testing::Values("240x320", "176x220"));

}  // namespace
}  // namespace kel::test
