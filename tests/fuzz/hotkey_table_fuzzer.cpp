// Feeds arbitrary text to the hotkey table's reader: at most 32 records, every parameter
// terminated within its field, and what the writer stores reads back to the same records.
#include <cstdlib>
#include <vector>

#include "phone_fuzz_harness.h"

#include "core/app_state.h"
#include "hotkeys/hotkey_table.h"

namespace {

struct Copy {
  BYTE key;
  int mode;
  BYTE action;
  std::u16string parameter;
  bool operator==(const Copy&) const = default;
};

std::vector<Copy> Table() {
  const AppState* app = GetAppState();
  std::vector<Copy> records;
  for (int i = 0; i < app->hotkeyCount; ++i) {
    const HotkeyRecord& r = app->hotkeys[i];
    size_t len = wcsnlen(r.parameter, 261);
    if (len > 260) std::abort();
    records.push_back({r.key, r.mode, r.action, std::u16string(r.parameter, len)});
  }
  return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static kel::fuzz::PhoneHarness harness;
  // The text exactly as long as the input, so that a read past its end is seen.
  std::vector<WCHAR> text(size / 2 + 1);
  for (size_t i = 0; i + 1 < size; i += 2) text[i / 2] = static_cast<WCHAR>(data[i] | (data[i + 1] << 8));
  text.back() = 0;
  harness.Run([&] {
    ReadHotkeyText(text.data());
    if (GetAppState()->hotkeyCount > HOTKEY_MAX) std::abort();
    std::vector<Copy> read = Table();
    std::vector<WCHAR> stored(HOTKEY_TEXT_MAX + 1);
    FormatHotkeyText(stored.data(), static_cast<int>(stored.size()));
    size_t lines = 0;
    for (WCHAR c : stored) {
      if (c == 0) break;
      if (c == u'\n') ++lines;
    }
    if (lines > read.size()) std::abort();
    ReadHotkeyText(stored.data());
    std::vector<Copy> again = Table();
    read.resize(lines);  // the writer stores whole lines up to the read limit
    if (again != read) std::abort();
    FreeHotkeys();
  });
  return 0;
}
