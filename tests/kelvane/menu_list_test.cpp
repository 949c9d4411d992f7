// The launcher's list model: what keys mean in each entry mode, moving, paging and wrapping,
// numeric picks, the search by letter and its letter dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelvane_test.h"
#include "launcher/menu_list.h"

namespace kel::test {
namespace {

// A list over items on the test's own stack; the model only reads and moves the selection.
struct Fixture {
  std::vector<std::u16string> texts;
  std::vector<MenuItem> items;
  MenuList list = {};

  explicit Fixture(const std::vector<std::u16string>& rows, int top = 0, int cursor = 0) : texts(rows) {
    items.resize(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) items[i].value = items[i].text = texts[i].c_str();
    list.items = items.data();
    list.count = static_cast<int>(items.size());
    list.top = top;
    list.cursor = cursor;
  }
  static Fixture OfCount(int count, int top = 0, int cursor = 0) {
    std::vector<std::u16string> texts;
    for (int i = 0; i < count; ++i) texts.push_back(u"item");
    return Fixture(texts, top, cursor);
  }
};

struct KeyCase {
  int key;
  int mode;
  int command;
  int row;
};

TEST(MenuListKeys, EachModeGivesTheDigitsTheirOwnMeaning) {
  const KeyCase cases[] = {
      // The arrows and the action key mean the same in every mode.
      {VK_DOWN, ENTRY_NUMERIC, LIST_DOWN, 0},
      {VK_UP, ENTRY_SEARCH, LIST_UP, 0},
      {VK_RETURN, ENTRY_SEARCH, LIST_ACTIVATE, 0},
      // Navigate Mode: the keypad is a cursor pad.
      {'8', ENTRY_NAVIGATE, LIST_DOWN, 0},
      {'2', ENTRY_NAVIGATE, LIST_UP, 0},
      {'3', ENTRY_NAVIGATE, LIST_PAGE_UP, 0},
      {'9', ENTRY_NAVIGATE, LIST_PAGE_DOWN, 0},
      {'1', ENTRY_NAVIGATE, LIST_FIRST, 0},
      {'7', ENTRY_NAVIGATE, LIST_LAST, 0},
      {'5', ENTRY_NAVIGATE, LIST_ACTIVATE, 0},
      {VK_TSTAR, ENTRY_NAVIGATE, LIST_NONE, 0},
      // Numeric Mode: the digits pick rows, star and hash page.
      {'1', ENTRY_NUMERIC, LIST_PICK, 0},
      {'9', ENTRY_NUMERIC, LIST_PICK, 8},
      {'5', ENTRY_NUMERIC, LIST_PICK, 4},
      {VK_TSTAR, ENTRY_NUMERIC, LIST_PAGE_UP, 0},
      {VK_TPOUND, ENTRY_NUMERIC, LIST_PAGE_DOWN, 0},
      {'0', ENTRY_NUMERIC, LIST_NONE, 0},
      // Search Mode: every digit is a letter.
      {'8', ENTRY_SEARCH, LIST_NONE, 0},
      {'5', ENTRY_SEARCH, LIST_NONE, 0},
  };
  for (const KeyCase& c : cases) {
    int row = -1;
    EXPECT_EQ(ListKeyCommand(c.key, c.mode, &row), c.command) << "key " << c.key << " mode " << c.mode;
    if (c.command == LIST_PICK) {
      EXPECT_EQ(row, c.row) << "key " << c.key;
    }
  }
}

struct MoveCase {
  const char* what;
  int count, page, top, cursor;
  int command;
  int wantTop, wantCursor;
};

TEST(MenuListMoves, MovingPagingAndWrapping) {
  const MoveCase cases[] = {
      {"down inside the page", 10, 7, 0, 2, LIST_DOWN, 0, 3},
      {"down off the page scrolls", 10, 7, 0, 6, LIST_DOWN, 1, 6},
      {"down from the last item wraps to the first", 10, 7, 3, 6, LIST_DOWN, 0, 0},
      {"down in a short list wraps", 4, 7, 0, 3, LIST_DOWN, 0, 0},
      {"down in a one-item list stays", 1, 7, 0, 0, LIST_DOWN, 0, 0},
      {"up inside the page", 10, 7, 2, 3, LIST_UP, 2, 2},
      {"up off the page scrolls", 10, 7, 2, 0, LIST_UP, 1, 0},
      {"up from the first item wraps to the last page", 10, 7, 0, 0, LIST_UP, 3, 6},
      {"up in a short list wraps to its last", 4, 7, 0, 0, LIST_UP, 0, 3},
      {"two-line pages wrap at six rows", 9, 6, 0, 0, LIST_UP, 3, 5},
      {"page up by page minus one", 20, 7, 10, 4, LIST_PAGE_UP, 4, 0},
      {"page up stops at the top", 20, 7, 3, 4, LIST_PAGE_UP, 0, 0},
      {"page down by page minus one", 20, 7, 0, 2, LIST_PAGE_DOWN, 6, 6},
      {"page down stops at the last page", 20, 7, 10, 0, LIST_PAGE_DOWN, 13, 6},
      {"page down in a short list selects the last", 5, 7, 0, 1, LIST_PAGE_DOWN, 0, 4},
      {"page down in a two-line list pages by five", 20, 6, 0, 0, LIST_PAGE_DOWN, 5, 5},
      {"first", 20, 7, 9, 3, LIST_FIRST, 0, 0},
      {"last beyond the first page", 20, 7, 0, 0, LIST_LAST, 13, 6},
      {"last inside the first page", 5, 7, 0, 0, LIST_LAST, 0, 4},
      {"an empty list does not move", 0, 7, 0, 0, LIST_DOWN, 0, 0},
      {"an empty list does not page", 0, 7, 0, 0, LIST_PAGE_DOWN, 0, 0},
  };
  for (const MoveCase& c : cases) {
    Fixture f = Fixture::OfCount(c.count, c.top, c.cursor);
    ListMove(&f.list, c.command, c.page);
    EXPECT_EQ(f.list.top, c.wantTop) << c.what;
    EXPECT_EQ(f.list.cursor, c.wantCursor) << c.what;
  }
}

TEST(MenuListMoves, DownThroughAWholeListComesBackToTheStart) {
  Fixture f = Fixture::OfCount(20);
  for (int i = 1; i < 20; ++i) {
    ListMove(&f.list, LIST_DOWN, 7);
    ASSERT_EQ(ListSelected(&f.list), i);
    ASSERT_LT(f.list.cursor, 7);
  }
  ListMove(&f.list, LIST_DOWN, 7);
  EXPECT_EQ(ListSelected(&f.list), 0);
}

TEST(MenuListPick, ARowIsPickedOnlyWhenItHoldsAnItem) {
  struct PickCase {
    int count, top, row, page;
    int picked, wantCursor;
  };
  const PickCase cases[] = {
      {10, 0, 3, 7, 1, 3},
      {10, 3, 6, 7, 1, 6},
      {10, 0, 7, 7, 0, 0},   // key 8 beyond a page of 7
      {10, 0, 8, 7, 0, 0},   // key 9
      {3, 0, 3, 7, 0, 0},    // past the last item
      {10, 5, 5, 7, 0, 0},   // top + row beyond the list
      {10, 0, 6, 6, 0, 0},   // key 7 in a two-line list
  };
  for (const PickCase& c : cases) {
    Fixture f = Fixture::OfCount(c.count, c.top, 0);
    EXPECT_EQ(ListPick(&f.list, c.row, c.page), c.picked) << "row " << c.row << " top " << c.top;
    EXPECT_EQ(f.list.cursor, c.wantCursor) << "row " << c.row << " top " << c.top;
  }
}

struct LetterCase {
  const char* what;
  int top, cursor;
  WCHAR letter;
  int found, wantTop, wantCursor;
};

TEST(MenuListSearch, FindByLetterSearchesOnFromTheSelectionAndWrapsAround) {
  const std::vector<std::u16string> names = {u"Anders", u"baptiste", u"Chen",  u"Dubois", u"Hartmann", u"Kestrel",
                                             u"Moreau", u"Nakamura", u"brien", u"Petrov", u"Quinn",    u"Rossi"};
  const LetterCase cases[] = {
      {"the next match after the selection", 0, 0, u'c', 1, 0, 2},
      {"case does not matter", 0, 0, u'B', 1, 0, 1},
      {"a match beyond the page becomes the last row", 0, 0, u'p', 1, 3, 6},
      {"the second match when the first is selected", 0, 1, u'b', 1, 2, 6},
      {"wraps around to the start", 3, 6, u'b', 1, 0, 1},
      {"wraps to an item before the selection", 5, 6, u'a', 1, 0, 0},
      {"the selected item alone is no match", 0, 2, u'c', 0, 0, 2},
      {"no match keeps the selection", 2, 3, u'z', 0, 2, 3},
  };
  for (const LetterCase& c : cases) {
    Fixture f(names, c.top, c.cursor);
    EXPECT_EQ(FindByLetter(&f.list, c.letter, 7), c.found) << c.what;
    EXPECT_EQ(f.list.top, c.wantTop) << c.what;
    EXPECT_EQ(f.list.cursor, c.wantCursor) << c.what;
  }
}

TEST(MenuListSearch, EmptyTextsNeverMatch) {
  Fixture f({u"", u"", u"x"});
  EXPECT_EQ(FindByLetter(&f.list, 0, 7), 0);
  EXPECT_EQ(ListSelected(&f.list), 0);
}

TEST(MenuListSearch, OnlyKeysTheListDoesNotUseWaitForTheirLetter) {
  struct PendingCase {
    int before, key, mode, after;
  };
  const PendingCase cases[] = {
      {0, '4', ENTRY_SEARCH, '4'},         // every digit in Search Mode
      {0, '4', ENTRY_NAVIGATE, 0},         // digits are commands elsewhere
      {0, '9', ENTRY_NUMERIC, 0},
      {0, VK_TSTAR, ENTRY_NAVIGATE, VK_TSTAR},
      {'4', '0', ENTRY_SEARCH, 0},         // key 0 forgets the pending key
      {'4', '0', ENTRY_NAVIGATE, 0},
  };
  for (const PendingCase& c : cases) {
    Fixture f({u"a"});
    f.list.pendingKey = c.before;
    NotePendingKey(&f.list, c.key, c.mode);
    EXPECT_EQ(f.list.pendingKey, c.after) << "key " << c.key << " mode " << c.mode;
  }
}

class ItemTextTest : public KelvaneTest {};

// A list keeps its rows' texts in blocks that never move: every text reads back as it was put,
// however many blocks the texts fill, a text longer than a row's is cut at MAX_PATH - 1, and
// freeing the items lets every block go.
TEST_F(ItemTextTest, TextsStayWhereTheyWerePutUntilTheItemsAreFreed) {
  OnPhone([] {
    MenuList list = {};
    std::vector<std::u16string> texts;
    std::vector<const WCHAR*> kept;
    for (int i = 0; i < 3000; ++i) {
      texts.push_back(std::u16string(static_cast<size_t>(i % 40), u'a' + static_cast<char16_t>(i % 26)) + u"#");
      MenuItem* item = AddMenuItem(&list);
      ASSERT_TRUE(item);
      item->text = KeepItemText(&list, texts.back().c_str());
      kept.push_back(item->text);
    }
    const std::u16string longText(400, u'x');
    const WCHAR* cut = KeepItemText(&list, longText.c_str());
    for (size_t i = 0; i < texts.size(); ++i) {
      ASSERT_EQ(std::u16string(kept[i]), texts[i]) << i;
      ASSERT_EQ(std::u16string(list.items[i].text), texts[i]) << i;
    }
    EXPECT_EQ(std::u16string(cut), std::u16string(MAX_PATH - 1, u'x'));
    EXPECT_EQ(std::u16string(KeepItemText(&list, u"")), u"");
    FreeMenuItems(&list);
    EXPECT_FALSE(list.textMem);
    EXPECT_EQ(list.count, 0);
  });
}

class LetterDialogTest : public KelvaneTest {};

// The dialog ends by itself 3 seconds after it opened when nothing was typed.
TEST_F(LetterDialogTest, EndsWithNothingAfterThreeSeconds) {
  OnPhone([] {
    AppState* app = GetAppState();
    app->rowH = 26;
    app->screenW = 240;
    app->screenH = 320;
    DWORD start = GetTickCount();
    EXPECT_EQ(LetterEntry(VK_LEFT), 0);  // a key that types nothing
    DWORD took = GetTickCount() - start;
    EXPECT_GE(took, 3000u);
    EXPECT_LT(took, 3200u);
  });
}

// A digit key is turned into its letter by the field's keypad entry, and ends the dialog at once.
TEST_F(LetterDialogTest, TheDigitKeyBecomesItsFirstLetter) {
  OnPhone([] {
    AppState* app = GetAppState();
    app->rowH = 26;
    app->screenW = 240;
    app->screenH = 320;
    DWORD start = GetTickCount();
    EXPECT_EQ(LetterEntry('5'), 'j');
    EXPECT_LT(GetTickCount() - start, 3000u);
  });
}

// Another window coming to the front ends the dialog with -1 (the list then ends).
TEST_F(LetterDialogTest, AnotherWindowInFrontEndsItWithMinusOne) {
  OnPhone([] {
    AppState* app = GetAppState();
    app->rowH = 26;
    app->screenW = 240;
    app->screenH = 320;
    HWND other = CreateWindowExW(0, u"static", u"other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, HWND(), HMENU(),
                                 HINSTANCE(), nullptr);
    SetTimer(other, 1, 1000, [](HWND hwnd, UINT, UINT_PTR id, DWORD) {
      KillTimer(hwnd, id);
      SetForegroundWindow(hwnd);
    });
    DWORD start = GetTickCount();
    EXPECT_EQ(LetterEntry(VK_LEFT), -1);
    EXPECT_LT(GetTickCount() - start, 3000u);
    DestroyWindow(other);
  });
}

}  // namespace
}  // namespace kel::test
