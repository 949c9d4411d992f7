// What the task manager does to the selected task: bring an application to the front, close it
// (offering to force a program that does not close), terminate a process after a warning, and
// show a process's memory use.
#include <tlhelp32.h>
#include <strsafe.h>

#include "appearance/lang_table.h"
#include "core/app_state.h"
#include "hotkeys/key_toolkit.h"
#include "launcher/taskbar.h"
#include "screens/message_box.h"
#include "taskmgr/task_manager.h"

#define SOFTKEY_BAR_CLASS TEXT("MS_SOFTKEY_CE_1.0")
#define CLOSE_POLLS 149
#define CLOSE_POLL_MS 10
#define FORCE_BOX_SECONDS 7
#define INFO_BOX_SECONDS 10

void SettleAfterBox() {
  DrawTaskbar(1);
  const TaskManager* tm = GetAppState()->taskManager;
  if (!tm || !tm->window) return;
  DropMessages(tm->window, WM_KEYDOWN, WM_KEYDOWN + 9);
}

int SwitchToTask(const TaskEntry* entry) {
  TaskManager* tm = GetAppState()->taskManager;
  if (tm && tm->window) {
    DestroyWindow(tm->window);
    tm->window = HWND();
  }
  if (!entry) return TASK_LEAVE;
  // A dialog of the application stands in front of its window: that one gets the front back.
  HWND dialog = HWND();
  for (HWND w = GetWindow(entry->window, GW_HWNDFIRST); w && !dialog; w = GetWindow(w, GW_HWNDNEXT)) {
    WCHAR cls[32];
    cls[0] = 0;
    GetClassNameW(w, cls, ARRAYSIZE(cls));
    if (IsWindowVisible(w) && GetWindow(w, GW_OWNER) == entry->window && wcscmp(cls, SOFTKEY_BAR_CLASS) != 0) dialog = w;
  }
  if (dialog) {
    SetForegroundWindow(dialog);
    SendMessageW(dialog, WM_ACTIVATE, WA_ACTIVE, 0);
    HWND bar = GetAppState()->launcherWnd;
    SetForegroundWindow(bar);
    ShowWindow(bar, SW_HIDE);
  } else {
    SetForegroundWindow(entry->window);
  }
  return TASK_LEAVE;
}

// The thread that ends one window: WM_CLOSE, about 1.5 s to go, then the force box.
static DWORD WINAPI EndProgramThread(LPVOID parameter) {
  HWND window = (HWND)parameter;
  SendMessageW(window, WM_CLOSE, 0, 0);
  for (int i = 0; i < CLOSE_POLLS && IsWindow(window); ++i) Sleep(CLOSE_POLL_MS);
  if (!IsWindow(window)) return 0;
  SetForegroundWindow(window);
  Sleep(700);
  WCHAR windowTitle[MAX_PATH];
  windowTitle[0] = 0;
  GetWindowTextW(window, windowTitle, MAX_PATH);
  WCHAR title[LANG_TEXT_MAX + MAX_PATH + 4], text[2 * LANG_TEXT_MAX + 4];
  StringCchPrintfW(title, ARRAYSIZE(title), TEXT("%s - %s"), GetLangText(TXT_END_PROGRAM), windowTitle);
  StringCchPrintfW(text, ARRAYSIZE(text), TEXT("%s\n\n%s"), GetLangText(TXT_CANNOT_END_PROGRAM),
                   GetLangText(TXT_FORCE_END_ADVICE));
  int answer =
      ShowMessageBox(window, title, text, GetLangText(TXT_END_NOW), GetLangText(TXT_CANCEL), 1, FORCE_BOX_SECONDS);
  if (LOWORD(answer) == MSGBOX_FIRST && IsWindow(window)) DestroyWindow(window);
  return 0;
}

void EndProgram(HWND window) {
  // Without the home screen the phone has no screen at all: whatever the exclusion list says,
  // the desktop window is never asked to close, nor forced.
  if (!window || window == GetDesktopWindow()) return;
  HANDLE thread = CreateThread(nullptr, 0, EndProgramThread, (LPVOID)window, 0, nullptr);
  if (!thread) return;
  SetThreadPriority(thread, THREAD_PRIORITY_NORMAL);
  CloseHandle(thread);
}

int EndProcess(const TaskEntry* entry) {
  const TaskManager* tm = GetAppState()->taskManager;
  if (!entry) return TASK_STAY;
  if (entry->isProtected) {
    ShowMessageBox(tm->window, GetLangText(TXT_END_PROCESS_INFORMATION), GetLangText(TXT_SYSTEM_PROCESS_RISK),
                   GetLangText(TXT_OK), nullptr, 1, INFO_BOX_SECONDS);
    SettleAfterBox();
    return TASK_STAY;
  }
  WCHAR text[2 * LANG_TEXT_MAX + 4];
  StringCchPrintfW(text, ARRAYSIZE(text), TEXT("%s\n%s"), GetLangText(TXT_TERMINATE_WARNING),
                   GetLangText(TXT_TERMINATE_QUESTION));
  int answer = ShowMessageBox(tm->window, GetLangText(TXT_END_PROCESS), text, GetLangText(TXT_YES), GetLangText(TXT_NO),
                              0, INFO_BOX_SECONDS);
  if (LOWORD(answer) != MSGBOX_FIRST) {
    SettleAfterBox();
    return TASK_STAY;
  }
  DrawTaskbar(1);
  HANDLE process = OpenProcess(PROCESS_ALL_ACCESS, FALSE, entry->processId);
  if (process) {
    TerminateProcess(process, 0);
    CloseHandle(process);
  }
  return TASK_LEAVE;
}

int ProcessInfo(const TaskEntry* entry) {
  if (!entry) return TASK_STAY;
  DWORD bytes = HeapUsage(entry->processId);
  const WCHAR* id = GetLangText(TXT_PROCESS_ID);
  const WCHAR* path = GetLangText(TXT_PATH);
  WCHAR text[3 * LANG_TEXT_MAX + MAX_PATH + 64];
  if (bytes)
    StringCchPrintfW(text, ARRAYSIZE(text), TEXT("%s: %i bytes\n%s: 0x%X\n\n%s: \"%s\""), GetLangText(TXT_MEMORY_USAGE),
                     static_cast<int>(bytes), id, static_cast<unsigned>(entry->processId), path, entry->modulePath);
  else
    StringCchPrintfW(text, ARRAYSIZE(text), TEXT("%s: 0x%X\n%s: \"%s\""), id, static_cast<unsigned>(entry->processId),
                     path, entry->modulePath);
  ShowMessageBox(HWND(), GetLangText(TXT_PROCESS_INFORMATION), text, GetLangText(TXT_OK), nullptr, 1, INFO_BOX_SECONDS);
  SettleAfterBox();
  return TASK_STAY;
}

// These must match the library's own declarations, because the addresses found by name are cast to
// them unchecked. On Windows CE the two heap walkers take the snapshot as their first argument.
typedef HANDLE (*SnapshotFn)(DWORD, DWORD);
typedef BOOL (*ListFn)(HANDLE, LPHEAPLIST32);
typedef BOOL (*FirstFn)(HANDLE, LPHEAPENTRY32, DWORD, DWORD);
typedef BOOL (*NextFn)(HANDLE, LPHEAPENTRY32);

DWORD HeapUsage(DWORD processId) {
  HMODULE toolhelp = LoadLibraryW(TEXT("toolhelp.dll"));
  if (!toolhelp) return 0;
  auto snapshot = reinterpret_cast<SnapshotFn>(GetProcAddressW(toolhelp, TEXT("CreateToolhelp32Snapshot")));
  auto listFirst = reinterpret_cast<ListFn>(GetProcAddressW(toolhelp, TEXT("Heap32ListFirst")));
  auto heapFirst = reinterpret_cast<FirstFn>(GetProcAddressW(toolhelp, TEXT("Heap32First")));
  auto heapNext = reinterpret_cast<NextFn>(GetProcAddressW(toolhelp, TEXT("Heap32Next")));
  auto listNext = reinterpret_cast<ListFn>(GetProcAddressW(toolhelp, TEXT("Heap32ListNext")));
  DWORD total = 0;
  HANDLE shot = INVALID_HANDLE_VALUE;
  if (snapshot && listFirst && heapFirst && heapNext && listNext) shot = snapshot(TH32CS_SNAPHEAPLIST, processId);
  if (shot != INVALID_HANDLE_VALUE && shot) {
    HEAPLIST32 list = {};
    list.dwSize = sizeof(list);
    for (BOOL more = listFirst(shot, &list); more; more = listNext(shot, &list)) {
      HEAPENTRY32 entry = {};
      entry.dwSize = sizeof(entry);
      for (BOOL block = heapFirst(shot, &entry, list.th32ProcessID, list.th32HeapID); block; block = heapNext(shot, &entry))
        total += entry.dwBlockSize;
    }
    CloseHandle(shot);
  }
  FreeLibrary(toolhelp);
  return total;
}
