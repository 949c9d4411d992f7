// Menus: the phone's table of menu objects behind HMENU, and the popup that runs one.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include <plat/controls.h>

namespace kel {

struct MenuEntry {
  UINT flags = 0;  // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_POPUP, MF_SEPARATOR
  UINT id = 0;
  HMENU submenu;
  std::u16string text;
  ULONG_PTR data = 0;

  bool Separator() const { return (flags & MF_SEPARATOR) != 0; }
  bool Greyed() const { return (flags & (MF_GRAYED | MF_DISABLED)) != 0; }
  bool Selectable() const { return !Separator() && !Greyed(); }
};

struct Menu {
  DWORD process = 0;  // that made it; its end destroys it
  std::vector<MenuEntry> entries;
};

inline constexpr size_t kMaxMenus = 10000;
inline constexpr size_t kMaxMenuEntries = 256;
inline constexpr size_t kMaxMenuText = 259;
inline constexpr int kMaxMenuDepth = 8;

class MenuTable {
 public:
  HMENU Create(DWORD process);
  // The menu of a handle, or null with ERROR_INVALID_MENU_HANDLE.
  Menu* Find(HMENU menu);
  // Destroys a menu and the submenus its entries open.
  bool Destroy(HMENU menu);
  void ForgetProcess(DWORD process);

 private:
  std::unordered_map<uint32_t, Menu> menus_;
  uint32_t next_ = 0x00030001;  // never reused, so a stale handle finds nothing
};

// Runs a popup menu on the calling thread (see TrackPopupMenuEx) and returns the chosen command,
// 0 when dismissed. A soft-key bar opening its button's menu passes itself as bar: the right
// soft key that opened the menu is then still held.
UINT RunPopupMenu(HMENU menu, UINT flags, int x, int y, HWND owner, HWND bar);
// A soft key that reached a bar while the bar's menu is open; true when the menu took it.
bool OpenMenuSoftKey(HWND bar, BYTE vk, bool down);

}  // namespace kel
