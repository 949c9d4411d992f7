// The configured gadgets: the subkeys of the Gadgets key, the default set written when there is
// none, loading each one as a built-in gadget or a plug-in library, and the bar's order.
#include <string.h>
#include <strsafe.h>
#include <shlobj.h>

#include "core/app_state.h"
#include "core/settings.h"
#include "gadgethost/builtin_gadgets.h"
#include "gadgethost/gadgets.h"

// More subkeys than this are not read: a bar with so many cells is no longer usable anyway.
#define GADGETS_MAX 64
// Counted in characters; the buffer is one longer and zeroed, which leaves an end mark behind a
// full read.
#define START_MENU_ORDER_MAX 1560
#define DEFAULT_LAUNCHER_ENTRIES 6

// An export the library lacks comes back as null, and LoadGadget then rejects the plug-in.
static void ReadLibraryEntries(GadgetSlot* slot) {
  slot->setInfo = reinterpret_cast<KelGadgetSetInfoProc>(GetProcAddressW(slot->library, KEL_GADGET_SETINFO));
  slot->init = reinterpret_cast<KelGadgetInitProc>(GetProcAddressW(slot->library, KEL_GADGET_INIT));
  slot->callback = reinterpret_cast<KelGadgetCallbackProc>(GetProcAddressW(slot->library, KEL_GADGET_CALLBACK));
}

// The library of a plug-in: from the gadgets folder, else from the path registered under its
// name in the Gadgets key.
static HMODULE LoadGadgetLibrary(const WCHAR* name) {
  if (!name[0]) return HMODULE();
  WCHAR path[MAX_PATH];
  if (SUCCEEDED(StringCchPrintfW(path, MAX_PATH, TEXT("%s\\gadgets\\%s"), GetAppState()->programFolder, name))) {
    HMODULE library = LoadLibraryW(path);
    if (library) return library;
  }
  WCHAR registered[MAX_PATH] = {};
  if (!ReadRegValue(HKEY_CURRENT_USER, GADGETS_KEY, name, REG_SZ, registered, MAX_PATH - 1) || !registered[0])
    return HMODULE();
  return LoadLibraryW(registered);
}

int LoadGadget(GadgetSlot* slot) {
  slot->setInfo = nullptr;
  slot->init = nullptr;
  slot->callback = nullptr;
  slot->library = HMODULE();
  slot->info = {};

  // A slot without a subkey (a gadget tried before it is added) gets no key: the Gadgets key
  // itself is never a gadget's to write in.
  WCHAR keyPath[MAX_PATH];
  if (slot->subKey[0] && SUCCEEDED(StringCchPrintfW(keyPath, MAX_PATH, TEXT("%s\\%s"), GADGETS_KEY, slot->subKey)))
    RegOpenKeyExW(HKEY_CURRENT_USER, keyPath, 0, KEY_ALL_ACCESS, &slot->info.key);  // no key is no error

  if (const BuiltinGadget* builtin = FindBuiltinGadget(slot->regName)) {
    slot->setInfo = builtin->setInfo;
    slot->init = builtin->init;
    slot->callback = builtin->callback;
  } else {
    slot->library = LoadGadgetLibrary(slot->regName);
    if (!slot->library) {
      UnloadGadget(slot);
      return 0;
    }
    ReadLibraryEntries(slot);
  }
  if (!slot->setInfo || !slot->init || !slot->callback) {
    UnloadGadget(slot);
    return 0;
  }
  HKEY key = slot->info.key;
  INT accepted = slot->setInfo(&slot->info);
  // The key stays the host's, and the texts end within their fields whatever the gadget wrote.
  slot->info.key = key;
  slot->info.version[15] = 0;
  slot->info.name[31] = 0;
  slot->info.description[63] = 0;
  if (!accepted) {
    UnloadGadget(slot);
    return 0;
  }
  return 1;
}

// Clearing the handles makes a second call harmless. The entry pointers stay as they were, so the
// slot is usable again only after LoadGadget.
void UnloadGadget(GadgetSlot* slot) {
  if (slot->library) FreeLibrary(slot->library);
  if (slot->info.icon) DestroyIcon(slot->info.icon);
  if (slot->info.key) RegCloseKey(slot->info.key);
  slot->library = HMODULE();
  slot->info.icon = HICON();
  slot->info.key = HKEY();
}

// The slots live inside mem, so their handles are released before it is freed.
void UnloadAllGadgets(GadgetSet* set) {
  for (int i = 0; set->slots && i < set->count; ++i) UnloadGadget(&set->slots[i]);
  if (set->mem) LocalFree(set->mem);
  set->mem = HLOCAL();
  set->slots = nullptr;
  set->count = 0;
}

// Sorts by ascending order value; j starts at 0 on purpose. Orders 3, 1, 2 become 1, 3, 2 at i = 1
// and 1, 2, 3 at i = 2. Equal orders can change places: with 2, 2, 3 the second 2 ends up first.
void SortGadgets(GadgetSlot* slots, int count) {
  for (int i = 0; i < count; ++i)
    for (int j = 0; j < count; ++j) {
      if (j == i || !(slots[i].order < slots[j].order)) continue;
      GadgetSlot swap = slots[i];
      slots[i] = slots[j];
      slots[j] = swap;
    }
}

KelGadgetConfigProc GetGadgetConfig(const GadgetSlot* slot) {
  if (!slot->library) {
    const BuiltinGadget* builtin = FindBuiltinGadget(slot->regName);
    return builtin ? builtin->config : nullptr;
  }
  return reinterpret_cast<KelGadgetConfigProc>(GetProcAddressW(slot->library, KEL_GADGET_CONFIG));
}

// The popup launcher gets the first entries of the phone's own Start menu.
static void WriteDefaultLauncher() {
  WCHAR order[START_MENU_ORDER_MAX + 1] = {};
  int length = ReadRegValue(HKEY_CURRENT_USER, TEXT("\\SOFTWARE\\Microsoft\\Shell\\StartMenu"), TEXT("Order"), REG_MULTI_SZ,
                            order, START_MENU_ORDER_MAX);
  if (length <= 0) return;
  WCHAR folder[MAX_PATH] = {};
  SHGetSpecialFolderPath(HWND(), folder, CSIDL_WINDOWS, FALSE);
  StringCchCatW(folder, ARRAYSIZE(folder), TEXT("\\Start Menu"));
  const WCHAR* p = order;
  const WCHAR* end = order + length;
  for (int i = 0; i < DEFAULT_LAUNCHER_ENTRIES && p < end && *p; ++i) {
    WCHAR name[16], path[MAX_PATH];
    StringCchPrintfW(name, ARRAYSIZE(name), TEXT("launcher%i"), i);
    if (SUCCEEDED(StringCchPrintfW(path, MAX_PATH, TEXT("%s\\%s"), folder, p)))
      WriteRegValue(HKEY_CURRENT_USER, GADGETS_KEY TEXT("\\1"), name, REG_SZ, path);
    p += wcslen(p) + 1;
  }
}

static void WriteDefaultGadgets() {
  static const WCHAR* const names[] = {TEXT(":SYSLAUNCH:"), TEXT(":VOLUME:"), TEXT(":PROFILES:"), TEXT(":KEYLOCK:")};
  HKEY key;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, GADGETS_KEY, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return;
  RegCloseKey(key);
  for (DWORD i = 0; i < 4; ++i) {
    WCHAR path[64];
    StringCchPrintfW(path, ARRAYSIZE(path), TEXT("%s\\%u"), GADGETS_KEY, i + 1);
    DWORD order = i + 1;
    WriteRegValue(HKEY_CURRENT_USER, path, TEXT("name"), REG_SZ, names[i]);
    WriteRegValue(HKEY_CURRENT_USER, path, TEXT("order"), REG_DWORD, &order);
  }
  WriteDefaultLauncher();
}

// If the key opens, it stays open for the caller to close, even with a count of 0; otherwise the
// handle is null.
static DWORD CountGadgetKeys(HKEY* key) {
  DWORD subKeys = 0;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, GADGETS_KEY, 0, KEY_READ, key) != ERROR_SUCCESS) {
    *key = HKEY();
    return 0;
  }
  if (RegQueryInfoKeyW(*key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr) != ERROR_SUCCESS)
    subKeys = 0;
  return subKeys;
}

// The subkey's "name" and "order"; a subkey lacking either is left out.
static int ReadGadgetEntry(HKEY gadgets, DWORD index, GadgetSlot* slot) {
  *slot = {};
  DWORD length = GADGET_SUBKEY_MAX + 1;
  if (RegEnumKeyExW(gadgets, index, slot->subKey, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
    return 0;
  WCHAR path[MAX_PATH];
  StringCchPrintfW(path, ARRAYSIZE(path), TEXT("%s\\%s"), GADGETS_KEY, slot->subKey);
  if (!ReadRegValue(HKEY_CURRENT_USER, path, TEXT("name"), REG_SZ, slot->regName, MAX_PATH - 1)) return 0;
  return ReadRegValue(HKEY_CURRENT_USER, path, TEXT("order"), REG_DWORD, &slot->order, 0) == 4;
}

void LoadAllGadgets(GadgetSet* set) {
  *set = {};
  HKEY gadgets;
  DWORD subKeys = CountGadgetKeys(&gadgets);
  // Covers a missing key as well as an empty one. Subkeys that exist but fail to load do not bring
  // the defaults back.
  if (!subKeys) {
    if (gadgets) RegCloseKey(gadgets);
    WriteDefaultGadgets();
    subKeys = CountGadgetKeys(&gadgets);
  }
  if (!gadgets) return;
  if (subKeys > GADGETS_MAX) subKeys = GADGETS_MAX;
  HLOCAL mem = subKeys ? LocalAlloc(LPTR, subKeys * sizeof(GadgetSlot)) : HLOCAL();
  GadgetSlot* slots = mem ? static_cast<GadgetSlot*>(LocalLock(mem)) : nullptr;
  int read = 0;
  // The index into slots advances only on success, so a rejected subkey's slot is used for the
  // next one.
  for (DWORD i = 0; slots && i < subKeys; ++i)
    if (ReadGadgetEntry(gadgets, i, &slots[read])) ++read;
  RegCloseKey(gadgets);

  // The slots that load move up, in enumeration order.
  int loaded = 0;
  for (int i = 0; i < read; ++i) {
    // Copied before loading, while the slot holds no handles yet. If the second of three gadgets
    // fails, the third moves into its place.
    if (i != loaded) slots[loaded] = slots[i];
    if (LoadGadget(&slots[loaded])) ++loaded;
  }
  if (!loaded) {
    if (mem) LocalFree(mem);
    return;
  }
  SortGadgets(slots, loaded);
  // From here the set owns the memory, and UnloadAllGadgets frees it.
  set->mem = mem;
  set->slots = slots;
  set->count = loaded;
}
