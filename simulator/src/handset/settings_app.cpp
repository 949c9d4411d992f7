// settings.exe: the phone's Settings ("Settings"), as far as the handset needs it: its list
// holds Remove Programs, which lists the programs the package installer installed and removes
// the chosen one. Up and Down move, Action or the left soft key takes the entry, Back (or the
// right soft key) goes back a page and then closes.
#include <algorithm>
#include <memory>
#include <vector>

#include "handset/handset_internal.h"
#include "handset/installer.h"
#include "handset/shell_look.h"

namespace kel::sim {

namespace {

constexpr char16_t kSettingsClass[] = u"Settings";
constexpr char16_t kRemoveTitle[] = u"Remove Programs";
enum : UINT { kCommandTake = 1, kCommandBack = 2 };
enum class Page { Settings, RemovePrograms };

struct SettingsWindow {
  Page page = Page::Settings;
  std::vector<std::u16string> entries;
  int selected = 0;
  SoftKeys keys{u"Select", kCommandTake, u"Done", kCommandBack};
};

void Show(HWND hwnd, SettingsWindow& w, Page page) {
  w.page = page;
  w.selected = 0;
  if (page == Page::Settings) {
    w.entries = {kRemoveTitle};
    w.keys.left = u"Select";
    w.keys.right = u"Done";
  } else {
    w.entries = InstalledProgramNames();
    w.keys.left = w.entries.empty() ? nullptr : u"Remove";
    w.keys.right = u"Back";
  }
  SetWindowTextW(hwnd, page == Page::Settings ? u"Settings" : kRemoveTitle);
  InvalidateRect(hwnd, nullptr, FALSE);
  if (HWND bar = FindSoftKeyBar(hwnd)) InvalidateRect(bar, nullptr, FALSE);
}

void Paint(HWND hwnd, const SettingsWindow& w) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  const Metrics m = ScreenMetrics();
  RECT client;
  GetClientRect(hwnd, &client);
  DrawPageHeading(dc, client, w.page == Page::Settings ? u"Settings" : kRemoveTitle, m.row);
  const int pad = m.row / 4;
  ScopedFont font(dc, m.row * 11 / 20, false);
  if (w.entries.empty())
    Text(dc, u"No programs to remove.", RECT{pad, m.row, client.right - pad, 2 * m.row}, DT_LEFT | DT_VCENTER,
         colour::kPageText);
  for (size_t i = 0; i < w.entries.size(); ++i) {
    const RECT r{0, m.row * static_cast<int>(i + 1), client.right, m.row * static_cast<int>(i + 2)};
    if (r.bottom > client.bottom - m.row) break;
    const bool selected = static_cast<int>(i) == w.selected;
    if (selected) Fill(dc, r, colour::kSelection);
    Text(dc, w.entries[i].c_str(), RECT{pad, r.top, r.right - pad, r.bottom}, DT_LEFT | DT_VCENTER,
         selected ? colour::kSelectionText : colour::kPageText);
  }
  EndPaint(hwnd, &ps);
}

void Take(HWND hwnd, SettingsWindow& w) {
  if (w.selected >= static_cast<int>(w.entries.size())) return;
  if (w.page == Page::Settings) {
    Show(hwnd, w, Page::RemovePrograms);
    return;
  }
  const std::u16string name = w.entries[static_cast<size_t>(w.selected)];
  const std::u16string question = u"\"" + name + u"\" will be removed from the phone. Continue?";
  if (MessageBoxW(hwnd, question.c_str(), kRemoveTitle, MB_YESNO | MB_ICONQUESTION) == IDYES) RemoveProgram(hwnd, name);
  Show(hwnd, w, Page::RemovePrograms);
}

void Back(HWND hwnd, SettingsWindow& w) {
  if (w.page == Page::RemovePrograms)
    Show(hwnd, w, Page::Settings);
  else
    DestroyWindow(hwnd);
}

LRESULT CALLBACK SettingsProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  SettingsWindow* w = StateOf<SettingsWindow>(hwnd, message, lParam);
  if (!w) return DefWindowProcW(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      CreateSoftKeys(hwnd, reinterpret_cast<CREATESTRUCTW*>(lParam)->hInstance, &w->keys);
      Show(hwnd, *w, Page::Settings);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_PAINT:
      Paint(hwnd, *w);
      return 0;
    case WM_SETTINGCHANGE:  // the screen turned
      FitPage(hwnd);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_KEYDOWN: {
      const int count = static_cast<int>(w->entries.size());
      if ((wParam == VK_UP || wParam == VK_DOWN) && count > 0) {
        w->selected = (w->selected + (wParam == VK_UP ? count - 1 : 1)) % count;
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      if (wParam == VK_RETURN) Take(hwnd, *w);
      if (wParam == VK_ESCAPE) Back(hwnd, *w);
      return 0;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == kCommandTake) Take(hwnd, *w);
      if (LOWORD(wParam) == kCommandBack) Back(hwnd, *w);
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace

int SettingsMain(HINSTANCE instance, LPWSTR) {
  // One Settings window: starting it again brings it forward.
  if (HWND shown = FindWindowW(kSettingsClass, nullptr)) {
    SetForegroundWindow(shown);
    return 0;
  }
  WNDCLASSW wc{};
  wc.lpfnWndProc = SettingsProc;
  wc.hInstance = instance;
  wc.lpszClassName = kSettingsClass;
  if (!RegisterClassW(&wc)) return 1;
  auto w = std::make_unique<SettingsWindow>();
  const Metrics m = ScreenMetrics();
  if (!CreateWindowExW(0, kSettingsClass, u"Settings", WS_POPUP | WS_VISIBLE, 0, m.row, m.width, m.height - m.row,
                       HWND(), HMENU(), instance, w.get()))
    return 1;
  MSG msg;
  while (GetMessageW(&msg, HWND(), 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}

}  // namespace kel::sim
