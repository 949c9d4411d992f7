// The phone shell's services: starting programs and documents, shortcut files, timed starts.
#pragma once

#include <plat/types.h>

#define SEE_MASK_NOCLOSEPROCESS 0x00000040
#define SEE_MASK_FLAG_NO_UI 0x00000400

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWNA 8
#define SW_RESTORE 9

// The record ShellExecuteEx takes. On the phone it is 60 bytes; here its pointers are as wide as
// the host's, so callers set cbSize = sizeof(SHELLEXECUTEINFO).
struct SHELLEXECUTEINFO {
  DWORD cbSize;
  ULONG fMask;
  HWND hwnd;
  LPCWSTR lpVerb;
  LPCWSTR lpFile;
  LPCWSTR lpParameters;
  LPCWSTR lpDirectory;
  int nShow;
  HINSTANCE hInstApp;  // > 32 on success, the error otherwise
  LPVOID lpIDList;
  LPCWSTR lpClass;
  HKEY hkeyClass;
  DWORD dwHotKey;
  HANDLE hIcon;
  HANDLE hProcess;  // with SEE_MASK_NOCLOSEPROCESS: the started process
};
typedef SHELLEXECUTEINFO SHELLEXECUTEINFOW;
typedef SHELLEXECUTEINFO* LPSHELLEXECUTEINFO;

// Starts lpFile: a program, a shortcut (.lnk), a shell command (":MSPIE", looked up under
// HKEY_LOCAL_MACHINE "SOFTWARE\Microsoft\Shell\Rai\<name>" value "1"), or a document, opened by
// the program its extension is registered to (HKEY_CLASSES_ROOT). A bare program name is looked
// up in \Windows.
BOOL ShellExecuteEx(LPSHELLEXECUTEINFO info);
#define ShellExecuteExW ShellExecuteEx

// Shortcut files hold one line "N#target", N being the length of the text after '#': the target
// is a path, often quoted, followed by its parameters.
BOOL SHCreateShortcut(LPWSTR shortcut, LPWSTR target);
BOOL SHGetShortcutTarget(LPCWSTR shortcut, LPWSTR target, int size);

// One timed start per program: at the local time given the phone starts the program with the
// command line "AppRunAtTime". A null time cancels it. Registrations survive a reboot.
BOOL CeRunAppAtTime(LPCWSTR program, const SYSTEMTIME* localTime);
