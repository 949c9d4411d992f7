// The tool-help library (toolhelp.dll): snapshots of what a process holds. Programs look its
// functions up at run time, as phones without the library exist; the snapshot handle is closed
// with CloseToolhelp32Snapshot or CloseHandle.
#pragma once

#include <windows.h>

#define TH32CS_SNAPHEAPLIST 0x00000001

// A heap of the process (dwSize 16).
struct HEAPLIST32 {
  DWORD dwSize;
  DWORD th32ProcessID;
  DWORD th32HeapID;
  DWORD dwFlags;
};
typedef HEAPLIST32* LPHEAPLIST32;
#define HF32_DEFAULT 1  // the process's default heap

// A block of a heap (dwSize 36).
struct HEAPENTRY32 {
  DWORD dwSize;
  HANDLE hHandle;
  DWORD dwAddress;
  DWORD dwBlockSize;
  DWORD dwFlags;
  DWORD dwLockCount;
  DWORD dwResvd;
  DWORD th32ProcessID;
  DWORD th32HeapID;
};
typedef HEAPENTRY32* LPHEAPENTRY32;
#define LF32_FIXED 0x00000001
#define LF32_FREE 0x00000002

static_assert(sizeof(HEAPLIST32) == 16, "a heap list record is 16 bytes");
static_assert(sizeof(HEAPENTRY32) == 36, "a heap entry record is 36 bytes");

// A snapshot of the heaps of a process (0: the calling one), taken as they stand now; later
// allocations do not change it. INVALID_HANDLE_VALUE for another kind of snapshot or a process
// that does not run.
HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD processId);
// The heaps of the snapshot; FALSE (ERROR_NO_MORE_FILES) after the last, or for a record whose
// dwSize is not 16.
BOOL Heap32ListFirst(HANDLE snapshot, LPHEAPLIST32 list);
BOOL Heap32ListNext(HANDLE snapshot, LPHEAPLIST32 list);
// The blocks of one heap of the snapshot, by process and heap id; Heap32Next goes on from the
// record Heap32First or Heap32Next filled (dwSize 36).
BOOL Heap32First(HANDLE snapshot, LPHEAPENTRY32 entry, DWORD processId, DWORD heapId);
BOOL Heap32Next(HANDLE snapshot, LPHEAPENTRY32 entry);
