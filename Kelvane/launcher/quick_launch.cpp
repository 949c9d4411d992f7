// The quick launch list: six paths stored as one text, one line each, with defaults from the
// phone's own Start menu order, and what the shell shows for each.
#include <strsafe.h>
#include <shlobj.h>

#include "core/app_state.h"
#include "core/settings.h"
#include "launcher/launcher.h"

#define START_ORDER_KEY TEXT("\\SOFTWARE\\Microsoft\\Shell\\StartMenu")

void StartMenuFolder(WCHAR* folder, int folderCch) {
  WCHAR windows[MAX_PATH] = {};
  SHGetSpecialFolderPath(HWND(), windows, CSIDL_WINDOWS, FALSE);
  StringCchPrintfW(folder, folderCch, TEXT("%s\\Start Menu"), windows);
}

// The first six names of the phone's Start menu order, inside its Start Menu folder.
static void ReadStartOrder(StartMenu* menu) {
  WCHAR order[QUICK_LAUNCH_TEXT_MAX + 2] = {};
  ReadRegValue(HKEY_CURRENT_USER, START_ORDER_KEY, TEXT("Order"), REG_MULTI_SZ, order, QUICK_LAUNCH_TEXT_MAX);
  WCHAR folder[MAX_PATH];
  StartMenuFolder(folder, MAX_PATH);
  const WCHAR* name = order;
  for (int k = 0; k < QUICK_LAUNCH_SLOTS && *name; ++k) {
    // A name too long for a path leaves its slot empty.
    WCHAR* path = menu->launcherPaths[k];
    if (FAILED(StringCchPrintfW(path, ARRAYSIZE(menu->launcherPaths[k]), TEXT("%s\\%s"), folder, name))) path[0] = 0;
    name += wcslen(name) + 1;
  }
}

void ReadQuickLaunchText(StartMenu* menu, const WCHAR* text) {
  WCHAR line[MAX_PATH];
  int length = 0, slot = 0;
  for (const WCHAR* p = text; *p && slot < QUICK_LAUNCH_SLOTS; ++p) {
    if (*p != TEXT('\n')) {
      if (length < MAX_PATH) line[length] = *p;
      ++length;
      continue;
    }
    // A line longer than a path names none: its slot is left empty.
    WCHAR* path = menu->launcherPaths[slot++];
    path[0] = 0;
    if (length < MAX_PATH) {
      line[length] = 0;
      StringCchCopyW(path, MAX_PATH, line);
    }
    length = 0;
  }
}

// The shell's name, small icon and folder flag of a slot's path.
static void DescribeSlot(StartMenu* menu, int slot) {
  if (menu->launcherIcons[slot]) DestroyIcon(menu->launcherIcons[slot]);
  menu->launcherIcons[slot] = HICON();
  menu->launcherNames[slot][0] = 0;
  menu->launcherIsFolder[slot] = 0;
  if (!menu->launcherPaths[slot][0]) return;
  SHFILEINFO info = {};
  if (!SHGetFileInfo(menu->launcherPaths[slot], 0, &info, sizeof info,
                     SHGFI_ICON | SHGFI_SMALLICON | SHGFI_DISPLAYNAME | SHGFI_ATTRIBUTES))
    return;
  StringCchCopyW(menu->launcherNames[slot], ARRAYSIZE(menu->launcherNames[slot]), info.szDisplayName);
  menu->launcherIcons[slot] = info.hIcon;
  menu->launcherIsFolder[slot] = (info.dwAttributes & SFGAO_FOLDER) != 0;
}

void LoadQuickLaunch(StartMenu* menu) {
  for (int k = 0; k < QUICK_LAUNCH_SLOTS; ++k) menu->launcherPaths[k][0] = 0;
  ReadStartOrder(menu);
  WCHAR text[QUICK_LAUNCH_TEXT_MAX + 1] = {};
  // Absent, empty or too long: the defaults, stored at once.
  if (ReadSetting(TEXT("quick_launch"), REG_SZ, text, QUICK_LAUNCH_TEXT_MAX) > 0)
    ReadQuickLaunchText(menu, text);
  else
    SaveQuickLaunch(menu);
  for (int k = 0; k < QUICK_LAUNCH_SLOTS; ++k) DescribeSlot(menu, k);
}

void SaveQuickLaunch(const StartMenu* menu) {
  WCHAR text[QUICK_LAUNCH_SLOTS * MAX_PATH + 2] = {};
  for (int k = 0; k < QUICK_LAUNCH_SLOTS; ++k) {
    StringCchCatW(text, ARRAYSIZE(text), menu->launcherPaths[k]);
    StringCchCatW(text, ARRAYSIZE(text), TEXT("\n"));
  }
  StringCchCatW(text, ARRAYSIZE(text), TEXT("\n"));
  WriteSetting(TEXT("quick_launch"), REG_SZ, text);
}

void FreeQuickLaunchIcons(StartMenu* menu) {
  for (int k = 0; k < QUICK_LAUNCH_SLOTS; ++k) {
    if (menu->launcherIcons[k]) DestroyIcon(menu->launcherIcons[k]);
    menu->launcherIcons[k] = HICON();
  }
}

void PinToQuickLaunch(int slot, const WCHAR* path) {
  if (slot < 1 || slot > QUICK_LAUNCH_SLOTS || !path) return;
  // The explorer runs inside the Start menu, whose record begins with the popup.
  StartMenu* open = reinterpret_cast<StartMenu*>(GetAppState()->popup);
  StartMenu stored = {};
  StartMenu* menu = open;
  if (!menu) {
    menu = &stored;
    LoadQuickLaunch(menu);
  }
  StringCchCopyW(menu->launcherPaths[slot - 1], ARRAYSIZE(menu->launcherPaths[slot - 1]), path);
  DescribeSlot(menu, slot - 1);
  SaveQuickLaunch(menu);
  if (!open) FreeQuickLaunchIcons(menu);
}
