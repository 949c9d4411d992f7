// The menus of the popup launcher and the profile switcher. Both rise from the bottom left
// corner of their invisible popup, which stands over the selected cell of the bar.
#include <string.h>
#include <strsafe.h>

#include "core/app_state.h"
#include "core/messages.h"
#include "core/settings.h"
#include "gadgethost/builtin_gadgets.h"
#include "hotkeys/key_toolkit.h"
#include "hotkeys/phone_actions.h"

// Builds a menu from the registry, tracks it at the popup's corner and turns the chosen ID back
// into an action. The launcher hands its choice to the main window through the app state and a
// posted command, while the profile switcher acts directly through SwitchProfile. Both return the
// ID, and a value above 0 tells MenuGadgetCallback that something was started.
#define GADGET_MENU_FLAGS (TPM_RETURNCMD | TPM_BOTTOMALIGN)
#define PROFILES_MAX 32
#define PROFILE_NAME_MAX 49
// Has to stay above 0, the result of a dismissed menu. Position 3 gets ID 8, and 8 - 6 + 1 gives 3
// again for SwitchProfile.
#define PROFILE_FIRST_ID 6

static int TrackGadgetMenu(HMENU menu, HWND popup) {
  RECT r = {};
  GetWindowRect(popup, &r);
  return TrackPopupMenuEx(menu, GADGET_MENU_FLAGS, r.left, r.bottom, popup, nullptr);
}

static int ReadLauncherEntry(HKEY key, int i, WCHAR* value, int valueCch) {
  WCHAR name[16];
  StringCchPrintfW(name, ARRAYSIZE(name), TEXT("launcher%i"), i);
  value[0] = 0;
  return ReadKeyValue(key, name, REG_SZ, value, valueCch - 1);
}

int RunLauncherMenu(HWND popup) {
  AppState* app = GetAppState();
  HMENU menu = CreatePopupMenu();
  if (!menu) return 0;
  for (int i = 0; i < LAUNCHER_ENTRIES; ++i) {
    WCHAR value[MAX_PATH];
    if (!ReadLauncherEntry(app->gadgetKey, i, value, ARRAYSIZE(value)) || !value[0]) continue;
    if (wcscmp(value, TEXT("-")) == 0) {
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    SHFILEINFO file = {};
    SHGetFileInfo(value, 0, &file, sizeof(file), SHGFI_DISPLAYNAME);
    AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(i + 1), file.szDisplayName);
  }
  int choice = TrackGadgetMenu(menu, popup);
  DestroyMenu(menu);
  if (choice > 0 && ReadLauncherEntry(app->gadgetKey, choice - 1, app->selectedItem, ARRAYSIZE(app->selectedItem)))
    PostMessageW(app->mainWnd, WM_KEL_COMMAND, CMD_SHELL_RUN, 0);
  return choice;
}

struct ProfileNames {
  WCHAR names[PROFILES_MAX][PROFILE_NAME_MAX + 1];  // by position, 0-based
  int count;                                          // profiles found
  int marked;                                         // 1-based position of the active one, 0 none
};

// Each profile's "LocName" at its "Order" position; positions outside 1 to count stay empty.
static void ReadProfileNames(ProfileNames* list) {
  memset(list, 0, sizeof(*list));
  WCHAR active[MAX_PATH] = {};
  ReadRegValue(HKEY_CURRENT_USER, TEXT("\\ControlPanel\\Profiles"), TEXT("ActiveProfile"), REG_SZ, active, MAX_PATH - 1);
  HKEY root;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, TEXT("ControlPanel\\Profiles"), 0, KEY_READ, &root) != ERROR_SUCCESS) return;
  DWORD subKeys = 0;
  RegQueryInfoKeyW(root, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                   nullptr);
  list->count = subKeys > PROFILES_MAX ? PROFILES_MAX : static_cast<int>(subKeys);
  for (int i = 0; i < list->count; ++i) {
    WCHAR subKey[MAX_PATH];
    DWORD length = MAX_PATH;
    if (RegEnumKeyExW(root, static_cast<DWORD>(i), subKey, &length, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS)
      continue;
    HKEY profile;
    if (RegOpenKeyExW(root, subKey, 0, KEY_READ, &profile) != ERROR_SUCCESS) continue;
    DWORD order = 0;
    WCHAR name[PROFILE_NAME_MAX + 1] = {};
    ReadKeyValue(profile, TEXT("LocName"), REG_SZ, name, PROFILE_NAME_MAX);
    ReadKeyValue(profile, TEXT("Order"), REG_DWORD, &order, 0);
    RegCloseKey(profile);
    if (order < 1 || order > static_cast<DWORD>(list->count)) continue;
    StringCchCopyW(list->names[order - 1], ARRAYSIZE(list->names[order - 1]), name);
    if (active[0] && _wcsicmp(subKey, active) == 0) list->marked = static_cast<int>(order);
  }
  RegCloseKey(root);
}

int RunProfileMenu(HWND popup) {
  ProfileNames list;
  ReadProfileNames(&list);
  HMENU menu = CreatePopupMenu();
  if (!menu) return 0;
  // Positions left empty still get a row, which keeps IDs and positions in step.
  for (int i = 0; i < list.count; ++i)
    AppendMenuW(menu, MF_STRING | (i + 1 == list.marked ? MF_CHECKED : 0),
                static_cast<UINT_PTR>(PROFILE_FIRST_ID + i), list.names[i]);
  int choice = TrackGadgetMenu(menu, popup);
  DestroyMenu(menu);
  if (choice >= PROFILE_FIRST_ID) {
    // The phone's own list is driven by keys: the bar's direct key input must not take them.
    int reopen = CloseGameInput();
    SwitchProfile(static_cast<BYTE>(choice - PROFILE_FIRST_ID + 1));
    if (reopen) OpenGameInput();
  }
  return choice;
}
