// appman.exe: the phone's own Start menu ("MSStart", "Start"), which the Start key opens through
// the phone's Start command. It lists the Start Menu folder (in the order the phone keeps, then
// by name), each entry with its icon and name; Up and Down move, Action, the left soft key or a
// digit opens an entry (a folder opens in place), Back goes up a folder or closes the menu.
#include <algorithm>
#include <memory>
#include <vector>

#include "handset/handset_internal.h"
#include "handset/shell_look.h"

namespace kel::sim {

namespace {

constexpr char16_t kStartClass[] = u"MSStart";
constexpr char16_t kStartMenuFolder[] = u"\\Windows\\Start Menu";

struct Entry {
  std::u16string path;
  std::u16string name;
  // A bare handle that copies of the entry share. Entry does not destroy it, so sorting and vector
  // growth may move entries freely; StartMenu::Clear is what releases it.
  HICON icon;
  bool folder = false;
};

struct StartMenu {
  std::u16string folder = kStartMenuFolder;
  std::vector<Entry> entries;
  int selected = 0;
  int top = 0;  // the first entry shown

  StartMenu() = default;
  // A copy would hold the same icon handles, and both destructors would destroy them.
  StartMenu(const StartMenu&) = delete;
  StartMenu& operator=(const StartMenu&) = delete;
  ~StartMenu() { Clear(); }
  void Clear() {
    for (Entry& e : entries)
      if (e.icon) DestroyIcon(e.icon);
    entries.clear();
  }
};

// The names of HKCU "\SOFTWARE\Microsoft\Shell\StartMenu" "Order": the phone's order of the
// Start Menu folder's own entries.
std::vector<std::u16string> StartMenuOrder() {
  std::vector<std::u16string> names;
  HKEY key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, u"\\SOFTWARE\\Microsoft\\Shell\\StartMenu", 0, KEY_READ, &key) != ERROR_SUCCESS)
    return names;
  WCHAR text[2048] = {};
  // The buffer starts zeroed and the query may fill all but its last two characters, so the text
  // ends in nulls even if the stored value lacks them. A longer value makes the query fail, and
  // the order is then empty.
  DWORD type = 0, size = sizeof(text) - 2 * sizeof(WCHAR);
  if (RegQueryValueExW(key, u"Order", nullptr, &type, reinterpret_cast<LPBYTE>(text), &size) == ERROR_SUCCESS &&
      type == REG_MULTI_SZ) {
    const size_t count = size / sizeof(WCHAR);
    // Steps from string to string until an empty one or the end of the data. For "A", "BC" and the
    // closing null, count is 6: i goes 0, 2, 5, and text[5] is null, which ends the loop.
    for (size_t i = 0; i < count && text[i];) {
      const size_t length = wcsnlen(text + i, count - i);
      names.emplace_back(text + i, length);
      i += length + 1;
    }
  }
  RegCloseKey(key);
  return names;
}

// Rebuilds the list from menu.folder and puts the selection and scroll position back to the start.
// The old icons are released first; a folder that can't be listed leaves the menu empty.
void Load(StartMenu& menu) {
  menu.Clear();
  menu.selected = menu.top = 0;
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW((menu.folder + u"\\*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE || !find) return;
  do {
    // In a do-while loop, continue still evaluates the condition, so the search moves on to the
    // next file.
    if (found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) continue;
    Entry e;
    e.path = menu.folder + u"\\" + found.cFileName;
    e.folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    SHFILEINFO info{};
    if (SHGetFileInfo(e.path.c_str(), 0, &info, sizeof(info), SHGFI_ICON | SHGFI_SMALLICON | SHGFI_DISPLAYNAME)) {
      e.name = info.szDisplayName;
      e.icon = info.hIcon;
    } else {
      e.name = found.cFileName;
    }
    menu.entries.push_back(std::move(e));
  } while (FindNextFileW(find, &found));
  FindClose(find);
  // The kept order applies to the top folder alone; in a subfolder each entry gets the same rank,
  // and the name decides.
  const std::vector<std::u16string> order = menu.folder == kStartMenuFolder ? StartMenuOrder() : std::vector<std::u16string>();
  auto rank = [&order](const Entry& e) {
    // The order is matched against the file name in the path, extension included, because e.name
    // may be a display name that differs from it.
    const std::u16string file = e.path.substr(e.path.find_last_of(u'\\') + 1);
    for (size_t i = 0; i < order.size(); ++i)
      if (_wcsicmp(order[i].c_str(), file.c_str()) == 0) return i;
    // One past the last listed position, so entries the order does not mention come after those it
    // does. With three names listed, they all rank 3 and sort by name among themselves.
    return order.size();
  };
  std::stable_sort(menu.entries.begin(), menu.entries.end(), [&](const Entry& a, const Entry& b) {
    const size_t ra = rank(a), rb = rank(b);
    return ra != rb ? ra < rb : _wcsicmp(a.name.c_str(), b.name.c_str()) < 0;
  });
}

struct Layout {
  int header;  // the title band
  int rowHeight;
  int rows;  // entries that fit
};

Layout LayoutOf(HWND hwnd) {
  const Metrics m = ScreenMetrics();
  RECT client;
  GetClientRect(hwnd, &client);
  Layout l{m.row, std::max(m.icon + 6, m.row), 0};
  // Leaves out the title band and one more row at the bottom. A client height of 294 with a row of
  // 26 and an icon of 16 gives rowHeight 26 and (294 - 26 - 26) / 26 = 9 rows. The minimum of 1
  // keeps Select's scrolling valid in a very low window.
  l.rows = std::max(1, static_cast<int>((client.bottom - l.header - m.row) / l.rowHeight));
  return l;
}

void Paint(HWND hwnd, const StartMenu& menu) {
  const Layout l = LayoutOf(hwnd);
  const std::u16string title =
      menu.folder == kStartMenuFolder ? u"Start" : menu.folder.substr(menu.folder.find_last_of(u'\\') + 1);
  PaintPage(hwnd, title.c_str(), [&menu, &l](HDC dc, const RECT& client, const Metrics& m) {
    const int pad = m.row / 4;
    ScopedFont font(dc, m.row * 11 / 20, false);
    for (int row = 0; row < l.rows && menu.top + row < static_cast<int>(menu.entries.size()); ++row) {
      const int index = menu.top + row;
      const Entry& e = menu.entries[static_cast<size_t>(index)];
      const RECT r{0, l.header + row * l.rowHeight, client.right, l.header + (row + 1) * l.rowHeight};
      const bool selected = index == menu.selected;
      if (selected) Fill(dc, r, colour::kSelection);
      if (e.icon)
        DrawIconEx(dc, pad, r.top + (l.rowHeight - m.icon) / 2, e.icon, m.icon, m.icon, 0, HBRUSH(), DI_NORMAL);
      WCHAR label[MAX_PATH + 8];
      // The number belongs to the entry's place in the whole list, not to its row on the screen,
      // so it matches the digit keys in StartProc even when the list is scrolled. Entries from the
      // tenth on have no digit and are indented instead.
      if (index < 9)
        wsprintfW(label, u"%i  %s", index + 1, e.name.c_str());
      else
        wsprintfW(label, u"   %s", e.name.c_str());
      Text(dc, label, RECT{pad * 2 + m.icon, r.top, client.right - pad, r.bottom}, DT_LEFT | DT_VCENTER,
           selected ? colour::kSelectionText : colour::kPageText);
    }
  });
}

void Select(HWND hwnd, StartMenu& menu, int index) {
  const int count = static_cast<int>(menu.entries.size());
  // Also keeps the remainder below from dividing by zero.
  if (count == 0) return;
  // Wraps at both ends. With 5 entries, -1 becomes (-1 + 5) % 5 = 4 and 5 becomes 0; adding count
  // is needed because % keeps the sign of a negative index.
  menu.selected = (index % count + count) % count;
  const int rows = LayoutOf(hwnd).rows;
  if (menu.selected < menu.top) menu.top = menu.selected;
  // Scrolls just far enough to make the selection the last visible row: with 9 rows and top at 0,
  // selecting index 9 sets top to 1.
  if (menu.selected >= menu.top + rows) menu.top = menu.selected - rows + 1;
  InvalidateRect(hwnd, nullptr, FALSE);
}

// The folder is taken by value because Open passes the path of an entry, which Load destroys when
// it clears the list.
void OpenFolder(HWND hwnd, StartMenu& menu, std::u16string folder) {
  menu.folder = std::move(folder);
  Load(menu);
  InvalidateRect(hwnd, nullptr, FALSE);
}

void Open(HWND hwnd, StartMenu& menu, int index) {
  // Turns away a digit beyond the end of the list, and Action on an empty menu, where selected is
  // 0 but there is no entry.
  if (index < 0 || index >= static_cast<int>(menu.entries.size())) return;
  const Entry& e = menu.entries[static_cast<size_t>(index)];
  if (e.folder) {
    OpenFolder(hwnd, menu, e.path);
    return;
  }
  // Copied so that the start below does not depend on the menu's entries once its window is gone.
  const std::u16string path = e.path;
  DestroyWindow(hwnd);  // the menu makes way for what it started
  ShellRun(path.c_str(), nullptr);
}

void Back(HWND hwnd, StartMenu& menu) {
  if (menu.folder == kStartMenuFolder) {
    DestroyWindow(hwnd);
    return;
  }
  // Each subfolder's path was built by adding a name to its parent's, so cutting at the last
  // backslash leads back to exactly kStartMenuFolder, where the next Back closes the menu. The
  // parent is read afresh, with its first entry selected.
  OpenFolder(hwnd, menu, menu.folder.substr(0, menu.folder.find_last_of(u'\\')));
}

LRESULT CALLBACK StartProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  StartMenu* menu = StateOf<StartMenu>(hwnd, message, lParam);
  if (!menu) return DefWindowProcW(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      Load(*menu);
      CreatePhoneBar(hwnd, reinterpret_cast<CREATESTRUCTW*>(lParam)->hInstance, kStartBar);
      return 0;
    case WM_PAINT:
      Paint(hwnd, *menu);
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_UP) Select(hwnd, *menu, menu->selected - 1);
      if (wParam == VK_DOWN) Select(hwnd, *menu, menu->selected + 1);
      if (wParam == VK_RETURN) Open(hwnd, *menu, menu->selected);
      // '1' opens index 0 and '9' index 8, whether or not the entry is in view.
      if (wParam >= '1' && wParam <= '9') Open(hwnd, *menu, static_cast<int>(wParam - '1'));
      if (wParam == VK_ESCAPE) Back(hwnd, *menu);
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kStartSelectCommand) Open(hwnd, *menu, menu->selected);
      if (LOWORD(wParam) == kStartBackCommand) Back(hwnd, *menu);
      return 0;
    default:
      return DefPageProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

int StartMenuMain(HINSTANCE instance, LPWSTR) {
  // One Start menu: starting it again brings it forward.
  if (HWND shown = FindWindowW(kStartClass, nullptr)) {
    // Setting the foreground window does not make a hidden window visible, so it is shown first.
    ShowWindow(shown, SW_SHOW);
    SetForegroundWindow(shown);
    return 0;
  }
  // Owned here for as long as the messages run, since the window works on this object through a
  // plain pointer; leaving the function releases the icons that are still loaded.
  auto menu = std::make_unique<StartMenu>();
  if (!CreatePage(instance, kStartClass, StartProc, u"Start", menu.get())) return 1;
  return RunMessages();
}

}  // namespace kel::sim
