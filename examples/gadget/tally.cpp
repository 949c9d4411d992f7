// Tally: the example gadget library. A counter in a small popup: Action counts one up, 0 sets
// the count back to zero, # ends the popup and the bar together; Back and the other closing
// keys return to the bar. The count lives in the gadget's own registry key, so it survives the
// bar closing and the phone restarting, and the gadget panel's Configuration offers to clear it.
//
// It uses every part of the contract with the host (kel_gadget.h): the description taken from
// its resources, the popup it asks for, the two messages of the popup's life, its own close
// code with the answer that closes the bar, and the optional configuration entry.
#include <windows.h>

#include "kel_gadget.h"

// Resources (Tally.krc): the strings and the icon every gadget library carries.
#define IDS_NAME 101
#define IDS_DESCRIPTION 102
#define IDS_VERSION 103
#define IDS_CLEAR 104
#define IDS_HINT 105
#define IDI_TALLY 102

#define KEY_ZERO 0x30         // the 0 key
#define KEY_HASH VK_F9        // the # key
#define KEY_REPEAT 0x40000000 // lParam of WM_KEYDOWN: the key was already down

struct TallyState {
  HINSTANCE module;  // this library, to load its resources
  HKEY key;          // the gadget's registry key: the host's, never closed here
  DWORD count;
  int unit;          // the small-icon height: every size of the popup follows it
};

static TallyState g_tally;

// The stored count; 0 when there is none yet.
static DWORD ReadCount(HKEY key) {
  DWORD count = 0, type = 0, size = sizeof(count);
  if (RegQueryValueExW(key, TEXT("count"), nullptr, &type, reinterpret_cast<BYTE*>(&count), &size) != ERROR_SUCCESS ||
      type != REG_DWORD)
    count = 0;
  return count;
}

static void WriteCount(HKEY key, DWORD count) {
  RegSetValueExW(key, TEXT("count"), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&count), sizeof(count));
}

static HFONT CreateTextFont(int height, int weight) {
  LOGFONTW font = {};
  font.lfHeight = -height;
  font.lfWeight = weight;
  font.lfQuality = ANTIALIASED_QUALITY;
  return CreateFontIndirectW(&font);
}

// The popup is drawn into a back buffer and copied to the screen in one step.
static void Paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client;
  GetClientRect(hwnd, &client);
  HDC back = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
  HGDIOBJ oldBitmap = SelectObject(back, bitmap);

  HBRUSH paper = CreateSolidBrush(RGB(244, 247, 251));
  FillRect(back, &client, paper);
  DeleteObject(paper);
  SetBkMode(back, TRANSPARENT);

  WCHAR number[12];
  wsprintfW(number, TEXT("%u"), g_tally.count);
  HFONT big = CreateTextFont(2 * g_tally.unit, FW_BOLD);
  HGDIOBJ oldFont = SelectObject(back, big);
  SetTextColor(back, RGB(39, 49, 61));
  RECT top = {0, 0, client.right, client.bottom - g_tally.unit};
  DrawTextW(back, number, -1, &top, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);

  HFONT small = CreateTextFont(g_tally.unit * 2 / 3, FW_NORMAL);
  SelectObject(back, small);
  SetTextColor(back, RGB(96, 106, 120));
  WCHAR hint[64];
  LoadStringW(g_tally.module, IDS_HINT, hint, 64);
  RECT bottom = {0, client.bottom - g_tally.unit - 2, client.right, client.bottom};
  DrawTextW(back, hint, -1, &bottom, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(back, oldFont);
  DeleteObject(small);
  DeleteObject(big);

  BitBlt(dc, 0, 0, client.right, client.bottom, back, 0, 0, SRCCOPY);
  SelectObject(back, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(back);
  EndPaint(hwnd, &ps);
}

static void SetCount(HWND hwnd, DWORD count) {
  g_tally.count = count;
  WriteCount(g_tally.key, count);
  InvalidateRect(hwnd, nullptr, FALSE);
}

// The platform calls this when it loads and frees the library; the module handle is kept for
// the resources.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) g_tally.module = instance;
  return TRUE;
}

// Right after every load: describe the gadget. The host has zeroed the block and put the key
// in it; nonzero accepts the gadget.
extern "C" __declspec(dllexport) INT WINAPI KelGadgetSetInfo(KelGadgetInfo* info) {
  info->wordA = 1;
  info->wordB = 0;
  LoadStringW(g_tally.module, IDS_VERSION, info->version, 16);
  LoadStringW(g_tally.module, IDS_NAME, info->name, 32);
  LoadStringW(g_tally.module, IDS_DESCRIPTION, info->description, 64);
  info->icon = HICON(LoadImageW(g_tally.module, MAKEINTRESOURCEW(IDI_TALLY), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                GetSystemMetrics(SM_CYSMICON), 0));
  return 1;
}

// Every time the user picks the gadget in the bar: ask for a popup seven icons wide and four
// high.
extern "C" __declspec(dllexport) INT WINAPI KelGadgetInit(KelGadgetSize* size) {
  g_tally.key = size->key;
  g_tally.unit = GetSystemMetrics(SM_CYSMICON);
  size->width = 7 * g_tally.unit;
  size->height = 4 * g_tally.unit;
  return GADGET_INIT_POPUP;
}

// The popup's window procedure.
extern "C" __declspec(dllexport) LRESULT CALLBACK
    KelGadgetCallback(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEL_GADGETOPEN:
      g_tally.count = ReadCount(g_tally.key);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // Paint covers the whole popup
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    case WM_KEYDOWN:
      if (lParam & KEY_REPEAT) return 0;  // a held key counts once
      if (wParam == VK_RETURN) SetCount(hwnd, g_tally.count + 1);
      else if (wParam == KEY_ZERO) SetCount(hwnd, 0);
      else if (wParam == KEY_HASH) PostMessageW(hwnd, WM_KEL_GADGETCLOSE, GADGET_CLOSE_DONE, 0);
      return 0;
    case WM_KEL_GADGETCLOSE:
      // Nothing was made for the popup that outlives a paint; the count is already stored. The
      // gadget's own close code ends the bar too, the host's (a closing key) returns to it.
      return wParam == GADGET_CLOSE_DONE ? GADGET_ANSWER_CLOSE_BAR : 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// From the gadget panel's Configuration: offer to clear the count, through the slot's key.
extern "C" __declspec(dllexport) void WINAPI KelGadgetConfig(HWND owner, KelGadgetInfo* slot) {
  WCHAR question[64];
  LoadStringW(g_tally.module, IDS_CLEAR, question, 64);
  if (MessageBoxW(owner, question, slot->name, MB_YESNO | MB_ICONQUESTION) == IDYES) WriteCount(slot->key, 0);
}
