// The status bar's notification icons: what Shell_NotifyIcon accepts, the copy the status bar
// keeps, and icons going with their process.
#include <string>

#include "gdi/icons.h"
#include "gdi_test_util.h"
#include <kel/notify_icons.h>

namespace kel::test {
namespace {

// A size x size icon of one colour (0xAARRGGBB).
HICON SolidIcon(int size, uint32_t argb) {
  DecodedImage image;
  image.width = image.height = size;
  image.pixels.assign(static_cast<size_t>(size) * size, argb);
  return CreateIconFromImage(image, 0, 0);
}

HWND MakeWindow() {
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"IconOwner";
  RegisterClassW(&wc);
  return CreateWindowExW(0, u"IconOwner", u"", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(), nullptr);
}

NOTIFYICONDATA Data(HWND hwnd, UINT id, UINT flags, HICON icon, const char16_t* tip = u"") {
  NOTIFYICONDATA d{};
  d.cbSize = sizeof(d);
  d.hWnd = hwnd;
  d.uID = id;
  d.uFlags = flags;
  d.uCallbackMessage = WM_APP + 7;
  d.hIcon = icon;
  lstrcpynW(d.szTip, tip, 64);
  return d;
}

class NotifyIconTest : public DeviceTest {};

TEST_F(NotifyIconTest, AddModifyAndDeleteKeepTheStatusBarsOwnCopy) {
  OnPhone([this] {
    HWND hwnd = MakeWindow();
    ASSERT_TRUE(hwnd);
    const int small = GetSystemMetrics(SM_CXSMICON);
    HICON red = SolidIcon(32, 0xFFFF0000u);
    NOTIFYICONDATA d = Data(hwnd, 111, NIF_ICON | NIF_MESSAGE | NIF_TIP, red, u"minutes");
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &d));
    DestroyIcon(red);  // the status bar keeps its copy
    auto icons = NotifyIcons(Phone());
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].id, 111u);
    EXPECT_EQ(icons[0].callbackMessage, static_cast<UINT>(WM_APP + 7));
    EXPECT_EQ(icons[0].tip, u"minutes");
    ASSERT_EQ(icons[0].image.width, small);  // kept at the size it is shown
    EXPECT_EQ(icons[0].image.Row(small / 2)[small / 2], 0xFFFF0000u);

    // A change of the picture alone keeps the tip; an empty icon shows nothing.
    HICON blue = SolidIcon(small, 0xFF0000FFu);
    NOTIFYICONDATA change = Data(hwnd, 111, NIF_ICON, blue);
    ASSERT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &change));
    icons = NotifyIcons(Phone());
    EXPECT_EQ(icons[0].image.Row(0)[0], 0xFF0000FFu);
    EXPECT_EQ(icons[0].tip, u"minutes");
    NOTIFYICONDATA second = Data(hwnd, 112, NIF_ICON, HICON());
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &second));
    icons = NotifyIcons(Phone());
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons[1].image.width, 0);

    ASSERT_TRUE(Shell_NotifyIcon(NIM_DELETE, &d));
    icons = NotifyIcons(Phone());
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].id, 112u);
    DestroyIcon(blue);
  });
  // The icons went with the process that owned their window.
  EXPECT_TRUE(NotifyIcons(Phone()).empty());
}

TEST_F(NotifyIconTest, RefusesWhatItCannotShow) {
  OnPhone([this] {
    HWND hwnd = MakeWindow();
    HICON icon = SolidIcon(16, 0xFF00FF00u);
    NOTIFYICONDATA d = Data(hwnd, 1, NIF_ICON, icon);
    NOTIFYICONDATA wrongSize = d;
    wrongSize.cbSize = 88;
    NOTIFYICONDATA noWindow = Data(HWND(0x12345u), 1, NIF_ICON, icon);
    NOTIFYICONDATA staleIcon = Data(hwnd, 2, NIF_ICON, HICON(0x7777u));
    NOTIFYICONDATA missing = Data(hwnd, 9, NIF_TIP, HICON());
    EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, nullptr));
    EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &wrongSize));
    EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &noWindow));
    EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &staleIcon));
    EXPECT_FALSE(Shell_NotifyIcon(NIM_MODIFY, &missing));
    EXPECT_FALSE(Shell_NotifyIcon(NIM_DELETE, &missing));
    EXPECT_FALSE(Shell_NotifyIcon(7, &d));
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &d));
    EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &d));  // once per window and id
    EXPECT_EQ(NotifyIcons(Phone()).size(), 1u);

    // A tip without its terminating zero keeps 63 characters; the table has a limit.
    NOTIFYICONDATA longTip = Data(hwnd, 2, NIF_TIP, HICON());
    for (WCHAR& c : longTip.szTip) c = u'x';
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &longTip));
    EXPECT_EQ(NotifyIcons(Phone())[1].tip.size(), 63u);
    for (UINT id = 3; id < 40; ++id) {
      NOTIFYICONDATA more = Data(hwnd, id, 0, HICON());
      EXPECT_EQ(Shell_NotifyIcon(NIM_ADD, &more) != FALSE, id <= 32) << id;
    }
    EXPECT_EQ(NotifyIcons(Phone()).size(), 32u);
    DestroyIcon(icon);
  });
}

}  // namespace
}  // namespace kel::test
