// Handles take the casts the phone's SDK code writes, and mean the same after them: the handle
// that went into a message parameter, a control id or a thread's parameter comes back out.
#include <type_traits>

#include <windows.h>
#include <gtest/gtest.h>

namespace {

// What converts without a cast, as on the phone: every kind to HANDLE, a GDI object to HGDIOBJ.
static_assert(std::is_convertible_v<HDC, HANDLE> && std::is_convertible_v<HWND, HANDLE>);
static_assert(std::is_convertible_v<HBITMAP, HGDIOBJ> && std::is_convertible_v<HBITMAP, HANDLE>);
// What needs one.
static_assert(!std::is_convertible_v<HANDLE, HDC> && !std::is_convertible_v<HGDIOBJ, HBRUSH>);
static_assert(!std::is_convertible_v<HWND, HDC> && std::is_constructible_v<HDC, HWND>);
static_assert(!std::is_convertible_v<HMENU, UINT_PTR> && !std::is_convertible_v<HWND, WPARAM>);
static_assert(!std::is_convertible_v<HWND, LPVOID> && !std::is_convertible_v<LPVOID, HWND>);
static_assert(!std::is_convertible_v<int, HWND>);

DECLARE_HANDLE(HTESTKIND);
static_assert(sizeof(HTESTKIND) == 4 && !std::is_convertible_v<HTESTKIND, HWND>);
static_assert(std::is_convertible_v<HTESTKIND, HANDLE>);

// ARRAYSIZE counts an array's elements and refuses a pointer.
template <class T>
concept Countable = requires(T& t) { KelArrayCount(t); };
static_assert(Countable<WCHAR[7]> && !Countable<WCHAR*>);

TEST(Handles, SdkCastsKeepTheHandle) {
  const HFONT font = HFONT(0x1234u);
  const WPARAM wParam = (WPARAM)font;
  EXPECT_EQ(wParam, 0x1234u);
  EXPECT_EQ((HFONT)wParam, font);

  const HWND window = HWND(0x2345u);
  EXPECT_EQ((HWND)(LPARAM)window, window);
  const LPVOID parameter = (LPVOID)window;
  EXPECT_EQ((HWND)parameter, window);

  // A control id passed where CreateWindowEx takes a menu, and a submenu where AppendMenu takes
  // an id.
  EXPECT_EQ((UINT_PTR)(HMENU)(UINT_PTR)7, 7u);
  EXPECT_EQ((HMENU)(UINT_PTR)HMENU(0x3456u), HMENU(0x3456u));

  // Between kinds, as GetClipboardData's handle read with LocalLock.
  EXPECT_EQ(((HLOCAL)HANDLE(0x4567u)).value, 0x4567u);
  EXPECT_EQ((HWND)-1, HWND(0xFFFFFFFFu));
}

// Host pointers are wider than handles.
static_assert(sizeof(LPVOID) > sizeof(HWND));

TEST(Handles, APointerThatCannotHoldAHandleGivesTheNullHandle) {
  const LPVOID far = reinterpret_cast<LPVOID>(uintptr_t{1} << 40 | 0x100);
  EXPECT_FALSE((HWND)far);
  EXPECT_FALSE((HWND)LPVOID());
}

}  // namespace
