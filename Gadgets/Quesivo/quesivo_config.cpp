// The web search gadget's configuration: the engine shown first and the three query prefixes,
// written to the gadget's key only on OK.
#include <aygshell.h>
#include <commctrl.h>

#include "quesivo.h"

// Runs a modal dialog on the key that KelGadgetConfig puts into g_quesivo. InitConfig sizes the
// dialog, lays out its rows and fills them through the same readers the popup uses, so a missing
// value shows its default. The controls hold the changes until OK, when StoreConfig writes them
// all back; Cancel drops them. The engine number ties the list, the edits and the registry names
// together, so their orders must agree.
#define IDC_DEFAULT_LABEL 1005
#define IDC_ENGINE_LIST 1002
#define IDC_ENGINE_SPIN 5001
#define IDM_OK 30011
#define IDM_CANCEL 30012
#define SPIN_STYLE 0x10000167u

// Top to bottom: each label above its field.
static const int g_layout[8] = {1005, 1002, 1006, 1001, 1007, 1003, 1008, 1004};
static const int g_prefixEdits[ENGINE_COUNT] = {1001, 1003, 1004};
static HFONT g_dialogFont;

static void LayOutConfig(HWND dialog) {
  const int R = GetSystemMetrics(SM_CYSMICON) + 2;
  RECT client;
  GetClientRect(dialog, &client);
  HWND previous = HWND();
  for (int i = 0; i < 8; ++i) {
    HWND control = GetDlgItem(dialog, g_layout[i]);
    if (!control) continue;
    const int label = i % 2 == 0;
    // Row i starts at R * i, and a label gives up its top 2 pixels as a gap: with R = 18 the third
    // control, a label, sits at y = 38 and is 16 high. Placing each control behind the previous
    // one also sets the tab order; the first has none to follow.
    SetWindowPos(control, previous, client.left + 2, R * i + (label ? 2 : 0), client.right - client.left - 4,
                 R - (label ? 2 : 0), previous ? 0 : SWP_NOZORDER);
    if (label) SendMessageW(control, WM_SETFONT, (WPARAM)g_dialogFont, TRUE);
    previous = control;
  }
}

static void InitConfig(HWND dialog, HWND owner) {
  WCHAR caption[64] = {};
  LoadStringW(g_quesivo.module, IDS_NAME, caption, 64);
  SetWindowTextW(dialog, caption);
  RECT r;
  if (owner && GetWindowRect(owner, &r))
    SetWindowPos(dialog, HWND(), r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER);
  SHMENUBARINFO bar = {};
  bar.cbSize = sizeof(bar);
  bar.hwndParent = dialog;
  bar.nToolBarId = IDM_CONFIG_BAR;
  bar.hInstRes = g_quesivo.module;
  SHCreateMenuBar(&bar);
  // Uses the client width, so it comes after the dialog has taken its owner's size.
  LayOutConfig(dialog);

  HWND list = GetDlgItem(dialog, IDC_ENGINE_LIST);
  for (const WCHAR* name : g_engineNames) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  DWORD engine = 0;
  if (!ReadGadgetValue(g_quesivo.key, TEXT("default"), REG_DWORD, &engine, sizeof(engine)) || engine >= ENGINE_COUNT)
    engine = 0;
  SendMessageW(list, LB_SETCURSEL, engine, 0);
  CreateUpDownControl(WS_CHILD | SPIN_STYLE, 0, 0, 0, 0, dialog, IDC_ENGINE_SPIN, g_quesivo.module, list,
                      ENGINE_COUNT - 1, 0, static_cast<int>(engine));
  for (int i = 0; i < ENGINE_COUNT; ++i) {
    WCHAR prefix[QUERY_MAX + 1];
    EnginePrefix(g_quesivo.key, i, prefix, QUERY_MAX + 1);
    SetDlgItemTextW(dialog, g_prefixEdits[i], prefix);
  }
}

static void StoreConfig(HWND dialog) {
  HKEY key = g_quesivo.key;
  if (!key) return;
  LRESULT selection = SendDlgItemMessageW(dialog, IDC_ENGINE_LIST, LB_GETCURSEL, 0, 0);
  // No selection comes back as LB_ERR, -1, and is stored as the first engine.
  DWORD engine = selection >= 0 && selection < ENGINE_COUNT ? static_cast<DWORD>(selection) : 0;
  RegSetValueExW(key, TEXT("default"), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&engine), sizeof(engine));
  for (int i = 0; i < ENGINE_COUNT; ++i) {
    WCHAR prefix[QUERY_MAX + 1] = {};
    GetDlgItemTextW(dialog, g_prefixEdits[i], prefix, QUERY_MAX + 1);
    // The size leaves out the terminator, which ReadGadgetValue adds: 259 characters are 518 bytes
    // and still fit its 260-character buffer. A cleared field is stored as an empty text, which
    // EnginePrefix treats as not set.
    RegSetValueExW(key, g_engineValues[i], 0, REG_SZ, reinterpret_cast<const BYTE*>(prefix),
                   static_cast<DWORD>(lstrlenW(prefix) * sizeof(WCHAR)));
  }
}

static INT_PTR CALLBACK ConfigProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      InitConfig(dialog, GetParent(dialog));
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDM_OK:
          StoreConfig(dialog);
          EndDialog(dialog, 1);
          return TRUE;
        case IDM_CANCEL:
          EndDialog(dialog, 0);
          return TRUE;
        case IDCANCEL:  // Back: a backspace for the focused field
          SHSendBackToFocusWindow(WM_HOTKEY, 2, MAKELPARAM(0, VK_ESCAPE));
          return TRUE;
      }
      break;
  }
  return FALSE;
}

extern "C" __declspec(dllexport) void WINAPI KelGadgetConfig(HWND owner, KelGadgetInfo* slot) {
  // Without a slot the key is null: the fields then show the defaults and StoreConfig writes
  // nothing.
  g_quesivo.key = slot ? slot->key : HKEY();
  LOGFONTW font = {};
  GetObjectW(GetStockObject(SYSTEM_FONT), sizeof(font), &font);
  font.lfHeight = -12 * GetSystemMetrics(SM_CYSMICON) / 16;
  font.lfWeight = 800;
  font.lfQuality = 6;
  g_dialogFont = CreateFontIndirectW(&font);
  DialogBoxParamW(g_quesivo.module, MAKEINTRESOURCEW(IDD_CONFIG), owner, ConfigProc, 0);
  // The dialog was modal, so its labels are gone by now and nothing draws with the font any more.
  DeleteObject(g_dialogFont);
  g_dialogFont = HFONT();
}
