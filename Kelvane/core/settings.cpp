// The settings store.
#include "core/settings.h"

#include <string.h>

int ReadKeyValue(HKEY key, LPCWSTR name, DWORD type, void* buffer, int maxChars) {
  if (!key || !buffer || maxChars < 0) return 0;
  DWORD stored = 0, size = 0;
  if (RegQueryValueExW(key, name, nullptr, &stored, nullptr, &size) != ERROR_SUCCESS) return 0;
  if (stored == REG_SZ || stored == REG_MULTI_SZ) {
    if (maxChars == 0 || size / sizeof(WCHAR) > static_cast<DWORD>(maxChars) + 1) return 0;
    // Other programs store a text with its terminating zero, which is no character of it: such a
    // text fits when its characters do. It is read aside, so that a longer one leaves the buffer
    // untouched.
    HLOCAL mem = LocalAlloc(LMEM_FIXED, size + sizeof(WCHAR));
    if (!mem) return 0;
    WCHAR* text = static_cast<WCHAR*>(LocalLock(mem));
    DWORD bytes = size;
    int chars = -1;
    if (RegQueryValueExW(key, name, nullptr, &stored, reinterpret_cast<LPBYTE>(text), &bytes) == ERROR_SUCCESS) {
      chars = static_cast<int>(bytes / sizeof(WCHAR));
      // A list of texts (REG_MULTI_SZ) keeps its zeros: they part its texts.
      if (stored == REG_SZ)
        while (chars > 0 && text[chars - 1] == 0) --chars;
    }
    if (chars >= 0 && chars <= maxChars) {
      memcpy(buffer, text, static_cast<size_t>(chars) * sizeof(WCHAR));
      static_cast<WCHAR*>(buffer)[chars] = 0;
    }
    LocalFree(mem);
    return chars >= 0 && chars <= maxChars ? chars : 0;
  }
  if (stored == REG_DWORD) {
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
