// The hibernate command: a sweep that asks every window to free memory while a large block makes
// memory short, and a box with the free memory before and after.
#include "taskmgr/hibernate.h"

#include <strsafe.h>

#include "appearance/lang_table.h"
#include "core/app_state.h"
#include "screens/message_box.h"

// What the sweep leaves free, so that the programs still have room to answer.
#define HIBERNATE_RESERVE 195000u
#define HIBERNATE_BOX_SECONDS 10

static BOOL CALLBACK AskToHibernate(HWND hwnd, LPARAM) {
  // Programs listen for the request in different ways: each gets every one of them.
  SendMessageW(hwnd, WM_HIBERNATE, 0, 0);
  PostMessageW(hwnd, WM_HIBERNATE, 0, 0);
  SendNotifyMessageW(hwnd, WM_HIBERNATE, 0, 0);
  if (hwnd != GetAppState()->mainWnd) {
    PostThreadMessageW(GetWindowThreadProcessId(hwnd, nullptr), WM_HIBERNATE, 0, 0);
    MSG msg = {};
    msg.hwnd = hwnd;
    msg.message = WM_HIBERNATE;
    msg.time = GetTickCount();
    DispatchMessageW(&msg);
  }
  return TRUE;
}

void HibernateSweep(const MEMORYSTATUS* status) {
  HLOCAL block = HLOCAL();
  if (status->dwAvailPhys > HIBERNATE_RESERVE) block = LocalAlloc(LPTR, status->dwAvailPhys - HIBERNATE_RESERVE);
  // A failed allocation still sends the requests.
  EnumWindows(AskToHibernate, 0);
  if (block) LocalFree(block);
}

void HibernateCommand() {
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
  MEMORYSTATUS before = {}, after = {};
  before.dwLength = after.dwLength = sizeof(MEMORYSTATUS);
  GlobalMemoryStatus(&before);
  HibernateSweep(&before);
  GlobalMemoryStatus(&after);
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
  WCHAR text[2 * LANG_TEXT_MAX + 64];
  StringCchPrintfW(text, ARRAYSIZE(text), TEXT("%s:\n  %i bytes\n\n%s:\n  %i bytes"),
                   GetLangText(TXT_MEMORY_BEFORE_HIBERNATION), static_cast<int>(before.dwAvailPhys),
                   GetLangText(TXT_MEMORY_AFTER_HIBERNATION), static_cast<int>(after.dwAvailPhys));
  ShowMessageBox(GetForegroundWindow(), GetLangText(TXT_HIBERNATE), text, GetLangText(TXT_OK), nullptr, 1,
                 HIBERNATE_BOX_SECONDS);
}
