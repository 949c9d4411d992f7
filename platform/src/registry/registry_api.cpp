// The registry calls. Handles belong to the phone, not to a process; the access rights asked
// for are not checked (the phone's registry grants every caller every right).
#include <algorithm>
#include <cstring>

#include "core/device_core.h"
#include "registry/registry_store.h"
#include <plat/kernel.h>
#include <plat/registry.h>

using namespace kel;

namespace {

RegistryStore& Store() { return *Core().registry; }

std::u16string_view Text(LPCWSTR s) { return s ? std::u16string_view(s) : std::u16string_view(); }

bool KnownType(DWORD type) {
  return type == REG_NONE || type == REG_SZ || type == REG_EXPAND_SZ || type == REG_BINARY || type == REG_DWORD ||
         type == REG_MULTI_SZ;
}

// The upper-case form of a value name (null is the default value), or false when too long.
bool ValueName(LPCWSTR name, std::u16string* folded) {
  std::u16string_view text = Text(name);
  if (text.size() > kMaxValueNameLength) return false;
  *folded = FoldCase(text);
  return true;
}

// Walks down from key along a path; null when a key on the way is missing.
RegKey* Walk(RegKey* key, const std::vector<std::u16string_view>& parts) {
  for (std::u16string_view part : parts) {
    if (!key) break;
    key = key->FindSubkey(FoldCase(part));
  }
  return key;
}

// Copies a name with its terminator into a buffer of *size characters, or ERROR_MORE_DATA.
LONG CopyName(std::u16string_view name, LPWSTR buffer, LPDWORD size) {
  if (name.size() >= *size) return ERROR_MORE_DATA;
  std::copy(name.begin(), name.end(), buffer);
  buffer[name.size()] = u'\0';
  *size = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

// The data rule of the platform: null data with a size asks for the size; a buffer that is too
// small gets ERROR_MORE_DATA with the size needed and is left untouched. A size comes with data.
LONG CopyData(const RegValue& v, LPBYTE data, LPDWORD size) {
  const DWORD needed = static_cast<DWORD>(v.data.size());
  if (!data) {
    if (size) *size = needed;
    return ERROR_SUCCESS;
  }
  if (*size < needed) {
    *size = needed;
    return ERROR_MORE_DATA;
  }
  if (needed) std::memcpy(data, v.data.data(), needed);
  *size = needed;
  return ERROR_SUCCESS;
}

// An empty class name for callers that ask for one: the phone's keys carry none.
void NoClass(LPWSTR className, LPDWORD classSize) {
  if (!classSize) return;
  if (className && *classSize > 0) className[0] = u'\0';
  *classSize = 0;
}

void NoTime(LPFILETIME time) {
  if (time) *time = FILETIME{0, 0};
}

}  // namespace

LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM, PHKEY result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = HKEY();
  RegistryStore& store = Store();
  RegKey* base;
  if (LONG r = store.Resolve(key, &base)) return r;
  std::vector<std::u16string_view> parts;
  if (!SplitKeyPath(Text(subKey), &parts)) return ERROR_INVALID_PARAMETER;
  RegKey* target = Walk(base, parts);
  return target ? store.OpenHandle(*target, result) : ERROR_FILE_NOT_FOUND;
}

LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM, LPVOID, PHKEY result,
                        LPDWORD disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = HKEY();
  RegistryStore& store = Store();
  RegKey* target;
  if (LONG r = store.Resolve(key, &target)) return r;
  std::vector<std::u16string_view> parts;
  if (!SplitKeyPath(Text(subKey), &parts) || target->depth + parts.size() > kMaxKeyDepth)
    return ERROR_INVALID_PARAMETER;
  bool created = false;
  for (std::u16string_view part : parts) {
    RegKey* sub = target->FindSubkey(FoldCase(part));
    if (!sub) {
      sub = &target->AddSubkey(std::u16string(part));
      created = true;
    }
    target = sub;
  }
  if (created) store.MarkDirty();
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return store.OpenHandle(*target, result);
}

LSTATUS RegCloseKey(HKEY key) { return Store().CloseHandle(key); }

LSTATUS RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
  RegKey* k;
  if (LONG r = Store().Resolve(key, &k)) return r;
  std::u16string folded;
  if (!ValueName(name, &folded) || (data && !size)) return ERROR_INVALID_PARAMETER;
  const RegValue* v = k->FindValue(folded);
  if (!v) return ERROR_FILE_NOT_FOUND;
  if (type) *type = v->type;
  return CopyData(*v, data, size);
}

LSTATUS RegSetValueExW(HKEY key, LPCWSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
  RegistryStore& store = Store();
  RegKey* k;
  if (LONG r = store.Resolve(key, &k)) return r;
  if (Text(name).size() > kMaxValueNameLength || !KnownType(type) || size > kMaxValueBytes || (!data && size))
    return ERROR_INVALID_PARAMETER;
  // Writing what a value already holds leaves the file as it is: nothing to save.
  if (k->SetValue(Text(name), type, std::vector<BYTE>(data, data + size))) store.MarkDirty();
  return ERROR_SUCCESS;
}

LSTATUS RegDeleteValueW(HKEY key, LPCWSTR name) {
  RegistryStore& store = Store();
  RegKey* k;
  if (LONG r = store.Resolve(key, &k)) return r;
  std::u16string folded;
  if (!ValueName(name, &folded)) return ERROR_INVALID_PARAMETER;
  if (!k->RemoveValue(folded)) return ERROR_FILE_NOT_FOUND;
  store.MarkDirty();
  return ERROR_SUCCESS;
}

LSTATUS RegDeleteKeyW(HKEY key, LPCWSTR subKey) {
  RegistryStore& store = Store();
  RegKey* base;
  if (LONG r = store.Resolve(key, &base)) return r;
  std::vector<std::u16string_view> parts;
  // A key is deleted through its parent: an empty path would name the key itself or a root.
  if (!SplitKeyPath(Text(subKey), &parts) || parts.empty()) return ERROR_INVALID_PARAMETER;
  std::u16string_view last = parts.back();
  parts.pop_back();
  RegKey* parent = Walk(base, parts);
  if (!parent || !parent->RemoveSubkey(FoldCase(last))) return ERROR_FILE_NOT_FOUND;
  store.MarkDirty();
  return ERROR_SUCCESS;
}

LSTATUS RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD, LPWSTR className,
                      LPDWORD classSize, LPFILETIME lastWrite) {
  RegKey* k;
  if (LONG r = Store().Resolve(key, &k)) return r;
  if (!name || !nameSize) return ERROR_INVALID_PARAMETER;
  if (index >= k->subkeys.size()) return ERROR_NO_MORE_ITEMS;
  if (LONG r = CopyName(k->subkeys[index]->name, name, nameSize)) return r;
  NoClass(className, classSize);
  NoTime(lastWrite);
  return ERROR_SUCCESS;
}

LSTATUS RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD, LPDWORD type, LPBYTE data,
                      LPDWORD dataSize) {
  RegKey* k;
  if (LONG r = Store().Resolve(key, &k)) return r;
  if (!name || !nameSize || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
  if (index >= k->values.size()) return ERROR_NO_MORE_ITEMS;
  const RegValue& v = k->values[index];
  // Nothing is written unless both the name and the data fit.
  if (v.name.size() >= *nameSize) return ERROR_MORE_DATA;
  if (data && *dataSize < v.data.size()) {
    *dataSize = static_cast<DWORD>(v.data.size());
    return ERROR_MORE_DATA;
  }
  CopyName(v.name, name, nameSize);
  if (type) *type = v.type;
  return CopyData(v, data, dataSize);
}

LSTATUS RegQueryInfoKeyW(HKEY key, LPWSTR className, LPDWORD classSize, LPDWORD, LPDWORD subKeys,
                         LPDWORD maxSubKeyLen, LPDWORD maxClassLen, LPDWORD values, LPDWORD maxValueNameLen,
                         LPDWORD maxValueLen, LPDWORD securityDescriptor, LPFILETIME lastWrite) {
  RegKey* k;
  if (LONG r = Store().Resolve(key, &k)) return r;
  size_t longestKey = 0, longestName = 0, longestData = 0;
  for (const auto& sub : k->subkeys) longestKey = std::max(longestKey, sub->name.size());
  for (const RegValue& v : k->values) {
    longestName = std::max(longestName, v.name.size());
    longestData = std::max(longestData, v.data.size());
  }
  NoClass(className, classSize);
  if (subKeys) *subKeys = static_cast<DWORD>(k->subkeys.size());
  if (maxSubKeyLen) *maxSubKeyLen = static_cast<DWORD>(longestKey);
  if (maxClassLen) *maxClassLen = 0;
  if (values) *values = static_cast<DWORD>(k->values.size());
  if (maxValueNameLen) *maxValueNameLen = static_cast<DWORD>(longestName);
  if (maxValueLen) *maxValueLen = static_cast<DWORD>(longestData);
  if (securityDescriptor) *securityDescriptor = 0;
  NoTime(lastWrite);
  return ERROR_SUCCESS;
}

LSTATUS RegFlushKey(HKEY key) {
  RegistryStore& store = Store();
  RegKey* k;
  if (LONG r = store.Resolve(key, &k)) return r;
  return store.Save() ? ERROR_SUCCESS : ERROR_CANTWRITE;
}
