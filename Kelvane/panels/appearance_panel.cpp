// The Appearance page: seven spinner lists under their labels; "OK" keeps the choices and the
// caller rebuilds the look once the page has closed.
#include "panels/appearance_panel.h"

#include <strsafe.h>

#include "appearance/lang_table.h"
#include "core/app_state.h"
#include "core/settings.h"
#include "panels/panel_frame.h"

#define APPEARANCE_CLASS TEXT("KEL_APPEARCP.CLASS")
#define IDD_APPEARANCE 114

#define IDC_SKIN 1010
#define IDC_LANGUAGE 1011
#define IDC_ICON_SET 1012
#define IDC_ANIMATION 1013
#define IDC_FONT_SIZE 1014
#define IDC_AUTOHIDE 1015
#define IDC_CHARSET 1019

#define AUTOHIDE_FIRST 5
#define AUTOHIDE_LAST 20

// The character sets by the index of the text table's character-set list.
static const WCHAR* const kCharsetNames[] = {
    nullptr,  // text 62 "Default"
    TEXT("OEM Charset"),    TEXT("ANSI Charset"),   TEXT("CHINESEBIG5 Charset"), TEXT("Russian Charset"),     TEXT("Greek Charset"),
    TEXT("Hebrew Charset"), TEXT("Arabic Charset"), TEXT("Thai Charset"),        TEXT("East Europe Charset"), TEXT("Turkish Charset"),
    TEXT("Baltic Charset"), TEXT("Johab Charset"),  TEXT("GB2312 Charset"),      TEXT("MAC Charset"),         TEXT("SHIFTJIS Charset"),
    TEXT("SYMBOL Charset")};
static_assert(sizeof(kCharsetNames) / sizeof(kCharsetNames[0]) == LANG_CHARSET_COUNT, "one name per character set");

// Rows top to bottom: label, its text, the list and its up-down control.
static const struct {
  int label;
  int text;
  int list;
  int upDown;
} kRows[] = {
    {1006, TXT_SKIN, IDC_SKIN, 5001},
    {1007, TXT_LANGUAGE, IDC_LANGUAGE, 5002},
    {1008, TXT_ICON_SET, IDC_ICON_SET, 5003},
    {1018, TXT_CHARSET, IDC_CHARSET, 5007},
    {1016, TXT_FONT_SIZE, IDC_FONT_SIZE, 5005},
    {1009, TXT_ANIMATION, IDC_ANIMATION, 5004},
    {1017, TXT_AUTO_HIDE_TASKBAR, IDC_AUTOHIDE, 5006},
};

static void AddText(HWND dialog, int id, const WCHAR* text) {
  SendDlgItemMessageW(dialog, id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

static void Select(HWND dialog, int id, int entry) {
  const LRESULT count = SendDlgItemMessageW(dialog, id, LB_GETCOUNT, 0, 0);
  SendDlgItemMessageW(dialog, id, LB_SETCURSEL, static_cast<WPARAM>(entry >= 0 && entry < count ? entry : -1), 0);
}

// Entry 0 is "Default" in the language of the table, however long its translation.
static void FillNames(HWND dialog, int id, const AppearanceList* list, int languages) {
  AddText(dialog, id, GetLangText(TXT_DEFAULT));
  for (int i = 1; i < list->count; ++i) {
    WCHAR shown[APPEARANCE_ENTRY];
    if (languages) LanguageShownName(list->entries[i], shown, ARRAYSIZE(shown));
    else lstrcpynW(shown, list->entries[i], APPEARANCE_ENTRY);
    AddText(dialog, id, shown);
  }
  Select(dialog, id, list->selected);
}

// The dialog's own lists (an old instance being replaced still reads its own).
static AppearanceLists* ListsOf(HWND dialog) {
  return reinterpret_cast<AppearanceLists*>(GetWindowLongW(dialog, DWLP_USER));
}

static void InitAppearanceDialog(HWND dialog) {
  AppState* app = GetAppState();
  const AppearanceLists* lists = ListsOf(dialog);
  InitPanelDialog(dialog, TXT_APPEARANCE, PANEL_OK_CANCEL_BAR, TXT_OK, TXT_CANCEL);
  int row = 0;
  for (const auto& r : kRows) {
    row += PlacePanelLabel(dialog, r.label, row, r.text, 0);
    PlacePanelRow(dialog, r.list, row++, 1, GetPanelFont(1));
  }
  // The up-down controls, in the order of their ids.
  for (int upDown = 5001; upDown <= 5007; ++upDown)
    for (const auto& r : kRows)
      if (r.upDown == upDown) AttachPanelSpinner(dialog, r.list, r.upDown);

  FillNames(dialog, IDC_SKIN, &lists->skins, 0);
  FillNames(dialog, IDC_LANGUAGE, &lists->languages, 1);
  FillNames(dialog, IDC_ICON_SET, &lists->iconSets, 0);

  AddText(dialog, IDC_CHARSET, GetLangText(TXT_DEFAULT));
  for (int i = 1; i < static_cast<int>(sizeof(kCharsetNames) / sizeof(kCharsetNames[0])); ++i)
    AddText(dialog, IDC_CHARSET, kCharsetNames[i]);
  DWORD charset = 0;
  ReadSetting(TEXT("charset"), REG_DWORD, &charset, 0);
  Select(dialog, IDC_CHARSET, static_cast<int>(charset));

  const int sizes[] = {TXT_SMALL, TXT_MEDIUM, TXT_LARGE};
  FillPanelList(dialog, IDC_FONT_SIZE, sizes, 3, app->fontSize);

  // The fade needs the platform's AlphaBlend; without it a stored fade shows as the scroll.
  const int animations[] = {TXT_NO_ANIMATION, TXT_SCROLL_ANIMATION, TXT_FADE_ANIMATION};
  if (!app->alphaBlend && app->animation == 2) app->animation = 1;
  FillPanelList(dialog, IDC_ANIMATION, animations, app->alphaBlend ? 3 : 2, app->animation);

  for (int s = AUTOHIDE_FIRST; s <= AUTOHIDE_LAST; ++s) {
    WCHAR entry[LANG_TEXT_MAX + 16];
    StringCchPrintfW(entry, ARRAYSIZE(entry), TEXT("%i %s"), s, GetLangText(TXT_SECONDS));
    AddText(dialog, IDC_AUTOHIDE, entry);
  }
  Select(dialog, IDC_AUTOHIDE, static_cast<int>(app->autohide) - AUTOHIDE_FIRST);
  SetFocus(GetDlgItem(dialog, IDC_SKIN));
}

// "OK": the choices into the lists' records and AppState; only the character set is stored now.
static void KeepChoices(HWND dialog) {
  AppState* app = GetAppState();
  AppearanceLists* lists = ListsOf(dialog);
  lists->skins.selected = PanelListSelection(dialog, IDC_SKIN);
  lists->iconSets.selected = PanelListSelection(dialog, IDC_ICON_SET);
  lists->languages.selected = PanelListSelection(dialog, IDC_LANGUAGE);
  app->animation = static_cast<BYTE>(PanelListSelection(dialog, IDC_ANIMATION));
  app->fontSize = static_cast<BYTE>(PanelListSelection(dialog, IDC_FONT_SIZE));
  // A stored delay outside the list (0, "never", included) left it without a selection: it stays.
  const LRESULT autohide = SendDlgItemMessageW(dialog, IDC_AUTOHIDE, LB_GETCURSEL, 0, 0);
  if (autohide >= 0) app->autohide = static_cast<DWORD>(autohide & 0xFF) + AUTOHIDE_FIRST;
  lists->saved = 1;
  const DWORD charset = static_cast<DWORD>(PanelListSelection(dialog, IDC_CHARSET));
  app->charsetSetting = charset;
  WriteSetting(TEXT("charset"), REG_DWORD, &charset);
}

static INT_PTR CALLBACK AppearanceDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  INT_PTR result = FALSE;
  if (HandlePanelCommon(dialog, message, wParam, lParam, 0, &result)) return result;
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongW(dialog, DWLP_USER, lParam);
      GetAppState()->appearanceLists = ListsOf(dialog);
      InitAppearanceDialog(dialog);
      return FALSE;  // the skin list has the focus
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case PANEL_OK:
          KeepChoices(dialog);
          EndDialog(dialog, 1);
          return TRUE;
        case PANEL_CANCEL:
        case PANEL_BACK:
          EndDialog(dialog, 0);
          return TRUE;
      }
      break;
  }
  return FALSE;
}

int OpenAppearancePanel() {
  AppState* app = GetAppState();
  AppearanceLists lists = {};
  BuildAppearanceList(&lists.skins, TEXT("skins\\*"), 1, app->skinName);
  BuildAppearanceList(&lists.iconSets, TEXT("icons\\*"), 1, app->iconSetName);
  BuildAppearanceList(&lists.languages, TEXT("langs\\*.lang"), 0, app->langId);
  // The page's title is only read while the frame is made, before the look can be rebuilt.
  const PanelPage page = {APPEARANCE_CLASS,     GetLangText(TXT_APPEARANCE),      IDD_APPEARANCE,
                          AppearanceDialogProc, reinterpret_cast<LPARAM>(&lists), 0};
  RunPanelPage(&page);
  if (app->appearanceLists == &lists) app->appearanceLists = nullptr;
  if (lists.saved) RebuildLook(&lists);
  FreeAppearanceList(&lists.skins);
  FreeAppearanceList(&lists.iconSets);
  FreeAppearanceList(&lists.languages);
  return lists.saved;
}
