// The list controls: the list box (one selection or many), the spinner (a list box with an up-down
// control), and the list view in report view.
#include <string>
#include <vector>

#include "device_test.h"
#include "message_log.h"
#include "pixel_hash.h"
#include <commctrl.h>
#include <kel/screen.h>
#include <windows.h>

namespace kel::test {
namespace {

class ListTest : public DeviceTest {};

std::u16string Entry(HWND list, int i) {
  WCHAR text[MAX_PATH];
  if (SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text)) < 0) return u"<none>";
  return text;
}

// Returns the index where the entry landed. In a sorted list that need not be the end, so callers
// must use the result and not count for themselves.
LRESULT Add(HWND list, const WCHAR* text) {
  return SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

// The list notices (WM_COMMAND codes) its parent got from control id.
std::vector<WORD> Notices(const MessageLog& log, HWND parent, WORD id) {
  std::vector<WORD> codes;
  // WM_COMMAND carries the control's id in the low word of wParam and the notice code in the high
  // word. Filtering by id keeps several controls under one parent apart, and the codes stay in the
  // order they arrived.
  for (const LoggedMessage& m : log.Of(parent))
    if (m.message == WM_COMMAND && LOWORD(m.wParam) == id) codes.push_back(HIWORD(m.wParam));
  return codes;
}

TEST_F(ListTest, AListBoxKeepsItsEntriesAndOneSelection) {
  OnPhone([] {
    MessageLog log;
    HWND parent = log.Create(u"parent", WS_POPUP | WS_VISIBLE, HWND(), nullptr, {0, 0, 240, 200});
    HWND list = CreateWindowExW(0, u"ListBox", u"", WS_CHILD | WS_VISIBLE | LBS_SORT, 0, 0, 240, 150, parent, HMENU(3u),
                                HINSTANCE(), nullptr);
    EXPECT_EQ(Add(list, u"pear"), 0);
    EXPECT_EQ(Add(list, u"Apple"), 0);  // sorted, ignoring case
    EXPECT_EQ(Add(list, u"fig"), 1);
    // The sorted adds left Apple, fig, pear. An insert ignores the sort: kiwi goes in at 1,
    // pushing fig to 2 and pear to 3, and -1 means the end, so zz gets 4. Index 9 is past the five
    // entries and adds nothing.
    EXPECT_EQ(SendMessageW(list, LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>(u"kiwi")), 1);  // where asked
    EXPECT_EQ(SendMessageW(list, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"zz")), 4);
    EXPECT_EQ(SendMessageW(list, LB_INSERTSTRING, 9, reinterpret_cast<LPARAM>(u"far")), LB_ERR);
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 5);
    EXPECT_EQ(Entry(list, 2), u"fig");
    EXPECT_EQ(SendMessageW(list, LB_GETTEXTLEN, 3, 0), 4);
    EXPECT_EQ(Entry(list, 5), u"<none>");

    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessageW(list, LB_SETCURSEL, 2, 0), 2);
    EXPECT_TRUE(SendMessageW(list, LB_GETSEL, 2, 0));
    EXPECT_FALSE(SendMessageW(list, LB_GETSEL, 1, 0));
    EXPECT_EQ(SendMessageW(list, LB_SETSEL, TRUE, 1), LB_ERR);   // one selection only
    // fig is selected at 2. Removing Apple at 0 moves fig down to 1, and the selection has to move
    // with it or it would point at pear.
    EXPECT_EQ(SendMessageW(list, LB_DELETESTRING, 0, 0), 4);     // the count left
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1);        // follows its entry
    EXPECT_EQ(SendMessageW(list, LB_SETCURSEL, 99, 0), LB_ERR);  // and a bad one clears it
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), LB_ERR);

    // An entry holds at most 259 code units, so a MAX_PATH buffer is always enough.
    std::u16string longText(600, u'y');
    // The list is sorted and kiwi was put in out of order, so the index of the new entry is taken
    // from the result instead of being assumed.
    const LRESULT at = Add(list, longText.c_str());
    EXPECT_EQ(SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(at), 0), 259);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 0);
  });
}

TEST_F(ListTest, KeysMoveTheSelectionAndTellTheParent) {
  OnPhone([] {
    MessageLog log;
    HWND parent = log.Create(u"parent", WS_POPUP | WS_VISIBLE, HWND(), nullptr, {0, 0, 240, 200});
    // The style has no LBS_NOTIFY, yet the parent is expected to get LBN_SELCHANGE.
    HWND list = CreateWindowExW(0, u"ListBox", u"", WS_CHILD | WS_VISIBLE, 0, 0, 240, 150, parent, HMENU(3u),
                                HINSTANCE(), nullptr);
    for (const WCHAR* t : {u"a", u"b", u"c"}) Add(list, t);
    log.Clear();
    // Down from nothing selects the first; Up at the first stays.
    for (WPARAM vk : {VK_DOWN, VK_UP, VK_DOWN, VK_END, VK_DOWN, VK_HOME}) SendMessageW(list, WM_KEYDOWN, vk, 0);
    // Only keys that change the selection tell the parent: Down to 0, Down to 1, End to 2 and Home
    // to 0. Up at 0 and Down at 2 change nothing, so six keys give four notices.
    EXPECT_EQ(Notices(log, parent, 3), std::vector<WORD>(4, LBN_SELCHANGE));
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 0);
    // In a dialog, Up at the first entry and Down at the last go to the next control.
    EXPECT_EQ(SendMessageW(list, WM_GETDLGCODE, VK_UP, 0), 0);
    // The key asked about comes in wParam, and the answer depends on where the selection stands:
    // with 0 of three entries selected, Down still has somewhere to go inside the list.
    EXPECT_EQ(SendMessageW(list, WM_GETDLGCODE, VK_DOWN, 0), DLGC_WANTARROWS);
    SendMessageW(list, LB_SETCURSEL, 2, 0);
    EXPECT_EQ(SendMessageW(list, WM_GETDLGCODE, VK_DOWN, 0), 0);
  });
}

// The rows take the height of the list's font as it is now: a list that showed its rows in one font
// and is given another looks like one made with the other, and so after that font is deleted.
TEST_F(ListTest, RowsFollowTheFontTheListIsGiven) {
  OnPhone([] {
    HWND parent = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 200, HWND(), HMENU(),
                                  HINSTANCE(), nullptr);
    LOGFONTW big{};
    big.lfHeight = -30;
    HFONT font = CreateFontIndirectW(&big);
    HWND lists[2];
    for (int i = 0; i < 2; ++i) {
      lists[i] = CreateWindowExW(0, u"ListBox", u"", WS_CHILD | WS_VISIBLE, 120 * i, 0, 110, 180, parent,
                                 HMENU(static_cast<uint32_t>(3 + i)), HINSTANCE(), nullptr);
      for (int k = 0; k < 20; ++k) Add(lists[i], std::u16string(1, static_cast<char16_t>(u'a' + k)).c_str());
    }
    // The first list shows its rows in the default font before it gets the big one.
    SendMessageW(lists[0], LB_SETCURSEL, 19, 0);
    UpdateWindow(parent);
    auto same = [&] {
      for (HWND list : lists) {
        SendMessageW(list, LB_SETCURSEL, 0, 0);
        SendMessageW(list, LB_SETCURSEL, 19, 0);
      }
      UpdateWindow(parent);
      RECT a, b;
      GetWindowRect(lists[0], &a);
      GetWindowRect(lists[1], &b);
      const Surface& screen = Framebuffer(*Device::Current());
      return PixelHash(screen, a) == PixelHash(screen, b);
    };
    SendMessageW(lists[1], WM_SETFONT, static_cast<WPARAM>(font.value), TRUE);
    EXPECT_FALSE(same());
    SendMessageW(lists[0], WM_SETFONT, static_cast<WPARAM>(font.value), TRUE);
    EXPECT_TRUE(same());
    DeleteObject(font);
    EXPECT_TRUE(same());
    // Fonts made later, many of them (more than the measured heights kept before those of fonts that
    // are gone are forgotten), are each measured as themselves: the selection bar, at the bottom of
    // the second list, is as tall as a row.
    auto barHeight = [&] {
      SendMessageW(lists[1], LB_SETCURSEL, 19, 0);
      UpdateWindow(parent);
      RECT r;
      GetWindowRect(lists[1], &r);
      const Surface& screen = Framebuffer(*Device::Current());
      int bar = 0;
      for (int y = r.top; y < r.bottom; ++y) bar += screen.Row(y)[r.left + 1] != screen.Row(r.top)[r.left + 1];
      return bar;
    };
    int heights[25] = {};
    for (int i = 0; i < 75; ++i) {
      LOGFONTW lf{};
      lf.lfHeight = -(10 + i % 25);
      HFONT passing = CreateFontIndirectW(&lf);
      SendMessageW(lists[1], WM_SETFONT, static_cast<WPARAM>(passing.value), TRUE);
      if (i < 25) heights[i] = barHeight();
      else EXPECT_EQ(barHeight(), heights[i % 25]) << i;
      DeleteObject(passing);
    }
    EXPECT_LT(heights[0], heights[24]);
    LOGFONTW middle{};
    middle.lfHeight = -22;
    HFONT other = CreateFontIndirectW(&middle);
    SendMessageW(lists[1], WM_SETFONT, static_cast<WPARAM>(other.value), TRUE);
    EXPECT_FALSE(same());
    SendMessageW(lists[0], WM_SETFONT, static_cast<WPARAM>(other.value), TRUE);
    EXPECT_TRUE(same());
    DestroyWindow(parent);
    DeleteObject(other);
  });
}

TEST_F(ListTest, AMultipleSelectionListTurnsEntriesOverWithAction) {
  OnPhone([] {
    MessageLog log;
    HWND parent = log.Create(u"parent", WS_POPUP | WS_VISIBLE, HWND(), nullptr, {0, 0, 240, 200});
    HWND list = CreateWindowExW(0, u"ListBox", u"", WS_CHILD | WS_VISIBLE | LBS_MULTIPLESEL, 0, 0, 240, 150, parent,
                                HMENU(4u), HINSTANCE(), nullptr);
    for (const WCHAR* t : {u"Sunday", u"Monday", u"Tuesday", u"Wednesday"}) Add(list, t);
    // LB_SETSEL takes the new state in wParam and the index in lParam, and answers 0 for success,
    // not the index. The refused index 7 leaves the two ticks as they were.
    EXPECT_EQ(SendMessageW(list, LB_SETSEL, TRUE, 1), 0);
    EXPECT_EQ(SendMessageW(list, LB_SETSEL, TRUE, 3), 0);
    EXPECT_EQ(SendMessageW(list, LB_SETSEL, TRUE, 7), LB_ERR);
    EXPECT_EQ(SendMessageW(list, LB_GETSELCOUNT, 0, 0), 2);
    // LB_SETCURSEL belongs to lists with one selection, the reverse of LB_SETSEL above; a
    // multiple-selection list refuses it.
    EXPECT_EQ(SendMessageW(list, LB_SETCURSEL, 0, 0), LB_ERR);
    log.Clear();
    // Down to Sunday, Action: ticked; Down, Action: Monday unticked.
    for (WPARAM vk : {VK_DOWN, VK_RETURN, VK_DOWN, VK_RETURN}) SendMessageW(list, WM_KEYDOWN, vk, 0);
    EXPECT_TRUE(SendMessageW(list, LB_GETSEL, 0, 0));
    EXPECT_FALSE(SendMessageW(list, LB_GETSEL, 1, 0));
    // Monday and Wednesday were ticked before the keys. Sunday joined and Monday left, so the
    // count is 2 again, which is why the two entries are also checked one by one.
    EXPECT_EQ(SendMessageW(list, LB_GETSELCOUNT, 0, 0), 2);
    // Moving the caret with Down tells the parent as well, though it ticks nothing: four keys,
    // four notices.
    EXPECT_EQ(Notices(log, parent, 4), std::vector<WORD>(4, LBN_SELCHANGE));
    EXPECT_EQ(SendMessageW(list, WM_GETDLGCODE, VK_RETURN, 0), DLGC_WANTALLKEYS);  // Action is the list's
    // An index of -1 means every entry, so this clears the ticks on Sunday and Wednesday together.
    SendMessageW(list, LB_SETSEL, FALSE, -1);
    EXPECT_EQ(SendMessageW(list, LB_GETSELCOUNT, 0, 0), 0);
    // The caret can be placed without selecting; Action then turns its entry over.
    EXPECT_EQ(SendMessageW(list, LB_SETCARETINDEX, 9, 0), LB_ERR);
    EXPECT_EQ(SendMessageW(list, LB_SETCARETINDEX, 2, 0), 0);
    EXPECT_EQ(SendMessageW(list, LB_GETCARETINDEX, 0, 0), 2);
    EXPECT_EQ(SendMessageW(list, LB_GETSELCOUNT, 0, 0), 0);
    SendMessageW(list, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_TRUE(SendMessageW(list, LB_GETSEL, 2, 0));
  });
}

TEST_F(ListTest, ASpinnerCyclesItsBuddyListWithLeftAndRight) {
  OnPhone([] {
    MessageLog log;
    HWND parent = log.Create(u"parent", WS_POPUP | WS_VISIBLE, HWND(), nullptr, {0, 0, 240, 200});
    // Builds a list and the up-down control joined to it. The up-down gets the list's id plus 100,
    // so a count of notices by the list's id holds the list's own only.
    auto make = [&](int id, DWORD wrap) {
      HWND list = CreateWindowExW(0, u"ListBox", u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 2, 10, 236, 26, parent,
                                  HMENU(static_cast<uint32_t>(id)), HINSTANCE(), nullptr);
      for (const WCHAR* t : {u"Google", u"Yahoo!", u"Windows Live"}) Add(list, t);
      // The last three arguments are the upper end, the lower end and the start position. The
      // range 0 to 2 must match the three entries, because a position is used as an index into the
      // list.
      HWND spin = CreateUpDownControl(WS_VISIBLE | UDS_HORZ | UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_EXPANDABLE | wrap, 0,
                                      0, 16, 26, parent, id + 100, HINSTANCE(), list, 2, 0, 0);
      EXPECT_TRUE(spin);
      return std::pair{list, spin};
    };
    auto [list, spin] = make(1002, UDS_WRAP);
    EXPECT_EQ(HWND(static_cast<uint32_t>(SendMessageW(spin, UDM_GETBUDDY, 0, 0))), list);
    RECT r;
    GetWindowRect(spin, &r);
    // A width of 16 was asked for above, but the window ends up with none.
    EXPECT_EQ(r.right - r.left, 0);                        // it takes no room beside its list
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 0);  // its position 0 is the list's selection
    log.Clear();
    std::vector<LRESULT> seen;
    // The keys go to the list, which has the focus in real use, and not to the up-down.
    // SendMessageW returns after the key is handled, so the selection can be read straight away.
    for (WPARAM vk : {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_LEFT, VK_UP, VK_DOWN}) {
      SendMessageW(list, WM_KEYDOWN, vk, 0);
      seen.push_back(SendMessageW(list, LB_GETCURSEL, 0, 0));
    }
    EXPECT_EQ(seen, (std::vector<LRESULT>{1, 2, 0, 2, 2, 2}));  // round the ends; Up and Down are not its
    // Starting at 0, Right goes to 1, 2 and round to 0, and Left goes round to 2. Those four moves
    // each tell the parent; Up and Down leave the selection alone and tell nothing.
    EXPECT_EQ(Notices(log, parent, 1002), std::vector<WORD>(4, LBN_SELCHANGE));
    EXPECT_EQ(LOWORD(SendMessageW(spin, UDM_GETPOS, 0, 0)), 2);
    // Position and selection follow each other both ways: the keys moved the position to 2 just
    // above, and setting the position to 1, in the low word of lParam, moves the selection.
    SendMessageW(spin, UDM_SETPOS, 0, MAKELONG(1, 0));
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SendMessageW(list, WM_GETDLGCODE, VK_DOWN, 0), 0);  // Up and Down move the dialog's focus

    // Without UDS_WRAP it stops at the ends.
    auto [plain, plainSpin] = make(1003, 0);
    seen.clear();
    for (WPARAM vk : {VK_LEFT, VK_RIGHT, VK_RIGHT, VK_RIGHT}) {
      SendMessageW(plain, WM_KEYDOWN, vk, 0);
      seen.push_back(SendMessageW(plain, LB_GETCURSEL, 0, 0));
    }
    // Left at 0 stays at 0, two Rights reach 2, and the third Right stays there.
    EXPECT_EQ(seen, (std::vector<LRESULT>{0, 1, 2, 2}));
    // Taken apart, the list is a list again.
    DestroyWindow(plainSpin);
    // The selection still stands at 2. With the up-down gone, Up moves it to 1, where the joined
    // list above ignored the key.
    SendMessageW(plain, WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(SendMessageW(plain, LB_GETCURSEL, 0, 0), 1);
  });
}

// --- the list view ---

std::u16string Digits(int v) {
  // Digits and the minus sign are ASCII, so each char widens to one UTF-16 unit without any
  // conversion.
  const std::string s = std::to_string(v);
  return std::u16string(s.begin(), s.end());
}

// One LVN_ITEMCHANGED as the panel received it. The comparison covers all three fields, so a test
// can check a whole sequence of changes, order included.
struct Change {
  int item;
  UINT oldState;
  UINT newState;
  bool operator==(const Change&) const = default;
};

// A report-view list in a panel that records the list's state changes. The panel's handler holds a
// pointer to this object, so it must not be copied or moved, and must stay alive while the panel
// can still get messages from the list.
class ListView {
 public:
  ListView(MessageLog& log, DWORD style, int rows = 0) {
    parent_ = log.Create(u"panel", WS_POPUP | WS_VISIBLE, HWND(),
                         [this](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
                           if (m == WM_NOTIFY) {
                             // Every WM_NOTIFY structure begins with an NMHDR, so the code can be
                             // read first; the other fields count only once it is LVN_ITEMCHANGED.
                             // The values are copied because the structure belongs to the sender
                             // and lasts only for the call.
                             auto* nm = reinterpret_cast<NMLISTVIEW*>(l);
                             if (nm->hdr.code == LVN_ITEMCHANGED)
                               changes.push_back({nm->iItem, nm->uOldState, nm->uNewState});
                           }
                           return std::nullopt;
                         },
                         {0, 26, 240, 294});
    hwnd = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | LVS_REPORT | style, 0, 0, 240, 268, parent_,
                           HMENU(1010u), HINSTANCE(), nullptr);
    // Columns come before rows, so that each row has its places for text. The two visible ones
    // fill the 240 pixels of the list, and the third takes no width.
    Column(0, u"Gadgets", 120);
    Column(1, u"Title", 120);
    Column(2, u"", 0);  // hidden: the gadget's key
    // The leading zero makes text order the same as number order, 00 to 19 for twenty rows, so the
    // row numbers hold in a sorted list too.
    for (int i = 0; i < rows; ++i) Row(i, (i < 10 ? u"0" : u"") + Digits(i));
  }
  void Column(int at, const WCHAR* title, int width) {
    LVCOLUMNW c{LVCF_TEXT | LVCF_WIDTH, 0, width, const_cast<WCHAR*>(title), 0, 0};
    SendMessageW(hwnd, LVM_INSERTCOLUMNW, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&c));
  }
  // The index asked for travels in the item, not in wParam. The result is where the row really
  // went, which a sort style can change.
  LRESULT Row(int at, const std::u16string& first) {
    LVITEMW item{LVIF_TEXT, at, 0, 0, 0, const_cast<WCHAR*>(first.c_str())};
    return SendMessageW(hwnd, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
  void Text(int row, int column, const WCHAR* text) {
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = const_cast<WCHAR*>(text);
    SendMessageW(hwnd, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  }
  // cchTextMax bounds the copy, so a text longer than 63 characters would come back cut.
  std::u16string Get(int row, int column) {
    WCHAR text[64];
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 64;
    SendMessageW(hwnd, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return text;
  }
  // The search begins after the given index, so -1 includes row 0. It answers -1 when no row is
  // selected.
  int Selected() {
    return static_cast<int>(SendMessageW(hwnd, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  }

  HWND hwnd;
  std::vector<Change> changes;

 private:
  HWND parent_;
};

TEST_F(ListTest, AListViewSortsByItsFirstColumnAndKeepsAHiddenColumnsText) {
  OnPhone([] {
    MessageLog log;
    ListView view(log, LVS_SINGLESEL | LVS_SORTASCENDING | LVS_SHOWSELALWAYS);
    EXPECT_EQ(view.Row(0, u"02. Volume"), 0);
    EXPECT_EQ(view.Row(0, u"03. Profile"), 1);
    EXPECT_EQ(view.Row(5, u"01. Launcher"), 0);  // the sort decides, not the index asked for
    // Launcher took row 0 and pushed Volume to 1 and Profile to 2, so row 1 is Volume from here
    // on.
    view.Text(1, 1, u"Volume Control");
    view.Text(1, 2, u"7");
    EXPECT_EQ(view.Get(0, 0), u"01. Launcher");
    EXPECT_EQ(view.Get(1, 2), u"7");  // the hidden column keeps its text
    EXPECT_EQ(view.Get(2, 1), u"");
    EXPECT_EQ(SendMessageW(view.hwnd, LVM_GETCOLUMNWIDTH, 2, 0), 0);

    // A hidden column's text is not drawn.
    UpdateWindow(GetParent(view.hwnd));
    // The hash is taken after the pending painting is done; otherwise a late paint could change
    // the pixels, or a missing one hide a change.
    const uint64_t before = PixelHash(Framebuffer(*Device::Current()));
    view.Text(1, 2, u"a long hidden key that would show");
    UpdateWindow(GetParent(view.hwnd));
    EXPECT_EQ(PixelHash(Framebuffer(*Device::Current())), before);
    // A change in a visible column must alter the hash. This shows that the equal hashes above
    // mean something.
    view.Text(1, 1, u"Shown");
    UpdateWindow(GetParent(view.hwnd));
    EXPECT_NE(PixelHash(Framebuffer(*Device::Current())), before);
  });
}

TEST_F(ListTest, AListViewMovesItsSelectionByKeysAndTellsEveryChange) {
  OnPhone([] {
    MessageLog log;
    ListView view(log, LVS_SINGLESEL, 20);
    // wParam is the mask of style bits to change and lParam their new values.
    SendMessageW(view.hwnd, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    EXPECT_EQ(SendMessageW(view.hwnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0), LVS_EX_FULLROWSELECT);
    EXPECT_EQ(view.Selected(), -1);
    constexpr UINT both = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(view.hwnd, WM_KEYDOWN, VK_DOWN, 0);  // nothing selected: the first
    SendMessageW(view.hwnd, WM_KEYDOWN, VK_DOWN, 0);
    SendMessageW(view.hwnd, WM_KEYDOWN, VK_UP, 0);
    SendMessageW(view.hwnd, WM_KEYDOWN, VK_UP, 0);  // at the top: nothing changes
    SendMessageW(view.hwnd, WM_KEYDOWN, VK_END, 0);
    // A move gives two changes, first the old row losing both states, then the new row gaining
    // them. Down gives one, as nothing was selected; Down, Up and End give two each, and Up at the
    // top none: seven in all.
    const std::vector<Change> expected = {{0, 0, both}, {0, both, 0}, {1, 0, both}, {1, both, 0},
                                          {0, 0, both}, {0, both, 0}, {19, 0, both}};
    EXPECT_EQ(view.changes, expected);
    EXPECT_EQ(view.Selected(), 19);
    EXPECT_EQ(SendMessageW(view.hwnd, LVM_GETSELECTIONMARK, 0, 0), 19);
    EXPECT_EQ(SendMessageW(view.hwnd, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 19);

    // The last row was scrolled into view: its rectangle lies inside the list.
    RECT client, r{LVIR_BOUNDS, 0, 0, 0};
    GetClientRect(view.hwnd, &client);
    ASSERT_TRUE(SendMessageW(view.hwnd, LVM_GETITEMRECT, 19, reinterpret_cast<LPARAM>(&r)));
    EXPECT_LE(r.bottom, client.bottom);
    EXPECT_GT(r.top, 0);
    // The message reads the wanted part from left and then writes the rectangle over it, so the
    // part has to be set again here.
    r.left = LVIR_LABEL;
    ASSERT_TRUE(SendMessageW(view.hwnd, LVM_GETITEMRECT, 19, reinterpret_cast<LPARAM>(&r)));
    EXPECT_EQ(r.right, 120);  // the first column
    SendMessageW(view.hwnd, WM_KEYDOWN, VK_HOME, 0);
    ASSERT_TRUE(SendMessageW(view.hwnd, LVM_GETITEMRECT, 19, reinterpret_cast<LPARAM>(&r)));
    EXPECT_GT(r.top, client.bottom);  // scrolled back to the top
    // Rows out of view still have a rectangle, as row 19 just showed; only an index past the last
    // row fails.
    EXPECT_FALSE(SendMessageW(view.hwnd, LVM_GETITEMRECT, 20, reinterpret_cast<LPARAM>(&r)));

    // The program selects too; one selection at a time.
    view.changes.clear();
    LVITEMW state{};
    // stateMask names the bits that may change. Only the selection is in it, so the focus is left
    // where it is.
    state.state = state.stateMask = LVIS_SELECTED;
    SendMessageW(view.hwnd, LVM_SETITEMSTATE, 5, reinterpret_cast<LPARAM>(&state));
    EXPECT_EQ(view.Selected(), 5);
    EXPECT_EQ(SendMessageW(view.hwnd, LVM_GETITEMSTATE, 0, LVIS_SELECTED), 0);
    // Home had left row 0 with both states. It loses the selection but keeps the focus, and row 5
    // gains the selection alone.
    EXPECT_EQ(view.changes, (std::vector<Change>{{0, both, LVIS_FOCUSED}, {5, 0, LVIS_SELECTED}}));
    EXPECT_TRUE(SendMessageW(view.hwnd, LVM_DELETEITEM, 5, 0));
    // Deleting the selected row does not hand its selection to a neighbour.
    EXPECT_EQ(view.Selected(), -1);
    EXPECT_EQ(SendMessageW(view.hwnd, LVM_GETITEMCOUNT, 0, 0), 19);
    EXPECT_TRUE(SendMessageW(view.hwnd, LVM_DELETEALLITEMS, 0, 0));
    EXPECT_EQ(SendMessageW(view.hwnd, LVM_GETITEMCOUNT, 0, 0), 0);
    SendMessageW(view.hwnd, WM_KEYDOWN, VK_DOWN, 0);  // an empty list: nothing
    EXPECT_EQ(view.Selected(), -1);
  });
}

}  // namespace
}  // namespace kel::test
