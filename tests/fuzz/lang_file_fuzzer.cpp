// Feeds arbitrary bytes to the language file reader: every text it keeps is at most 149
// characters and the character set is one the table names.
#include <cstdlib>

#include "phone_fuzz_harness.h"

#include "appearance/lang_table.h"
#include "core/app_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static kel::fuzz::PhoneHarness harness;
  harness.Run([&] {
    AppState* app = GetAppState();
    wcscpy(app->programFolder, u"\\Fuzz");
    wcscpy(app->langId, u"Input.lang");
    app->charsetSetting = size ? data[0] % 20 : 0;
    CreateDirectoryW(u"\\Fuzz", nullptr);
    CreateDirectoryW(u"\\Fuzz\\langs", nullptr);
    HANDLE f = CreateFileW(u"\\Fuzz\\langs\\Input.lang", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, HANDLE());
    if (f == INVALID_HANDLE_VALUE) std::abort();
    DWORD written = 0;
    WriteFile(f, data, static_cast<DWORD>(size), &written, nullptr);
    CloseHandle(f);
    BuildLangTable();
    bool known = false;
    for (const LangCharset& c : g_langCharsets) known = known || c.code == app->charset;
    if (!known) std::abort();
    for (int id = 0; id < LANG_TEXT_COUNT; ++id) {
      // A text from the file is cut at 149; the longest English text is shorter.
      size_t len = wcslen(GetLangText(id));
      if (len == 0 || len > LANG_TEXT_MAX || app->lang.offsets[id + 1] - app->lang.offsets[id] != len + 1) std::abort();
    }
    FreeLangTable();
  });
  return 0;
}
