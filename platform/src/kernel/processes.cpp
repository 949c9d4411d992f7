// Processes and their local memory.
#include <cstdlib>
#include <cstring>

#include "core/device_core.h"
#include <plat/kernel.h>

using namespace kel;

HANDLE GetCurrentProcess() { return HANDLE(kCurrentProcessHandle); }

// Gives 0 in the host context, where no process is current.
DWORD GetCurrentProcessId() {
  Process* p = Core().processes.Current();
  return p ? p->id : 0;
}

HANDLE OpenProcess(DWORD, BOOL, DWORD processId) {
  DeviceCore& core = Core();
  auto p = core.processes.Find(processId);
  // An ended process is still in the table but can no longer be opened.
  if (!p || p->ended) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return HANDLE();
  }
  Process* self = core.processes.Current();
  return core.handles.Add(std::make_shared<ProcessObject>(p), self ? self->id : 0);
}

// Null for an unknown handle, for one of another kind of object, and for the pseudo handle in the
// host context.
static Process* ProcessOf(HANDLE h) {
  DeviceCore& core = Core();
  if (h.value == kCurrentProcessHandle) return core.processes.Current();
  auto o = core.handles.GetAs<ProcessObject>(h);
  return o ? o->Get() : nullptr;
}

BOOL TerminateProcess(HANDLE process, UINT exitCode) {
  Process* p = ProcessOf(process);
  if (!p) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Does not return when a running thread ends its own process.
  Core().processes.Terminate(*p, exitCode);
  return TRUE;
}

// A process still running gives 0x103; a null exitCode fails with the same error as a bad handle.
BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode) {
  Process* p = ProcessOf(process);
  if (!p || !exitCode) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *exitCode = p->exitCode;
  return TRUE;
}

void ExitProcess(UINT exitCode) {
  DeviceCore& core = Core();
  // In the host context this does nothing and returns.
  if (Process* p = core.processes.Current()) core.processes.Terminate(*p, exitCode);
}

// A request for 0 bytes still gets a host block of 1 byte, so that a null block means failure,
// while its recorded size stays 0. More than 268435456 bytes are refused.
HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) {
  Process* p = Core().processes.Current();
  if (bytes > (256u << 20)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return HLOCAL();
  }
  // Local memory is a host block; the handle is its table id so that it stays 32 bits wide.
  void* block = (flags & LMEM_ZEROINIT) ? std::calloc(1, bytes ? bytes : 1) : std::malloc(bytes ? bytes : 1);
  if (!block) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return HLOCAL();
  }
  DeviceCore& core = Core();
  uint32_t id = core.localNext;
  core.localNext += 4;
  core.localBlocks.emplace(id, DeviceCore::LocalBlock{block, bytes, p ? p->id : 0});
  if (p) p->localBytes += bytes;
  return HLOCAL(id);
}

// Success gives the empty handle; an unknown one comes back unchanged. The size is taken off the
// process that allocated the block, whoever frees it.
HLOCAL LocalFree(HLOCAL memory) {
  DeviceCore& core = Core();
  auto it = core.localBlocks.find(memory.value);
  if (it == core.localBlocks.end()) return memory;
  if (auto p = core.processes.Find(it->second.owner)) p->localBytes -= it->second.size;
  std::free(it->second.data);
  core.localBlocks.erase(it);
  return HLOCAL();
}

// There is no lock count: the block does not move, and the pointer holds until LocalFree.
LPVOID LocalLock(HLOCAL memory) {
  DeviceCore& core = Core();
  auto it = core.localBlocks.find(memory.value);
  return it == core.localBlocks.end() ? nullptr : it->second.data;
}

SIZE_T LocalSize(HLOCAL memory) {
  DeviceCore& core = Core();
  auto it = core.localBlocks.find(memory.value);
  return it == core.localBlocks.end() ? 0 : it->second.size;
}
