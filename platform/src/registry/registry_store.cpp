#include "registry/registry_store.h"

#include <cstdio>

#include "core/device_core.h"
#include "registry/registry_file.h"
#include "registry/registry_format.h"
#include <kel/device.h>
#include <plat/kernel.h>
#include <plat/registry.h>

namespace kel {

namespace {

constexpr uint32_t kFirstRoot = static_cast<uint32_t>(HKEY_CLASSES_ROOT);
// Far more than the largest file the phone writes (every value is at most 1 MB).
constexpr size_t kMaxFileBytes = 256u << 20;

}  // namespace

RegistryStore::RegistryStore(Device& device, std::filesystem::path file) : device_(device), file_(std::move(file)) {}

RegistryStore::~RegistryStore() = default;

bool RegistryStore::Load() {
  std::string text;
  switch (ReadRegistryFile(file_, kMaxFileBytes, &text)) {
    case ReadResult::Missing:
      return true;
    case ReadResult::Failed:
      return false;
    case ReadResult::Read:
      break;
  }
  RegistryReadReport report = ParseRegistry(text, roots_);
  if (report.damagedLines == 0) return true;
  // The next save writes only what could be read: the damaged original stays beside it.
  const std::filesystem::path kept = KeepDamagedCopy(file_);
  const std::string where = kept.empty() ? "no copy could be kept" : "kept as " + kept.filename().string();
  std::fprintf(stderr, "kelvane: registry file %s damaged at line %zu: %s (lines skipped: %zu); %s\n", file_.c_str(),
               report.firstLine, report.firstReason.c_str(), report.damagedLines, where.c_str());
  device_.Journal("registry-damaged " + std::to_string(report.firstLine) + " " + report.firstReason + "; " + where);
  return true;
}

bool RegistryStore::SaveIfDirty() { return !dirty_ || Save(); }

bool RegistryStore::Save() {
  if (DeviceCore* core = CorePtr()) core->NoteStorageWrite();
  if (!SaveRegistryFile(file_, FormatRegistry(roots_))) {
    if (!saveFailing_) std::fprintf(stderr, "kelvane: the registry file %s cannot be written\n", file_.c_str());
    saveFailing_ = true;
    return false;
  }
  dirty_ = false;
  saveFailing_ = false;
  return true;
}

LONG RegistryStore::Resolve(HKEY handle, RegKey** key) const {
  *key = nullptr;
  uint32_t id = handle.value;
  if (id >= kFirstRoot && id - kFirstRoot < roots_.keys.size()) {
    *key = roots_.keys[id - kFirstRoot].get();
    return ERROR_SUCCESS;
  }
  auto it = open_.find(id);
  if (it == open_.end()) return ERROR_INVALID_HANDLE;
  if (it->second.key->deleted) return ERROR_KEY_DELETED;
  *key = it->second.key.get();
  return ERROR_SUCCESS;
}

LONG RegistryStore::OpenHandle(RegKey& key, HKEY* handle) {
  *handle = HKEY();
  if (nextHandle_ >= kFirstRoot) return ERROR_TOO_MANY_OPEN_FILES;
  uint32_t id = nextHandle_;
  nextHandle_ += 4;
  const Process* caller = Core().processes.Current();
  open_.emplace(id, OpenKey{key.shared_from_this(), caller ? caller->id : 0});
  *handle = HKEY(id);
  return ERROR_SUCCESS;
}

void RegistryStore::CloseHandlesOf(DWORD process) {
  std::erase_if(open_, [process](const auto& entry) { return entry.second.owner == process; });
}

LONG RegistryStore::CloseHandle(HKEY handle) {
  uint32_t id = handle.value;
  if (id >= kFirstRoot && id - kFirstRoot < roots_.keys.size()) return ERROR_SUCCESS;
  return open_.erase(id) > 0 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

}  // namespace kel
