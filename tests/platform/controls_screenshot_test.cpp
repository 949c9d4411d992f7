// Pictures of the controls at the phone's screen sizes: a settings page with every control on
// it, and a soft-key menu with a submenu open over it. Each run writes them into the phone's
// state folder and checks what must show; KEL_DOCS_DIR=docs writes them into docs/ as well.
#include <cstdlib>
#include <string>

#include "device_test.h"
#include "doc_pictures.h"
#include "dialog_template.h"
#include "key_taps.h"
#include "pixel_hash.h"
#include <aygshell.h>
#include <commctrl.h>
#include <kel/screen.h>
#include <kel/screenshot.h>
#include <kel/sim/install.h>
#include <windows.h>

namespace kel::test {
namespace {

// Shows a dialog crowded with controls on a phone of each listed profile, and saves one picture of
// the page and one of its menu opened over it. Snapshots and key taps are queued on the phone's
// clock first, because the modal dialog then holds the calling thread until a command ends it. The
// dialog procedure builds the page through LayOut while it is being initialised, with Add, Column
// and Row making and filling the controls. The queued callbacks leave their screen hashes in two
// locals, which the test compares once the dialog has closed.
class ControlsPicture : public DeviceTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void Configure(DeviceOptions& options) override {
    ASSERT_TRUE(DeviceProfile::FromName(GetParam(), &options.profile));
  }
  void SetUp() override {
    DeviceTest::SetUp();
    ASSERT_TRUE(sim::InstallFile(Phone(), "testlib.dll", u"\\Windows\\testlib.dll"));
  }
  // Saves the screen as name-<profile>.png (into the documentation too when asked).
  void Save(const std::string& name) { EXPECT_TRUE(SavePicture(Framebuffer(Phone()), StateDir(), name + "-" + GetParam() + ".png")); }
};

// A control made by hand does not get the dialog's font as one from a template does, so it is
// passed on here.
HWND Add(HWND dialog, const WCHAR* cls, int id, const WCHAR* text, DWORD style, int x, int y, int w, int h) {
  HWND c = CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, dialog,
                           HMENU(static_cast<uint32_t>(id)), HINSTANCE(), nullptr);
  SendMessageW(c, WM_SETFONT, SendMessageW(dialog, WM_GETFONT, 0, 0), FALSE);
  return c;
}

void Column(HWND view, int at, const WCHAR* title, int width) {
  LVCOLUMNW c{LVCF_TEXT | LVCF_WIDTH, 0, width, const_cast<WCHAR*>(title), 0, 0};
  SendMessageW(view, LVM_INSERTCOLUMNW, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&c));
}

// Appends a row: with two rows present, at is 2. The texts must not be empty, as the first one
// makes the item. The view must not sort, or the item could land elsewhere and the later texts go
// to another row.
void Row(HWND view, std::initializer_list<const WCHAR*> texts) {
  const int at = static_cast<int>(SendMessageW(view, LVM_GETITEMCOUNT, 0, 0));
  LVITEMW item{LVIF_TEXT, at, 0, 0, 0, const_cast<WCHAR*>(*texts.begin())};
  SendMessageW(view, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  int column = 0;
  for (const WCHAR* t : texts) {
    item.iSubItem = column++;
    item.pszText = const_cast<WCHAR*>(t);
    SendMessageW(view, LVM_SETITEMTEXTW, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&item));
  }
}

// A settings page as the program lays one out: rows of the bar height H.
void LayOut(HWND dialog, HMODULE lib) {
  const int H = GetSystemMetrics(SM_CYMENU), W = GetSystemMetrics(SM_CXSCREEN);
  const int screenH = GetSystemMetrics(SM_CYSCREEN);
  // The template's size is only a placeholder; the page takes the whole screen but the bottom H,
  // which is left for the menu bar.
  SetWindowPos(dialog, HWND(), 0, 0, W, screenH - H, SWP_NOZORDER);
  SHMENUBARINFO bar{sizeof bar, dialog, 0, 30023, lib};
  SHCreateMenuBar(&bar);
  int y = 0;
  Add(dialog, u"Static", 1006, u"Skin", 0, 2, y + H / 5, W / 3 - 4, H - H / 5);
  HBITMAP picture = CreateBitmap(H - 6, H - 6, 1, 32, nullptr);
  HDC memory = CreateCompatibleDC(HDC());
  HGDIOBJ old = SelectObject(memory, picture);
  RECT face{0, 0, H - 6, H - 6};
  FillRect(memory, &face, GetSysColorBrush(COLOR_HIGHLIGHT));
  Ellipse(memory, 2, 2, H - 8, H - 8);
  // The bitmap has to leave the memory DC before the static control draws it, as a bitmap can be
  // selected into only one DC at a time.
  SelectObject(memory, old);
  DeleteDC(memory);
  HWND image = Add(dialog, u"Static", 1020, u"", SS_BITMAP | SS_CENTERIMAGE, W - H - 2, y, H, H);
  SendMessageW(image, STM_SETIMAGE, IMAGE_BITMAP, static_cast<LPARAM>(picture.value));
  Add(dialog, u"Static", 1021, u"centred", SS_CENTER, W / 3, y + H / 5, W / 3, H - H / 5);
  y += H;
  HWND spin = Add(dialog, u"ListBox", 1010, u"", WS_TABSTOP, 2, y, W - 4, H);
  for (const WCHAR* s : {u"Default", u"Blue", u"Dark"})
    SendMessageW(spin, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  // The range 0 to 2 covers the three entries and the starting position 1 selects "Blue", so the
  // strings are added before this call.
  CreateUpDownControl(WS_VISIBLE | UDS_WRAP | UDS_HORZ | UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_EXPANDABLE, 0, 0, 0, 0,
                      dialog, 5001, HINSTANCE(), spin, 2, 0, 1);
  y += H;
  HWND check = Add(dialog, u"Button", 1026, u"Vibrate", WS_TABSTOP | BS_AUTOCHECKBOX, 2, y, W / 2 - 4, H);
  SendMessageW(check, BM_SETCHECK, BST_CHECKED, 0);
  Add(dialog, u"Button", 1018, u"Blink", WS_TABSTOP | BS_AUTOCHECKBOX | WS_DISABLED, W / 2, y, W / 2 - 2, H);
  y += H;
  HWND edit = Add(dialog, u"Edit", 1013, u"\\Windows\\calc.exe", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 2, y + 1,
                  W - 2 * H - 6, H - 2);
  Add(dialog, u"Button", 1001, u"...", WS_TABSTOP, W - 2 * H - 2, y + 1, 2 * H, H - 2);
  y += H;
  Add(dialog, u"Edit", 1028, u"Wake up, it is eight o'clock and the sun is out", WS_TABSTOP | WS_BORDER | ES_MULTILINE,
      2, y + 1, W - 4, 2 * H - 2);
  y += 2 * H;
  HWND list = Add(dialog, u"ListBox", 1012, u"", WS_TABSTOP | WS_BORDER | LBS_MULTIPLESEL, 2, y, W / 2 - 3, 2 * H + 2);
  for (const WCHAR* s : {u"Sunday", u"Monday", u"Tuesday"})
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  SendMessageW(list, LB_SETSEL, TRUE, 1);
  HWND single = Add(dialog, u"ListBox", 1014, u"", WS_TABSTOP | WS_BORDER, W / 2 + 1, y, W / 2 - 3, 2 * H + 2);
  for (const WCHAR* s : {u"1. Normal", u"2. Silent", u"3. Meeting"})
    SendMessageW(single, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  SendMessageW(single, LB_SETCURSEL, 0, 0);
  y += 2 * H + 4;
  // By now y is 8 * H + 4, so the view gets the remaining screenH - 9 * H - 4; a row added above
  // shrinks it.
  HWND view = Add(dialog, WC_LISTVIEWW, 1011, u"", WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0, y, W,
                  screenH - H - y);
  SendMessageW(view, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  Column(view, 0, u"Action", W / 2);
  // The widths fill the view exactly when W is a multiple of 16: 120 + 45 + 75 for 240, 88 + 33 +
  // 55 for 176.
  Column(view, 1, u"Key", W / 4 - W / 16);
  Column(view, 2, u"Delay", W / 4 + W / 16);
  Column(view, 3, u"", 0);
  Row(view, {u"[Taskbar]", u"91", u"Instant", u"0"});
  Row(view, {u"[Clipboard]", u"115", u"> 500 ms", u"1"});
  Row(view, {u"calc.exe", u"-", u"-", u"2"});
  LVITEMW state{};
  // Selects "[Clipboard]". The focus goes to the edit next, so the row stays highlighted only
  // because of LVS_SHOWSELALWAYS.
  state.state = state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(view, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
  SetFocus(edit);
  // Characters 9 to 12 are "calc", after the 9 of "\Windows\"; the end, 13, is not included.
  SendMessageW(edit, EM_SETSEL, 9, 13);
}

TEST_P(ControlsPicture, ASettingsPageWithEveryControlAndAMenuOverIt) {
  // The menu opens on the right soft key; 3 opens "More".
  uint64_t pageShot = 0, menuShot = 0;
  Phone().At(Phone().Now() + 200, [&] {
    pageShot = PixelHash(Framebuffer(Phone()));
    Save("controls");
  });
  TapAt(Phone(), VK_TSOFT2, 300);
  TapKeys(Phone(), {'3'}, 500);
  Phone().At(Phone().Now() + 700, [&] {
    menuShot = PixelHash(Framebuffer(Phone()));
    Save("menu");
  });
  // The escapes leave the submenu and the menu before the soft key is tapped, so that it reaches
  // the page and ends the dialog.
  TapKeys(Phone(), {VK_ESCAPE, VK_ESCAPE, VK_TSOFT1}, 800);
  OnPhone([] {
    HMODULE lib = LoadLibraryW(u"testlib.dll");
    TemplateBytes t(WS_POPUP | WS_VISIBLE, u"Settings", 0, 0, 10, 10);
    // The procedure captures nothing, so that it converts to a plain function pointer; the
    // library's handle comes in through lParam instead.
    auto proc = [](HWND d, UINT message, WPARAM wParam, LPARAM lParam) -> INT_PTR {
      if (message == WM_INITDIALOG) {
        LayOut(d, HMODULE(static_cast<uint32_t>(lParam)));
        // The bar exists only after LayOut has made it, so its submenu can't be looked up earlier.
        HMENU menu(static_cast<uint32_t>(SendMessageW(SHFindMenuBar(d), SHCMBM_GETSUBMENU, 0, 30012)));
        DeleteMenu(menu, 30022, MF_BYCOMMAND);
        // The two new entries take positions 0 and 1, so the entry that stood first becomes the
        // third.
        InsertMenuW(menu, 0, MF_BYPOSITION | MF_STRING | MF_CHECKED, 41, u"Navigate Mode");
        InsertMenuW(menu, 1, MF_BYPOSITION | MF_STRING | MF_GRAYED, 42, u"Numeric Mode");
        // FALSE keeps the focus LayOut gave the edit; TRUE would let the dialog move it to its
        // first tab stop.
        return FALSE;
      }
      if (message == WM_COMMAND && LOWORD(wParam) == 30011) EndDialog(d, 1);
      return FALSE;
    };
    EXPECT_EQ(DialogBoxIndirectParamW(lib, t.Get(), HWND(), proc, static_cast<LPARAM>(lib.value)), 1);
    FreeLibrary(lib);
  });
  // Still 0 if the page's snapshot never ran.
  EXPECT_NE(pageShot, 0u);
  EXPECT_NE(menuShot, pageShot);  // the menu showed over the page
}

INSTANTIATE_TEST_SUITE_P(Profiles, ControlsPicture, ::testing::Values("240x320", "176x220", "320x240"));

}  // namespace
}  // namespace kel::test
