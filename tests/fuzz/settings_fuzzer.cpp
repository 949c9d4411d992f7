// Stores values of any type and size under the program's setting names, then runs the start-up
// reads: every field keeps its terminator and its range, and no read goes past its buffer.
#include <cstdlib>
#include <cstring>
#include <memory>

#include "phone_fuzz_harness.h"

#include "core/app_state.h"
#include "core/settings.h"
#include "hotkeys/hotkey_table.h"

namespace {

const WCHAR* const kNames[] = {
    u"autokeylock",  u"animation", u"autohide", u"on_homescreen",    u"fontsize",     u"my_documents",
    u"epmode",       u"skin",      u"lang_id",  u"icon_set",         u"general_settings", u"deskbar_behavior",
    u"charset",      u"hotkey",    u"startup_wait",
};
constexpr size_t kNameCount = sizeof(kNames) / sizeof(kNames[0]);
const DWORD kTypes[] = {REG_NONE, REG_SZ, REG_EXPAND_SZ, REG_BINARY, REG_DWORD, REG_MULTI_SZ};

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static kel::fuzz::PhoneHarness harness;
  harness.Run([&] {
    RegDeleteKeyW(HKEY_CURRENT_USER, KEL_SETTINGS_KEY);
    HKEY key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, KEL_SETTINGS_KEY, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
      std::abort();
    // Records: name index, type index, 16-bit size, the bytes.
    size_t at = 0;
    while (at + 4 <= size) {
      const WCHAR* name = kNames[data[at] % kNameCount];
      DWORD type = kTypes[data[at + 1] % 6];
      size_t length = data[at + 2] | (data[at + 3] << 8);
      at += 4;
      if (length > size - at) length = size - at;
      RegSetValueExW(key, name, 0, type, data + at, static_cast<DWORD>(length));
      at += length;
    }
    RegCloseKey(key);

    memset(static_cast<void*>(GetAppState()), 0, sizeof(AppState));
    ReadStartupSettings();
    const AppState* app = GetAppState();
    Check(wcsnlen(app->skinName, 32) < 32 && wcsnlen(app->langId, 32) < 32 && wcsnlen(app->iconSetName, 32) < 32);
    Check(wcsnlen(app->documentsFolder, MAX_PATH + 1) <= MAX_PATH);
    Check(app->fontSize <= 2 && app->saverKind <= 3 && app->fade == (app->animation == 2));
    LoadHotkeys();
    Check(app->hotkeyCount <= HOTKEY_MAX);
    FreeHotkeys();

    // Each name into a buffer of exactly the size asked for, where a read past it shows.
    for (size_t i = 0; i < kNameCount; ++i) {
      for (int maxChars : {0, 1, 2, 31, 260}) {
        size_t units = maxChars == 0 ? 2 : static_cast<size_t>(maxChars) + 1;  // a number is 4 bytes
        std::unique_ptr<WCHAR[]> buffer(new WCHAR[units]);
        int n = ReadSetting(kNames[i], REG_SZ, buffer.get(), maxChars);
        Check(n == 0 || n == 4 || (n <= maxChars && buffer[static_cast<size_t>(n)] == 0));
      }
    }
  });
  return 0;
}
