// The task list: which top-level windows count as applications, one row per process in the
// Processes mode, and the exclusion list of program names with its stored form "||a|b|".
#include <string.h>
#include <strsafe.h>

#include "core/app_state.h"
#include "core/settings.h"
#include "taskmgr/task_manager.h"

// Fills the task manager's entry array from the top-level windows and keeps the exclusion list.
// BuildTaskList empties the array and lets EnumWindows call AddApplication or AddProcess, which
// share DescribeProcess and AddEntry. Entries 0 to count - 1 are valid, each with its memory
// handle at the same index of entryMem. The exclusion list hides programs in the Applications mode
// but marks them as protected in the Processes mode.
#define SHELL_GENERIC_ICON 2

static TaskManager* Tasks() { return GetAppState()->taskManager; }

// The row is the first one shown plus the cursor: top 5 and cursor 2 give entry 7. The pointer is
// good until the list is freed or rebuilt.
TaskEntry* SelectedTask() {
  TaskManager* tm = Tasks();
  if (!tm) return nullptr;
  int index = tm->top + tm->cursor;
  return index >= 0 && index < tm->count ? tm->entries[index] : nullptr;
}

void LoadExclusions() {
  TaskManager* tm = Tasks();
  tm->excluded[0] = 0;
  ReadSetting(TEXT("task_excluded"), REG_SZ, tm->excluded, TASK_EXCLUDED_MAX);
  if (tm->excluded[0]) return;
  StringCchCopyW(tm->excluded, ARRAYSIZE(tm->excluded), TASK_EXCLUDED_DEFAULT);
  WriteSetting(TEXT("task_excluded"), REG_SZ, tm->excluded);
}

// "|NAME|" inside the upper-cased exclusion text: the name after some bar, ignoring case, and a
// bar after it. The text is walked once; the name is compared only at a bar that has another bar
// the name's length before it.
bool IsExcluded(const WCHAR* name) {
  const TaskManager* tm = Tasks();
  if (!tm || !name) return false;
  size_t length = wcslen(name);
  const WCHAR* text = tm->excluded;
  size_t i = 0;
  while (i <= length && text[i]) ++i;  // a bar that ends a match lies past the name's length
  for (; text[i]; ++i)
    if (text[i] == TEXT('|') && text[i - length - 1] == TEXT('|') && _wcsnicmp(text + i - length, name, length) == 0)
      return true;
  return false;
}

void ToggleExclusion(const WCHAR* name) {
  TaskManager* tm = Tasks();
  if (!tm || !name || !name[0]) return;
  WCHAR text[TASK_EXCLUDED_MAX + 1] = TEXT("||");
  WCHAR token[TASK_EXCLUDED_MAX + 1];
  int textLen = 2, tokenLen = 0, found = 0;
  for (const WCHAR* c = tm->excluded; *c; ++c) {
    if (*c != TEXT('|')) {
      if (tokenLen < TASK_EXCLUDED_MAX) token[tokenLen++] = *c;
      continue;
    }
    token[tokenLen] = 0;
    if (_wcsicmp(token, name) == 0) {
      found = 1;
    } else if (tokenLen > 0 && textLen + tokenLen + 1 <= TASK_EXCLUDED_MAX) {
      memcpy(text + textLen, token, tokenLen * sizeof(WCHAR));
      textLen += tokenLen;
      text[textLen++] = TEXT('|');
    }
    tokenLen = 0;
  }
  text[textLen] = 0;
  int nameLen = lstrlenW(name);
  // The stored text stays below its limit: a name that would reach it is not taken.
  if (!found && nameLen + textLen + 2 < TASK_EXCLUDED_MAX) {
    memcpy(text + textLen, name, nameLen * sizeof(WCHAR));
    textLen += nameLen;
    text[textLen++] = TEXT('|');
    text[textLen] = 0;
  }
  StringCchCopyW(tm->excluded, ARRAYSIZE(tm->excluded), text);
  WriteSetting(TEXT("task_excluded"), REG_SZ, tm->excluded);
}

void ProgramDisplayName(const WCHAR* path, WCHAR* name, int nameCch) {
  name[0] = 0;
  SHFILEINFO info = {};
  if (path[0] && SHGetFileInfo(path, 0, &info, sizeof(info), SHGFI_DISPLAYNAME)) lstrcpynW(name, info.szDisplayName, nameCch);
}

// The program file of a process, its display name and its small icon (none for the shell's
// generic picture).
static void DescribeProcess(DWORD processId, WCHAR (&path)[MAX_PATH], WCHAR (&name)[MAX_PATH], HICON* icon) {
  path[0] = name[0] = 0;
  *icon = HICON();
  GetModuleFileNameW(HMODULE(processId), path, ARRAYSIZE(path));
  SHFILEINFO info = {};
  if (!path[0] || !SHGetFileInfo(path, 0, &info, sizeof(info),
                                 SHGFI_ICON | SHGFI_SMALLICON | SHGFI_DISPLAYNAME | SHGFI_SYSICONINDEX))
    return;
  lstrcpynW(name, info.szDisplayName, ARRAYSIZE(name));
  if (info.iIcon == SHELL_GENERIC_ICON) {
    if (info.hIcon) DestroyIcon(info.hIcon);
  } else {
    *icon = info.hIcon;
  }
}

// The caller must have checked count against TASK_MAX. The memory comes zeroed, so fields the
// caller does not set stay null or 0.
static TaskEntry* AddEntry(TaskManager* tm) {
  HLOCAL mem = LocalAlloc(LPTR, sizeof(TaskEntry));
  TaskEntry* entry = static_cast<TaskEntry*>(LocalLock(mem));
  if (!entry) return nullptr;
  tm->entryMem[tm->count] = mem;
  tm->entries[tm->count++] = entry;
  return entry;
}

static BOOL CALLBACK AddApplication(HWND hwnd, LPARAM) {
  TaskManager* tm = Tasks();
  if (!IsWindow(hwnd) || !IsWindowVisible(hwnd) || tm->count >= TASK_MAX || GetParent(hwnd)) return TRUE;
  WCHAR title[MAX_PATH];
  title[0] = 0;
  GetWindowTextW(hwnd, title, MAX_PATH);
  if (!title[0]) return TRUE;
  DWORD processId = 0;
  GetWindowThreadProcessId(hwnd, &processId);
  WCHAR path[MAX_PATH], name[MAX_PATH];
  HICON icon;
  DescribeProcess(processId, path, name, &icon);
  if ((name[0] && IsExcluded(name)) || processId == GetCurrentProcessId() || _wcsicmp(title, TEXT("Tray")) == 0 ||
      _wcsicmp(title, TEXT("Start")) == 0) {
    if (icon) DestroyIcon(icon);
    return TRUE;
  }
  TaskEntry* entry = AddEntry(tm);
  if (!entry) {
    if (icon) DestroyIcon(icon);
    return TRUE;
  }
  entry->processId = processId;
  StringCchCopyW(entry->name, ARRAYSIZE(entry->name), title);
  StringCchCopyW(entry->modulePath, ARRAYSIZE(entry->modulePath), path);
  entry->icon = icon;
  entry->window = hwnd;
  entry->windowCount = 1;
  return TRUE;
}

static BOOL CALLBACK AddProcess(HWND hwnd, LPARAM) {
  TaskManager* tm = Tasks();
  if (tm->count >= TASK_MAX) return FALSE;
  DWORD processId = 0;
  GetWindowThreadProcessId(hwnd, &processId);
  for (int i = 0; i < tm->count; ++i)
    if (tm->entries[i]->processId == processId) return TRUE;
  WCHAR path[MAX_PATH], name[MAX_PATH];
  HICON icon;
  DescribeProcess(processId, path, name, &icon);
  TaskEntry* entry = AddEntry(tm);
  if (!entry) {
    if (icon) DestroyIcon(icon);
    return TRUE;
  }
  entry->processId = processId;
  StringCchCopyW(entry->modulePath, ARRAYSIZE(entry->modulePath), path);
  entry->icon = icon;
  StringCchPrintfW(entry->name, ARRAYSIZE(entry->name), TEXT("%s.exe"), name);
  // The program of the home screen is protected like the listed ones: ending it would take the
  // phone's screen with it.
  DWORD homeProcess = 0;
  GetWindowThreadProcessId(GetDesktopWindow(), &homeProcess);
  entry->isProtected = (name[0] && IsExcluded(name)) || processId == GetCurrentProcessId() || processId == homeProcess;
  return TRUE;
}

void BuildTaskList() {
  TaskManager* tm = Tasks();
  if (!tm) return;
  // The callbacks append at count, so the old rows must go first.
  FreeTaskList();
  EnumWindows(tm->mode == TASK_MODE_APPLICATIONS ? AddApplication : AddProcess, 0);
}

void FreeTaskList() {
  TaskManager* tm = Tasks();
  if (!tm) return;
  for (int i = 0; i < tm->count; ++i) {
    if (tm->entries[i]->icon) DestroyIcon(tm->entries[i]->icon);
    LocalFree(tm->entryMem[i]);
    tm->entries[i] = nullptr;
    tm->entryMem[i] = HLOCAL();
  }
  // With the count at 0 a second call does nothing.
  tm->count = 0;
}
