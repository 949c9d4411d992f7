// The Gadgets page's work on the Gadgets key: each action loads the whole set, changes the
// registry and unloads the set again; nothing is kept between actions.
#include <strsafe.h>

#include "core/app_state.h"
#include "core/settings.h"
#include "gadgethost/gadgets.h"
#include "panels/gadget_panel.h"
#include "panels/settings_pages.h"

static void WriteOrder(const GadgetSlot* slot, DWORD order) {
  WCHAR path[MAX_PATH];
  StringCchPrintfW(path, MAX_PATH, GADGETS_KEY TEXT("\\%s"), slot->subKey);
  WriteRegValue(HKEY_CURRENT_USER, path, TEXT("order"), REG_DWORD, &order);
}

// Each loaded slot gets its position plus one, which closes gaps: stored orders 2, 5 and 9 become
// 1, 2 and 3.
int RenumberGadgets() {
  GadgetSet set;
  LoadAllGadgets(&set);
  for (int i = 0; i < set.count; ++i) WriteOrder(&set.slots[i], static_cast<DWORD>(i + 1));
  const int count = set.count;
  UnloadAllGadgets(&set);
  return count;
}

int FreeGadgetSubkey() {
  for (int k = 1;; ++k) {
    WCHAR path[MAX_PATH];
    DWORD order;
    StringCchPrintfW(path, ARRAYSIZE(path), GADGETS_KEY TEXT("\\%i"), k);
    if (ReadRegValue(HKEY_CURRENT_USER, path, TEXT("order"), REG_DWORD, &order, 0) != 4) return k;
  }
}

int AddGadgetByName(HWND owner, const WCHAR* name) {
  const int count = RenumberGadgets();
  GadgetSlot slot = {};
  lstrcpynW(slot.regName, name, MAX_PATH);
  if (!LoadGadget(&slot)) return 0;
  const int k = FreeGadgetSubkey();
  WCHAR path[MAX_PATH];
  StringCchPrintfW(path, ARRAYSIZE(path), GADGETS_KEY TEXT("\\%i"), k);
  const DWORD order = static_cast<DWORD>(count + 1);
  WriteRegValue(HKEY_CURRENT_USER, path, TEXT("name"), REG_SZ, name);
  WriteRegValue(HKEY_CURRENT_USER, path, TEXT("order"), REG_DWORD, &order);
  // Loaded once more with its own key, so that its configuration lands there.
  UnloadGadget(&slot);
  StringCchPrintfW(slot.subKey, ARRAYSIZE(slot.subKey), TEXT("%i"), k);
  if (LoadGadget(&slot)) {
    if (KelGadgetConfigProc config = GetGadgetConfig(&slot)) config(owner, &slot.info);
    UnloadGadget(&slot);
  }
  return 1;
}

int GadgetRowAction(HWND owner, const WCHAR* subKey, int action) {
  GadgetSet set;
  LoadAllGadgets(&set);
  int at = -1;
  for (int i = 0; i < set.count; ++i)
    if (wcscmp(set.slots[i].subKey, subKey) == 0) at = i;
  int target = at;
  WCHAR doomed[GADGET_SUBKEY_MAX + 1] = {};
  if (at < 0) {
    target = -1;  // it no longer loads: the list is only filled again
  } else if (action == GADGET_MOVE_UP || action == GADGET_MOVE_DOWN) {
    const int other = action == GADGET_MOVE_UP ? at - 1 : at + 1;
    if (other >= 0 && other < set.count) {
      // The two orders are swapped from the values in memory, so the first write cannot spoil the
      // second. At either end of the list nothing is written and the row stays selected.
      const DWORD mine = set.slots[at].order;
      WriteOrder(&set.slots[at], set.slots[other].order);
      WriteOrder(&set.slots[other], mine);
      target = other;
    }
  } else if (action == GADGET_CONFIGURE) {
    if (KelGadgetConfigProc config = GetGadgetConfig(&set.slots[at])) config(owner, &set.slots[at].info);
    else ShowNoConfiguration(owner);
  } else if (action == GADGET_DELETE) {
    DWORD order = 1;
    for (int i = 0; i < set.count; ++i)
      if (i != at) WriteOrder(&set.slots[i], order++);
    lstrcpynW(doomed, subKey, GADGET_SUBKEY_MAX + 1);
    // Of three rows, deleting row 1 selects row 1 again, by then the former row 2. Deleting row 2
    // selects row 1, and deleting a sole row gives -1.
    target = at < set.count - 1 ? at : at - 1;
  }
  UnloadAllGadgets(&set);
  // Only a delete fills this name, so it also serves as the flag. The key goes after the set is
  // unloaded, when the gadget no longer runs on it.
  if (doomed[0]) {
    HKEY gadgets;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, GADGETS_KEY, 0, KEY_ALL_ACCESS, &gadgets) == ERROR_SUCCESS) {
      RegDeleteKeyW(gadgets, doomed);
      RegCloseKey(gadgets);
    }
  }
  return target;
}
