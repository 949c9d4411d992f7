// The edit control: the keypad's multi-tap letters (the state machine alone, then the control
// driven by keys), selection, the length limit, the clipboard, undo, lines and the caret.
#include <string>
#include <vector>

#include "controls/multitap.h"
#include "device_test.h"
#include "key_taps.h"
#include "message_log.h"
#include <aygshell.h>
#include <windows.h>

namespace kel::test {
namespace {

// --- the state machine ---

struct Press {
  UINT key;
  uint32_t at;
};

// What a run of presses types, applied as the edit control applies the steps.
std::u16string Typed(const std::vector<Press>& presses) {
  MultiTap tap;
  std::u16string text;
  for (const Press& p : presses) {
    MultiTap::Step step;
    if (!tap.Press(p.key, p.at, &step)) continue;
    if (step.replace)
      text.back() = step.ch;
    else
      text += step.ch;
  }
  return text;
}

TEST(MultiTapTest, PressesWithinTheTimeStepLaterOnesStartAgain) {
  struct Case {
    const char* what;
    std::vector<Press> presses;
    std::u16string typed;
  } cases[] = {
      {"2, 2, 2 within the time", {{'2', 0}, {'2', 300}, {'2', 600}}, u"c"},
      {"a pause, then 2", {{'2', 0}, {'2', 300}, {'2', 600}, {'2', 2000}}, u"ca"},
      {"star, then 2", {{VK_TSTAR, 0}, {'2', 100}}, u"A"},
      {"star covers one letter only", {{VK_TSTAR, 0}, {'2', 100}, {'2', 1500}}, u"Aa"},
      {"star twice locks capitals", {{VK_TSTAR, 0}, {VK_TSTAR, 50}, {'2', 100}, {'3', 200}}, u"AD"},
      {"star three times goes back", {{VK_TSTAR, 0}, {VK_TSTAR, 50}, {VK_TSTAR, 80}, {'2', 100}}, u"a"},
      {"999 ms after: still the same letter", {{'2', 0}, {'2', 999}}, u"b"},
      {"1000 ms after: a new letter", {{'2', 0}, {'2', 1000}}, u"aa"},
      {"the letters go round", {{'2', 0}, {'2', 10}, {'2', 20}, {'2', 30}, {'2', 40}}, u"a"},
      {"the digit comes last", {{'2', 0}, {'2', 10}, {'2', 20}, {'2', 30}}, u"2"},
      {"four letters on 7", {{'7', 0}, {'7', 10}, {'7', 20}, {'7', 30}}, u"s"},
      {"another key keeps the letter", {{'2', 0}, {'3', 100}}, u"ad"},
      {"0 is a space, then 0", {{'0', 0}, {'0', 100}, {'0', 1200}}, u"0 "},
      {"1 gives the punctuation", {{'1', 0}, {'1', 100}, {'1', 1200}}, u",."},
      {"hash types digits", {{VK_TPOUND, 0}, {'2', 100}, {'2', 200}}, u"22"},
      {"hash again goes back to letters", {{VK_TPOUND, 0}, {VK_TPOUND, 50}, {'2', 100}}, u"a"},
      {"star goes back from digits", {{VK_TPOUND, 0}, {VK_TSTAR, 50}, {'2', 100}}, u"a"},
      {"hash keeps the capitals", {{VK_TSTAR, 0}, {VK_TSTAR, 10}, {VK_TPOUND, 20}, {VK_TPOUND, 30}, {'2', 100}}, u"A"},
      {"9 holds wxyz9", {{'9', 0}, {'9', 1}, {'9', 2}, {'9', 3}, {'9', 4}}, u"9"},
  };
  for (const Case& c : cases) EXPECT_EQ(Typed(c.presses), c.typed) << c.what;
}

// The mode the status bar shows after each of star and hash.
TEST(MultiTapTest, StarAndHashCycleTheModes) {
  using Mode = MultiTap::Mode;
  MultiTap tap;
  MultiTap::Step step;
  EXPECT_EQ(tap.CurrentMode(), Mode::Small);
  const std::vector<std::pair<UINT, Mode>> presses = {
      {VK_TSTAR, Mode::NextCapital}, {VK_TSTAR, Mode::Capitals}, {VK_TPOUND, Mode::Digits},
      {VK_TPOUND, Mode::Capitals},   {VK_TSTAR, Mode::Small},    {VK_TPOUND, Mode::Digits},
      {VK_TSTAR, Mode::Small},       {VK_TSTAR, Mode::NextCapital}, {'2', Mode::Small},
  };
  uint32_t at = 0;
  for (const auto& [key, mode] : presses) {
    tap.Press(key, at += 10, &step);
    EXPECT_EQ(tap.CurrentMode(), mode) << "after key " << key << " at " << at;
  }
}

TEST(MultiTapTest, ThePendingLetterExpiresAtTheLimit) {
  MultiTap tap;
  MultiTap::Step step;
  EXPECT_FALSE(tap.Pending());
  ASSERT_TRUE(tap.Press('5', 100, &step));
  EXPECT_TRUE(tap.Pending());
  EXPECT_FALSE(tap.Expired(1099));
  EXPECT_TRUE(tap.Expired(1100));
  tap.Commit();
  EXPECT_FALSE(tap.Pending());
  ASSERT_TRUE(tap.Press('5', 200, &step));  // committed: a new letter even within the time
  EXPECT_FALSE(step.replace);
  EXPECT_FALSE(tap.Press(VK_LEFT, 300, &step));
}

// --- the control ---

class EditTest : public DeviceTest {};

// Runs the calling thread's loop as a program's: keys translated to characters.
void RunLoop(DWORD ms) {
  UINT_PTR timer = SetTimer(HWND(), 0, ms, nullptr);
  MSG msg;
  while (GetMessageW(&msg, HWND(), 0, 0) > 0) {
    if (!msg.hwnd && msg.message == WM_TIMER && msg.wParam == timer) break;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  KillTimer(HWND(), timer);
}

std::u16string TextOf(HWND hwnd) {
  WCHAR text[256];
  GetWindowTextW(hwnd, text, 256);
  return text;
}

struct Form {
  MessageLog log;
  HWND parent;
  HWND edit;
  explicit Form(DWORD style = 0, const WCHAR* text = u"") {
    parent = log.Create(u"form", WS_POPUP | WS_VISIBLE, HWND(), nullptr, {0, 0, 240, 200});
    edit = CreateWindowExW(0, u"Edit", text, WS_CHILD | WS_VISIBLE | WS_BORDER | style, 4, 4, 200, 26, parent,
                           HMENU(7u), HINSTANCE(), nullptr);
    SetFocus(edit);
  }
  // The edit's notifications to its parent, in order.
  std::vector<WORD> Notices() const {
    std::vector<WORD> codes;
    for (const LoggedMessage& m : log.Of(parent))
      if (m.message == WM_COMMAND && LOWORD(m.wParam) == 7) codes.push_back(HIWORD(m.wParam));
    return codes;
  }
};

TEST_F(EditTest, TheKeypadTypesLettersByMultiTap) {
  // 2, 2, 2 quickly; a pause, 2; star, 2; Back.
  TapKeys(Phone(), {'2', '2', '2'}, 100, 200);
  TapKeys(Phone(), {'2'}, 2000);
  TapKeys(Phone(), {VK_TSTAR, '2'}, 3500, 200);
  TapKeys(Phone(), {VK_TBACK}, 5000);
  OnPhone([] {
    Form form;
    form.log.Clear();
    RunLoop(1000);
    EXPECT_EQ(TextOf(form.edit), u"c");
    RunLoop(1500);
    EXPECT_EQ(TextOf(form.edit), u"ca");
    RunLoop(1700);
    EXPECT_EQ(TextOf(form.edit), u"caA");
    RunLoop(1000);
    EXPECT_EQ(TextOf(form.edit), u"ca");
    // Every step told EN_CHANGE: a, b, c; a; A; the deletion.
    EXPECT_EQ(form.Notices(), std::vector<WORD>(6, EN_CHANGE));
    POINT caret;
    EXPECT_TRUE(GetCaretPos(&caret));
    SetFocus(form.parent);
    EXPECT_FALSE(GetCaretPos(&caret));  // no edit has the focus: no caret
  });
}

TEST_F(EditTest, AWordAcrossKeysCyclesEachLetterOnItsOwnKey) {
  // "ice": 4 4 4, 2 2 2, 3 3, each key straight after the other.
  TapKeys(Phone(), {'4', '4', '4', '2', '2', '2', '3', '3'}, 100, 200);
  OnPhone([] {
    Form form;
    RunLoop(4000);
    EXPECT_EQ(TextOf(form.edit), u"ice");
  });
}

TEST_F(EditTest, SelectionTextAndLimit) {
  OnPhone([] {
    Form form(ES_AUTOHSCROLL, u"hello");
    DWORD start = 9, end = 9;
    SendMessageW(form.edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 5u);  // the caret after the text
    EXPECT_EQ(end, 5u);
    SendMessageW(form.edit, EM_SETSEL, 0, -1);
    EXPECT_EQ(SendMessageW(form.edit, EM_GETSEL, 0, 0), MAKELRESULT(0, 5));
    SendMessageW(form.edit, EM_SETSEL, 1, 3);
    EXPECT_EQ(SendMessageW(form.edit, EM_GETSEL, 0, 0), MAKELRESULT(1, 3));
    SendMessageW(form.edit, EM_SETSEL, static_cast<WPARAM>(-1), 0);  // deselects, caret stays
    EXPECT_EQ(SendMessageW(form.edit, EM_GETSEL, 0, 0), MAKELRESULT(3, 3));
    SendMessageW(form.edit, EM_SETSEL, 4, 99);  // past the end: to the end
    EXPECT_EQ(SendMessageW(form.edit, EM_GETSEL, 0, 0), MAKELRESULT(4, 5));

    // The limit stops typing and cuts a paste; EN_MAXTEXT says so.
    SetWindowTextW(form.edit, u"abc");
    SendMessageW(form.edit, EM_LIMITTEXT, 5, 0);
    EXPECT_EQ(SendMessageW(form.edit, EM_GETLIMITTEXT, 0, 0), 5);
    ASSERT_TRUE(OpenClipboard(form.edit));
    EmptyClipboard();
    HLOCAL block = LocalAlloc(LMEM_FIXED, 16);
    std::u16string clip = u"XYZW";
    std::copy(clip.c_str(), clip.c_str() + clip.size() + 1, static_cast<WCHAR*>(LocalLock(block)));
    ASSERT_TRUE(SetClipboardData(CF_UNICODETEXT, block));
    CloseClipboard();
    form.log.Clear();
    SendMessageW(form.edit, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(form.edit), u"abcXY");
    SendMessageW(form.edit, WM_CHAR, u'q', 0);
    EXPECT_EQ(TextOf(form.edit), u"abcXY");
    EXPECT_EQ(form.Notices(), (std::vector<WORD>{EN_MAXTEXT, EN_CHANGE, EN_MAXTEXT}));
    // A longer text set by the program stays whole.
    SetWindowTextW(form.edit, u"longer than five");
    EXPECT_EQ(TextOf(form.edit), u"longer than five");
  });
}

TEST_F(EditTest, CutCopyPasteClearAndUndo) {
  OnPhone([] {
    Form form(ES_AUTOHSCROLL, u"one two");
    HWND other = CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_VISIBLE, 0, 40, 200, 26, form.parent, HMENU(8u),
                                 HINSTANCE(), nullptr);
    SendMessageW(form.edit, EM_SETSEL, 0, 3);
    SendMessageW(form.edit, WM_CUT, 0, 0);
    EXPECT_EQ(TextOf(form.edit), u" two");
    SendMessageW(other, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(other), u"one");
    SendMessageW(form.edit, WM_UNDO, 0, 0);
    EXPECT_EQ(TextOf(form.edit), u"one two");
    EXPECT_TRUE(SendMessageW(form.edit, EM_CANUNDO, 0, 0));
    SendMessageW(form.edit, WM_UNDO, 0, 0);  // undoing the undo
    EXPECT_EQ(TextOf(form.edit), u" two");
    SendMessageW(form.edit, EM_SETSEL, 0, -1);
    SendMessageW(form.edit, WM_COPY, 0, 0);
    SendMessageW(form.edit, WM_CLEAR, 0, 0);
    EXPECT_EQ(TextOf(form.edit), u"");
    SendMessageW(form.edit, WM_PASTE, 0, 0);
    SendMessageW(form.edit, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(form.edit), u" two two");
    // A single-line edit takes a pasted text up to its first line break.
    ASSERT_TRUE(OpenClipboard(form.edit));
    EmptyClipboard();
    HLOCAL block = LocalAlloc(LMEM_FIXED, 32);
    std::u16string lines = u"first\r\nsecond";
    std::copy(lines.c_str(), lines.c_str() + lines.size() + 1, static_cast<WCHAR*>(LocalLock(block)));
    SetClipboardData(CF_UNICODETEXT, block);
    CloseClipboard();
    SetWindowTextW(other, u"");
    SendMessageW(other, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(other), u"first");
  });
}

TEST_F(EditTest, KeysMoveTheCaretAndEditLines) {
  // Left twice, Delete, Home, then a hash-typed 9; in the multi-line edit Up, End, Return.
  TapKeys(Phone(), {VK_LEFT, VK_LEFT, VK_DELETE, VK_HOME, VK_TPOUND, '9'});
  OnPhone([] {
    Form form(ES_AUTOHSCROLL, u"abcd");
    RunLoop(800);
    EXPECT_EQ(TextOf(form.edit), u"9abd");
    HWND lines = CreateWindowExW(0, u"Edit", u"first\r\nsecond", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_WANTRETURN,
                                 0, 40, 200, 80, form.parent, HMENU(9u), HINSTANCE(), nullptr);
    // The caret is on the last line: Up stays in the text, Down goes to the dialog.
    EXPECT_EQ(SendMessageW(lines, WM_GETDLGCODE, VK_UP, 0) & DLGC_WANTARROWS, DLGC_WANTARROWS);
    EXPECT_EQ(SendMessageW(lines, WM_GETDLGCODE, VK_DOWN, 0) & DLGC_WANTARROWS, 0);
    EXPECT_EQ(SendMessageW(lines, WM_GETDLGCODE, VK_RETURN, 0) & DLGC_WANTALLKEYS, DLGC_WANTALLKEYS);
    EXPECT_EQ(SendMessageW(form.edit, WM_GETDLGCODE, VK_RETURN, 0) & DLGC_WANTALLKEYS, 0);
    SendMessageW(lines, WM_KEYDOWN, VK_UP, 0);
    SendMessageW(lines, WM_KEYDOWN, VK_END, 0);
    SendMessageW(lines, WM_KEYDOWN, VK_RETURN, 0);
    SendMessageW(lines, WM_CHAR, u'x', 0);
    EXPECT_EQ(TextOf(lines), u"first\r\nx\r\nsecond");
    // Back takes a line break whole.
    SendMessageW(lines, WM_KEYDOWN, VK_BACK, 0);
    SendMessageW(lines, WM_KEYDOWN, VK_BACK, 0);
    EXPECT_EQ(TextOf(lines), u"first\r\nsecond");
  });
}

// A single-line edit scrolls only as far as its text needs: a hint a little wider than the box,
// selected and typed over, leaves the new short text showing from its first letter, as in a
// fresh edit, where before the letters typed stood shifted left by what the hint had needed.
TEST_F(EditTest, AShortTextTypedOverALongOneShowsFromItsStart) {
  OnPhone([] {
    // The caret's place after text in an edit of its own, scrolled to the caret at the end.
    auto caretAfter = [](const std::u16string& text) {
      Form alone(ES_AUTOHSCROLL, text.c_str());
      SendMessageW(alone.edit, EM_SETSEL, text.size(), text.size());
      UpdateWindow(alone.edit);
      POINT caret{};
      EXPECT_TRUE(GetCaretPos(&caret));
      DestroyWindow(alone.parent);
      return caret.x;
    };
    const int start = caretAfter(u""), letter = caretAfter(u"x") - start;
    ASSERT_GT(letter, 0);
    // The shortest hint of x's that does not fit: the edit scrolls it by less than a letter.
    std::u16string hint = u"x";
    while (hint.size() < 200 && caretAfter(hint + u'x') - caretAfter(hint) == letter) hint += u'x';
    hint += u'x';
    ASSERT_LT(hint.size(), 200u);
    Form form(ES_AUTOHSCROLL, hint.c_str());
    UpdateWindow(form.edit);
    SendMessageW(form.edit, EM_SETSEL, 0, -1);
    for (char16_t c : std::u16string(u"xx")) SendMessageW(form.edit, WM_CHAR, c, 0);
    ASSERT_EQ(TextOf(form.edit), u"xx");
    UpdateWindow(form.edit);
    POINT caret{};
    ASSERT_TRUE(GetCaretPos(&caret));
    EXPECT_EQ(caret.x, start + 2 * letter);
  });
}

TEST_F(EditTest, TheShellsBackKeyReachesTheFocusedEditAsABackspace) {
  OnPhone([] {
    Form form(ES_AUTOHSCROLL, u"word");
    SHSendBackToFocusWindow(WM_HOTKEY, 2, MAKELPARAM(0, VK_TBACK));
    SHSendBackToFocusWindow(WM_HOTKEY, 2, MAKELPARAM(MOD_KEYUP, VK_TBACK));  // the release: nothing
    RunLoop(100);
    EXPECT_EQ(TextOf(form.edit), u"wor");
    SetFocus(form.parent);  // no edit has the focus: nothing
    SHSendBackToFocusWindow(WM_HOTKEY, 2, MAKELPARAM(0, VK_TBACK));
    RunLoop(100);
    EXPECT_EQ(TextOf(form.edit), u"wor");
  });
}

TEST_F(EditTest, ShiftSelectsAsItWasWhenTheKeyWasSentNotWhenHandled) {
  OnPhone([] {
    Form form(0, u"abcdef");
    SendMessageW(form.edit, EM_SETSEL, 0, 0);
    auto selection = [&] {
      DWORD a = 0, b = 0;
      SendMessageW(form.edit, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
      return std::pair<DWORD, DWORD>{a, b};
    };
    // Shift down, Right, Shift up in one go: Shift is up again before the edit sees the key.
    INPUT in[4] = {};
    const WORD keys[4] = {VK_SHIFT, VK_RIGHT, VK_RIGHT, VK_SHIFT};
    for (int i = 0; i < 4; ++i) {
      in[i].type = INPUT_KEYBOARD;
      in[i].ki.wVk = keys[i];
      in[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
    }
    EXPECT_EQ(SendInput(4, in, sizeof(INPUT)), 4u);
    EXPECT_FALSE(GetAsyncKeyState(VK_SHIFT));
    RunLoop(50);
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>{0, 1}));
    // PostKeybdMessage says Shift with its flag; without it the selection collapses.
    PostKeybdMessage(form.edit, VK_RIGHT, KeyShiftAnyShiftFlag | KeyStateDownFlag | KeyShiftNoCharacterFlag, 0, nullptr,
                     nullptr);
    RunLoop(50);
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>{0, 2}));
    PostKeybdMessage(form.edit, VK_RIGHT, KeyStateDownFlag | KeyShiftNoCharacterFlag, 0, nullptr, nullptr);
    RunLoop(50);
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>{2, 2}));
  });
}

}  // namespace
}  // namespace kel::test
