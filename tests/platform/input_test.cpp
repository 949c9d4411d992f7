// The keypad: hotkeys, key routing, key state, auto-repeat, injected keys, game input.
#include <string>
#include <vector>

#include "device_test.h"
#include "message_log.h"
#include <gx.h>
#include <kel/keypad.h>
#include <windows.h>

namespace kel::test {
namespace {

// Checks where key presses end up by comparing logged window messages with exact expected lists. A
// test first schedules presses with Tap, then runs its program code through OnPhone, where
// MessageLog creates windows and records what they receive while PumpFor lets time pass. Keys
// reduces the log to key and hotkey messages. Times count from the moment of the Tap calls, so
// these come before OnPhone and the PumpFor lengths decide which presses fall between two steps.
// Other tests inject keys directly and need no schedule.
class InputTest : public DeviceTest {
 protected:
  // A physical press of vk from `at` ms from now, held for `hold` ms.
  void Tap(BYTE vk, uint64_t at, uint64_t hold) {
    Device& phone = Phone();
    // Just queues the two events and returns; nothing is pressed until the phone's clock gets
    // there. The press comes at `at` and the release at `at` + `hold`, so Tap(VK_THOME, 100, 200)
    // releases at 300.
    phone.At(phone.Now() + at, [&phone, vk] { PressKeyDown(phone, vk); });
    phone.At(phone.Now() + at + hold, [&phone, vk] { PressKeyUp(phone, vk); });
  }
};

// The defaulted comparison covers all four fields, so comparing two lists also checks the
// receiving window, the order and the flags in lParam.
struct KeyMessage {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const KeyMessage&) const = default;
};

// The key and hotkey messages in a log.
std::vector<KeyMessage> Keys(const MessageLog& log) {
  std::vector<KeyMessage> keys;
  // WM_HOTKEY lies outside the WM_KEYFIRST to WM_KEYLAST range and needs its own test. The range
  // takes in WM_CHAR as well, which the PostKeybdMessage test relies on.
  for (const auto& m : log.Messages())
    if (m.message == WM_HOTKEY || (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST))
      keys.push_back({m.hwnd, m.message, m.wParam, m.lParam});
  return keys;
}

// lParam of a WM_KEYUP: repeat count 1, bit 30 for a key that was down before and bit 31 for the
// release.
constexpr LPARAM kUp = static_cast<LPARAM>(0xC0000001u);

TEST_F(InputTest, AKeyUpHotkeyGetsItsPressAndItsReleaseOthersOnlyThePress) {
  Tap(VK_THOME, 100, 200);
  Tap('5', 400, 100);
  OnPhone([] {
    MessageLog log;
    HWND app = log.Create(u"app", WS_POPUP | WS_VISIBLE);
    HWND main = log.Create(u"main");
    ASSERT_TRUE(RegisterHotKey(main, 1, MOD_KEYUP, VK_THOME));
    ASSERT_TRUE(RegisterHotKey(main, 2, 0, '5'));
    log.PumpFor(1000);
    // For WM_HOTKEY, wParam is the registered id, and lParam has the modifiers in its low word and
    // the key in its high word. The release is told from the press by MOD_KEYUP in the low word.
    std::vector<KeyMessage> expected = {
        {main, WM_HOTKEY, 1, MAKELPARAM(0, VK_THOME)},
        {main, WM_HOTKEY, 1, MAKELPARAM(MOD_KEYUP, VK_THOME)},
        {main, WM_HOTKEY, 2, MAKELPARAM(0, '5')},  // and its release reaches nobody
    };
    EXPECT_EQ(Keys(log), expected);  // the focus window got none of them
    EXPECT_EQ(GetFocus(), app);
  });
}

TEST_F(InputTest, UnregisterFunc1TakesAKeyFromTheTrayAndRegisteringAgainHandsItBack) {
  Tap(VK_TSOFT1, 100, 50);  // the tray has it
  Tap(VK_TSOFT1, 300, 50);  // taken away: the focus window gets it
  Tap(VK_TSOFT1, 500, 50);  // the program has it
  Tap(VK_TSOFT1, 700, 50);  // handed back to the tray
  // The changes of owner happen at 200, 400 and 600 ms, between the taps, so a press and its
  // release always meet the same owner. The case of a change in mid-press has its own test below.
  OnPhone([&] {
    MessageLog log;
    HWND tray = log.Create(u"Tray", WS_POPUP);
    HWND app = log.Create(u"app", WS_POPUP | WS_VISIBLE);
    HWND kelvane = log.Create(u"kelvane");
    ASSERT_TRUE(RegisterHotKey(tray, 0, MOD_KEYUP, VK_TSOFT1));
    // A key that is taken cannot be claimed by another window, and the tray's registration stays
    // in force, as the first tap shows.
    EXPECT_FALSE(RegisterHotKey(kelvane, 1, MOD_KEYUP, VK_TSOFT1));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HOTKEY_ALREADY_REGISTERED));
    log.PumpFor(200);
    // Takes modifiers and a key but no window or id, so it removes a registration made by another
    // window. UnregisterHotKey below works on the caller's window and id.
    EXPECT_TRUE(UnregisterFunc1(MOD_KEYUP, VK_TSOFT1));
    log.PumpFor(200);
    ASSERT_TRUE(RegisterHotKey(kelvane, 1, MOD_KEYUP, VK_TSOFT1));
    log.PumpFor(200);
    ASSERT_TRUE(UnregisterHotKey(kelvane, 1));
    EXPECT_FALSE(UnregisterHotKey(kelvane, 1));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HOTKEY_NOT_REGISTERED));
    ASSERT_TRUE(RegisterHotKey(FindWindowW(nullptr, u"Tray"), 0, MOD_KEYUP, VK_TSOFT1));
    log.PumpFor(200);
    const LPARAM down = MAKELPARAM(0, VK_TSOFT1), up = MAKELPARAM(MOD_KEYUP, VK_TSOFT1);
    std::vector<KeyMessage> expected = {
        {tray, WM_HOTKEY, 0, down},     {tray, WM_HOTKEY, 0, up},
        {app, WM_KEYDOWN, VK_TSOFT1, 1}, {app, WM_KEYUP, VK_TSOFT1, kUp},
        {kelvane, WM_HOTKEY, 1, down},  {kelvane, WM_HOTKEY, 1, up},
        {tray, WM_HOTKEY, 0, down},     {tray, WM_HOTKEY, 0, up},
    };
    EXPECT_EQ(Keys(log), expected);
  });
}

TEST_F(InputTest, RegistrationsAreReplacedByTheirOwnerOnly) {
  OnPhone([] {
    MessageLog log;
    HWND a = log.Create(u"a");
    HWND b = log.Create(u"b");
    ASSERT_TRUE(RegisterHotKey(a, 7, MOD_KEYUP, 'A'));
    EXPECT_FALSE(RegisterHotKey(b, 7, 0, 'A'));  // the same key, with or without MOD_KEYUP
    // Even the owner cannot hold the same key under a second id.
    EXPECT_FALSE(RegisterHotKey(a, 8, 0, 'A'));
    EXPECT_TRUE(RegisterHotKey(b, 7, MOD_SHIFT, 'A'));  // other modifiers: another hotkey
    EXPECT_TRUE(RegisterHotKey(a, 7, 0, 'B'));  // the same id moves the registration
    // Succeeds because id 7 of window a moved to 'B' just before, which left the plain 'A' free.
    EXPECT_TRUE(RegisterHotKey(b, 9, 0, 'A'));
    // Key code 0 names no key and is refused.
    EXPECT_FALSE(RegisterHotKey(a, 1, 0, 0));
    EXPECT_FALSE(RegisterHotKey(HWND(0x12345u), 1, 0, 'C'));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  });
}

TEST_F(InputTest, AReleaseGoesWhereItsPressWentEvenAfterTheKeyChangedHands) {
  Tap(VK_TEND, 100, 300);
  OnPhone([] {
    MessageLog log;
    HWND app = log.Create(u"app", WS_POPUP | WS_VISIBLE);
    HWND main = log.Create(u"main");
    RegisterHotKey(main, 1, MOD_KEYUP, VK_TEND);
    // The press at 100 ms falls in this pump and the release at 400 ms in the next, so the
    // registration disappears while the key is held.
    log.PumpFor(200);  // pressed: the main window has it
    UnregisterHotKey(main, 1);
    log.PumpFor(400);  // released meanwhile
    // The press is all that is logged. The release belongs to the hotkey that took the press, so
    // it must not turn into a stray WM_KEYUP for the focus window, which never saw the key go
    // down.
    std::vector<KeyMessage> expected = {{main, WM_HOTKEY, 1, MAKELPARAM(0, VK_TEND)}};
    EXPECT_EQ(Keys(log), expected);  // neither a hotkey release nor a WM_KEYUP for the app
    EXPECT_EQ(GetFocus(), app);
  });
}

TEST_F(InputTest, WithGameInputOpenEveryKeyArrivesAsKeyMessages) {
  Tap(VK_TSOFT2, 100, 50);
  Tap(VK_TSOFT2, 300, 50);
  OnPhone([] {
    MessageLog log;
    HWND tray = log.Create(u"Tray", WS_POPUP);
    HWND menu = log.Create(u"menu", WS_POPUP | WS_VISIBLE);
    // The same key is pressed twice, once with game input open and once after it is closed, to
    // show that the registration is suspended and not lost.
    RegisterHotKey(tray, 1, MOD_KEYUP, VK_TSOFT2);
    // The game library is reached as programs reach it, by name.
    HMODULE gx = LoadLibraryW(u"gx.dll");
    ASSERT_TRUE(gx);
    auto open = reinterpret_cast<int (*)()>(GetProcAddressW(gx, u"GXOpenInput"));
    ASSERT_NE(open, nullptr);
    ASSERT_EQ(open(), 1);
    log.PumpFor(200);
    // The first close reports success and ends the state opened through the looked-up pointer. The
    // second has nothing left to close and returns 0.
    EXPECT_EQ(GXCloseInput(), 1);
    EXPECT_EQ(GXCloseInput(), 0);
    log.PumpFor(200);
    std::vector<KeyMessage> expected = {
        {menu, WM_KEYDOWN, VK_TSOFT2, 1},
        {menu, WM_KEYUP, VK_TSOFT2, kUp},
        {tray, WM_HOTKEY, 1, MAKELPARAM(0, VK_TSOFT2)},
        {tray, WM_HOTKEY, 1, MAKELPARAM(MOD_KEYUP, VK_TSOFT2)},
    };
    EXPECT_EQ(Keys(log), expected);
    FreeLibrary(gx);
  });
}

TEST_F(InputTest, OneProcessHoldsTheGameInputAtATime) {
  // The program takes the game input and then sits in its message loop without closing it, so it
  // stays the holder until it is terminated.
  Phone().RegisterProgram(u"\\Windows\\game.exe", [](HINSTANCE, LPWSTR) {
    GXOpenInput();
    MSG msg;
    while (GetMessageW(&msg, HWND(), 0, 0)) {
    }
    return 0;
  });
  DWORD game = Phone().StartProcess(u"\\Windows\\game.exe", u"");
  // Lets the game run until it waits for messages; before that it might not hold the input yet.
  Phone().RunUntilIdle();
  OnPhone([] {
    // While the game holds the input, another caller can neither open it nor close it on the
    // game's behalf.
    EXPECT_EQ(GXOpenInput(), 0);
    EXPECT_EQ(GXCloseInput(), 0);
  });
  // The holder ends: the game input is free again.
  OnPhone([game] {
    HANDLE p = OpenProcess(PROCESS_ALL_ACCESS, FALSE, game);
    // The game gets no chance to call GXCloseInput, so the release has to come from the end of the
    // process.
    TerminateProcess(p, 0);
    CloseHandle(p);
  });
  OnPhone([] { EXPECT_EQ(GXOpenInput(), 1); });
}

TEST_F(InputTest, GetAsyncKeyStateFollowsAKeyHeldFiveHundredMilliseconds) {
  Tap('8', 100, 500);
  OnPhone([] {
    DWORD start = GetTickCount();
    std::vector<DWORD> down;
    // Sixteen samples, 50 ms apart, cover 0 to 750 ms. The key is down from 100 to 600, so the
    // sample at 100 already sees it and the one at 600 no longer does: ten hits.
    for (int i = 0; i < 16; ++i) {
      if (GetAsyncKeyState('8') & 0x8000) down.push_back(GetTickCount() - start);
      Sleep(50);
    }
    std::vector<DWORD> expected = {100, 150, 200, 250, 300, 350, 400, 450, 500, 550};
    EXPECT_EQ(down, expected);
    EXPECT_EQ(GetAsyncKeyState('8'), 0);
    // Codes outside the key table must read as not pressed.
    EXPECT_EQ(GetAsyncKeyState(-1), 0);
    EXPECT_EQ(GetAsyncKeyState(1000), 0);
  });
}

TEST_F(InputTest, AHeldKeyRepeatsAfterFiveHundredMillisecondsThenEveryHundred) {
  Tap(VK_DOWN, 100, 2000);
  Tap(VK_TEND, 2500, 1000);  // a hotkey: no repeats
  OnPhone([] {
    MessageLog log;
    HWND list = log.Create(u"list", WS_POPUP | WS_VISIBLE);
    HWND main = log.Create(u"main");
    RegisterHotKey(main, 1, MOD_KEYUP, VK_TEND);
    log.PumpFor(4000);
    int first = 0, repeats = 0, ups = 0, hotkeys = 0;
    for (const KeyMessage& k : Keys(log)) {
      // Bit 30 of lParam is set when the key was already down, which separates repeats from the
      // first press. The conditional picks the counter to increment.
      if (k.message == WM_KEYDOWN && k.hwnd == list) ((k.lParam & (1L << 30)) ? repeats : first)++;
      if (k.message == WM_KEYUP) ++ups;
      if (k.message == WM_HOTKEY) ++hotkeys;
    }
    EXPECT_EQ(first, 1);
    // The hold lasts 2000 ms and the release at its end comes before a repeat due at that moment,
    // so 1900 is the last: (1900 - 500) / 100 + 1 = 15.
    EXPECT_EQ(repeats, 15);  // at 500, 600, ..., 1900 ms of the hold
    EXPECT_EQ(ups, 1);
    // One press and one release, although VK_TEND is held for 1000 ms, long enough for repeats.
    EXPECT_EQ(hotkeys, 2);
  });
}

TEST_F(InputTest, KeysGoToTheFocusOfTheForegroundThread) {
  Tap('1', 100, 20);
  Tap('2', 300, 20);
  OnPhone([] {
    MessageLog log;
    HWND edit = HWND();
    HWND dialog = HWND();
    HANDLE ready = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    // The windows are created and pumped on this second thread, because a window's messages arrive
    // at the thread that made it. The first thread owns no window here.
    PhoneThread other([&] {
      dialog = log.Create(u"dialog", WS_POPUP | WS_VISIBLE);
      edit = log.Create(u"edit", WS_CHILD | WS_VISIBLE, dialog);
      SetFocus(edit);
      // Signalled after the focus is set. The first pump then covers '1' at 100 ms, and the focus
      // is dropped at 200 ms, before '2' at 300.
      SetEvent(ready);
      log.PumpFor(200);
      SetFocus(HWND());  // no focus: the foreground window itself
      log.PumpFor(200);
    });
    WaitForSingleObject(ready, INFINITE);
    // The log is shared with the other thread, so it is read only after that thread has ended.
    other.Join();
    std::vector<KeyMessage> expected = {
        {edit, WM_KEYDOWN, '1', 1}, {edit, WM_KEYUP, '1', kUp},
        {dialog, WM_KEYDOWN, '2', 1}, {dialog, WM_KEYUP, '2', kUp},
    };
    EXPECT_EQ(Keys(log), expected);
    CloseHandle(ready);
  });
}

TEST_F(InputTest, EveryKeypadPressSignalsTheActivityEvent) {
  Tap('0', 200, 10);
  OnPhone([] {
    // Opened, not created: the event must already exist under this name for the test to go on.
    HANDLE activity = OpenEventW(EVENT_ALL_ACCESS, FALSE, u"PowerManager/UserActivity_Active");
    ASSERT_TRUE(activity);
    DWORD start = GetTickCount();
    EXPECT_EQ(WaitForSingleObject(activity, 1000), WAIT_OBJECT_0);
    // Exactly the time of the press. The release would come at 210 ms, so it is the press that
    // wakes the waiter.
    EXPECT_EQ(GetTickCount() - start, 200u);
    EXPECT_EQ(WaitForSingleObject(activity, 0), static_cast<DWORD>(WAIT_TIMEOUT));  // auto-reset
    keybd_event('0', 0, 0, 0);  // injected keys are no user activity
    keybd_event('0', 0, KEYEVENTF_KEYUP, 0);
    EXPECT_EQ(WaitForSingleObject(activity, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    CloseHandle(activity);
  });
}

TEST_F(InputTest, ModifiersComeFromTheOtherKeysHeld) {
  OnPhone([] {
    MessageLog log;
    HWND main = log.Create(u"main");
    // The start-up probe: a synthesized Win-modified key reaches the hotkey service.
    ASSERT_TRUE(RegisterHotKey(main, 251, MOD_WIN, 251));
    // The modifier goes down before the key and up after it, since modifiers are taken from what
    // is held at the moment of the press. The expected list has no entry for the release of 251,
    // which was registered without MOD_KEYUP.
    keybd_event(VK_RWIN, 0, 0, 0);
    keybd_event(251, 0, 0, 0);
    keybd_event(251, 0, KEYEVENTF_KEYUP, 0);
    keybd_event(VK_RWIN, 0, KEYEVENTF_KEYUP, 0);
    // Home is the left Windows key, yet alone it is no Win-modified press.
    ASSERT_TRUE(RegisterHotKey(main, 1, MOD_KEYUP, VK_THOME));
    keybd_event(VK_THOME, 0, 0, 0);
    keybd_event(VK_THOME, 0, KEYEVENTF_KEYUP, 0);
    // Shift held: the Shift-modified registration, through SendInput.
    ASSERT_TRUE(RegisterHotKey(main, 65, MOD_SHIFT, '7'));
    // The four entries are Shift down, '7' down, '7' up, Shift up; those from index 2 on are
    // marked as releases.
    INPUT in[4] = {};
    WORD keys[4] = {VK_SHIFT, '7', '7', VK_SHIFT};
    for (int i = 0; i < 4; ++i) {
      in[i].type = INPUT_KEYBOARD;
      in[i].ki.wVk = keys[i];
      in[i].ki.dwFlags = (i >= 2) ? KEYEVENTF_KEYUP : 0;
    }
    EXPECT_EQ(SendInput(4, in, sizeof(INPUT)), 4u);
    // A structure size that does not match INPUT makes the whole call fail with nothing injected,
    // so the list below has a single entry for '7'.
    EXPECT_EQ(SendInput(4, in, 3), 0u);
    log.Pump();
    std::vector<KeyMessage> expected = {
        {main, WM_HOTKEY, 251, MAKELPARAM(MOD_WIN, 251)},
        {main, WM_HOTKEY, 1, MAKELPARAM(0, VK_THOME)},
        {main, WM_HOTKEY, 1, MAKELPARAM(MOD_KEYUP, VK_THOME)},
        {main, WM_HOTKEY, 65, MAKELPARAM(MOD_SHIFT, '7')},
    };
    EXPECT_EQ(Keys(log), expected);
  });
}

TEST_F(InputTest, TheHardwareKeyboardCanBeSwitchedOff) {
  Tap('3', 100, 200);  // pressed while on, released while off
  Tap('4', 400, 50);   // pressed while off
  OnPhone([] {
    MessageLog log;
    HWND app = log.Create(u"app", WS_POPUP | WS_VISIBLE);
    log.PumpFor(200);
    EXPECT_TRUE(GetAsyncKeyState('3'));
    EnableHardwareKeyboard(FALSE);
    // Runs from 200 to 350 ms and so passes the release of '3' at 300 while the keyboard is off.
    log.PumpFor(150);
    EXPECT_FALSE(GetAsyncKeyState('3'));  // its release still counts for the key state
    keybd_event('9', 0, 0, 0);  // injected keys still work
    keybd_event('9', 0, KEYEVENTF_KEYUP, 0);
    // Covers the whole tap of '4', 400 to 450 ms, before the keyboard is switched on again.
    log.PumpFor(200);
    EnableHardwareKeyboard(TRUE);
    // '3' has a key down without a key up, as its release was dropped with the keyboard off, and
    // '4' does not appear at all.
    std::vector<KeyMessage> expected = {
        {app, WM_KEYDOWN, '3', 1}, {app, WM_KEYDOWN, '9', 1}, {app, WM_KEYUP, '9', kUp}};
    EXPECT_EQ(Keys(log), expected);
  });
}

TEST_F(InputTest, PostKeybdMessageFlagsAndTheFocusWindow) {
  OnPhone([] {
    MessageLog log;
    HWND app = log.Create(u"app", WS_POPUP | WS_VISIBLE);
    HWND main = log.Create(u"main");
    // Owns 'A' as a hotkey, yet the cases below expect it as plain key messages at the app: posted
    // keys do not go through the hotkey table.
    RegisterHotKey(main, 1, 0, 'A');
    UINT x = u'x', b = u'b';
    // Each case posts one key and lists the messages that must follow. Key code 0 with a character
    // gives WM_CHAR alone, and 0x100C0 differs from 0x10080 by one bit, which shows up as bit 30
    // of lParam.
    struct Case {
      UINT vk;
      UINT flags;
      UINT* chars;
      std::vector<KeyMessage> expected;
    } cases[] = {
        {'A', 0x10080, nullptr, {{app, WM_KEYDOWN, 'A', 1}}},
        {'A', 0x10001, nullptr, {{app, WM_KEYUP, 'A', kUp}}},
        {'A', 0x100C0, nullptr, {{app, WM_KEYDOWN, 'A', 1 | (1L << 30)}}},
        {0, 0x80, &x, {{app, WM_CHAR, 'x', 1}}},
        {'B', 0x80, &b, {{app, WM_KEYDOWN, 'B', 1}, {app, WM_CHAR, 'b', 1}}},
        {'B', 0x10080, &b, {{app, WM_KEYDOWN, 'B', 1}}},  // no character wanted
    };
    for (const Case& c : cases) {
      // The log is emptied for each case, so expected describes that one post.
      log.Clear();
      // This handle stands for the focus window, here the app. The character count must agree with
      // the pointer, hence 0 when chars is null.
      ASSERT_TRUE(PostKeybdMessage(HWND(0xFFFFFFFFu), c.vk, c.flags, c.chars ? 1 : 0, nullptr, c.chars));
      log.Pump();
      EXPECT_EQ(Keys(log), c.expected) << "flags " << std::hex << c.flags;
    }
    EXPECT_FALSE(GetAsyncKeyState('A'));  // the key state is not touched
    // An ordinary handle that names no window makes the call fail.
    EXPECT_FALSE(PostKeybdMessage(HWND(0x777u), 'A', 0x80, 0, nullptr, nullptr));
    // To a given window.
    log.Clear();
    ASSERT_TRUE(PostKeybdMessage(main, VK_RETURN, 0x10080, 0, nullptr, nullptr));
    log.Pump();
    EXPECT_EQ(Keys(log), (std::vector<KeyMessage>{{main, WM_KEYDOWN, VK_RETURN, 1}}));
  });
}

TEST_F(InputTest, AThreadWithAChildOfAnotherThreadsWindowSharesItsFocus) {
  OnPhone([] {
    MessageLog log;
    HWND window = HWND(), edit = HWND();
    HANDLE ready = CreateEventW(nullptr, FALSE, FALSE, nullptr), done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    PhoneThread other([&] {
      window = log.Create(u"app", WS_POPUP | WS_VISIBLE);
      edit = log.Create(u"edit", WS_CHILD | WS_VISIBLE, window);
      SetFocus(edit);
      // Signalled once the focus is set, so the first thread's checks do not run too early. The
      // thread then keeps pumping, which keeps its windows and their focus alive until done is
      // set.
      SetEvent(ready);
      while (WaitForSingleObject(done, 0) != WAIT_OBJECT_0) log.PumpFor(10);
    });
    WaitForSingleObject(ready, INFINITE);
    EXPECT_FALSE(GetFocus());  // this thread has no focus of its own
    // Making a child of the other thread's window joins the input state of both threads, so
    // GetFocus starts to see the edit window here.
    HWND helper = CreateWindowExW(0, u"STATIC", u"", WS_CHILD, 0, 0, 0, 0, window, HMENU(), HINSTANCE(), nullptr);
    ASSERT_TRUE(helper);
    EXPECT_EQ(GetFocus(), edit);
    // The link lasts as long as the child does; with it gone, this thread is back to no focus.
    DestroyWindow(helper);
    EXPECT_FALSE(GetFocus());
    // Has to come before Join, since the other thread loops until done is signalled and Join would
    // otherwise wait forever.
    SetEvent(done);
    other.Join();
    CloseHandle(ready);
    CloseHandle(done);
  });
}

}  // namespace
}  // namespace kel::test
