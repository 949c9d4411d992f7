/*
 * Starts programs at a given local time, holding the times as UTC in a map and as local text in
 * the registry. The constructor loads the registry values and arms them; Set updates map, registry
 * and event together. An event is not withdrawn when its entry changes: it carries a generation
 * number, and Fire drops it when the number no longer matches. Arming uses Core(), so its clock
 * and scheduler must be ready before stored entries are loaded.
 */
#include "shell/timed_starts.h"

#include <cstdio>

#include "core/device_core.h"
#include "kernel/clock.h"
#include <plat/kernel.h>
#include <plat/registry.h>
#include <plat/shell.h>
#include <plat/text.h>

namespace kel {

namespace {
// Where the phone keeps its timed starts: one value per program, the local time as text.
constexpr const char16_t* kStoreKey = u"System\\Notifications\\RunAppAtTime";

std::string TimeText(const SYSTEMTIME& t) {
  char text[64];
  std::snprintf(text, sizeof(text), "%04u-%02u-%02u %02u:%02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                t.wSecond);
  return text;
}

bool ParseTimeText(std::u16string_view text, SYSTEMTIME* t) {
  unsigned y, mo, d, h, mi, s;
  if (std::sscanf(ToUtf8(text).c_str(), "%4u-%2u-%2u %2u:%2u:%2u", &y, &mo, &d, &h, &mi, &s) != 6) return false;
  *t = SYSTEMTIME{static_cast<WORD>(y), static_cast<WORD>(mo), 0, static_cast<WORD>(d), static_cast<WORD>(h),
                  static_cast<WORD>(mi), static_cast<WORD>(s), 0};
  int64_t ms;
  // The converted value is dropped here; the call serves to refuse fields that make no valid date.
  return SystemTimeToMs(*t, &ms);
}
}  // namespace

TimedStarts::TimedStarts(Device& device) : device_(device) {
  HKEY key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kStoreKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  for (DWORD i = 0;; ++i) {
    WCHAR name[MAX_PATH], data[64] = {};
    // Holding back one unit keeps the zeroed buffer terminated for the parser.
    DWORD nameSize = MAX_PATH, dataSize = sizeof(data) - sizeof(WCHAR), type = 0;
    if (RegEnumValueW(key, i, name, &nameSize, nullptr, &type, reinterpret_cast<LPBYTE>(data), &dataSize) !=
        ERROR_SUCCESS)
      break;
    SYSTEMTIME t;
    int64_t local;
    if (type != REG_SZ || !ParseTimeText(data, &t) || !SystemTimeToMs(t, &local)) continue;
    std::u16string program(name);
    // UTC is local time plus the bias: with a bias of -60 minutes, 12:00 local is stored as 11:00
    // UTC.
    entries_[FoldCase(program)] = {program, Entry{local + device.Options().condition.timeZoneBiasMinutes * 60'000LL, 0}};
  }
  RegCloseKey(key);
  Rearm();
}

// The folded key makes paths that differ only in case share one entry. Cancelling succeeds even
// when nothing was registered.
bool TimedStarts::Set(std::u16string_view programView, const SYSTEMTIME* localTime) {
  std::u16string program(programView);
  std::u16string key = FoldCase(program);
  if (!localTime) {
    entries_.erase(key);
    Store(program, nullptr);
    device_.Journal("timed-start-cancel " + ToUtf8(program));
    return true;
  }
  int64_t local;
  // An invalid time returns before anything is changed, so an earlier registration stays in force.
  if (!SystemTimeToMs(*localTime, &local)) return false;
  Entry e{local + device_.Options().condition.timeZoneBiasMinutes * 60'000LL, 0};
  entries_[key] = {program, e};
  Store(program, &e);
  device_.Journal("timed-start " + ToUtf8(program) + " " + TimeText(*localTime));
  Arm(key, program);
  return true;
}

void TimedStarts::Rearm() {
  // Arm finds each key already present and inserts nothing, so the loop over the map stays valid.
  for (const auto& [key, value] : entries_) Arm(key, value.first);
}

void TimedStarts::Arm(const std::u16string& key, const std::u16string& program) {
  DeviceCore& core = Core();
  Entry& e = entries_[key].second;
  // A new number makes every event armed earlier for this entry stale.
  e.generation = nextGeneration_++;
  int64_t wait = e.utc - core.UtcNow();
  // The wait carries the UTC time over to the scheduler's own clock: due at 10000, UTC now 7000
  // and scheduler now 500 give 3500. A time already past fires without delay.
  uint64_t when = core.scheduler.Now() + static_cast<uint64_t>(wait > 0 ? wait : 0);
  uint64_t generation = e.generation;
  // The event holds copies of the strings, because the map entry may be gone when it runs.
  core.scheduler.At(when, [this, key, program, generation] { Fire(key, program, generation); });
}

void TimedStarts::Fire(const std::u16string& key, const std::u16string& program, uint64_t generation) {
  auto it = entries_.find(key);
  if (it == entries_.end() || it->second.second.generation != generation) return;  // replaced or cancelled
  if (Core().UtcNow() < it->second.second.utc) {  // the clock was set back meanwhile
    Arm(key, program);
    return;
  }
  // The entry and its stored value go before the start, so the program is started once and not
  // again after a reboot.
  entries_.erase(it);
  Store(program, nullptr);
  device_.StartProcess(program, u"AppRunAtTime");
}

void TimedStarts::Store(const std::u16string& program, const Entry* entry) {
  HKEY key;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kStoreKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return;
  if (entry) {
    // Takes the bias off again, the reverse of what the constructor and Set do.
    SYSTEMTIME local = MsToSystemTime(entry->utc - device_.Options().condition.timeZoneBiasMinutes * 60'000LL);
    std::u16string text = ToUtf16(TimeText(local));
    RegSetValueExW(key, program.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
  } else {
    RegDeleteValueW(key, program.c_str());
  }
  RegCloseKey(key);
}

}  // namespace kel

BOOL CeRunAppAtTime(LPCWSTR program, const SYSTEMTIME* localTime) {
  kel::DeviceCore& core = kel::Core();
  if (!program || !*program || !core.timedStarts || !core.timedStarts->Set(program, localTime)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}
