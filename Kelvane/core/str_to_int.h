// The integer reader of the plugin language, also used by the hotkey table, the scheduler, the
// skin files and the settings pages.
#pragma once

#include <windows.h>

// Reads the decimal digits of text from right to left, skipping everything else: the k-th digit
// met adds digit * 10^k in wrapping 32-bit arithmetic, at most 13 digits count. A text whose
// first character is "-" gives the negated result. So "1a2" is 12, "12.5" is 125, " -7" is 7,
// "abc" and "" are 0. len -1 reads up to the terminating zero.
int StrToInt(const WCHAR* text, int len = -1);
