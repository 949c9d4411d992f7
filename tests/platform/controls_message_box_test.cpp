// The platform's message box: its answers to the soft keys, Action and Back, its owner disabled
// meanwhile, and its place above its soft-key bar.
#include <vector>

#include "device_test.h"
#include "key_taps.h"
#include "message_log.h"
#include <kel/screen.h>
#include <windows.h>

namespace kel::test {
namespace {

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

}  // namespace
}  // namespace kel::test
