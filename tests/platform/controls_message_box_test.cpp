// The platform's message box: its answers to the soft keys, Action and Back, its owner disabled
// meanwhile, and its place above its soft-key bar.
#include <string>
#include <vector>

#include "device_test.h"
#include "key_taps.h"
#include "message_log.h"
#include "pixel_hash.h"
#include <kel/screen.h>
#include <windows.h>

namespace kel::test {
namespace {

// Queues soft-key taps before opening the platform's message box, because MessageBoxW holds the
// calling thread until a key answers it. While the box is up, a second thread reads the owner's
// state, or a timed callback lists the top-level windows, and the results are checked after the
// box has closed.
class MessageBoxTest : public DeviceTest {};

TEST_F(MessageBoxTest, TheKeysGiveTheAnswers) {
  struct Case {
    UINT type;
    BYTE key;
    int answer;
  } cases[] = {
      {MB_YESNO | MB_ICONQUESTION, VK_TSOFT1, IDYES},
      {MB_YESNO | MB_ICONQUESTION, VK_TSOFT2, IDNO},
      {MB_YESNO | MB_ICONQUESTION, VK_RETURN, IDYES},
      {MB_YESNO | MB_ICONQUESTION, VK_TBACK, IDNO},
      {MB_OK | MB_ICONINFORMATION, VK_TSOFT1, IDOK},
      {MB_OK | MB_ICONINFORMATION, VK_TBACK, IDOK},
      {MB_OKCANCEL, VK_TSOFT2, IDCANCEL},
      {MB_OKCANCEL, VK_TBACK, IDCANCEL},
  };
  for (const Case& c : cases) {
    // The tap at 200 ms leaves room for the watcher to look at 100 ms, while the box is still
    // open.
    TapKeys(Phone(), {c.key}, 200);
    OnPhone([&] {
      MessageLog log;
      HWND owner = log.Create(u"installer", WS_POPUP | WS_VISIBLE);
      bool ownerEnabled = true;
      PhoneThread watcher([&] {
        Sleep(100);
        ownerEnabled = IsWindowEnabled(owner) != 0;
      });
      EXPECT_EQ(MessageBoxW(owner, u"Install Kelvane on the phone now?", u"Setup", c.type), c.answer) << c.type;
      // Join comes before ownerEnabled is read, so the watcher's write is finished. The flag
      // starts as true, so a watcher that never looked fails the next check.
      EXPECT_TRUE(watcher.Join(1000));
      EXPECT_FALSE(ownerEnabled);
      EXPECT_TRUE(IsWindowEnabled(owner));
      EXPECT_EQ(GetForegroundWindow(), owner);
    });
  }
}

TEST_F(MessageBoxTest, TheBoxStandsOnItsSoftKeyBar) {
  std::vector<WindowInfo> seen;
  Phone().At(Phone().Now() + 100, [&] { seen = TopLevelWindows(Phone()); });
  TapKeys(Phone(), {VK_TSOFT1}, 200);
  OnPhone([] { EXPECT_EQ(MessageBoxW(HWND(), u"Done.", u"Setup", MB_OK), IDOK); });
  // If neither window is found, the first check holds as 0 == 0, but the bar's zero bottom then
  // fails against the screen height.
  RECT box{}, bar{};
  for (const WindowInfo& w : seen) {
    if (w.className == u"Dialog") box = w.rect;
    if (w.className == u"MS_SOFTKEY_CE_1.0") bar = w.rect;
  }
  EXPECT_EQ(box.bottom, bar.top);
  EXPECT_EQ(bar.bottom, Phone().Options().profile.screenHeight);
  EXPECT_GT(box.bottom - box.top, Phone().Options().profile.statusBarHeight);
}

// A word longer than a line (an address on a small screen) is broken where the line is full and
// the box grows for the rest, where before its end was cut off at the box's edge.
TEST_F(MessageBoxTest, AWordLongerThanALineGoesOnTheNextLine) {
  auto boxHeight = [this](const char16_t* text) -> LONG {
    std::vector<WindowInfo> seen;
    Phone().At(Phone().Now() + 100, [&] { seen = TopLevelWindows(Phone()); });
    TapKeys(Phone(), {VK_TSOFT1}, 200);
    OnPhone([text] { EXPECT_EQ(MessageBoxW(HWND(), text, u"Setup", MB_OK), IDOK); });
    for (const WindowInfo& w : seen)
      if (w.className == u"Dialog") return w.rect.bottom - w.rect.top;
    return 0;
  };
  const LONG oneLine = boxHeight(u"www");
  ASSERT_GT(oneLine, 0);
  EXPECT_GT(boxHeight(std::u16string(80, u'w').c_str()), oneLine);
}

// A text one line longer than the tallest box holds takes a smaller font and shows its last line,
// which the box cut off before: the screen differs with the last line's word changed.
TEST_F(MessageBoxTest, ATextTooLongForTheTallestBoxTakesASmallerFont) {
  auto shown = [this](const std::u16string& text, LONG* height) {
    uint64_t hash = 0;
    Phone().At(Phone().Now() + 100, [&] {
      for (const WindowInfo& w : TopLevelWindows(Phone()))
        if (w.className == u"Dialog") *height = w.rect.bottom - w.rect.top;
      const Surface& s = Framebuffer(Phone());
      hash = PixelHash(s, RECT{0, 0, s.width, s.height});
    });
    TapKeys(Phone(), {VK_TSOFT1}, 200);
    OnPhone([&] { EXPECT_EQ(MessageBoxW(HWND(), text.c_str(), u"Setup", MB_OK), IDOK); });
    return hash;
  };
  // n lines, the last one last.
  auto lines = [](int n, const char16_t* last) {
    std::u16string text;
    for (int i = 1; i < n; ++i) text += ToUtf16(std::to_string(i)) + u"\n";
    return text + last;
  };
  // Lines are added while the box grows by a line each: the first that does not grow it so is
  // one line more than the phone's font fits into the tallest box.
  LONG one = 0, two = 0;
  shown(lines(1, u"END"), &one);
  shown(lines(2, u"END"), &two);
  const LONG step = two - one;
  ASSERT_GT(step, 0);
  int n = 2;
  for (LONG previous = two, height = 0;; previous = height) {
    ASSERT_LT(++n, 60) << "the box never stopped growing";
    shown(lines(n, u"END"), &height);
    if (height - previous != step) break;
  }
  LONG unused = 0;
  EXPECT_NE(shown(lines(n, u"END"), &unused), shown(lines(n, u"FIN"), &unused)) << n << " lines";
}

}  // namespace
}  // namespace kel::test
