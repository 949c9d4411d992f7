// The edit bar over the phone's notes editor, through the installed Kelvane.exe: End held past
// half a second opens the mode bar, whose cells act on the editor's text; symbol mode types from
// the character picker, the cursor keypad moves (and with Shift selects), and every key and the
// editor's own soft-key bar are given back when the bar is left.
#include <gtest/gtest.h>

#include <kel/keypad.h>

#include "kelvane_phone.h"

namespace kel::test {
namespace {

constexpr BYTE kEnd = 0x73, kStar = 0x77, kSoft1 = 0x70, kSoft2 = 0x71;

class EditBarTest : public KelvanePhone {
 protected:
  // The notes editor in front with text, selected from start to end.
  void OpenNotes(const std::u16string& text, int start, int end) {
    if (!Notes()) {
      ASSERT_TRUE(Phone().StartProcess(sim::kNotesProgram, u""));
    }
    Phone().RunUntilIdle();
    HWND notes = Notes();
    ASSERT_TRUE(notes);
    OnPhone([&] {
      SetForegroundWindow(notes);
      SendMessageW(Edit(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
      SendMessageW(Edit(), EM_SETSEL, start, end);
    });
    Phone().RunUntilIdle();
    ASSERT_EQ(ForegroundClass(), u"Notes");
  }
  HWND Window(const std::u16string& className) {
    for (const WindowInfo& w : TopLevelWindows(Phone()))
      if (w.className == className) return w.hwnd;
    return HWND();
  }
  HWND Notes() { return Window(u"Notes"); }
  HWND Edit() {
    HWND edit;
    HWND notes = Notes();
    OnPhone([&] { edit = GetWindow(notes, GW_CHILD); });
    return edit;
  }
  std::u16string Text() {
    WCHAR text[256] = {};
    HWND edit = Edit();
    OnPhone([&] { SendMessageW(edit, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text)); });
    return text;
  }
  std::pair<DWORD, DWORD> Selection() {
    DWORD start = 0, end = 0;
    HWND edit = Edit();
    OnPhone([&] { SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end)); });
    return {start, end};
  }
  std::u16string Clipboard() {
    std::u16string text;
    OnPhone([&] {
      if (!OpenClipboard(HWND())) return;
      HANDLE data = GetClipboardData(CF_UNICODETEXT);
      if (const auto* p = static_cast<const WCHAR*>(LocalLock(HLOCAL(data.value)))) text = p;
      CloseClipboard();
    });
    return text;
  }
  // The window of a visible bar, or null.
  const WindowInfo* Shown(const std::u16string& className) {
    windows_ = TopLevelWindows(Phone());
    for (const WindowInfo& w : windows_)
      if (w.className == className && w.visible) return &w;
    return nullptr;
  }
  // The notes editor's own soft-key bar.
  RECT NotesBar() {
    for (const WindowInfo& w : TopLevelWindows(Phone()))
      if (w.className == u"MS_SOFTKEY_CE_1.0" && w.owner == Notes()) return w.rect;
    ADD_FAILURE() << "the notes editor has no soft-key bar";
    return RECT{};
  }
  void HoldEnd() { Press(kEnd, 600); }

  // The bar is gone and everything it took is back: the shell's keys with the Tray, End with
  // Kelvane's binding, the editor's soft-key bar on the bottom row, no key left registered.
  void ExpectAllGivenBack() {
    EXPECT_FALSE(Window(u"KEL_EDITBAR"));
    EXPECT_EQ(NotesBar().top, 320 - 26);
    HWND tray = Window(u"Tray");
    for (BYTE key : {kSoft1, kSoft2, BYTE(0x1B)}) {
      std::vector<HotkeyOwner> owners = HotkeyOwners(Phone(), key);
      ASSERT_EQ(owners.size(), 1u) << "key " << int(key);
      EXPECT_EQ(owners[0].hwnd, tray) << "key " << int(key);
    }
    for (const HotkeyOwner& owner : HotkeyOwners(Phone(), kEnd)) EXPECT_EQ(owner.hwnd, MainWindow());
    EXPECT_FALSE(HotkeyOwners(Phone(), kEnd).empty());
    for (BYTE key : {BYTE('0'), BYTE('5'), BYTE('9'), kStar, BYTE(VK_LEFT), BYTE(VK_DOWN), BYTE(VK_RETURN)})
      EXPECT_TRUE(HotkeyOwners(Phone(), key).empty()) << "key " << int(key);
  }

  std::vector<WindowInfo> windows_;
};

TEST_F(EditBarTest, EndHeldOpensTheModeBarWhichClosesAfterFiveIdleSeconds) {
  OpenNotes(u"Kelvane", 7, 7);
  HoldEnd();
  const WindowInfo* bar = Shown(u"KEL_EDITBAR");
  ASSERT_TRUE(bar) << "no mode bar";
  EXPECT_EQ(bar->rect.top, 320 - 26);
  EXPECT_EQ(bar->rect.right - bar->rect.left, 240);
  EXPECT_EQ(NotesBar().top, 320);  // the editor's own bar out of sight
  EXPECT_EQ(ForegroundClass(), u"Notes");
  // The bar holds End and the soft keys now.
  ASSERT_EQ(HotkeyOwners(Phone(), kSoft1).size(), 1u);
  EXPECT_EQ(HotkeyOwners(Phone(), kSoft1)[0].hwnd, bar->hwnd);

  Phone().RunFor(4500);
  EXPECT_TRUE(Shown(u"KEL_EDITBAR"));
  Phone().RunFor(1000);
  EXPECT_FALSE(Shown(u"KEL_EDITBAR"));
  EXPECT_EQ(Text(), u"Kelvane");
  ExpectAllGivenBack();
}

TEST_F(EditBarTest, CopyCutAndPasteMoveTextThroughTheClipboard) {
  OpenNotes(u"hello world", 0, 5);
  HoldEnd();
  Press('1');  // Copy; with no mode left on, the bar is done
  EXPECT_EQ(Clipboard(), u"hello");
  EXPECT_FALSE(Shown(u"KEL_EDITBAR"));

  OpenNotes(u"hello world", 11, 11);
  HoldEnd();
  Press('3');  // Paste
  EXPECT_EQ(Text(), u"hello worldhello");

  OpenNotes(u"hello world", 0, 6);
  HoldEnd();
  Press('2');  // Cut
  EXPECT_EQ(Text(), u"world");
  EXPECT_EQ(Clipboard(), u"hello ");
  ExpectAllGivenBack();
}

TEST_F(EditBarTest, SymbolModeTypesFromThePickerRowOfADigit) {
  struct Case {
    std::vector<BYTE> keys;  // after symbol mode is on
    std::u16string typed;
  };
  const Case cases[] = {
      {{'2', '3'}, u"c"},          // row 2, position 3
      {{kStar, '2', '3'}, u"C"},   // star first: upper case
      {{'0', '0'}, u"0"},          // position 10 of the first page
      {{kStar, '0', '0'}, u")"},   // of the second page
      {{'7', '5'}, u"\u00A3"},     // "PQRS" then the pound sign
      {{'7', '6'}, u""},           // past the row's end: nothing
      {{'5', '5'}, u"\t"},         // the tab of row 5
      {{'2', '3', '2', '1'}, u"ca"},
  };
  for (const Case& c : cases) {
    OpenNotes(u"", 0, 0);
    HoldEnd();
    Press('5');  // symbol mode
    ASSERT_TRUE(Shown(u"KEL_EDITBAR"));
    for (BYTE key : c.keys) Press(key);
    EXPECT_EQ(Text(), c.typed) << "keys " << std::string(c.keys.begin(), c.keys.end());
    Press(kEnd);
    EXPECT_FALSE(Shown(u"KEL_EDITBAR"));
  }
  ExpectAllGivenBack();
}

TEST_F(EditBarTest, ThePickerLeftAloneEndsAndSymbolModeStays) {
  OpenNotes(u"", 0, 0);
  HoldEnd();
  Press('5');
  Press('9');
  Phone().RunFor(3500);  // three seconds without a key end the pick
  Press('2');
  Press('1');
  EXPECT_EQ(Text(), u"a");
  Press(kEnd);
}

TEST_F(EditBarTest, CursorKeypadWithShiftSelectsWhileSixIsHeld) {
  OpenNotes(u"abcdefghijklmnop", 0, 0);
  HoldEnd();
  Press('4');  // cursor keypad: the bar shrinks to a square, the editor keeps its soft keys
  const WindowInfo* bar = Shown(u"KEL_EDITBAR");
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->rect.right - bar->rect.left, 26);
  EXPECT_EQ(bar->rect.left, 120 - 13);
  EXPECT_EQ(NotesBar().top, 320 - 26);
  ASSERT_EQ(HotkeyOwners(Phone(), kSoft1).size(), 1u);
  EXPECT_EQ(HotkeyOwners(Phone(), kSoft1)[0].hwnd, Window(u"Tray"));

  Press('6');  // a tap moves one to the right
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{1, 1}));

  Press(kStar);  // the mode bar, from which the left soft key turns Shift on
  Press(kSoft1);
  Press('6', 1000);
  std::pair<DWORD, DWORD> selected = Selection();
  EXPECT_EQ(selected.first, 1u);
  EXPECT_GT(selected.second, 3u);  // repeated while held
  EXPECT_LT(selected.second, 16u);
  Phone().RunFor(1000);
  EXPECT_EQ(Selection(), selected);  // nothing more once it is up
  Press(kEnd);
  ExpectAllGivenBack();
}

TEST_F(EditBarTest, TheCursorKeypadFollowsToTheNextApplication) {
  OpenNotes(u"abc", 0, 0);
  HoldEnd();
  Press('4');
  OpenApp();  // keyapp comes to the front
  Phone().RunFor(600);
  const WindowInfo* bar = Shown(u"KEL_EDITBAR");
  ASSERT_TRUE(bar) << "the bar did not follow";
  EXPECT_EQ(bar->rect.right - bar->rect.left, 26);
  TakeAppKeys();
  Press('8');
  EXPECT_EQ(Messages(TakeAppKeys()), (std::vector<UINT>{VK_DOWN, Up(VK_DOWN)}));
  Press(kEnd);
  EXPECT_FALSE(Window(u"KEL_EDITBAR"));
  EXPECT_TRUE(TakeAppKeys().empty());  // End was the bar's
}

TEST_F(EditBarTest, TheEditMenuClearsAllAndUndoesIt) {
  OpenNotes(u"some notes", 3, 3);
  HoldEnd();
  Press(kSoft2);  // the Edit menu
  Press(VK_DOWN);
  Press(VK_DOWN);  // past Redo, which is not offered with nothing undone
  Press(VK_RETURN);  // Clear All
  EXPECT_EQ(Text(), u"");
  EXPECT_FALSE(Shown(u"KEL_EDITBAR"));

  HoldEnd();
  Press(VK_LEFT);  // from cell 1 round to the Edit menu's cell
  Press(VK_RETURN);
  Press(VK_DOWN);
  Press(VK_RETURN);  // Undo
  EXPECT_EQ(Text(), u"some notes");
  ExpectAllGivenBack();
}

// Redo redoes what Undo undid: Clear All, Undo brings the text back, Redo clears it again. With
// nothing undone, or once the text was typed on after the Undo, Redo is not offered: two steps
// down the Edit menu from Select All skip it and reach Clear All.
TEST_F(EditBarTest, RedoRedoesWhatUndoUndidAndIsOfferedOnlyThen) {
  auto editMenu = [&](int steps) {
    HoldEnd();
    Press(kSoft2);
    for (int i = 0; i < steps; ++i) Press(VK_DOWN);
    Press(VK_RETURN);
    Phone().RunUntilIdle();
  };
  OpenNotes(u"some notes", 10, 10);
  editMenu(2);  // Redo is not offered: Clear All
  EXPECT_EQ(Text(), u"");
  editMenu(1);  // Undo
  EXPECT_EQ(Text(), u"some notes");
  editMenu(2);  // Redo
  EXPECT_EQ(Text(), u"") << "Redo cleared the text again";
  editMenu(1);  // Undo
  EXPECT_EQ(Text(), u"some notes");
  Press('2');   // typed on: an "a" over the selection Undo gave back
  Phone().RunFor(1500);
  EXPECT_EQ(Text(), u"a");
  editMenu(2);  // Redo is no longer offered: Clear All
  EXPECT_EQ(Text(), u"");
}

TEST_F(EditBarTest, NothingHappensOnTheHomeScreenAndAnyOtherKeyCancels) {
  ASSERT_EQ(ForegroundClass(), u"HomeScreen");
  HoldEnd();
  EXPECT_FALSE(Window(u"KEL_EDITBAR"));

  OpenNotes(u"abc", 1, 1);
  HoldEnd();
  Press('9');  // no cell of the mode bar
  EXPECT_FALSE(Window(u"KEL_EDITBAR"));
  EXPECT_EQ(Text(), u"abc");
  ExpectAllGivenBack();
}

}  // namespace
}  // namespace kel::test
