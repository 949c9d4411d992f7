// The phone's registry: a tree of case-insensitive keys with typed values, kept in a readable
// text file in the phone's state folder and written atomically (write, flush, rename), so that a
// crash or power cut leaves either the old or the new file, never a torn one.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "registry/registry_tree.h"
#include <plat/types.h>

namespace kel {

class Device;

class RegistryStore {
 public:
  RegistryStore(Device& device, std::filesystem::path file);
  ~RegistryStore();

  // Reads the file. A damaged file is reported (device journal and standard error, with where
  // the damaged original is kept: "registry.txt.damaged-N") and the phone starts with what could
  // be read. A missing file is an empty registry. False when the file cannot be read at all.
  bool Load();
  // Writes the file when something changed since the last write.
  bool SaveIfDirty();
  bool Dirty() const { return dirty_; }

  // --- for the registry calls ---
  // The key behind a handle, a root or an open key: ERROR_SUCCESS, ERROR_INVALID_HANDLE for a
  // handle that is neither, ERROR_KEY_DELETED for an open key deleted since.
  LONG Resolve(HKEY handle, RegKey** key) const;
  // A new handle on a key, owned by the calling process (0 in the host context), whose end
  // closes it. Ids are never reused, so a stale handle never reaches a newer key.
  LONG OpenHandle(RegKey& key, HKEY* handle);
  void CloseHandlesOf(DWORD process);
  size_t OpenHandleCount() const { return open_.size(); }
  // ERROR_INVALID_HANDLE for a handle that is not open; closing a root does nothing.
  LONG CloseHandle(HKEY handle);
  void MarkDirty() { dirty_ = true; }
  // Writes the file now.
  bool Save();

 private:
  Device& device_;
  std::filesystem::path file_;
  bool dirty_ = false;
  bool saveFailing_ = false;  // a failed write is reported once until one succeeds
  RegRoots roots_;
  struct OpenKey {
    std::shared_ptr<RegKey> key;
    DWORD owner;
  };
  std::unordered_map<uint32_t, OpenKey> open_;
  uint32_t nextHandle_ = 0x100;
};

}  // namespace kel
