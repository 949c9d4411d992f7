// Time of day, version, memory and power: what the phone tells about itself.
#include <algorithm>
#include <cstring>

#include "core/device_core.h"
#include "kernel/clock.h"
#include "shell/timed_starts.h"
#include <plat/kernel.h>
#include <plat/text.h>

using namespace kel;

namespace {
// TimeZoneBias() counts minutes and the clock counts milliseconds; the 64-bit type keeps their
// product from overflowing an int.
constexpr int64_t kMsPerMinute = 60'000;

// FILETIME counts ticks of 100 nanoseconds, 10,000 to a millisecond, split into two 32-bit halves.
// No offset is added, so ms must count from the same zero point as FILETIME.
void ToFileTime(int64_t ms, FILETIME* ft) {
  uint64_t ticks = static_cast<uint64_t>(ms) * 10'000;
  ft->dwLowDateTime = static_cast<DWORD>(ticks);
  ft->dwHighDateTime = static_cast<DWORD>(ticks >> 32);
}
// Division drops what is below a millisecond: 19,999 ticks give 1 ms. A time that passes through
// here and back through ToFileTime is therefore rounded down to a whole millisecond.
int64_t FromFileTime(const FILETIME& ft) {
  uint64_t ticks = (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  return static_cast<int64_t>(ticks / 10'000);
}
}  // namespace

DWORD GetTickCount() {
  DeviceCore& core = Core();
  core.scheduler.NotePoll();
  // The cast keeps the low 32 bits, so the count wraps to zero after about 49.7 days; callers
  // should compare ticks by unsigned subtraction.
  return static_cast<DWORD>(core.scheduler.Now());
}

void GetSystemTime(LPSYSTEMTIME time) {
  if (!time) return;
  DeviceCore& core = Core();
  core.scheduler.NotePoll();
  *time = MsToSystemTime(core.UtcNow());
}

// Local time is UTC minus the bias: with a bias of -60 minutes, 12:00 UTC reads as 13:00.
void GetLocalTime(LPSYSTEMTIME time) {
  if (!time) return;
  DeviceCore& core = Core();
  core.scheduler.NotePoll();
  *time = MsToSystemTime(core.UtcNow() - core.TimeZoneBias() * kMsPerMinute);
}

BOOL SetSystemTime(const SYSTEMTIME* time) {
  int64_t ms;
  if (!time || !SystemTimeToMs(*time, &ms)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DeviceCore& core = Core();
  // The clock is stored as the UTC time at scheduler time zero. Setting it to 1,000,000 ms when
  // Now() is 4,000 stores 996,000; Now() itself does not move, so tick counts and wait deadlines
  // are unaffected.
  core.utcAtPowerOn = ms - static_cast<int64_t>(core.scheduler.Now());
  // Rearm comes after the new offset is stored, so that it works from the changed clock.
  if (core.timedStarts) core.timedStarts->Rearm();
  return TRUE;
}

BOOL SetLocalTime(const SYSTEMTIME* time) {
  int64_t ms;
  if (!time || !SystemTimeToMs(*time, &ms)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DeviceCore& core = Core();
  // The reverse of GetLocalTime: the bias is added to get UTC, so with a bias of -60 a local 13:00
  // is stored as 12:00 UTC.
  core.utcAtPowerOn = ms + core.TimeZoneBias() * kMsPerMinute - static_cast<int64_t>(core.scheduler.Now());
  if (core.timedStarts) core.timedStarts->Rearm();
  return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* time, LPFILETIME fileTime) {
  int64_t ms;
  if (!time || !fileTime || !SystemTimeToMs(*time, &ms)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  ToFileTime(ms, fileTime);
  return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME time) {
  // A set top bit would make the 64-bit tick count negative when read as signed; such times are
  // refused.
  if (!fileTime || !time || (fileTime->dwHighDateTime & 0x80000000u)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *time = MsToSystemTime(FromFileTime(*fileTime));
  return TRUE;
}

// Works on the millisecond count, so the result loses any finer part of the input. A null pointer
// gives FALSE without touching the last error.
BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime) {
  if (!fileTime || !localFileTime) return FALSE;
  ToFileTime(FromFileTime(*fileTime) - Core().TimeZoneBias() * kMsPerMinute, localFileTime);
  return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* localFileTime, LPFILETIME fileTime) {
  if (!fileTime || !localFileTime) return FALSE;
  ToFileTime(FromFileTime(*localFileTime) + Core().TimeZoneBias() * kMsPerMinute, fileTime);
  return TRUE;
}

// Joins the halves and compares them as unsigned 64-bit values, since a difference might not fit
// the LONG result. Both pointers must be valid.
LONG CompareFileTime(const FILETIME* a, const FILETIME* b) {
  uint64_t x = (static_cast<uint64_t>(a->dwHighDateTime) << 32) | a->dwLowDateTime;
  uint64_t y = (static_cast<uint64_t>(b->dwHighDateTime) << 32) | b->dwLowDateTime;
  return x < y ? -1 : x > y ? 1 : 0;
}

DWORD GetTimeZoneInformation(LPTIME_ZONE_INFORMATION info) {
  if (!info) return 0xFFFFFFFFu;
  // Zeroing leaves the daylight dates and the extra biases at zero, which together with
  // TIME_ZONE_ID_UNKNOWN tells callers that no daylight saving applies.
  std::memset(info, 0, sizeof(*info));
  info->Bias = Core().TimeZoneBias();
  StringCchCopyW(info->StandardName, 32, u"Phone Standard Time");
  StringCchCopyW(info->DaylightName, 32, u"Phone Standard Time");
  return TIME_ZONE_ID_UNKNOWN;
}

BOOL GetVersionExW(LPOSVERSIONINFOW info) {
  // The caller must fill in the size first. A larger structure is accepted, but only the fields of
  // OSVERSIONINFOW are written.
  if (!info || info->dwOSVersionInfoSize < sizeof(OSVERSIONINFOW)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  const DeviceProfile& p = Core().device.Options().profile;
  info->dwMajorVersion = static_cast<DWORD>(p.versionMajor);
  info->dwMinorVersion = static_cast<DWORD>(p.versionMinor);
  info->dwBuildNumber = static_cast<DWORD>(p.buildNumber);
  info->dwPlatformId = VER_PLATFORM_WIN32_CE;
  info->szCSDVersion[0] = 0;
  return TRUE;
}

void GlobalMemoryStatus(LPMEMORYSTATUS status) {
  if (!status) return;
  DeviceCore& core = Core();
  const DeviceCondition& c = core.device.Options().condition;
  uint32_t total = c.totalMemory;
  // Summed in 64 bits so that it cannot wrap, then capped at the total, which keeps total - used
  // from going below zero.
  uint64_t inUse = static_cast<uint64_t>(c.usedMemory) + core.LocalBytesInUse();
  uint32_t used = static_cast<uint32_t>(std::min<uint64_t>(inUse, total));
  std::memset(status, 0, sizeof(*status));
  status->dwLength = sizeof(*status);
  status->dwTotalPhys = total;
  status->dwAvailPhys = total - used;
  // Widened before multiplying, as used * 100 would overflow 32 bits from about 43 MB. With 48 MB
  // of 64 MB used the load is 75; a total of zero gives 0.
  status->dwMemoryLoad = total ? static_cast<DWORD>(static_cast<uint64_t>(used) * 100 / total) : 0;
  status->dwTotalVirtual = 32u << 20;  // one process slot of the phone's kernel
  status->dwAvailVirtual = 26u << 20;
}

// Builds the full structure locally and copies out at most length bytes, so a caller with a
// shorter structure gets its leading fields. Returns the bytes copied, or 0 on failure. The
// refresh flag is ignored because the values are computed on each call.
DWORD GetSystemPowerStatusEx2(PSYSTEM_POWER_STATUS_EX2 status, DWORD length, BOOL) {
  if (!status || length == 0) return 0;
  const DeviceCondition& c = Core().device.Options().condition;
  SYSTEM_POWER_STATUS_EX2 s{};
  int percent = std::clamp(c.batteryPercent, 0, 100);
  // A non-negative acLineStatus overrides the line state alone; the charging flag, life times and
  // current still follow charger.
  s.ACLineStatus = c.acLineStatus >= 0 ? static_cast<BYTE>(c.acLineStatus) : c.charger ? AC_LINE_ONLINE : AC_LINE_OFFLINE;
  // 67 and up is high, 11 to 66 is low, 10 and below is critical.
  s.BatteryFlag = static_cast<BYTE>(percent > 66 ? BATTERY_FLAG_HIGH : percent > 10 ? BATTERY_FLAG_LOW : BATTERY_FLAG_CRITICAL);
  if (c.charger && percent < 100) s.BatteryFlag |= BATTERY_FLAG_CHARGING;
  s.BatteryLifePercent = static_cast<BYTE>(percent);
  // Each percent lasts 360 seconds, so 50 percent gives 18,000 and a full battery the 36,000
  // reported below.
  s.BatteryLifeTime = c.charger ? BATTERY_LIFE_UNKNOWN : static_cast<DWORD>(percent) * 360;  // seconds
  s.BatteryFullLifeTime = c.charger ? BATTERY_LIFE_UNKNOWN : 36'000;
  s.BackupBatteryFlag = BATTERY_FLAG_HIGH;
  s.BackupBatteryLifePercent = 100;
  s.BackupBatteryLifeTime = BATTERY_LIFE_UNKNOWN;
  s.BackupBatteryFullLifeTime = BATTERY_LIFE_UNKNOWN;
  s.BatteryVoltage = static_cast<DWORD>(3500 + percent * 7);
  // A discharge current is negative and is stored as its two's complement bits, so readers must
  // cast the field back to a signed type.
  s.BatteryCurrent = c.charger ? 400 : static_cast<DWORD>(-120);
  s.BatteryAverageCurrent = s.BatteryCurrent;
  s.BatteryAverageInterval = 10'000;
  s.BatterymAHourConsumed = static_cast<DWORD>((100 - percent) * 9);
  s.BatteryTemperature = 275;
  s.BackupBatteryVoltage = 3000;
  s.BatteryChemistry = BATTERY_CHEMISTRY_LION;
  DWORD n = std::min<DWORD>(length, sizeof(s));
  std::memcpy(status, &s, n);
  return n;
}
