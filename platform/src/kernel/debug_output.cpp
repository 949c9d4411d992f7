// OutputDebugStringW: a program's debug texts go to the phone's journal.
#include <string>

#include "core/device_core.h"
#include <plat/kernel.h>
#include <plat/text.h>

namespace {
constexpr size_t kMaxDebugText = 512;
}  // namespace

void OutputDebugStringW(LPCWSTR text) {
  if (!text) return;
  std::u16string line(text, wcsnlen(text, kMaxDebugText));
  while (!line.empty() && (line.back() == u'\n' || line.back() == u'\r')) line.pop_back();
  // Line breaks inside the text would start lines that look like other journal entries.
  for (char16_t& c : line)
    if (c == u'\n' || c == u'\r') c = u' ';
  kel::Core().device.Journal("debug " + kel::ToUtf8(line));
}
