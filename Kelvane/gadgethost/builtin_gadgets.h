// The five gadgets built into the program, chosen by their registry names, with the same three
// entries as a plug-in library and, for two of them, a configuration dialog.
#pragma once

#include <windows.h>

#include "kel_gadget.h"

// Icons of the built-in gadgets in the program's resources.
#define IDI_GADGET_VOLUME 132
#define IDI_GADGET_KEYLOCK 134
#define IDI_GADGET_PROFILES 135
#define IDI_GADGET_LAUNCHER 136

#define BUILTIN_GADGET_VERSION TEXT("CORE-1.0712.13")
#define BUILTIN_GADGET_MAKER TEXT("Orvenna Technology")
#define LAUNCHER_ENTRIES 9

struct BuiltinGadget {
  const WCHAR* name;  // compared case-sensitively
  KelGadgetSetInfoProc setInfo;
  KelGadgetInitProc init;
  KelGadgetCallbackProc callback;
  KelGadgetConfigProc config;  // null: nothing to configure
};

// The volume popup's record while it is open.
struct VolumeChannels {
  DWORD left;
  DWORD right;
};

// The built-in gadget of that registry name, or null.
const BuiltinGadget* FindBuiltinGadget(const WCHAR* name);

// Fills what every built-in gadget shares: version, the two words, name, description, icon.
void FillBuiltinInfo(KelGadgetInfo* info, const WCHAR* name, const WCHAR* description, int iconId);

// The menus of the popup launcher and the profile switcher, shown from the 1 x 1 popup upward.
int RunLauncherMenu(HWND popup);
int RunProfileMenu(HWND popup);

INT WINAPI VolumeSetInfo(KelGadgetInfo* info);
INT WINAPI VolumeInit(KelGadgetSize* size);
LRESULT CALLBACK VolumeCallback(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The configuration entries of the shortcut and the popup launcher.
void WINAPI ShortcutDialog(HWND owner, KelGadgetInfo* slot);
void WINAPI LauncherListDialog(HWND owner, KelGadgetInfo* slot);
// Where their browsing starts: the folder of path, or the phone's Start menu when it has none.
void BrowseStartFolder(const WCHAR* path, WCHAR* folder, int folderCch);
