// The table of built-in gadgets and the ones that need no popup of their own: the popup
// launcher and profile switcher (a menu from an invisible popup), the keypad lock and the
// single-program shortcut.
#include <strsafe.h>

#include "appearance/icon_set.h"
#include "appearance/lang_table.h"
#include "core/app_state.h"
#include "core/messages.h"
#include "core/settings.h"
#include "gadgethost/builtin_gadgets.h"
#include "hotkeys/phone_actions.h"

void FillBuiltinInfo(KelGadgetInfo* info, const WCHAR* name, const WCHAR* description, int iconId) {
  info->wordA = 1;
  info->wordB = 0;
  StringCchCopyW(info->version, ARRAYSIZE(info->version), BUILTIN_GADGET_VERSION);
  StringCchCopyNW(info->name, ARRAYSIZE(info->name), name, 31);
  StringCchCopyNW(info->description, ARRAYSIZE(info->description), description, 63);
  if (iconId) info->icon = LoadSmallIcon(iconId);
}

// The gadgets whose popup only carries a menu answer like this: 2 when the menu started
// something, otherwise back to the bar.
static LRESULT MenuGadgetClose(WPARAM code) {
  return code == GADGET_CLOSE_STARTED ? GADGET_ANSWER_STARTED : 0;
}

static LRESULT MenuGadgetCallback(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, int (*menu)(HWND)) {
  if (message == WM_KEL_GADGETOPEN) {
    // Posting lets the open message return before the close is handled. After a choice both
    // messages are queued, and the started one is fetched first because it was posted first.
    if (menu(hwnd) > 0) PostMessageW(hwnd, WM_KEL_GADGETCLOSE, GADGET_CLOSE_STARTED, 0);
    PostMessageW(hwnd, WM_KEL_GADGETCLOSE, GADGET_CLOSE_DONE, 0);
    return 1;
  }
  if (message == WM_KEL_GADGETCLOSE) return MenuGadgetClose(wParam);
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// --- popup launcher ---

static INT WINAPI LauncherSetInfo(KelGadgetInfo* info) {
  WCHAR title[MAX_PATH] = {};
  ReadKeyValue(info->key, TEXT("title"), REG_SZ, title, MAX_PATH - 1);
  const WCHAR* description = GetLangText(TXT_POPUP_LAUNCHER);
  FillBuiltinInfo(info, title[0] ? title : description, description, IDI_GADGET_LAUNCHER);
  return 1;
}

static INT WINAPI LauncherInit(KelGadgetSize* size) {
  // The callback receives a window but no registry key, so the key is kept in the app state for
  // RunLauncherMenu.
  GetAppState()->gadgetKey = size->key;
  size->width = size->height = 1;  // invisible: it only anchors the menu
  return GADGET_INIT_POPUP;
}

static LRESULT CALLBACK LauncherCallback(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return MenuGadgetCallback(hwnd, message, wParam, lParam, RunLauncherMenu);
}

// --- profile switcher ---

static INT WINAPI ProfilesSetInfo(KelGadgetInfo* info) {
  WCHAR active[MAX_PATH] = {}, name[MAX_PATH] = {}, path[MAX_PATH * 2];
  ReadRegValue(HKEY_CURRENT_USER, TEXT("\\ControlPanel\\Profiles"), TEXT("ActiveProfile"), REG_SZ, active, MAX_PATH - 1);
  if (active[0]) {
    StringCchPrintfW(path, ARRAYSIZE(path), TEXT("ControlPanel\\Profiles\\%s"), active);
    ReadRegValue(HKEY_CURRENT_USER, path, TEXT("LocName"), REG_SZ, name, MAX_PATH - 1);
  }
  WCHAR shown[LANG_TEXT_MAX + MAX_PATH + 4];
  StringCchPrintfW(shown, ARRAYSIZE(shown), TEXT("%s: %s"), GetLangText(TXT_PROFILE), name);
  FillBuiltinInfo(info, shown, BUILTIN_GADGET_MAKER, IDI_GADGET_PROFILES);
  return 1;
}

static INT WINAPI OnePixelInit(KelGadgetSize* size) {
  size->width = size->height = 1;
  return GADGET_INIT_POPUP;
}

static LRESULT CALLBACK ProfilesCallback(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return MenuGadgetCallback(hwnd, message, wParam, lParam, RunProfileMenu);
}

// --- keypad lock and shortcut: done in Init, never shown ---

static LRESULT CALLBACK HiddenGadgetCallback(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEL_GADGETCLOSE) return MenuGadgetClose(wParam);
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

static INT WINAPI KeylockSetInfo(KelGadgetInfo* info) {
  FillBuiltinInfo(info, GetLangText(TXT_LOCK_KEYPAD), BUILTIN_GADGET_MAKER, IDI_GADGET_KEYLOCK);
  return 1;
}

static INT WINAPI KeylockInit(KelGadgetSize*) {
  // Posted, not sent: Init returns to the bar first, and the main window handles the command later
  // from its queue.
  PostMessageW(GetAppState()->mainWnd, WM_KEL_COMMAND, CMD_KEYLOCK, 0);
  return GADGET_INIT_STARTED;
}

static INT WINAPI ShortcutSetInfo(KelGadgetInfo* info) {
  WCHAR path[MAX_PATH] = {}, title[MAX_PATH];
  const WCHAR* description = GetLangText(TXT_SHORTCUT);
  lstrcpynW(title, description, MAX_PATH);
  ReadKeyValue(info->key, TEXT("path"), REG_SZ, path, MAX_PATH - 1);
  ReadKeyValue(info->key, TEXT("title"), REG_SZ, title, MAX_PATH - 1);
  FillBuiltinInfo(info, title, description, 0);
  SHFILEINFO file = {};
  if (path[0] && SHGetFileInfo(path, 0, &file, sizeof(file), SHGFI_ICON | SHGFI_DISPLAYNAME | SHGFI_SMALLICON))
    info->icon = file.hIcon;
  return 1;
}

static INT WINAPI ShortcutInit(KelGadgetSize* size) {
  WCHAR path[MAX_PATH] = {}, param[MAX_PATH] = {};
  ReadKeyValue(size->key, TEXT("path"), REG_SZ, path, MAX_PATH - 1);
  ReadKeyValue(size->key, TEXT("param"), REG_SZ, param, MAX_PATH - 1);
  if (path[0]) ShellRun(path, param);
  return GADGET_INIT_STARTED;
}

static const BuiltinGadget g_builtinGadgets[] = {
    {TEXT(":VOLUME:"), VolumeSetInfo, VolumeInit, VolumeCallback, nullptr},
    {TEXT(":SHORTCUT:"), ShortcutSetInfo, ShortcutInit, HiddenGadgetCallback, ShortcutDialog},
    {TEXT(":SYSLAUNCH:"), LauncherSetInfo, LauncherInit, LauncherCallback, LauncherListDialog},
    {TEXT(":PROFILES:"), ProfilesSetInfo, OnePixelInit, ProfilesCallback, nullptr},
    {TEXT(":KEYLOCK:"), KeylockSetInfo, KeylockInit, HiddenGadgetCallback, nullptr},
};

// A null result sends LoadGadget on to look for a plug-in library; ":volume:" in small letters
// would end there too.
const BuiltinGadget* FindBuiltinGadget(const WCHAR* name) {
  for (const BuiltinGadget& g : g_builtinGadgets)
    if (wcscmp(g.name, name) == 0) return &g;
  return nullptr;
}
