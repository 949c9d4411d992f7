// Resources of a module: found by type and name in the table compiled into it.
#include <algorithm>
#include <cstring>

#include "core/device_core.h"
#include "modules/module_table.h"
#include <plat/kernel.h>
#include <plat/modules.h>
#include <plat/text.h>

using namespace kel;

namespace {

// An HRSRC or HGLOBAL names one entry: the module's handle plus the entry's index.
constexpr uint32_t kIndexMask = 0xFFF;

bool Matches(uint32_t id, const WCHAR* name, LPCWSTR wanted) {
  // A wanted value that is an integer matches an entry without a name; an entry that has a name is
  // found by that name alone, even if its id is equal.
  if (IS_INTRESOURCE(wanted)) return !name && id == static_cast<uint32_t>(reinterpret_cast<ULONG_PTR>(wanted));
  return name && _wcsicmp(name, wanted) == 0;
}

// Splits a handle value back into module and entry. The index counts from 1, so a bare module
// handle, whose low twelve bits are zero, is not taken for its first entry: 0x00403002 means
// entries[1] of module 0x00403000.
const KelResource* Entry(HMODULE module, uint32_t value) {
  DeviceCore* core = CorePtr();
  if (!core) return nullptr;
  Module* m = core->modules->Get(HMODULE(value & ~kIndexMask));
  uint32_t index = value & kIndexMask;
  if (!m || !m->resources || index == 0 || index > m->resources->count) return nullptr;
  // A null module skips this ownership check; LockResource depends on that, as it has just the
  // data handle.
  if (module && module.value != (value & ~kIndexMask)) return nullptr;
  return &m->resources->entries[index - 1];
}

Module* ModuleOrCallers(HMODULE module) {
  DeviceCore& core = Core();
  // A null module stands for the program file of the calling process.
  if (!module) {
    Process* p = core.processes.Current();
    if (!p) return nullptr;
    module = p->instance;
  }
  return core.modules->Get(module);
}

}  // namespace

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) {
  Module* m = ModuleOrCallers(module);
  if (!m || !name || !type) {
    SetLastError(m ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return HRSRC();
  }
  if (m->resources) {
    // The index plus one must fit the twelve bits of kIndexMask, so entries after the 4095th
    // cannot be named and are not searched.
    uint32_t count = std::min<uint32_t>(m->resources->count, kIndexMask);
    for (uint32_t i = 0; i < count; ++i) {
      const KelResource& r = m->resources->entries[i];
      if (Matches(r.typeId, r.typeName, type) && Matches(r.id, r.name, name)) return HRSRC(m->handle.value | (i + 1));
    }
  }
  SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return HRSRC();
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
  if (!Entry(module, resource.value)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return HGLOBAL();
  }
  return HGLOBAL(resource.value);
}

DWORD SizeofResource(HMODULE module, HRSRC resource) {
  const KelResource* r = Entry(module, resource.value);
  return r ? r->size : 0;
}

LPVOID LockResource(HGLOBAL data) {
  const KelResource* r = Entry(HMODULE(), data.value);
  // Resources are read-only; the platform hands them out as plain pointers as the phone does.
  return r ? const_cast<uint8_t*>(r->data) : nullptr;
}

int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = 0;
  HRSRC r = FindResourceW(instance, MAKEINTRESOURCEW(id), RT_STRING);
  const KelResource* e = r ? Entry(instance, r.value) : nullptr;
  if (!e) return 0;
  // The entry's size is in bytes and the buffer's in characters, one of which is kept for the
  // terminator: a 10-byte text with size 4 gives 3 characters.
  int length = std::min<int>(static_cast<int>(e->size / 2), size - 1);
  std::memcpy(buffer, e->data, static_cast<size_t>(length) * 2);
  buffer[length] = 0;
  return length;
}
