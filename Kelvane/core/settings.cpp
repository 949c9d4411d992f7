// The settings store.
#include "core/settings.h"

#include <string.h>

int ReadKeyValue(HKEY key, LPCWSTR name, DWORD type, void* buffer, int maxChars) {
  if (!key || !buffer || maxChars < 0) return 0;
  DWORD stored = 0, size = 0;
  // Asking without a buffer gives the stored type first, so the right branch is chosen before
  // anything is written to the caller's buffer.
  if (RegQueryValueExW(key, name, nullptr, &stored, nullptr, &size) != ERROR_SUCCESS) return 0;
  if (stored == REG_SZ || stored == REG_MULTI_SZ) {
    if (maxChars == 0) return 0;
    // The last code unit is held back for the zero added below: maxChars 31 offers 62 bytes of a
    // buffer of 32 units, so chars is at most 31.
    DWORD bytes = static_cast<DWORD>(maxChars) * sizeof(WCHAR);
    // The platform refuses a buffer too small for the stored text and leaves it untouched.
    if (RegQueryValueExW(key, name, nullptr, &stored, static_cast<LPBYTE>(buffer), &bytes) != ERROR_SUCCESS) return 0;
    int chars = static_cast<int>(bytes / sizeof(WCHAR));
    // An empty stored text also returns 0 but puts a zero here, so it replaces a default that a
    // missing value would leave standing.
    static_cast<WCHAR*>(buffer)[chars] = 0;
    return chars;
  }
  if (stored == REG_DWORD) {
    // The number goes through a local, so a failed second query leaves the caller's default as it
    // was.
    DWORD value = 0, bytes = sizeof(value);
    if (RegQueryValueExW(key, name, nullptr, &stored, reinterpret_cast<LPBYTE>(&value), &bytes) != ERROR_SUCCESS)
      return 0;
    memcpy(buffer, &value, sizeof(value));
    return 4;
  }
  return 0;
}

LONG WriteKeyValue(HKEY key, LPCWSTR name, DWORD type, const void* data) {
  if (!key || !data) return 0;
  if (type == REG_SZ) {
    const WCHAR* text = static_cast<const WCHAR*>(data);
    // The length leaves out the terminator: a text of four characters is stored as 8 bytes, an
    // empty one as 0.
    return RegSetValueExW(key, name, 0, REG_SZ, static_cast<const BYTE*>(data),
                          static_cast<DWORD>(wcslen(text) * sizeof(WCHAR)));
  }
  if (type == REG_DWORD) return RegSetValueExW(key, name, 0, REG_DWORD, static_cast<const BYTE*>(data), 4);
  return 0;
}

int ReadRegValue(HKEY root, LPCWSTR subKey, LPCWSTR name, DWORD type, void* buffer, int maxChars) {
  HKEY key;
  if (RegOpenKeyExW(root, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
  int result = ReadKeyValue(key, name, type, buffer, maxChars);
  RegCloseKey(key);
  return result;
}

LONG WriteRegValue(HKEY root, LPCWSTR subKey, LPCWSTR name, DWORD type, const void* data) {
  HKEY key;
  DWORD disposition = 0;
  if (RegCreateKeyExW(root, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key, &disposition) !=
      ERROR_SUCCESS)
    return 0;
  LONG result = WriteKeyValue(key, name, type, data);
  RegCloseKey(key);
  return result;
}

int ReadSetting(LPCWSTR name, DWORD type, void* buffer, int maxChars) {
  return ReadRegValue(HKEY_CURRENT_USER, KEL_SETTINGS_KEY, name, type, buffer, maxChars);
}

LONG WriteSetting(LPCWSTR name, DWORD type, const void* data) {
  return WriteRegValue(HKEY_CURRENT_USER, KEL_SETTINGS_KEY, name, type, data);
}

void DeleteSetting(LPCWSTR name) {
  HKEY key;
  // Opened, not created: deleting from a key that does not exist must not leave an empty key
  // behind.
  if (RegOpenKeyExW(HKEY_CURRENT_USER, KEL_SETTINGS_KEY, 0, KEY_WRITE, &key) != ERROR_SUCCESS) return;
  RegDeleteValueW(key, name);
  RegCloseKey(key);
}
