// The tool-help library: heap snapshots of a simulated process. A process has one heap, its
// local heap, whose blocks are what LocalAlloc gave it and it has not freed.
#include <vector>

#include "core/device_core.h"
#include <plat/kernel.h>
#include <tlhelp32.h>

using namespace kel;

namespace {

// FillList marks the heap with this id as the default one, and callers hand the id back to
// Heap32First.
constexpr DWORD kLocalHeapId = 1;

// One block as it was when the snapshot was taken. FillEntry reports the handle as the block's
// address too.
struct HeapBlock {
  uint32_t handle;
  DWORD size;
};

struct HeapCopy {
  DWORD heapId;
  std::vector<HeapBlock> blocks;
};

// Holds copies, not references, so blocks allocated or freed after the snapshot do not disturb a
// walk. The heap list position lives here, while the block position lives in the caller's record.
class HeapSnapshot final : public KernelObject {
 public:
  DWORD processId = 0;
  std::vector<HeapCopy> heaps;
  size_t nextList = 0;  // the heap Heap32ListNext gives
};

// The exported functions treat a null result as a handle that is not a heap snapshot.
std::shared_ptr<HeapSnapshot> SnapshotOf(HANDLE handle) { return Core().handles.GetAs<HeapSnapshot>(handle); }

// Past the last heap this sets ERROR_NO_MORE_FILES and leaves the record untouched. Callers have
// already checked the record's dwSize.
bool FillList(const HeapSnapshot& s, size_t index, LPHEAPLIST32 list) {
  if (index >= s.heaps.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return false;
  }
  list->th32ProcessID = s.processId;
  list->th32HeapID = s.heaps[index].heapId;
  list->dwFlags = s.heaps[index].heapId == kLocalHeapId ? HF32_DEFAULT : 0;
  return true;
}

// The block at index of the heap; the index rides in the record's reserved field.
bool FillEntry(const HeapSnapshot& s, const HeapCopy& heap, size_t index, LPHEAPENTRY32 entry) {
  if (index >= heap.blocks.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return false;
  }
  const HeapBlock& b = heap.blocks[index];
  entry->hHandle = HANDLE(b.handle);
  entry->dwAddress = b.handle;
  entry->dwBlockSize = b.size;
  entry->dwFlags = LF32_FIXED;
  entry->dwLockCount = 0;
  entry->dwResvd = static_cast<DWORD>(index);
  entry->th32ProcessID = s.processId;
  entry->th32HeapID = heap.heapId;
  return true;
}

// The result points into the snapshot, so the caller must hold its shared_ptr while using it.
const HeapCopy* FindHeap(const HeapSnapshot& s, DWORD processId, DWORD heapId) {
  if (processId != s.processId) return nullptr;
  for (const HeapCopy& h : s.heaps)
    if (h.heapId == heapId) return &h;
  return nullptr;
}

}  // namespace

// Copies the process's blocks at once and wraps them in a kernel handle. Flags other than
// TH32CS_SNAPHEAPLIST are ignored, but without that one the call fails.
HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD processId) {
  DeviceCore& core = Core();
  Process* self = core.processes.Current();
  // Id 0 means the calling process; with no current process it stays 0 and goes to the lookup as
  // it is.
  if (processId == 0 && self) processId = self->id;
  auto process = core.processes.Find(processId);
  if (!(flags & TH32CS_SNAPHEAPLIST) || !process || process->ended) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  auto snapshot = std::make_shared<HeapSnapshot>();
  snapshot->processId = processId;
  HeapCopy local{kLocalHeapId, {}};
  // The table holds the blocks of more than one process, so they are filtered by owner. A size
  // that does not fit the record's 32-bit field is clamped to 0xFFFFFFFF.
  for (const auto& [id, block] : core.localBlocks)
    if (block.owner == processId)
      local.blocks.push_back(HeapBlock{id, static_cast<DWORD>(std::min<size_t>(block.size, 0xFFFFFFFFu))});
  snapshot->heaps.push_back(std::move(local));
  // The handle belongs to the calling process, not to the one that was examined.
  HANDLE h = core.handles.Add(snapshot, self ? self->id : 0);
  return h ? h : INVALID_HANDLE_VALUE;
}

// The type check comes first, so a handle to another kind of object is refused instead of closed.
BOOL CloseToolhelp32Snapshot(HANDLE snapshot) {
  if (!SnapshotOf(snapshot)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return CloseHandle(snapshot);
}

BOOL Heap32ListFirst(HANDLE snapshot, LPHEAPLIST32 list) {
  auto s = SnapshotOf(snapshot);
  if (!s || !list || list->dwSize != sizeof(HEAPLIST32)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Restarts the walk: index 0 is given now and index 1 is what Heap32ListNext gives next.
  s->nextList = 1;
  return FillList(*s, 0, list) ? TRUE : FALSE;
}

BOOL Heap32ListNext(HANDLE snapshot, LPHEAPLIST32 list) {
  auto s = SnapshotOf(snapshot);
  if (!s || !list || list->dwSize != sizeof(HEAPLIST32)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The position advances only on success, so calls after the end keep reporting
  // ERROR_NO_MORE_FILES.
  if (!FillList(*s, s->nextList, list)) return FALSE;
  s->nextList += 1;
  return TRUE;
}

// Both ids must match the snapshot, normally the values that the heap list returned. A heap
// without blocks fails with ERROR_NO_MORE_FILES, not as a bad parameter.
BOOL Heap32First(HANDLE snapshot, LPHEAPENTRY32 entry, DWORD processId, DWORD heapId) {
  auto s = SnapshotOf(snapshot);
  if (!s || !entry || entry->dwSize != sizeof(HEAPENTRY32)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const HeapCopy* heap = FindHeap(*s, processId, heapId);
  if (!heap) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return FillEntry(*s, *heap, 0, entry) ? TRUE : FALSE;
}

// Continues from the ids and the index in the caller's record, which must come back unchanged from
// the previous call. Since the snapshot keeps no block position, several records can walk it
// independently.
BOOL Heap32Next(HANDLE snapshot, LPHEAPENTRY32 entry) {
  auto s = SnapshotOf(snapshot);
  if (!s || !entry || entry->dwSize != sizeof(HEAPENTRY32)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const HeapCopy* heap = FindHeap(*s, entry->th32ProcessID, entry->th32HeapID);
  if (!heap) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  // With three blocks, a record holding index 2 asks for index 3 and ends the walk.
  return FillEntry(*s, *heap, static_cast<size_t>(entry->dwResvd) + 1, entry) ? TRUE : FALSE;
}
