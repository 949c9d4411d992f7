// What the file calls share: the checked path argument, the file system of the phone that is on
// and the process that owns new handles.
#pragma once

#include <string_view>

#include "core/device_core.h"
#include "files/attribute_store.h"
#include "files/file_system.h"
#include "kernel/process.h"
#include "modules/module_table.h"
#include <plat/files.h>
#include <plat/kernel.h>

namespace kel {

// Attributes a program may give a file; the rest come from the host or belong to the phone.
inline constexpr DWORD kSettableAttributes = AttributeStore::kKept & ~DWORD{FILE_ATTRIBUTE_INROM};
// A file in ROM or marked read-only can be read, but not written, replaced or deleted.
inline constexpr DWORD kUnwritable = FILE_ATTRIBUTE_INROM | FILE_ATTRIBUTE_READONLY;

inline FileSystem& Files() { return *Core().files; }

// The process whose end closes a new handle (0 in the host context: the phone itself).
inline DWORD HandleOwner() {
  Process* p = Core().processes.Current();
  return p ? p->id : 0;
}

// A path argument, read no further than a phone path can reach. False, with the last error
// set, for a null path or one longer than MAX_PATH.
inline bool PathArgument(LPCWSTR path, std::u16string_view* view) {
  if (!path) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  size_t length = 0;
  while (length < MAX_PATH && path[length]) ++length;
  if (length == MAX_PATH) {
    SetLastError(ERROR_INVALID_NAME);
    return false;
  }
  *view = std::u16string_view(path, length);
  return true;
}

// What a path argument names; false with the last error set.
inline bool ResolveArgument(LPCWSTR path, HostEntry* entry) {
  std::u16string_view view;
  if (!PathArgument(path, &view)) return false;
  DWORD error = 0;
  if (!Files().Resolve(view, entry, &error)) {
    SetLastError(error);
    return false;
  }
  return true;
}

// A failed call: sets the last error and gives the failure result.
template <class R>
R Fail(DWORD error, R result) {
  SetLastError(error);
  return result;
}

// Whether an existing file may be written, replaced or deleted: not while a process holds the
// module loaded from it (false with ERROR_SHARING_VIOLATION). Otherwise the loader lets go of
// the file, so that the next load maps what it holds then.
inline bool MayChange(const HostEntry& file) {
  ModuleTable& modules = *Core().modules;
  if (modules.InUse(file.phone)) return Fail(ERROR_SHARING_VIOLATION, false);
  modules.Forget(file.phone);
  return true;
}

}  // namespace kel
