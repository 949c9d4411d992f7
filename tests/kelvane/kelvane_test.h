// A phone for tests of the program's own code, called directly on threads of the phone. The
// program's AppState is one record of this test program: it starts zeroed for every test, as it
// does for every start of the program. Memory the program allocates belongs to the phone process
// that allocated it, so a test keeps what it needs to check before its OnPhone returns.
#pragma once

#include <string.h>

#include <string>

#include "core/app_state.h"
#include "device_test.h"
#include <windows.h>

namespace kel::test {

class KelvaneTest : public DeviceTest {
 protected:
  void SetUp() override {
    ResetAppState();
    DeviceTest::SetUp();
  }
  void TearDown() override {
    DeviceTest::TearDown();
    ResetAppState();
  }
  static void ResetAppState() { memset(static_cast<void*>(GetAppState()), 0, sizeof(AppState)); }

  // Settings of the program's key, written as they are stored: texts without their terminator.
  void StoreSetting(const char16_t* name, DWORD type, const void* data, DWORD size) {
    OnPhone([&] {
      HKEY key;
      ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\Orvenna\\Kelvane", 0, nullptr, 0, KEY_WRITE, nullptr,
                                &key, nullptr),
                ERROR_SUCCESS);
      ASSERT_EQ(RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
      RegCloseKey(key);
    });
  }
  void StoreText(const char16_t* name, const std::u16string& text) {
    StoreSetting(name, REG_SZ, text.data(), static_cast<DWORD>(text.size() * 2));
  }
  void StoreNumber(const char16_t* name, DWORD value) { StoreSetting(name, REG_DWORD, &value, 4); }
  // A stored text setting as it is, or "<none>" when it is absent or no text.
  std::u16string StoredText(const char16_t* name) {
    std::u16string text = u"<none>";
    OnPhone([&] {
      HKEY key;
      if (RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\Orvenna\\Kelvane", 0, KEY_READ, &key) != ERROR_SUCCESS) return;
      DWORD type = 0, size = 0;
      if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
        std::u16string buffer(size / 2, u'\0');
        RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size);
        text = buffer;
      }
      RegCloseKey(key);
    });
    return text;
  }
};

}  // namespace kel::test
