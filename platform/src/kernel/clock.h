// Calendar arithmetic for the phone's clock: milliseconds since 1601-01-01 (the FILETIME epoch)
// to and from SYSTEMTIME.
#pragma once

#include <cstdint>

#include <plat/types.h>

namespace kel {

// Milliseconds since 1601-01-01 00:00:00 of a valid SYSTEMTIME; false when a field is out of range.
bool SystemTimeToMs(const SYSTEMTIME& time, int64_t* ms);
// The SYSTEMTIME of a millisecond count since 1601 (with its day of the week).
SYSTEMTIME MsToSystemTime(int64_t ms);
int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day);
int DaysInMonth(int year, int month);

}  // namespace kel
