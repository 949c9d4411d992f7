// What another program can learn about and do to a running process: its heap blocks through the
// tool-help library, its program file, the memory figures, ending it from outside with its
// windows and threads, and destroying one of its windows from another thread.
#include <string>
#include <vector>

#include "device_test.h"
#include <kel/screen.h>
#include <tlhelp32.h>
#include <windows.h>

namespace kel::test {
namespace {

// The same path is written out in the termination test, which compares it with the module file
// name.
constexpr char16_t kHolder[] = u"\\Windows\\holder.exe";
// Different sizes, so that a heap walk shows which block is missing. Their sum, 43500, is the
// exact drop in available memory that the termination test expects.
constexpr DWORD kBlocks[] = {1000, 2500, 40000};

// The program's state, which the test reads from outside.
struct Holder {
  // Stays 0 until HolderMain runs; the tests use it to open the process and to take snapshots of
  // it.
  DWORD processId = 0;
  HWND window;
  HLOCAL blocks[3];
  // Keeps its last value when the process ends, which is how a test can tell that the thread has
  // stopped.
  int helperTicks = 0;  // the helper thread counts its seconds
  bool destroyedOnOwnThread = false;
  DWORD mainThread = 0;
};
// Written by the holder program and read by the tests. Prepare resets it, so no test sees values
// of an earlier one.
Holder g_holder;

// Destroying the window does not post a quit message, so the process keeps running without its
// window.
LRESULT CALLBACK HolderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    g_holder.destroyedOnOwnThread = GetCurrentThreadId() == g_holder.mainThread;
    return 0;
  }
  if (message == WM_USER) {  // frees its second block
    LocalFree(g_holder.blocks[1]);
    // The slot is cleared so that a second WM_USER cannot free the same block again.
    g_holder.blocks[1] = HLOCAL();
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Never returns by itself; it stops only when its process is ended.
DWORD WINAPI HolderHelper(LPVOID) {
  for (;;) {
    // Counts before sleeping, so the count is above zero as soon as the thread has run once.
    ++g_holder.helperTicks;
    Sleep(1000);
  }
}

int HolderMain(HINSTANCE instance, LPWSTR) {
  g_holder.processId = GetCurrentProcessId();
  // Recorded before the window exists, because HolderProc compares against it when the window is
  // destroyed.
  g_holder.mainThread = GetCurrentThreadId();
  for (int i = 0; i < 3; ++i) g_holder.blocks[i] = LocalAlloc(LPTR, kBlocks[i]);
  WNDCLASSW wc{};
  wc.lpfnWndProc = HolderProc;
  wc.hInstance = instance;
  wc.lpszClassName = u"Holder";
  RegisterClassW(&wc);
  g_holder.window = CreateWindowExW(0, u"Holder", u"Holder", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, HWND(), HMENU(),
                                    instance, nullptr);
  // Closing the handle does not stop the thread, and nothing here needs to wait for it.
  CloseHandle(CreateThread(nullptr, 0, HolderHelper, nullptr, 0, nullptr));
  // The loop keeps the process alive and lets this thread take what other threads send to the
  // window, such as WM_USER and the request to destroy it.
  MSG msg;
  while (GetMessageW(&msg, HWND(), 0, 0)) DispatchMessageW(&msg);
  return 0;
}

class ProcessViewTest : public DeviceTest {
 protected:
  void Prepare(Device& device) override {
    g_holder = Holder{};
    device.RegisterProgram(kHolder, HolderMain);
  }
  // Returns when the phone is idle: the blocks are allocated, the window exists and the helper has
  // counted at least once.
  void StartHolder() {
    ASSERT_NE(Phone().StartProcess(kHolder, u""), 0u);
    Phone().RunUntilIdle();
    ASSERT_TRUE(g_holder.window);
  }
};

// These types must match the declarations in tlhelp32.h, since the casts from GetProcAddressW
// check nothing.
typedef HANDLE (*SnapshotFn)(DWORD, DWORD);
typedef BOOL (*ListFn)(HANDLE, LPHEAPLIST32);
typedef BOOL (*FirstFn)(HANDLE, LPHEAPENTRY32, DWORD, DWORD);
typedef BOOL (*NextFn)(HANDLE, LPHEAPENTRY32);

// The block sizes of every heap of a snapshot, walked through the library's looked-up entries.
std::vector<DWORD> WalkHeaps(HANDLE snapshot) {
  HMODULE lib = LoadLibraryW(u"toolhelp.dll");
  auto listFirst = reinterpret_cast<ListFn>(GetProcAddressW(lib, u"Heap32ListFirst"));
  auto listNext = reinterpret_cast<ListFn>(GetProcAddressW(lib, u"Heap32ListNext"));
  auto first = reinterpret_cast<FirstFn>(GetProcAddressW(lib, u"Heap32First"));
  auto next = reinterpret_cast<NextFn>(GetProcAddressW(lib, u"Heap32Next"));
  std::vector<DWORD> sizes;
  // A missing function gives an empty list, which then differs from the sizes a test expects.
  if (!listFirst || !listNext || !first || !next) return sizes;
  HEAPLIST32 list{};
  // The record must state its own size before the first call; a wrong size is refused, as the next
  // test but one shows for 12.
  list.dwSize = sizeof(list);
  // The outer loop goes over the heaps and the inner one over the blocks of each, using the
  // process and heap ids from the list record. A fresh entry is prepared for every heap.
  for (BOOL more = listFirst(snapshot, &list); more; more = listNext(snapshot, &list)) {
    HEAPENTRY32 entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL b = first(snapshot, &entry, list.th32ProcessID, list.th32HeapID); b; b = next(snapshot, &entry))
      sizes.push_back(entry.dwBlockSize);
  }
  FreeLibrary(lib);
  return sizes;
}

TEST_F(ProcessViewTest, TheHeapWalkShowsWhatAProcessHoldsAsItWasWhenTheSnapshotWasTaken) {
  StartHolder();
  OnPhone([&] {
    HMODULE lib = LoadLibraryW(u"toolhelp.dll");
    ASSERT_TRUE(lib);
    auto snapshot = reinterpret_cast<SnapshotFn>(GetProcAddressW(lib, u"CreateToolhelp32Snapshot"));
    ASSERT_TRUE(snapshot);
    HANDLE before = snapshot(TH32CS_SNAPHEAPLIST, g_holder.processId);
    ASSERT_NE(before, INVALID_HANDLE_VALUE);
    // SendMessageW returns only when the holder has handled the message, so the block is gone
    // before the second snapshot is taken.
    SendMessageW(g_holder.window, WM_USER, 0, 0);  // the holder frees its second block
    HANDLE after = snapshot(TH32CS_SNAPHEAPLIST, g_holder.processId);
    // Walked after the block was freed: the 2500 still appears, so the snapshot is a copy and not
    // a view of the live heap.
    EXPECT_EQ(WalkHeaps(before), (std::vector<DWORD>{1000, 2500, 40000}));
    EXPECT_EQ(WalkHeaps(after), (std::vector<DWORD>{1000, 40000}));
    EXPECT_TRUE(CloseToolhelp32Snapshot(before));
    EXPECT_TRUE(CloseToolhelp32Snapshot(after));
    EXPECT_FALSE(CloseToolhelp32Snapshot(after));  // a stale snapshot is an error, not a crash
    FreeLibrary(lib);
  });
}

TEST_F(ProcessViewTest, BadSnapshotRequestsAndRecordsAreRefused) {
  StartHolder();
  OnPhone([&] {
    EXPECT_EQ(CreateToolhelp32Snapshot(0, g_holder.processId), INVALID_HANDLE_VALUE);  // not a heap snapshot
    EXPECT_EQ(CreateToolhelp32Snapshot(TH32CS_SNAPHEAPLIST, 0x7FFFFFF0u), INVALID_HANDLE_VALUE);
    HANDLE shot = CreateToolhelp32Snapshot(TH32CS_SNAPHEAPLIST, g_holder.processId);
    ASSERT_NE(shot, INVALID_HANDLE_VALUE);
    HEAPLIST32 list{};
    list.dwSize = 12;  // a record of the wrong size
    EXPECT_FALSE(Heap32ListFirst(shot, &list));
    // Repairing only the size makes the same handle work, so the refusal above was due to the
    // record.
    list.dwSize = sizeof(list);
    ASSERT_TRUE(Heap32ListFirst(shot, &list));
    EXPECT_FALSE(Heap32ListNext(shot, &list));  // one heap per process
    HEAPENTRY32 entry{};
    entry.dwSize = sizeof(entry);
    EXPECT_FALSE(Heap32First(shot, &entry, list.th32ProcessID, list.th32HeapID + 7));  // no such heap
    EXPECT_FALSE(Heap32First(HANDLE(0x12345678u), &entry, list.th32ProcessID, list.th32HeapID));
    CloseHandle(shot);
  });
}

// Hiding works for a single function: the library still loads and its neighbour Heap32First is
// still found.
TEST_F(ProcessViewTest, ThePhoneCanHideTheHeapFunctions) {
  Phone().HideEntryPoint(u"toolhelp.dll", "Heap32Next");
  OnPhone([] {
    HMODULE lib = LoadLibraryW(u"toolhelp.dll");
    ASSERT_TRUE(lib);
    EXPECT_TRUE(GetProcAddressW(lib, u"Heap32First"));
    EXPECT_FALSE(GetProcAddressW(lib, u"Heap32Next"));
    FreeLibrary(lib);
  });
}

TEST_F(ProcessViewTest, TerminateProcessEndsTheProcessWithItsWindowsThreadsAndMemory) {
  MEMORYSTATUS idle{};
  // Measured before the holder starts, as the base for both memory comparisons at the end.
  OnPhone([&] { GlobalMemoryStatus(&idle); });
  StartHolder();
  EXPECT_GT(g_holder.helperTicks, 0);
  MEMORYSTATUS running{}, ended{};
  WCHAR path[MAX_PATH] = {};
  OnPhone([&] {
    GlobalMemoryStatus(&running);
    // The process id, passed as a module handle, yields the path of that process's program file.
    EXPECT_GT(GetModuleFileNameW(HMODULE(g_holder.processId), path, MAX_PATH), 0u);
    HANDLE process = OpenProcess(PROCESS_ALL_ACCESS, FALSE, g_holder.processId);
    ASSERT_TRUE(process);
    EXPECT_TRUE(TerminateProcess(process, 0));
    EXPECT_EQ(WaitForSingleObject(process, 1000), WAIT_OBJECT_0);
    // Starts at 1 so that the 0 checked below must have been written by the call.
    DWORD code = 1;
    EXPECT_TRUE(GetExitCodeProcess(process, &code));
    EXPECT_EQ(code, 0u);
    CloseHandle(process);
    EXPECT_FALSE(IsWindow(g_holder.window));
    GlobalMemoryStatus(&ended);
    EXPECT_FALSE(OpenProcess(PROCESS_ALL_ACCESS, FALSE, g_holder.processId));
    // The refused call gets the buffer from its second unit on. If it wrote anything, the path
    // compared after the block would be spoiled.
    EXPECT_EQ(GetModuleFileNameW(HMODULE(g_holder.processId), path + 1, MAX_PATH - 1), 0u);
  });
  EXPECT_EQ(std::u16string(path), u"\\Windows\\holder.exe");
  // The difference is exactly the three blocks, so the window and the threads must not count as
  // used memory.
  EXPECT_EQ(idle.dwAvailPhys - running.dwAvailPhys, 1000u + 2500u + 40000u);
  EXPECT_EQ(ended.dwAvailPhys, idle.dwAvailPhys);
  for (const WindowInfo& w : TopLevelWindows(Phone())) EXPECT_NE(w.className, u"Holder");
  const int ticks = g_holder.helperTicks;
  // A living helper would add about five ticks in this time.
  Phone().RunFor(5000);
  EXPECT_EQ(g_holder.helperTicks, ticks);  // the helper thread ended with its process
}

TEST_F(ProcessViewTest, AnotherThreadsWindowIsDestroyedOnItsOwnThread) {
  StartHolder();
  OnPhone([&] {
    // Runs on a thread of the test, not on the holder's, and the handle must already be stale when
    // the call returns.
    EXPECT_TRUE(DestroyWindow(g_holder.window));
    EXPECT_FALSE(IsWindow(g_holder.window));
    EXPECT_FALSE(DestroyWindow(g_holder.window));  // stale
  });
  // Set by HolderProc while it handled WM_DESTROY, so the message was delivered on the holder's
  // main thread.
  EXPECT_TRUE(g_holder.destroyedOnOwnThread);
}

}  // namespace
}  // namespace kel::test
