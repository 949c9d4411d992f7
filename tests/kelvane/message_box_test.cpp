// The program's message box on a phone in virtual time: keys pressed at set moments, the box's
// answer and how long it stayed, what its keys look like on the screen, and screenshots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

#include <kel/keypad.h>
#include <kel/screen.h>
#include <kel/screenshot.h>

#include "appearance/drawing.h"
#include "doc_pictures.h"
#include "look_test.h"
#include "screens/message_box.h"

namespace kel::test {
namespace {

struct BoxRun {
  int result = -1;
  DWORD elapsed = 0;
  bool ownerInFront = false;
};

class MessageBoxTest : public LookTest {
 protected:
  explicit MessageBoxTest(std::string profile = "240x320") : LookTest(std::move(profile)) {}
  void SetUp() override {
    LookTest::SetUp();
    InstallProgram();
  }

  // Runs show on a phone thread with an owner window in front; events run on the host at their
  // time (milliseconds after the box's thread starts).
  BoxRun Run(const std::function<int(HWND owner)>& show, std::vector<std::pair<uint32_t, std::function<void()>>> events,
             const char16_t* skin = u"") {
    uint64_t t0 = Phone().Now();
    for (auto& [at, fn] : events) Phone().At(t0 + at, fn);
    BoxRun run;
    OnPhone([&] {
      SetUpLook(skin);
      HWND owner = CreateWindowExW(0, u"Tray", u"Owner", WS_POPUP | WS_VISIBLE, 0, 26, 100, 100, HWND(), HMENU(),
                                   HINSTANCE(), nullptr);
      DWORD start = GetTickCount();
      run.result = show(owner);
      run.elapsed = GetTickCount() - start;
      run.ownerInFront = GetForegroundWindow() == owner;
      DestroyWindow(owner);
      TearDownLook();
    });
    return run;
  }
  bool BoxOpen() {
    for (const WindowInfo& w : TopLevelWindows(Phone()))
      if (w.className == u"KEL_MSGBOX" && w.visible) return true;
    return false;
  }
  // One half of the soft-key strip at the bottom of the screen, as the user sees it.
  std::vector<uint32_t> StripHalf(int half) {
    const Surface& screen = Framebuffer(Phone());
    int h = screen.width == 240 ? 26 : 20, w = screen.width / 2;
    std::vector<uint32_t> px;
    for (int y = screen.height - h; y < screen.height; ++y)
      for (int x = half * w; x < (half + 1) * w; ++x) px.push_back(screen.Row(y)[x]);
    return px;
  }
  std::function<void()> Key(BYTE vk, bool down) {
    return [this, vk, down] { down ? PressKeyDown(Phone(), vk) : PressKeyUp(Phone(), vk); };
  }
};

const char16_t* kQuestion = u"Close all running programs?";

// Yes / No with the second as default and three seconds: left alone it answers No when the
// count-down on the No key has run out, three seconds after the box opened.
TEST_F(MessageBoxTest, LeftAloneItAnswersTheDefaultAfterTheCountDown) {
  std::vector<uint32_t> leftEarly, rightEarly, leftLater, rightLater;
  bool openAt2900 = false;
  BoxRun run = Run([](HWND owner) { return ShowMessageBox(owner, u"Task Manager", kQuestion, u"Yes", u"No", 0, 3); },
                   {{500, [&] { leftEarly = StripHalf(0), rightEarly = StripHalf(1); }},
                    {1500, [&] { leftLater = StripHalf(0), rightLater = StripHalf(1); }},
                    {2900, [&] { openAt2900 = BoxOpen(); }}});
  EXPECT_EQ(run.result, MSGBOX_SECOND);
  EXPECT_TRUE(openAt2900);
  EXPECT_GE(run.elapsed, 3000u);
  EXPECT_LT(run.elapsed, 3100u);
  EXPECT_TRUE(run.ownerInFront);
  // Only the default key's label changes as the seconds go.
  ASSERT_FALSE(leftEarly.empty());
  EXPECT_EQ(leftEarly, leftLater);
  EXPECT_NE(rightEarly, rightLater);
  EXPECT_FALSE(BoxOpen());
}

// Left moves the focus to Yes; the left soft key chooses it on the press, shows the pressed look
// while held, and the box answers when the key comes up.
TEST_F(MessageBoxTest, LeftMovesTheFocusAndTheLeftSoftKeyChoosesTheFirst) {
  std::vector<uint32_t> before, focused, pressed;
  bool openWhileHeld = false;
  BoxRun run = Run([](HWND owner) { return ShowMessageBox(owner, u"Task Manager", kQuestion, u"Yes", u"No", 0, 3); },
                   {{300, [&] { before = StripHalf(0); }},
                    {400, Key(VK_LEFT, true)},
                    {450, Key(VK_LEFT, false)},
                    {600, [&] { focused = StripHalf(0); }},
                    {700, Key(VK_F1, true)},
                    {900, [&] { pressed = StripHalf(0), openWhileHeld = BoxOpen(); }},
                    {1200, Key(VK_F1, false)}});
  EXPECT_EQ(run.result, MSGBOX_FIRST);
  EXPECT_GE(run.elapsed, 1200u);
  EXPECT_LT(run.elapsed, 1300u);
  EXPECT_TRUE(openWhileHeld);
  EXPECT_NE(before, focused);
  EXPECT_NE(focused, pressed);
  EXPECT_TRUE(run.ownerInFront);
}

TEST_F(MessageBoxTest, ActionChoosesTheFocusedKey) {
  BoxRun run = Run([](HWND owner) { return ShowMessageBox(owner, u"Q", kQuestion, u"Yes", u"No", 0, 7); },
                   {{300, Key(VK_RETURN, true)}, {400, Key(VK_RETURN, false)}});
  EXPECT_EQ(run.result, MSGBOX_SECOND);
  EXPECT_LT(run.elapsed, 500u);
}

// One choice: the right soft key is passed on and Left does nothing. Ten seconds are ten: the
// count shows ten numbers, one for each second, changing on the second, and the box answers the
// only choice by itself when they have run out.
TEST_F(MessageBoxTest, ASingleChoiceCountsDownTenSecondsAndAnswersItself) {
  std::vector<uint32_t> before, after;
  std::vector<std::vector<uint32_t>> seconds, late;
  std::vector<std::pair<uint32_t, std::function<void()>>> events = {
      {300, Key(VK_F2, true)},   {350, Key(VK_F2, false)},  {500, [&] { before = StripHalf(0); }},
      {520, Key(VK_LEFT, true)}, {540, Key(VK_LEFT, false)}, {560, Key(VK_RIGHT, true)},
      {580, Key(VK_RIGHT, false)}, {700, [&] { after = StripHalf(0); }}};
  for (uint32_t s = 0; s < 10; ++s) {
    events.push_back({s * 1000 + 100, [&] { seconds.push_back(StripHalf(0)); }});
    events.push_back({s * 1000 + 950, [&] { late.push_back(StripHalf(0)); }});
  }
  BoxRun run = Run([](HWND owner) { return ShowMessageBox(owner, u"Capture", u"Saved.", u"OK", nullptr, 1, 10); }, events);
  EXPECT_EQ(run.result, MSGBOX_FIRST);
  EXPECT_GE(run.elapsed, 10000u);
  EXPECT_LT(run.elapsed, 10100u);
  EXPECT_EQ(before, after);
  ASSERT_EQ(seconds.size(), 10u);
  ASSERT_EQ(late.size(), 10u);
  for (size_t s = 0; s < 10; ++s) {
    EXPECT_EQ(seconds[s], late[s]) << "second " << s << " shows one number";
    if (s == 0) continue;
    EXPECT_NE(seconds[s], seconds[s - 1]) << "second " << s << " shows the next number";
  }
}

// A box whose window goes away answers 0 and leaves the foreground as it is.
TEST_F(MessageBoxTest, AVanishedBoxAnswersNothing) {
  Phone().RegisterProgram(u"\\Windows\\closer.exe", [](HINSTANCE, LPWSTR) {
    PostMessageW(FindWindowW(u"KEL_MSGBOX", nullptr), WM_CLOSE, 0, 0);
    return 0;
  });
  BoxRun run = Run([](HWND owner) { return ShowMessageBox(owner, u"Q", kQuestion, u"Yes", u"No", 1, 7); },
                   {{1000, [&] { Phone().StartProcess(u"\\Windows\\closer.exe", u""); }}});
  EXPECT_EQ(run.result, MSGBOX_NONE);
  EXPECT_LT(run.elapsed, 1100u);
  EXPECT_FALSE(run.ownerInFront);
}

// Long messages read whole: the text wraps over as many lines as it needs, a path too long for a
// line is broken within it, and the box grows upwards for the lines, up to the top of the screen,
// still standing on the soft-key strip. A short message keeps the box at its own size.
class MessageBoxLayoutTest : public MessageBoxTest, public ::testing::WithParamInterface<const char*> {
 protected:
  MessageBoxLayoutTest() : MessageBoxTest(GetParam()) {}
};

TEST_P(MessageBoxLayoutTest, TheMessageWrapsAndTheBoxGrowsForIt) {
  const char16_t* texts[] = {
      u"WARNING: Terminating a process can cause undesired results including loss data and system instability.\n"
      u"Are you sure you want to terminate the process?",
      u"The Captured file has been saved in:\n\\My Documents\\Pictures and Screens\\Captured-12345.bmp",
      u"Saved."};
  for (const char16_t* text : texts) {
    RECT box = {}, control = {};
    int need = 0, widest = 0, rowH = 0, barTop = 0;
    std::u16string shown;
    Run([&](HWND owner) { return ShowMessageBox(owner, u"End Process", text, u"Yes", u"No", 0, 2); },
        {{500, [&] {
            OnPhone([&] {
              rowH = GetAppState()->rowH;
              barTop = GetAppState()->barTop;
              HWND w = FindWindowW(u"KEL_MSGBOX", nullptr);
              GetWindowRect(w, &box);
              HWND c = GetWindow(w, GW_CHILD);
              GetClientRect(c, &control);
              WCHAR buffer[512] = {};
              GetWindowTextW(c, buffer, 512);
              shown = buffer;
              RECT r = {0, 0, control.right, 0};
              HDC dc = GetDC(c);
              HGDIOBJ old = SelectObject(dc, HFONT(static_cast<uint32_t>(SendMessageW(c, WM_GETFONT, 0, 0))));
              DrawTextW(dc, buffer, -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
              SelectObject(dc, old);
              ReleaseDC(c, dc);
              need = r.bottom, widest = r.right;
            });
          }}});
    EXPECT_LE(need, control.bottom) << ToUtf8(text);
    EXPECT_LE(widest, control.right) << ToUtf8(text);
    EXPECT_GE(box.top, 0);
    EXPECT_EQ(box.bottom, barTop + 1) << "the box stands on the strip";
    std::u16string joined = shown;
    std::erase(joined, u'\n');
    std::u16string original = text;
    std::erase(original, u'\n');
    EXPECT_EQ(joined, original) << "nothing of the message is left out";
    const int ownHeight = 7 * rowH + rowH / 5;
    if (text == texts[0] && GetParam() == std::string("240x320")) {
      EXPECT_GT(box.bottom - box.top, ownHeight) << "grown for the question";
    } else if (text == texts[2]) {
      EXPECT_EQ(box.bottom - box.top, ownHeight);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Handsets, MessageBoxLayoutTest, ::testing::Values("240x320", "176x220"));

// Screenshots for the documentation: a question with two choices and its count-down, in the
// built-in look and with a skin that frames its boxes. Written where KEL_DOCS_DIR points, and
// always into the test's own folder.
class MessageBoxPictureTest : public MessageBoxTest, public ::testing::WithParamInterface<const char*> {
 protected:
  MessageBoxPictureTest() : MessageBoxTest(GetParam()) {}
};

TEST_P(MessageBoxPictureTest, Screenshots) {
  InstallDeployed("skins/Glacier");
  for (const char16_t* skin : {u"", u"Glacier"}) {
    std::string name = std::string("msgbox-") + (skin[0] ? "glacier" : "default") + "-" + GetParam() + ".png";
    bool saved = false;
    BoxRun run = Run(
        [](HWND owner) {
          // Something behind the box, as the home screen would be.
          HWND back = CreateWindowExW(0, u"Tray", u"Back", WS_POPUP | WS_VISIBLE, 0, GetAppState()->rowH,
                                      GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), HWND(), HMENU(),
                                      HINSTANCE(), nullptr);
          HDC dc = GetDC(back);
          RECT r = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
          FillGradient(dc, &r, 0xF0E8E0, 0xB09070, 0);
          ReleaseDC(back, dc);
          int result = ShowMessageBox(owner, u"Task Manager", kQuestion, u"Yes", u"No", 0, 7);
          DestroyWindow(back);
          return result;
        },
        {{1200, [&] {
            saved = SavePicture(Framebuffer(Phone()), StateDir(), name);
          }}},
        skin);
    EXPECT_TRUE(saved) << name;
    EXPECT_EQ(run.result, MSGBOX_SECOND);
  }
}

INSTANTIATE_TEST_SUITE_P(Handsets, MessageBoxPictureTest, ::testing::Values("240x320", "176x220", "320x240"));

}  // namespace
}  // namespace kel::test
