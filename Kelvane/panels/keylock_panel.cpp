// The Auto keylock page: the idle time before the keypad locks by itself, the two conditions
// that hold it back, the screen saver's kind, top strip, title and background. "OK" writes the
// packed "autokeylock" number and the two texts; every closing restarts the idle watch.
#include <commctrl.h>
#include <strsafe.h>

#include "appearance/lang_table.h"
#include "core/app_state.h"
#include "core/paths.h"
#include "core/settings.h"
#include "hotkeys/keylock.h"
#include "panels/panel_frame.h"
#include "panels/settings_pages.h"

// Moves the keylock and screen saver options between AppState, the page's controls and the stored
// settings, with KeylockChoices as the form in between. On opening, KeylockChoicesFromState turns
// the state into list positions that InitKeylockPage selects. On OK, StoreKeylockPage reads the
// controls, writes the number from PackAutoKeylock and passes the same choices to
// ApplyKeylockChoices, so the stored and the running values agree. The choices are plain list
// indexes, so the order of the list entries, the packing and the state mapping must change
// together.
#define IDD_AUTOKEYLOCK 129
#define IDC_BROWSE 1001
#define IDC_TITLE_LABEL 1006
#define IDC_OPTIONS_LABEL 1007
#define IDC_SAVER_LABEL 1008
#define IDC_TEXT_LABEL 1009
#define IDC_DELAY 1010
#define IDC_KIND 1011
#define IDC_BACKGROUND 1012
#define IDC_TEXT 1013
#define IDC_IMAGE_LABEL 1014
#define IDC_TOP_STRIP 1015
#define IDC_NOT_ON_POWER 1018
#define IDC_HOME_ONLY 1026
#define IDC_IMAGE 1029
#define SAVER_TEXT_MAX 127
#define DELAY_STEPS 18  // "After 10 Seconds" .. "After 180 Seconds"

void KeylockChoicesFromState(KeylockChoices* c) {
  const AppState* app = GetAppState();
  // Whole steps of ten seconds, rounded down: 75 seconds selects step 7, and 300 seconds gives 30,
  // which is cut to 18.
  c->delay = app->lockIdleSeconds / 10;
  if (c->delay > DELAY_STEPS) c->delay = DELAY_STEPS;
  // A kind outside the list falls back to entry 0.
  c->kind = app->saverKind <= 3 ? app->saverKind : 0;
  c->homeOnly = app->lockHomeOnly != 0;
  c->notOnPower = app->lockNotOnPower != 0;
  // The gradient wins when both flags are set, as the list can show one choice only.
  c->background = app->saverGradient ? 1 : app->saverImage ? 2 : 0;
  // The tray wins over the network information. On the old system choice 2 is never produced,
  // because the list then has just two entries.
  c->topStrip = app->saverShowTray ? 1 : (app->saverNetworkInfo && !app->oldOs) ? 2 : 0;
}

DWORD PackAutoKeylock(const KeylockChoices* c, int oldOs) {
  // Indexed by kind; each kind but 0 has a bit of its own.
  static const DWORD kindBits[] = {0, 0x4, 0x8, 0x10};
  // The options form the upper word and the seconds the lower. Delay 3, home only, kind 2 and top
  // strip 1 give 0x1 + 0x8 + 0x20 = 0x29 above 30 seconds (0x1E), so the result is 0x0029001E.
  DWORD upper = (c->homeOnly ? 0x1 : 0) | (c->notOnPower ? 0x2 : 0) | (c->topStrip == 1 ? 0x20 : 0) |
                (c->background == 1 ? 0x40 : 0) | (c->background == 2 ? 0x80 : 0);
  if (c->topStrip == 2 && !oldOs) upper |= 0x100;
  // The range check guards the table index; another kind packs as none.
  if (c->kind >= 0 && c->kind <= 3) upper |= kindBits[c->kind];
  // Step 0 or below stores 0 seconds. The mask keeps the seconds from spilling into the option
  // bits.
  const DWORD seconds = static_cast<DWORD>(c->delay > 0 ? c->delay * 10 : 0) & 0xFFFF;
  return seconds | upper << 16;
}

void ApplyKeylockChoices(const KeylockChoices* c, int oldOs) {
  AppState* app = GetAppState();
  // The inverse of the division in KeylockChoicesFromState: step 7 becomes 70 seconds.
  app->lockIdleSeconds = static_cast<WORD>(c->delay * 10);
  app->lockHomeOnly = c->homeOnly != 0;
  app->lockNotOnPower = c->notOnPower != 0;
  app->saverKind = static_cast<BYTE>(c->kind);
  // One list choice is spread over two flags, so at most one of them is set; the background below
  // works the same way.
  app->saverShowTray = c->topStrip == 1;
  // The same old-system condition as in PackAutoKeylock, so that a restart reads back what runs
  // now.
  app->saverNetworkInfo = c->topStrip == 2 && !oldOs;
  app->saverGradient = c->background == 1;
  app->saverImage = c->background == 2;
}

static void FillDelayList(HWND dialog, int selected) {
  HWND list = GetDlgItem(dialog, IDC_DELAY);
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(GetLangText(TXT_DISABLE)));
  for (int i = 1; i <= DELAY_STEPS; ++i) {
    WCHAR text[2 * LANG_TEXT_MAX + 16];
    StringCchPrintfW(text, ARRAYSIZE(text), TEXT("%s %i %s"), GetLangText(TXT_AFTER), 10 * i, GetLangText(TXT_SECONDS));
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
  SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

static void InitKeylockPage(HWND dialog) {
  const AppState* app = GetAppState();
  InitPanelDialog(dialog, TXT_AUTO_KEYLOCK, PANEL_OK_CANCEL_BAR, TXT_OK, TXT_CANCEL);
  const int H = PanelRowHeight();
  int row = PlacePanelLabel(dialog, IDC_TITLE_LABEL, 0, TXT_AUTO_KEYLOCK, 0);
  PlacePanelRow(dialog, IDC_DELAY, row++, 1, HFONT());
  row += PlacePanelLabel(dialog, IDC_OPTIONS_LABEL, row, TXT_OPTIONS, 0);
  PlacePanelRow(dialog, IDC_HOME_ONLY, row++, 1, HFONT());
  PlacePanelRow(dialog, IDC_NOT_ON_POWER, row++, 1, HFONT());
  row += PlacePanelLabel(dialog, IDC_SAVER_LABEL, row, TXT_SCREEN_SAVER, 0);
  PlacePanelRow(dialog, IDC_KIND, row++, 1, HFONT());
  PlacePanelRow(dialog, IDC_TOP_STRIP, row++, 1, HFONT());
  row += PlacePanelLabel(dialog, IDC_TEXT_LABEL, row, TXT_TITLE, 1);
  PlacePanelRow(dialog, IDC_TEXT, row++, 1, HFONT());
  row += PlacePanelLabel(dialog, IDC_IMAGE_LABEL, row, TXT_BACKGROUND, 1);
  PlacePanelRow(dialog, IDC_BACKGROUND, row++, 1, HFONT());
  RECT client;
  GetClientRect(dialog, &client);
  const int w = client.right - 4;
  SetWindowPos(GetDlgItem(dialog, IDC_IMAGE), HWND(), 2, row * H, w - 2 * H, H, SWP_NOZORDER);
  SetWindowPos(GetDlgItem(dialog, IDC_BROWSE), HWND(), 2 + w - 2 * H, row * H, 2 * H, H, SWP_NOZORDER);
  SetDlgItemTextW(dialog, IDC_HOME_ONLY, GetLangText(TXT_HOMESCREEN_ONLY));
  SetDlgItemTextW(dialog, IDC_NOT_ON_POWER, GetLangText(TXT_DISABLE_WHEN_CHARGING));

  // Attaching a spinner sets its list back to the first entry: the spinners come first, the
  // stored choices after them.
  const int spinners[][2] = {{IDC_DELAY, 5001}, {IDC_KIND, 5002}, {IDC_TOP_STRIP, 5003}, {IDC_BACKGROUND, 5004}};
  for (const auto& s : spinners) AttachPanelSpinner(dialog, s[0], s[1]);
  KeylockChoices c;
  KeylockChoicesFromState(&c);
  FillDelayList(dialog, c.delay);
  static const int kinds[] = {TXT_DISABLE, TXT_BLANK_SCREEN, TXT_DIGITAL_CLOCK, TXT_ANALOG_CLOCK};
  FillPanelList(dialog, IDC_KIND, kinds, 4, c.kind);
  static const int strips[] = {TXT_DISABLE, TXT_SHOW_TRAY, TXT_SHOW_NETWORK_INFO};
  FillPanelList(dialog, IDC_TOP_STRIP, strips, app->oldOs ? 2 : 3, c.topStrip);
  static const int backgrounds[] = {TXT_DISABLE, TXT_GRADIENT_BACKGROUND, TXT_IMAGE_BACKGROUND};
  FillPanelList(dialog, IDC_BACKGROUND, backgrounds, 3, c.background);
  CheckDlgButton(dialog, IDC_HOME_ONLY, c.homeOnly ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dialog, IDC_NOT_ON_POWER, c.notOnPower ? BST_CHECKED : BST_UNCHECKED);

  WCHAR text[SAVER_TEXT_MAX + 1] = {}, image[MAX_PATH + 1] = {};
  ReadSetting(TEXT("screensaver_text"), REG_SZ, text, SAVER_TEXT_MAX);
  ReadSetting(TEXT("screensaver_bg_image"), REG_SZ, image, MAX_PATH);
  SendDlgItemMessageW(dialog, IDC_TEXT, EM_LIMITTEXT, SAVER_TEXT_MAX, 0);
  SendDlgItemMessageW(dialog, IDC_IMAGE, EM_LIMITTEXT, MAX_PATH, 0);
  SetDlgItemTextW(dialog, IDC_TEXT, text);
  SetDlgItemTextW(dialog, IDC_IMAGE, image);
  SetFocus(GetDlgItem(dialog, IDC_DELAY));
}

static void BrowseImage(HWND dialog) {
  WCHAR image[MAX_PATH + 1] = {}, folder[MAX_PATH] = {}, chosen[MAX_PATH] = {};
  GetDlgItemTextW(dialog, IDC_IMAGE, image, MAX_PATH + 1);
  if (WCHAR* last = wcsrchr(image, TEXT('\\'))) {
    *last = 0;
    lstrcpynW(folder, image, MAX_PATH);
  }
  if (BrowseForFile(dialog, folder, TEXT("|bmp|png|gif|jpg|"), chosen, ARRAYSIZE(chosen)) && chosen[0]) SetDlgItemTextW(dialog, IDC_IMAGE, chosen);
}

static void StoreKeylockPage(HWND dialog) {
  const int oldOs = GetAppState()->oldOs;
  KeylockChoices c;
  c.homeOnly = IsDlgButtonChecked(dialog, IDC_HOME_ONLY) == BST_CHECKED;
  c.notOnPower = IsDlgButtonChecked(dialog, IDC_NOT_ON_POWER) == BST_CHECKED;
  c.topStrip = PanelListSelection(dialog, IDC_TOP_STRIP);
  c.background = PanelListSelection(dialog, IDC_BACKGROUND);
  c.delay = PanelListSelection(dialog, IDC_DELAY);
  c.kind = PanelListSelection(dialog, IDC_KIND);
  const DWORD packed = PackAutoKeylock(&c, oldOs);
  WriteSetting(TEXT("autokeylock"), REG_DWORD, &packed);
  ApplyKeylockChoices(&c, oldOs);
  WCHAR text[SAVER_TEXT_MAX + 1] = {}, image[MAX_PATH + 1] = {};
  GetDlgItemTextW(dialog, IDC_TEXT, text, SAVER_TEXT_MAX + 1);
  GetDlgItemTextW(dialog, IDC_IMAGE, image, MAX_PATH + 1);
  WriteSetting(TEXT("screensaver_text"), REG_SZ, text);
  WriteSetting(TEXT("screensaver_bg_image"), REG_SZ, image);
}

static INT_PTR CALLBACK KeylockPageProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  INT_PTR result = FALSE;
  // With this flag Back reaches the page as IDCANCEL only when no edit has the focus.
  if (HandlePanelCommon(dialog, message, wParam, lParam, PANEL_BACK_TO_EDIT, &result)) return result;
  switch (message) {
    case WM_INITDIALOG:
      InitKeylockPage(dialog);
      return FALSE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_BROWSE:
          // The button's other notifications, such as those for focus, must not open the browse
          // dialog.
          if (HIWORD(wParam) == BN_CLICKED) BrowseImage(dialog);
          return TRUE;
        case IDOK:  // Action on the picture edit browses too
          if (GetFocus() == GetDlgItem(dialog, IDC_IMAGE)) BrowseImage(dialog);
          return TRUE;
        case PANEL_OK:
          StoreKeylockPage(dialog);
          EndDialog(dialog, 1);
          return TRUE;
        case PANEL_CANCEL:
        case IDCANCEL:  // Back outside the edits
          // Nothing is read from the controls, so both settings and state stay as they were.
          EndDialog(dialog, 0);
          return TRUE;
      }
      break;
  }
  return FALSE;
}

void OpenAutoKeylockPanel() {
  PanelPage page = {TEXT("KEL_CPAKL.CLASS"), GetLangText(TXT_AUTO_KEYLOCK), IDD_AUTOKEYLOCK, KeylockPageProc, 0, 0};
  RunPanelPage(&page);
  // A new idle time applies at once, and an unchanged one starts over.
  StopActivityWatch();
  StartActivityWatch();
}
