// Quesivo: the web search gadget. A strip-shaped popup with the engine's mark and name and a
// text box; Up and Down switch among three engines, Action hands the search address to the
// phone's browser and closes the bar.
#include "quesivo.h"

#include <fit_text.h>

// Carries the popup's state in g_quesivo from one entry point to the next. KelGadgetInit takes the
// key and the sizes, the open message builds the label and the text box from them, and the box
// passes its command keys back to the popup. Up and Down step the engine, shown through a posted
// WM_ENGINE_LABEL and a repaint; Action starts the search. A search with keywords ends by posting
// the close message, whose handler frees the fonts.
#define IDC_SEARCH_BOX 1001
#define IDC_ENGINE_LABEL 1005
#define WM_ENGINE_LABEL 0x4F0
#define SEARCH_BOX_STYLE 0x10811080u  // visible, border, tab stop, want-return, auto scroll
#define LABEL_STYLE (WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP)
#define LABEL_TEXT_MAX 64
// Room for the longest prefix, the terminator and 12 characters for each typed one: 259 + 1 + 259
// * 12 = 3368. A UTF-16 unit makes at most three UTF-8 bytes, nine characters as %XX, so a full
// box still fits.
#define ADDRESS_MAX (QUERY_MAX + 1 + QUERY_MAX * 12)

QuesivoState g_quesivo;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) g_quesivo.module = instance;
  return TRUE;
}

extern "C" __declspec(dllexport) INT WINAPI KelGadgetSetInfo(KelGadgetInfo* info) {
  info->wordA = 1;
  info->wordB = 0;
  LoadStringW(g_quesivo.module, IDS_VERSION, info->version, 16);
  LoadStringW(g_quesivo.module, IDS_NAME, info->name, 32);
  LoadStringW(g_quesivo.module, IDS_DESCRIPTION, info->description, 64);
  info->icon = HICON(LoadImageW(g_quesivo.module, MAKEINTRESOURCEW(IDI_SEARCH), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
  return 1;
}

extern "C" __declspec(dllexport) INT WINAPI KelGadgetInit(KelGadgetSize* size) {
  g_quesivo.key = size->key;
  // With 16-pixel small icons R is 18, so a 240-pixel screen gives a popup 204 wide and 40 high:
  // two rows and 4 pixels more.
  g_quesivo.R = GetSystemMetrics(SM_CYSMICON) + 2;
  g_quesivo.width = GetSystemMetrics(SM_CXSCREEN) - 2 * g_quesivo.R;
  size->width = g_quesivo.width;
  size->height = 2 * g_quesivo.R + 4;
  return GADGET_INIT_POPUP;
}

// Up, Down and Action belong to the popup even while the box has the focus; every other key
// and every character edits the text.
static LRESULT CALLBACK SearchBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const int keyMessage = message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN ||
                         message == WM_SYSKEYUP;
  if (keyMessage && (wParam == VK_RETURN || wParam == VK_UP || wParam == VK_DOWN)) {
    PostMessageW(GetParent(hwnd), message, wParam, lParam);
    return 0;
  }
  return CallWindowProcW(g_quesivo.boxProc, hwnd, message, wParam, lParam);
}

static void OpenSearch(HWND hwnd) {
  const int R = g_quesivo.R, width = g_quesivo.width;
  LOGFONTW font = {};
  GetObjectW(GetStockObject(SYSTEM_FONT), sizeof(font), &font);
  font.lfHeight = -13 * GetSystemMetrics(SM_CYSMICON) / 16;
  font.lfWeight = 800;
  font.lfQuality = 6;
  g_quesivo.labelFont = CreateFontIndirectW(&font);
  // The label's line reaches up to the search mark at the right.
  HWND label = CreateWindowExW(0, TEXT("Static"), TEXT(""), LABEL_STYLE, R, 2, width - 2 * R - 2, R - 4, hwnd,
                               HMENU(IDC_ENGINE_LABEL), g_quesivo.module, nullptr);
  DWORD engine = 0;
  // The number indexes the engine names and the strip of marks, so a stored value past the last
  // engine falls back to 0. The type is unsigned, which makes a negative value too large as well.
  if (!ReadGadgetValue(g_quesivo.key, TEXT("default"), REG_DWORD, &engine, sizeof(engine)) || engine >= ENGINE_COUNT)
    engine = 0;
  g_quesivo.engine = static_cast<int>(engine);
  HWND box = CreateWindowExW(0, TEXT("Edit"), TEXT("Type the keywords..."), WS_CHILD | SEARCH_BOX_STYLE, 4, R, width - 8, R,
                             hwnd, HMENU(IDC_SEARCH_BOX), g_quesivo.module, nullptr);
  // The old procedure is kept because SearchBoxProc hands it everything but the command keys;
  // without it the box could not edit.
  if (box)
    g_quesivo.boxProc =
        reinterpret_cast<WNDPROC>(SetWindowLongW(box, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(SearchBoxProc)));
  // Posted, so it is handled after this function has returned, when the label already has its
  // font.
  PostMessageW(hwnd, WM_ENGINE_LABEL, 0, 0);
  if (label) SendMessageW(label, WM_SETFONT, (WPARAM)g_quesivo.labelFont, TRUE);
  if (box) {
    SetFocus(box);
    SendMessageW(box, EM_SETSEL, 0, -1);  // typing replaces the hint
  }
}

// The label on its one line: in the label font, else a lighter or smaller one that fits, else
// cut with "...".
static void SetEngineLabel(HWND popup, const WCHAR* text) {
  HWND label = GetDlgItem(popup, IDC_ENGINE_LABEL);
  if (!label) return;
  RECT r;
  GetClientRect(label, &r);
  HDC dc = GetDC(label);
  HGDIOBJ old = SelectObject(dc, g_quesivo.labelFont);
  // A non-null result means that a new font is now selected in the DC. It is taken over here
  // rather than deleted through RestoreFont, because the label goes on drawing with it.
  HFONT replaced = SelectFittingFont(dc, text, r.right);
  HFONT font = replaced ? static_cast<HFONT>(GetCurrentObject(dc, OBJ_FONT)) : g_quesivo.labelFont;
  WCHAR shown[LABEL_TEXT_MAX];
  CutWithEllipsis(dc, text, r.right, shown, LABEL_TEXT_MAX);
  SelectObject(dc, old);
  ReleaseDC(label, dc);
  SendMessageW(label, WM_SETFONT, (WPARAM)font, FALSE);
  SetWindowTextW(label, shown);
  // The label uses its font without owning it, so the previous fitted font goes only after
  // WM_SETFONT has given the label another one.
  if (g_quesivo.fittedFont) DeleteObject(g_quesivo.fittedFont);
  g_quesivo.fittedFont = replaced ? font : HFONT();
}

static void Paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client;
  GetClientRect(hwnd, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  HBITMAP marks = LoadBitmapW(g_quesivo.module, MAKEINTRESOURCEW(IDB_ENGINES));
  if (marks) {
    const int R = g_quesivo.R, at = (R - 16) / 2;
    const COLORREF white = RGB(255, 255, 255);
    // The bitmap is a row of 16-pixel marks: engine 2 starts at x = 32, and the mark at x = 48
    // follows the three engines. White counts as transparent.
    TransparentImage(dc, at, at, 16, 16, marks, 16 * g_quesivo.engine, 0, 16, 16, white);
    TransparentImage(dc, g_quesivo.width - R, at, 16, 16, marks, 48, 0, 16, 16, white);
    DeleteObject(marks);
  }
  EndPaint(hwnd, &ps);
}

static void Search(HWND hwnd) {
  WCHAR keywords[QUERY_MAX + 1] = {};
  GetDlgItemTextW(hwnd, IDC_SEARCH_BOX, keywords, QUERY_MAX + 1);
  // With nothing typed the hint takes the place of the engine's name and the popup stays open; the
  // next Up or Down posts WM_ENGINE_LABEL and brings the name back.
  if (!keywords[0]) {
    SetEngineLabel(hwnd, TEXT("Please Insert The Keyword..."));
    return;
  }
  WCHAR prefix[QUERY_MAX + 1];
  EnginePrefix(g_quesivo.key, g_quesivo.engine, prefix, QUERY_MAX + 1);
  WCHAR address[ADDRESS_MAX];
  if (BuildSearchAddress(prefix, keywords, address, ADDRESS_MAX)) {
    SHELLEXECUTEINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOCLOSEPROCESS;
    info.hwnd = hwnd;
    info.lpFile = TEXT(":MSPIE");
    info.lpParameters = address;
    info.nShow = SW_SHOW;
    if (ShellExecuteEx(&info) && info.hProcess) CloseHandle(info.hProcess);
  }
  PostMessageW(hwnd, WM_KEL_GADGETCLOSE, GADGET_CLOSE_SEARCHED, 0);  // a failed start is not reported
}

static void SearchKey(HWND hwnd, WPARAM key) {
  switch (key) {
    case VK_UP:
      g_quesivo.engine = g_quesivo.engine == 0 ? ENGINE_COUNT - 1 : g_quesivo.engine - 1;
      break;
    case VK_DOWN:
      g_quesivo.engine = g_quesivo.engine == ENGINE_COUNT - 1 ? 0 : g_quesivo.engine + 1;
      break;
    case VK_RETURN:
      Search(hwnd);
      return;
    default:
      return;
  }
  PostMessageW(hwnd, WM_ENGINE_LABEL, 0, 0);
  RedrawWindow(hwnd, nullptr, HRGN(), RDW_INVALIDATE | RDW_UPDATENOW);
}

extern "C" __declspec(dllexport) LRESULT CALLBACK
    KelGadgetCallback(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEL_GADGETOPEN:
      OpenSearch(hwnd);
      break;
    case WM_ENGINE_LABEL:
      SetEngineLabel(hwnd, g_engineNames[g_quesivo.engine]);
      RedrawWindow(hwnd, nullptr, HRGN(), RDW_INVALIDATE | RDW_UPDATENOW);
      return 0;
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    case WM_KEYDOWN:
      // A held key searches only once: an auto-repeat carries the previous-state bit, or a count.
      if (LOWORD(lParam) != 1 || (HIWORD(lParam) & KF_REPEAT)) return 0;
      SearchKey(hwnd, wParam);
      break;
    case WM_KEL_GADGETCLOSE:
      if (g_quesivo.labelFont) DeleteObject(g_quesivo.labelFont);
      if (g_quesivo.fittedFont) DeleteObject(g_quesivo.fittedFont);
      // g_quesivo outlives the popup; cleared handles keep the next SetEngineLabel from deleting a
      // font that is already gone.
      g_quesivo.labelFont = g_quesivo.fittedFont = HFONT();
      return wParam == GADGET_CLOSE_SEARCHED ? GADGET_ANSWER_STARTED : 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}
