// The phone shell's services: starting programs and documents, shortcut files, timed starts,
// the status bar's notification icons and what the shell shows for a file.
#pragma once

#include <plat/types.h>

#define SEE_MASK_NOCLOSEPROCESS 0x0000040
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

// --- notification icons ----------------------------------------------------------------------

#define NIM_ADD 0x0000000
#define NIM_MODIFY 0x0000001
#define NIM_DELETE 0x0000002

#define NIF_MESSAGE 0x0000001
#define NIF_ICON 0x0000002
#define NIF_TIP 0x0000004

// An icon of the status bar ("Tray"), named by its window and id. 152 bytes, as on the phone.
struct NOTIFYICONDATA {
  DWORD cbSize;  // sizeof(NOTIFYICONDATA)
  HWND hWnd;
  UINT uID;
  UINT uFlags;  // which of the fields below count
  UINT uCallbackMessage;
  HICON hIcon;
  WCHAR szTip[64];
};
typedef NOTIFYICONDATA NOTIFYICONDATAW;
typedef NOTIFYICONDATA* PNOTIFYICONDATA;
static_assert(sizeof(NOTIFYICONDATA) == 152, "the phone's notification record is 152 bytes");

// Adds, changes or removes an icon of the status bar. The status bar keeps its own copy of the
// picture (at the small icon size), so the caller may destroy its icon at once. An icon goes away
// with its window's process. FALSE for a window that does not exist, an id already added (add) or
// not added (modify, delete), a bad icon, or more than 32 icons.
BOOL Shell_NotifyIcon(DWORD message, PNOTIFYICONDATA data);
#define Shell_NotifyIconW Shell_NotifyIcon

// --- what the shell shows for a file ---------------------------------------------------------

#define SHGFI_LARGEICON 0x00000000
#define SHGFI_SMALLICON 0x00000001
#define SHGFI_USEFILEATTRIBUTES 0x00000010
#define SHGFI_ICON 0x00000100
#define SHGFI_DISPLAYNAME 0x00000200
#define SHGFI_TYPENAME 0x00000400
#define SHGFI_ATTRIBUTES 0x00000800
#define SHGFI_SYSICONINDEX 0x00004000

// dwAttributes with SHGFI_ATTRIBUTES.
#define SFGAO_LINK 0x00010000
#define SFGAO_FOLDER 0x20000000
#define SFGAO_FILESYSTEM 0x40000000

struct SHFILEINFO {
  HICON hIcon;  // SHGFI_ICON: a new icon the caller destroys
  int iIcon;    // the kind of picture: see below
  DWORD dwAttributes;
  WCHAR szDisplayName[MAX_PATH];
  WCHAR szTypeName[80];
};
typedef SHFILEINFO SHFILEINFOW;

// iIcon: the shell's own pictures. A module's icon resource or a shortcut's target's gives the
// kind of what it stands for.
#define KEL_SHELL_ICON_FOLDER 0
#define KEL_SHELL_ICON_DOCUMENT 1
#define KEL_SHELL_ICON_PICTURE 2
#define KEL_SHELL_ICON_SOUND 3
#define KEL_SHELL_ICON_PROGRAM 4
#define KEL_SHELL_ICON_WEB 5

// The display name (a module or shortcut without its extension, anything else as named), type
// name, attributes and icon (small with SHGFI_SMALLICON, large otherwise) of a file or folder:
// a module shows its first icon resource, a shortcut its target's icon, a folder and a document
// the shell's picture for its kind. With SHGFI_USEFILEATTRIBUTES the path need not exist and
// fileAttributes tells a folder. Returns nonzero on success, 0 for a missing file or bad input.
DWORD_PTR SHGetFileInfo(LPCWSTR path, DWORD fileAttributes, SHFILEINFO* info, UINT infoSize, UINT flags);
#define SHGetFileInfoW SHGetFileInfo
