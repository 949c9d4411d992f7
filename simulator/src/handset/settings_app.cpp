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
#include <aygshell.h>

namespace kel::sim {

namespace {

constexpr char16_t kSettingsClass[] = u"Settings";
constexpr char16_t kRemoveTitle[] = u"Remove Programs";
enum class Page { Settings, RemovePrograms };
// The left soft key's command, taken once the bar has returned: removing a program can end the
// program that dresses the phone's bars, whose window procedure the command came through.
constexpr UINT kTakeLater = WM_APP + 1;

struct SettingsWindow {
  Page page = Page::Settings;
  std::vector<std::u16string> entries;
  int selected = 0;
};

// The text of the soft key with that command; null hides the key.
void SetSoftKey(HWND bar, UINT command, const WCHAR* text) {
  WCHAR copy[32] = {};
  if (text) lstrcpynW(copy, text, 32);
  TBBUTTONINFOW info{};
  info.cbSize = sizeof(info);
  info.dwMask = TBIF_TEXT | TBIF_STATE;
  info.pszText = copy;
  info.fsState = text ? TBSTATE_ENABLED : TBSTATE_HIDDEN;
  SendMessageW(bar, TB_SETBUTTONINFOW, command, reinterpret_cast<LPARAM>(&info));
}

void Show(HWND hwnd, SettingsWindow& w, Page page) {
  w.page = page;
  w.selected = 0;
  w.entries = page == Page::Settings ? std::vector<std::u16string>{kRemoveTitle} : InstalledProgramNames();
  const HWND bar = SHFindMenuBar(hwnd);
  SetSoftKey(bar, kSettingsTakeCommand, page == Page::Settings ? u"Select" : w.entries.empty() ? nullptr : u"Remove");
  SetSoftKey(bar, kSettingsBackCommand, page == Page::Settings ? u"Done" : u"Back");
  SetWindowTextW(hwnd, page == Page::Settings ? u"Settings" : kRemoveTitle);
  InvalidateRect(hwnd, nullptr, FALSE);
}

void Paint(HWND hwnd, const SettingsWindow& w) {
  const WCHAR* title = w.page == Page::Settings ? u"Settings" : kRemoveTitle;
  PaintPage(hwnd, title, [&w](HDC dc, const RECT& client, const Metrics& m) {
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
  });
}

void Take(HWND hwnd, SettingsWindow& w) {
  // Also covers the empty list, where selected is 0 and the size is 0; the Action key arrives here
  // even when the left soft key is blank.
  if (w.selected >= static_cast<int>(w.entries.size())) return;
  if (w.page == Page::Settings) {
    Show(hwnd, w, Page::RemovePrograms);
    return;
  }
  // A copy, because the message box handles messages while it waits and Show replaces the entries.
  const std::u16string name = w.entries[static_cast<size_t>(w.selected)];
  const std::u16string question = u"\"" + name + u"\" will be removed from the phone. Continue?";
  if (MessageBoxW(hwnd, question.c_str(), kRemoveTitle, MB_YESNO | MB_ICONQUESTION) == IDYES) RemoveProgram(hwnd, name);
  // Reads the list again after either answer, which also moves the selection back to the top.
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
      CreatePhoneBar(hwnd, reinterpret_cast<CREATESTRUCTW*>(lParam)->hInstance, kSettingsBar);
      Show(hwnd, *w, Page::Settings);
      return 0;
    case WM_PAINT:
      Paint(hwnd, *w);
      return 0;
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
    case kTakeLater:
      Take(hwnd, *w);
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kSettingsTakeCommand) PostMessageW(hwnd, kTakeLater, 0, 0);
      if (LOWORD(wParam) == kSettingsBackCommand) Back(hwnd, *w);
      return 0;
    default:
      return DefPageProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

int SettingsMain(HINSTANCE instance, LPWSTR) {
  // One Settings window: starting it again brings it forward.
  if (HWND shown = FindWindowW(kSettingsClass, nullptr)) {
    SetForegroundWindow(shown);
    return 0;
  }
  auto w = std::make_unique<SettingsWindow>();
  if (!CreatePage(instance, kSettingsClass, SettingsProc, u"Settings", w.get())) return 1;
  return RunMessages();
}

}  // namespace kel::sim
