// kel_setup.dll: the hooks the phone's package installer calls. They know the running program
// only by its main window class and its exit message, and its settings only by their key and
// value names.
#include <ce_setup.h>
#include <windows.h>
#include <strsafe.h>

#include "core/messages.h"
#include "core/settings.h"
#include "setup_texts.h"

#define KEL_MAKER_KEY TEXT("SOFTWARE\\Orvenna")
#define EXIT_WAIT_MS 5000
// The program needs the CPU to shut down, so the wait looks again at short intervals.
#define EXIT_POLL_MS 50

// The settings an uninstallation deletes on the first "Yes"; the rest of the key stays unless
// the second question is answered "Yes" too.
static const WCHAR* const kDeletedValues[] = {
    TEXT("quick_launch"), TEXT("autokeylock"),  TEXT("animation"),        TEXT("autohide"),
    TEXT("on_homescreen"), TEXT("fontsize"),    TEXT("epmode"),           TEXT("charset"),
    TEXT("my_documents"), TEXT("skin"),         TEXT("lang_id"),          TEXT("icon_set"),
    TEXT("screensaver_text"), TEXT("screensaver_bg_image"), TEXT("task_excluded"), TEXT("hotkey"),
    TEXT("general_settings"),
};

static int AskYes(HWND parent, const WCHAR* text, const WCHAR* caption) {
  return MessageBoxW(parent, text, caption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// Asks the running program to end and gives it EXIT_WAIT_MS to do so.
static void StopProgram() {
  HWND main = FindWindowW(KEL_MAIN_CLASS, TEXT(""));
  if (!main) return;
  PostMessageW(main, WM_KEL_EXIT, 0, 0);
  DWORD start = GetTickCount();
  while (FindWindowW(KEL_MAIN_CLASS, TEXT("")) == main && GetTickCount() - start < EXIT_WAIT_MS) Sleep(EXIT_POLL_MS);
}

static void DeleteSettingsValues() {
  for (const WCHAR* name : kDeletedValues) {
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, KEL_SETTINGS_KEY, 0, KEY_WRITE, &key) != ERROR_SUCCESS) continue;
    RegDeleteValueW(key, name);
    RegCloseKey(key);
  }
}

static void DeleteSettingsKey() {
  HKEY key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, KEL_MAKER_KEY, 0, KEY_WRITE, &key) != ERROR_SUCCESS) return;
  RegDeleteKeyW(key, TEXT("Kelvane"));
  RegCloseKey(key);
}

extern "C" __declspec(dllexport) codeINSTALL_INIT WINAPI
    Install_Init(HWND parent, BOOL firstCall, BOOL previouslyInstalled, LPCWSTR installDir) {
  return codeINSTALL_INIT_CONTINUE;
}

extern "C" __declspec(dllexport) codeINSTALL_EXIT WINAPI
    Install_Exit(HWND parent, LPCWSTR installDir, WORD failedDirs, WORD failedFiles, WORD failedRegKeys,
                 WORD failedRegValues, WORD failedShortcuts) {
  WCHAR text[SETUP_TEXT_SIZE];
  FormatFinalizeText(text, SETUP_TEXT_SIZE);
  if (!AskYes(parent, text, TEXT("Finalizing Setup"))) return codeINSTALL_EXIT_DONE;
  WCHAR path[MAX_PATH];
  if (FAILED(StringCchPrintfW(path, MAX_PATH, TEXT("%s\\Kelvane.exe"), installDir ? installDir : TEXT(""))))
    return codeINSTALL_EXIT_DONE;
  SHELLEXECUTEINFO info = {};
  info.cbSize = sizeof(info);
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
  info.hwnd = parent;
  info.lpFile = path;
  info.nShow = SW_SHOW;
  if (ShellExecuteEx(&info) && info.hProcess) CloseHandle(info.hProcess);
  return codeINSTALL_EXIT_DONE;
}

extern "C" __declspec(dllexport) codeUNINSTALL_INIT WINAPI Uninstall_Init(HWND parent, LPCWSTR installDir) {
  StopProgram();
  if (!AskYes(parent, TEXT("Do you want to delete all Kelvane Settings?"), TEXT("Delete Settings")))
    return codeUNINSTALL_INIT_CONTINUE;
  DeleteSettingsValues();
  if (AskYes(parent, TEXT("Do you want to delete all Kelvane Registry?"), TEXT("Delete Settings"))) DeleteSettingsKey();
  return codeUNINSTALL_INIT_CONTINUE;
}

extern "C" __declspec(dllexport) codeUNINSTALL_EXIT WINAPI Uninstall_Exit(HWND parent) {
  WCHAR text[SETUP_TEXT_SIZE];
  FormatRemovedText(text, SETUP_TEXT_SIZE);
  MessageBoxW(parent, text, TEXT("Uninstall Information"), MB_ICONINFORMATION);
  return codeUNINSTALL_EXIT_DONE;
}
