// The integer reader of the plugin language, which the hotkey table, the scheduler, the skin
// files and the settings pages read their numbers with too.
#include "core/str_to_int.h"

#include <string.h>

int StrToInt(const WCHAR* text, int len) {
  if (!text) return 0;
  if (len < 0) len = static_cast<int>(wcslen(text));
  DWORD result = 0;
  DWORD scale = 1;
  int digits = 0;
  for (int i = len - 1; i >= 0 && digits < 13; --i) {
    WCHAR c = text[i];
    if (c < TEXT('0') || c > TEXT('9')) continue;
    result += static_cast<DWORD>(c - TEXT('0')) * scale;
    scale *= 10;
    ++digits;
  }
  if (len > 0 && text[0] == TEXT('-')) result = 0u - result;
  return static_cast<int>(result);
}
