// The menu objects and the calls that build and read them.
#include "controls/menu.h"

#include <algorithm>

#include "controls/controls.h"
#include "core/device_core.h"
#include <plat/kernel.h>
#include <plat/text.h>

namespace kel {

HMENU MenuTable::Create(DWORD process) {
  if (menus_.size() >= kMaxMenus) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return HMENU();
  }
  // next_ only moves forward here, so the handle of a destroyed menu is not given straight to a
  // new one, and a stale handle fails in Find.
  const HMENU handle(next_);
  next_ += 2;
  menus_[handle.value].process = process;
  return handle;
}

// Sets the last error itself, so callers can just return failure. The pointer holds only while the
// menu stays in the table.
Menu* MenuTable::Find(HMENU menu) {
  auto it = menus_.find(menu.value);
  if (it == menus_.end()) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return nullptr;
  }
  return &it->second;
}

// Takes the submenus along, each through its own table entry; a submenu that is already gone is
// passed over. Sets no error, so DestroyMenu does.
bool MenuTable::Destroy(HMENU menu) {
  auto it = menus_.find(menu.value);
  if (it == menus_.end()) return false;
  // Out of the table first, so that a menu that (wrongly) opens itself ends the recursion.
  std::vector<MenuEntry> entries = std::move(it->second.entries);
  menus_.erase(it);
  for (const MenuEntry& e : entries)
    if (e.flags & MF_POPUP) Destroy(e.submenu);
  return true;
}

// Goes by owner and not through submenus, so a submenu made by another process stays.
void MenuTable::ForgetProcess(DWORD process) {
  std::erase_if(menus_, [process](const auto& entry) { return entry.second.process == process; });
}

}  // namespace kel

using namespace kel;

namespace {

DWORD CallerProcess() {
  Process* p = Core().processes.Current();
  return p ? p->id : 0;
}

// Where an entry is: its menu and index, by position or (searching submenus) by command.
struct Place {
  Menu* menu = nullptr;
  size_t index = 0;
};

// A null menu is accepted, so Find's result can go straight in, and a Place with a null menu means
// not found. By position only this menu counts. By command the search goes depth first: a match
// inside a submenu wins over one in a later entry. The depth limit ends the search where menus
// contain each other.
Place Locate(Menu* menu, UINT item, bool byPosition, int depth = 0) {
  if (!menu || depth > kMaxMenuDepth) return {};
  if (byPosition) return item < menu->entries.size() ? Place{menu, item} : Place{};
  for (size_t i = 0; i < menu->entries.size(); ++i) {
    const MenuEntry& e = menu->entries[i];
    // A popup entry is entered but does not match by command itself, as it has no id of its own.
    if (e.flags & MF_POPUP) {
      if (Place p = Locate(TheControls().menus.Find(e.submenu), item, false, depth + 1); p.menu) return p;
    } else if (!e.Separator() && e.id == item) {
      return {menu, i};
    }
  }
  return {};
}

bool MakeEntry(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR text, MenuEntry* entry) {
  MenuTable& table = TheControls().menus;
  // Flags that describe the call, such as MF_BYPOSITION, are not kept with the entry.
  entry->flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR);
  if (flags & MF_SEPARATOR) {
    entry->flags = MF_SEPARATOR;
    return true;
  }
  if (flags & MF_POPUP) {
    // For a popup the id argument carries the submenu's handle.
    entry->submenu = HMENU(static_cast<uint32_t>(id));
    if (entry->submenu == menu || !table.Find(entry->submenu)) {
      SetLastError(ERROR_INVALID_MENU_HANDLE);
      return false;
    }
  } else {
    entry->id = static_cast<UINT>(id);
  }
  if (text) entry->text.assign(text, wcsnlen(text, kMaxMenuText));
  return true;
}

bool Insert(HMENU handle, Place at, bool append, UINT flags, UINT_PTR id, LPCWSTR text) {
  Menu* menu = TheControls().menus.Find(handle);
  if (!menu) return false;
  // Built before any menu is touched, so a refused entry leaves the menu as it was.
  MenuEntry entry;
  if (!MakeEntry(handle, flags, id, text, &entry)) return false;
  // A command position inside a submenu inserts there.
  Menu* into = append || !at.menu ? menu : at.menu;
  // The limit is that of the receiving menu, which may be a submenu of the one given.
  if (into->entries.size() >= kMaxMenuEntries) {
    SetLastError(ERROR_NOT_ENOUGH_QUOTA);
    return false;
  }
  const size_t index = append || !at.menu ? into->entries.size() : at.index;
  into->entries.insert(into->entries.begin() + static_cast<long>(index), std::move(entry));
  return true;
}

}  // namespace

HMENU CreatePopupMenu() { return TheControls().menus.Create(CallerProcess()); }

BOOL DestroyMenu(HMENU menu) {
  if (TheControls().menus.Destroy(menu)) return TRUE;
  SetLastError(ERROR_INVALID_MENU_HANDLE);
  return FALSE;
}

BOOL IsMenu(HMENU menu) { return TheControls().menus.Find(menu) ? TRUE : FALSE; }

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR text) {
  return Insert(menu, {}, true, flags, id, text) ? TRUE : FALSE;
}

BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCWSTR text) {
  Menu* m = TheControls().menus.Find(menu);
  if (!m) return FALSE;
  const bool byPosition = (flags & MF_BYPOSITION) != 0;
  // In a menu of 3 entries, position 1 inserts before the second entry, while position 3 finds no
  // place and appends.
  const Place at = Locate(m, position, byPosition);
  // Past the end by position appends; a command that is not there fails.
  if (!at.menu && !byPosition) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return Insert(menu, at, !at.menu, flags, id, text) ? TRUE : FALSE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
  const Place at = Locate(TheControls().menus.Find(menu), position, (flags & MF_BYPOSITION) != 0);
  if (!at.menu) return FALSE;
  // Moved out first because the submenu handle is needed after the erase. Destroy comes last, as
  // at.menu may itself go if the menus contain each other.
  MenuEntry removed = std::move(at.menu->entries[at.index]);
  at.menu->entries.erase(at.menu->entries.begin() + static_cast<long>(at.index));
  if (removed.flags & MF_POPUP) TheControls().menus.Destroy(removed.submenu);
  return TRUE;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  const Place at = Locate(TheControls().menus.Find(menu), item, (enable & MF_BYPOSITION) != 0);
  if (!at.menu) return -1;
  MenuEntry& e = at.menu->entries[at.index];
  const UINT before = e.flags & (MF_GRAYED | MF_DISABLED);
  // Both bits are replaced together; MF_ENABLED is 0, so passing it clears them, and the old bits
  // are returned.
  e.flags = (e.flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  return static_cast<BOOL>(before);
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
  const Place at = Locate(TheControls().menus.Find(menu), item, (check & MF_BYPOSITION) != 0);
  // Not 0, which would mean the entry was there and unchecked.
  if (!at.menu) return 0xFFFFFFFFu;
  MenuEntry& e = at.menu->entries[at.index];
  const DWORD before = e.flags & MF_CHECKED;
  e.flags = (e.flags & ~MF_CHECKED) | (check & MF_CHECKED);
  return before;
}

BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOW info) {
  if (!info || info->cbSize < sizeof(MENUITEMINFOW)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const Place at = Locate(TheControls().menus.Find(menu), item, byPosition != 0);
  if (!at.menu) return FALSE;
  const MenuEntry& e = at.menu->entries[at.index];
  if (info->fMask & MIIM_STATE) info->fState = (e.Greyed() ? MFS_GRAYED : 0) | (e.flags & MF_CHECKED);
  if (info->fMask & MIIM_ID) info->wID = e.id;
  if (info->fMask & MIIM_SUBMENU) info->hSubMenu = (e.flags & MF_POPUP) ? e.submenu : HMENU();
  if (info->fMask & MIIM_DATA) info->dwItemData = e.data;
  if (info->fMask & MIIM_TYPE) {
    info->fType = e.Separator() ? MFT_SEPARATOR : MFT_STRING;
    // cch is the buffer size going in and the text length coming out. For "Open", a call without a
    // buffer gives 4; with a buffer of 4 it copies "Ope" and gives 3. A caller therefore needs the
    // length plus 1.
    if (info->dwTypeData && info->cch > 0) {
      lstrcpynW(info->dwTypeData, e.text.c_str(), static_cast<int>(std::min<UINT>(info->cch, 0x7FFFFFFF)));
      info->cch = static_cast<UINT>(wcslen(info->dwTypeData));
    } else {
      info->cch = static_cast<UINT>(e.text.size());
    }
  }
  return TRUE;
}

HMENU GetSubMenu(HMENU menu, int position) {
  Menu* m = TheControls().menus.Find(menu);
  if (!m || position < 0 || static_cast<size_t>(position) >= m->entries.size()) return HMENU();
  const MenuEntry& e = m->entries[static_cast<size_t>(position)];
  return (e.flags & MF_POPUP) ? e.submenu : HMENU();
}

int GetMenuItemCount(HMENU menu) {
  Menu* m = TheControls().menus.Find(menu);
  return m ? static_cast<int>(m->entries.size()) : -1;
}

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS) {
  if (!TheControls().menus.Find(menu)) return FALSE;
  if (!IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  const UINT chosen = RunPopupMenu(menu, flags, x, y, owner, HWND());
  // With TPM_RETURNCMD the chosen command goes back to the caller only; otherwise it is posted, so
  // this call can return before the owner handles it. A choice of 0 posts nothing.
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  if (chosen) PostMessageW(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
  return TRUE;
}
