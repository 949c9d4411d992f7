// LoadLibraryW, GetProcAddressW and their kin.
#include "core/device_core.h"
#include "kernel/process.h"
#include "modules/module_table.h"
#include <plat/kernel.h>
#include <plat/modules.h>
#include <plat/text.h>

using namespace kel;

namespace {

// Tells a library that a process attached or detached, on the calling thread.
void NotifyLibrary(const Module& m, DWORD reason) {
  // DllMain is optional; a library without one is loaded and freed silently.
  ModuleTable& table = *Core().modules;
  if (auto main = reinterpret_cast<KelDllMainProc>(table.Export(m, "DllMain"))) main(m.handle, reason, nullptr);
}

}  // namespace

HMODULE LoadLibraryW(LPCWSTR fileName) {
  DeviceCore& core = Core();
  Process* p = core.processes.Current();
  if (!fileName || !p) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return HMODULE();
  }
  DWORD error = ERROR_SUCCESS;
  Module* m = core.modules->Open(fileName, p, &error);
  if (!m) {
    SetLastError(error);
    return HMODULE();
  }
  // Open can return a built-in program when given its full path; that is not a library, so it is
  // refused before any count changes.
  if (m->program) {
    SetLastError(ERROR_BAD_EXE_FORMAT);
    return HMODULE();
  }
  // Counts loads per process. Two loads followed by two frees send one attach, on the first load,
  // and one detach, on the second free. Acquire precedes the notice so that the module already
  // counts as held while DllMain runs.
  if (p->libraries[m]++ == 0) {
    core.modules->Acquire(*m);
    if (m->image) NotifyLibrary(*m, DLL_PROCESS_ATTACH);
  }
  return m->handle;
}

BOOL FreeLibrary(HMODULE module) {
  DeviceCore& core = Core();
  Process* p = core.processes.Current();
  Module* m = core.modules->Get(module);
  // A process can free only what it has loaded itself, which keeps its count from dropping below
  // zero.
  if (!p || !m || !p->libraries.contains(m)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  auto it = p->libraries.find(m);
  if (--it->second == 0) {
    // The entry goes before DllMain runs, so the iterator is not used after code that might change
    // the map. Release comes last, keeping the module held during the notice.
    p->libraries.erase(it);
    if (m->image) NotifyLibrary(*m, DLL_PROCESS_DETACH);
    core.modules->Release(*m);
  }
  return TRUE;
}

FARPROC GetProcAddressW(HMODULE module, LPCWSTR procName) {
  DeviceCore& core = Core();
  Module* m = core.modules->Get(module);
  if (!m || !procName) {
    SetLastError(m ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // Must come before ToUtf8: an ordinal is a small number in a pointer's place and cannot be read
  // as a string.
  if (IS_INTRESOURCE(procName)) {  // lookups by ordinal are not offered
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  FARPROC f = core.modules->Export(*m, ToUtf8(procName));
  if (!f) SetLastError(ERROR_PROC_NOT_FOUND);
  return f;
}

HMODULE GetModuleHandleW(LPCWSTR moduleName) {
  DeviceCore& core = Core();
  if (!moduleName) {
    Process* p = core.processes.Current();
    return p ? p->instance : HMODULE();
  }
  Module* m = core.modules->FindLoaded(moduleName);
  // A built-in module that the device settings hide is reported as not loaded.
  if (!m || (m->exports && core.device.IsEntryPointHidden(m->name, ""))) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return HMODULE();
  }
  return m->handle;
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size) {
  DeviceCore& core = Core();
  if (!fileName || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::u16string path;
  // A null module means the calling process. Otherwise the value is tried as a module handle, then
  // as the id of a process that has not ended.
  if (!module) {
    Process* p = core.processes.Current();
    if (!p) return 0;
    path = p->modulePath;
  } else if (Module* m = core.modules->Get(module)) {
    path = m->path;
  } else if (auto p = core.processes.Find(module.value); p && !p->ended) {
    path = p->modulePath;
  } else {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  // A long path is cut to fit with its terminator, and the length written is returned:
  // "\Windows\a.dll" with a size of 5 gives "\Win" and 4.
  lstrcpynW(fileName, path.c_str(), static_cast<int>(size));
  return static_cast<DWORD>(wcslen(fileName));
}
