// The key toolkit: the start-up probe that chooses how keys are injected, the two ways of
// injecting, and the repeat gate.
#include <gtest/gtest.h>

#include <kel/keypad.h>

#include "hotkeys/key_toolkit.h"
#include "kelvane_test.h"
#include "message_log.h"

namespace kel::test {
namespace {

class KeyToolkitTest : public KelvaneTest {};

// The key and hotkey messages each window got since the last call.
struct Seen {
  std::vector<UINT> focus, holder;
};
Seen Take(MessageLog& log, HWND focus, HWND holder) {
  log.Pump();
  Seen seen;
  for (const LoggedMessage& m : log.Messages()) {
    if (m.message != WM_HOTKEY && m.message != WM_KEYDOWN && m.message != WM_KEYUP) continue;
    if (m.hwnd == focus) seen.focus.push_back(m.message);
    if (m.hwnd == holder) seen.holder.push_back(m.message);
  }
  log.Clear();
  return seen;
}

TEST_F(KeyToolkitTest, TheProbeFindsThatInjectedWinKeysReachTheHotkeyService) {
  OnPhone([] {
    MessageLog log;
    HWND main = log.Create(u"main");
    GetAppState()->mainWnd = main;
    ProbeKeyInject();
    EXPECT_EQ(GetAppState()->keyInjectMode, 1);
    // The probe's registration is gone again, and so is its Windows key.
    EXPECT_TRUE(RegisterHotKey(main, 7, MOD_WIN, 251));
    EXPECT_FALSE(IsKeyDown(VK_RWIN));
  });
}

TEST_F(KeyToolkitTest, WhenTheProbeKeyIsHeldElsewhereKeysArePosted) {
  OnPhone([] {
    MessageLog log;
    HWND other = log.Create(u"other");
    HWND main = log.Create(u"main");
    ASSERT_TRUE(RegisterHotKey(other, 1, MOD_WIN, 251));
    GetAppState()->mainWnd = main;
    GetAppState()->keyInjectMode = 1;
    ProbeKeyInject();
    EXPECT_EQ(GetAppState()->keyInjectMode, 0);
    EXPECT_EQ(Take(log, main, other).holder, (std::vector<UINT>{WM_HOTKEY}));  // the probe's press went there
  });
}

TEST_F(KeyToolkitTest, InjectedKeysGoThroughTheHotkeysOnlyWithKeybdEvent) {
  OnPhone([] {
    MessageLog log;
    HWND focus = log.Create(u"focus", WS_POPUP | WS_VISIBLE);
    HWND holder = log.Create(u"holder");
    SetFocus(focus);
    ASSERT_TRUE(RegisterHotKey(holder, 1, 0, 'K'));
    GetAppState()->keyInjectMode = 1;
    InjectKey('K');
    Seen seen = Take(log, focus, holder);
    EXPECT_EQ(seen.holder, (std::vector<UINT>{WM_HOTKEY}));
    EXPECT_TRUE(seen.focus.empty());
    GetAppState()->keyInjectMode = 0;
    InjectKey('K');
    seen = Take(log, focus, holder);
    EXPECT_TRUE(seen.holder.empty());
    EXPECT_EQ(seen.focus, (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP}));
    // Key 0 is nobody's; the keypad-lock key is no shell window's to forward to: it is injected.
    ForwardKey(0);
    EXPECT_TRUE(Take(log, focus, holder).focus.empty());
    ForwardKey(VK_TKEYLOCK);
    EXPECT_EQ(Take(log, focus, holder).focus, (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP}));
  });
}

TEST_F(KeyToolkitTest, TheRepeatGateWaits600MsThen60) {
  Device& phone = Phone();
  uint64_t start = phone.Now();
  phone.At(start + 10, [&phone] { PressKeyDown(phone, '2'); });
  phone.At(start + 10 + 800, [&phone] { PressKeyUp(phone, '2'); });
  std::vector<DWORD> repeats;
  OnPhone([&] {
    AppState* app = GetAppState();
    app->repeatFirstDelay = 600;
    app->repeatNextDelay = 60;
    while (!IsKeyDown('2')) Sleep(1);
    DWORD down = GetTickCount();
    while (HoldForRepeat('2')) repeats.push_back(GetTickCount() - down);
    EXPECT_EQ(app->lastRepeatKey, 0);
  });
  // 600, 660, 720, 780 ms after the press; the key comes up at 800.
  EXPECT_EQ(repeats, (std::vector<DWORD>{600, 660, 720, 780}));
}

TEST_F(KeyToolkitTest, HeldKeysRepeatCharactersAreTypedAndGameInputIsTakenOnce) {
  Device& phone = Phone();
  uint64_t start = phone.Now();
  phone.At(start + 10, [&phone] { PressKeyDown(phone, '4'); });
  phone.At(start + 10 + 750, [&phone] { PressKeyUp(phone, '4'); });
  OnPhone([] {
    MessageLog log;
    HWND box = log.Create(u"box", WS_POPUP | WS_VISIBLE);
    AppState* app = GetAppState();
    app->repeatFirstDelay = 600;
    app->repeatNextDelay = 60;
    while (!IsKeyDown('4')) Sleep(1);
    // The key the window gets repeats while the physical one is held: 600 ms, then every 60.
    RepeatKeyWhileHeld(box, '4', VK_LEFT, KeyStateDownFlag);
    PostCharKey(box, u'e', 1);
    PostCharKey(box, u'\u00C9', 0);
    log.Pump();
    std::vector<std::pair<UINT, LPARAM>> got;
    for (const LoggedMessage& m : log.Of(box))  // (the physical 4 reaches the window too)
      if ((m.message == WM_KEYDOWN && m.wParam == VK_LEFT) || m.message == WM_CHAR)
        got.push_back({m.message == WM_KEYDOWN ? static_cast<UINT>(m.wParam) : 0x10000u | static_cast<UINT>(m.wParam),
                       m.message == WM_KEYDOWN ? (m.lParam >> 30) & 1 : 0});
    const std::vector<std::pair<UINT, LPARAM>> want = {
        {VK_LEFT, 0}, {VK_LEFT, 1}, {VK_LEFT, 1}, {VK_LEFT, 1}, {0x10000u | u'E', 0}, {0x10000u | u'\u00E9', 0}};
    EXPECT_EQ(got, want);

    EXPECT_EQ(OpenGameInput(), 1);
    EXPECT_EQ(OpenGameInput(), 0);  // already open
    EXPECT_EQ(app->gameInputOpen, 1);
    EXPECT_EQ(CloseGameInput(), 1);
    EXPECT_EQ(CloseGameInput(), 0);
  });
}

}  // namespace
}  // namespace kel::test
