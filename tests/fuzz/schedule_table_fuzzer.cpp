// Feeds arbitrary text to the schedule table's reader: one record per line feed, every field
// terminated within its buffer, and what the writer stores reads back to the same stored text.
#include <cstdlib>
#include <vector>

#include "phone_fuzz_harness.h"

#include "core/app_state.h"
#include "hotkeys/scheduler.h"

namespace {

std::vector<WCHAR> Stored() {
  std::vector<WCHAR> stored(SCHEDULE_TEXT_MAX + 1);
  FormatScheduleText(stored.data(), static_cast<int>(stored.size()));
  if (wcsnlen(stored.data(), stored.size()) > SCHEDULE_TEXT_MAX) std::abort();
  return stored;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static kel::fuzz::PhoneHarness harness;
  // The text exactly as long as the input, so that a read past its end is seen.
  std::vector<WCHAR> text(size / 2 + 1);
  for (size_t i = 0; i + 1 < size; i += 2) text[i / 2] = static_cast<WCHAR>(data[i] | (data[i + 1] << 8));
  text.back() = 0;
  harness.Run([&] {
    ReadScheduleText(text.data());
    const AppState* app = GetAppState();
    int lineFeeds = 0;
    for (size_t i = 0; text[i]; ++i) lineFeeds += text[i] == u'\n';  // the text ends at its first zero
    if (app->scheduleCount != lineFeeds) std::abort();
    for (int i = 0; i < app->scheduleCount; ++i) {
      const ScheduleRecord& r = app->schedules[i];
      if (wcsnlen(r.time, 3) > 2 || wcsnlen(r.days, 8) > 7 || wcsnlen(r.parameter, SCHEDULE_PARAM_MAX + 1) > SCHEDULE_PARAM_MAX)
        std::abort();
    }
    RegisterNextRun(0);
    std::vector<WCHAR> stored = Stored();
    ReadScheduleText(stored.data());
    if (Stored() != stored) std::abort();
    FreeSchedules();
  });
  return 0;
}
