// The settings pages' frame: panel fonts, page classes, soft-key texts, the opening of a page and
// the dialog behaviour every page shares.
#include "panels/panel_frame.h"

#include <aygshell.h>
#include <commctrl.h>

#include "appearance/drawing.h"
#include "appearance/lang_table.h"
#include "core/app_state.h"
#include "core/constants.h"
#include "core/find_main_window.h"

// The old instance of a page needs this long to close after its frame is destroyed.
#define PANEL_REPLACE_WAIT 1500

// --- panel fonts ---

// The set of the calling thread, or with create a free one for it; null when there is none.
static PanelFonts* ThreadFonts(int create) {
  AppState* app = GetAppState();
  const DWORD thread = GetCurrentThreadId();
  for (PanelFonts& set : app->panelFonts)
    if (set.thread == thread) return &set;
  if (!create) return nullptr;
  for (PanelFonts& set : app->panelFonts)
    if (!set.thread) {
      set.thread = thread;
      return &set;
    }
  return nullptr;
}

int CreatePanelFonts() {
  if (ThreadFonts(0)) return 0;
  PanelFonts* set = ThreadFonts(1);
  if (!set) return 0;
  set->fonts[0] = CreateKindFont(1);
  set->fonts[1] = CreateKindFont(2);
  return 1;
}

void DeletePanelFonts() {
  PanelFonts* set = ThreadFonts(0);
  if (!set) return;
  for (HFONT& font : set->fonts) {
    if (font) DeleteObject(font);
    font = HFONT();
  }
  set->thread = 0;
}

HFONT GetPanelFont(int index) {
  const PanelFonts* set = ThreadFonts(0);
  if (!set || index < 0 || index > 1) return HFONT();
  return set->fonts[index];
}

// --- classes and soft keys ---

int RegisterPanelClass(LPCWSTR className, HBRUSH brush) {
  WNDCLASSW wc = {};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetAppState()->instance;
  wc.hbrBackground = brush;
  wc.lpszClassName = className;
  // A class left registered by an earlier opening still serves, with the brush it was registered
  // with.
  return RegisterClassW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

void UnregisterPanelClass(LPCWSTR className) { UnregisterClassW(className, GetAppState()->instance); }

void SetSoftKeyText(HWND bar, int command, LPCWSTR text) {
  WCHAR buffer[64];
  lstrcpynW(buffer, text ? text : TEXT(""), ARRAYSIZE(buffer));
  TBBUTTONINFO info = {};
  info.cbSize = sizeof(info);
  info.dwMask = TBIF_TEXT;
  info.pszText = buffer;
  SendMessageW(bar, TB_SETBUTTONINFO, static_cast<WPARAM>(command), reinterpret_cast<LPARAM>(&info));
}

void SetSoftKeyEnabled(HWND bar, int command, int enabled) {
  TBBUTTONINFO info = {};
  info.cbSize = sizeof(info);
  info.dwMask = TBIF_STATE;
  // The whole state is replaced. Leaving out TBSTATE_ENABLED is what disables the button.
  info.fsState = enabled ? TBSTATE_ENABLED : TBSTATE_INDETERMINATE;
  SendMessageW(bar, TB_SETBUTTONINFO, static_cast<WPARAM>(command), reinterpret_cast<LPARAM>(&info));
}

// --- opening a page ---

// The screen below the phone's status bar.
static RECT BelowStatusBar() {
  RECT r = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}, tray = {};
  if (GetWindowRect(FindTrayWindow(), &tray) && tray.bottom > 0 && tray.bottom < r.bottom)
    r.top = tray.bottom;
  return r;
}

INT_PTR RunPanelPage(const PanelPage* page) {
  AppState* app = GetAppState();
  HWND old = FindWindowW(page->className, nullptr);
  if (old) {
    // Its dialog goes with the frame; a posted message wakes the old page's modal loop so that
    // it sees that and returns.
    const DWORD oldThread = GetWindowThreadProcessId(old, nullptr);
    DestroyWindow(old);
    if (oldThread) PostThreadMessageW(oldThread, WM_NULL, 0, 0);
    Sleep(PANEL_REPLACE_WAIT);
  }
  if (!RegisterPanelClass(page->className, GetSysColorBrush(COLOR_WINDOW))) return -1;
  HWND frame = CreateWindowExW(0, page->className, page->title ? page->title : TEXT(""), WS_CLIPSIBLINGS, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, HWND(), HMENU(), app->instance, nullptr);
  if (!frame) {
    UnregisterPanelClass(page->className);
    return -1;
  }
  const RECT place = BelowStatusBar();
  SetWindowPos(frame, HWND(), place.left, place.top, place.right - place.left, place.bottom - place.top, SWP_NOZORDER);
  ShowWindow(frame, SW_SHOW);
  SetForegroundWindow(frame);
  const int ownFonts = CreatePanelFonts();
  const INT_PTR result =
      DialogBoxParamW(app->instance, MAKEINTRESOURCEW(page->dialogId), frame, page->proc, page->param);
  if (ownFonts) DeletePanelFonts();
  if (IsWindow(frame)) DestroyWindow(frame);
  UnregisterPanelClass(page->className);
  return result;
}

// --- the common dialog behaviour ---

int PanelRowHeight() {
  const int rowH = GetAppState()->rowH;
  // Until a row height is known, the small icon height plus 4 stands in: 16 gives 20.
  return rowH > 0 ? rowH : GetSystemMetrics(SM_CYSMICON) + 4;
}

HWND InitPanelDialog(HWND dialog, int captionText, UINT menuBarId, int leftText, int rightText) {
  if (captionText) SetWindowTextW(dialog, GetLangText(captionText));
  RECT r;
  HWND owner = GetParent(dialog);
  // A dialog without a usable owner takes the same area a frame would have.
  if (!owner || !GetWindowRect(owner, &r)) r = BelowStatusBar();
  SetWindowPos(dialog, HWND(), r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER);
  SHMENUBARINFO info = {};
  info.cbSize = sizeof(info);
  info.hwndParent = dialog;
  info.nToolBarId = menuBarId;
  info.hInstRes = GetAppState()->instance;
  // On failure the page goes on without a bar, and callers get null.
  if (!SHCreateMenuBar(&info)) return HWND();
  if (leftText) SetSoftKeyText(info.hwndMB, PANEL_OK, GetLangText(leftText));
  if (rightText) SetSoftKeyText(info.hwndMB, PANEL_CANCEL, GetLangText(rightText));
  return info.hwndMB;
}

int PanelClientBottom(HWND dialog) {
  RECT client, bar;
  GetClientRect(dialog, &client);
  HWND softKeys = SHFindMenuBar(dialog);
  // With no bar, or a hidden one, the full client area counts as visible.
  if (!softKeys || !IsWindowVisible(softKeys) || !GetWindowRect(softKeys, &bar)) return client.bottom;
  POINT top{bar.left, bar.top};
  ScreenToClient(dialog, &top);
  // The bar's top is in client coordinates here: with a client bottom of 294 and the bar starting
  // at 268, the result is 268.
  return top.y < client.bottom ? top.y : client.bottom;
}

// Moves every control by dy so that a control that took the focus outside the view shows. The
// page moves by whole rows, so that its top edge never cuts a label or a control in half.
static void ScrollToControl(HWND dialog, HWND control) {
  RECT r;
  if (!control || !GetWindowRect(control, &r)) return;
  POINT top{r.left, r.top}, bottom{r.right, r.bottom};
  ScreenToClient(dialog, &top);
  ScreenToClient(dialog, &bottom);
  const int visible = PanelClientBottom(dialog), H = PanelRowHeight();
  int dy = 0;
  if (bottom.y > visible) dy = -((bottom.y - visible + H - 1) / H) * H;
  if (top.y + dy < 0) dy = -top.y;
  if (!dy) return;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT c;
    GetWindowRect(child, &c);
    POINT at{c.left, c.top};
    ScreenToClient(dialog, &at);
    SetWindowPos(child, HWND(), at.x, at.y + dy, 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  InvalidateRect(dialog, nullptr, TRUE);
}

static int FocusIsEdit() {
  WCHAR name[16] = {};
  HWND focus = GetFocus();
  return focus && GetClassNameW(focus, name, ARRAYSIZE(name)) && !_wcsicmp(name, TEXT("Edit"));
}

int HandlePanelCommon(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, DWORD flags, INT_PTR* result) {
  switch (message) {
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(dialog, &r);
      FillRect((HDC)wParam, &r, GetSysColorBrush(COLOR_WINDOW));
      *result = TRUE;
      return 1;
    }
    case PANEL_DEACTIVATED:
      if (GetForegroundWindow() == dialog) return 0;
      EndDialog(dialog, 0);
      *result = TRUE;
      return 1;
    case WM_COMMAND:
      if (HIWORD(wParam) == LBN_SETFOCUS || HIWORD(wParam) == EN_SETFOCUS || HIWORD(wParam) == BN_SETFOCUS) {
        ScrollToControl(dialog, (HWND)lParam);
        return 0;
      }
      if (LOWORD(wParam) == PANEL_BACK && (flags & PANEL_BACK_TO_EDIT) && FocusIsEdit()) {
        SHSendBackToFocusWindow(WM_HOTKEY, PANEL_BACK, HOTKEY_PRESS(VK_TBACK));
        *result = TRUE;
        return 1;
      }
      return 0;
  }
  return 0;
}

// --- row layout ---

static void PlaceAt(HWND dialog, int id, int y, int height, HFONT font) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) return;
  RECT client;
  GetClientRect(dialog, &client);
  SetWindowPos(control, HWND(), 2, y, client.right - 4, height, SWP_NOZORDER | SWP_NOACTIVATE);
  if (font) SendMessageW(control, WM_SETFONT, (WPARAM)font, TRUE);
}

// The rows a label needs for its text wrapped at its width in its font: a word wider than the
// label is broken in the text itself, since the label wraps only between words.
static int WrapLabel(HWND label) {
  const int H = PanelRowHeight();
  RECT r;
  GetClientRect(label, &r);
  WCHAR text[LANG_TEXT_MAX + 1], broken[2 * LANG_TEXT_MAX + 1];
  GetWindowTextW(label, text, LANG_TEXT_MAX + 1);
  HDC dc = GetDC(label);
  HGDIOBJ old = SelectObject(dc, (HFONT)SendMessageW(label, WM_GETFONT, 0, 0));
  BreakLongWords(dc, text, r.right, broken, 2 * LANG_TEXT_MAX + 1);
  const int height = WrappedTextHeight(dc, broken, r.right);
  SelectObject(dc, old);
  ReleaseDC(label, dc);
  if (wcscmp(text, broken) != 0) SetWindowTextW(label, broken);
  const int rows = (height + H / 5 + H - 1) / H;
  return rows > 1 ? rows : 1;
}

int PlacePanelLabel(HWND dialog, int id, int row, int textId, int font) {
  const int H = PanelRowHeight();
  PlaceAt(dialog, id, row * H + H / 5, H - H / 5, GetPanelFont(font));
  if (textId) SetDlgItemTextW(dialog, id, GetLangText(textId));
  HWND label = GetDlgItem(dialog, id);
  if (!label) return 1;
  const int rows = WrapLabel(label);
  if (rows > 1) PlaceAt(dialog, id, row * H + H / 5, rows * H - H / 5, HFONT());
  return rows;
}

void PlacePanelRow(HWND dialog, int id, int row, int rows, HFONT font) {
  const int H = PanelRowHeight();
  // A row count of 0 or less is taken as 1.
  PlaceAt(dialog, id, row * H, (rows > 0 ? rows : 1) * H, font);
}

HWND AttachPanelSpinner(HWND dialog, int listId, int upDownId) {
  HWND list = GetDlgItem(dialog, listId);
  // The up-down control works on this list as its buddy, so without the list none is created.
  if (!list) return HWND();
  const DWORD style = WS_CHILD | WS_VISIBLE | UDS_HORZ | UDS_WRAP | UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_EXPANDABLE;
  return CreateUpDownControl(style, 0, 0, 0, 0, dialog, upDownId, GetAppState()->instance, list, 0, 0, 0);
}

void FillPanelList(HWND dialog, int id, const int* textIds, int count, int selected) {
  // Emptied first, so filling a list again does not double its entries.
  SendDlgItemMessageW(dialog, id, LB_RESETCONTENT, 0, 0);
  for (int i = 0; i < count; ++i)
    SendDlgItemMessageW(dialog, id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(GetLangText(textIds[i])));
  // An index of -1 clears the selection; a value outside the list must not select a wrong entry.
  SendDlgItemMessageW(dialog, id, LB_SETCURSEL, static_cast<WPARAM>(selected >= 0 && selected < count ? selected : -1),
                      0);
}

int PanelListSelection(HWND dialog, int id) {
  const LRESULT selected = SendDlgItemMessageW(dialog, id, LB_GETCURSEL, 0, 0);
  // LB_GETCURSEL gives a negative value when nothing is selected, and callers use the result
  // directly as a choice.
  return selected < 0 ? 0 : static_cast<int>(selected);
}
