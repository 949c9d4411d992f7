// The phone library's call request: checks the number and hands it to the phone.
#include <string>

#include "core/device_core.h"
#include <phone.h>
#include <plat/kernel.h>
#include <plat/text.h>

namespace {

// Counted in UTF-16 units, spaces and punctuation included.
constexpr size_t kMaxNumber = 64;

bool Dialable(char16_t c) {
  return (c >= u'0' && c <= u'9') || c == u'+' || c == u'*' || c == u'#' || c == u' ' || c == u'-' || c == u'(' ||
         c == u')' || c == u'p' || c == u'P' || c == u'w' || c == u'W';
}

}  // namespace

// A number is refused whole at its first undialable character, before the journal is written, so a
// refused call leaves no entry.
LONG PhoneMakeCall(PHONEMAKECALLINFO* info) {
  kel::DeviceCore& core = kel::Core();
  if (!info || info->cbSize != sizeof(PHONEMAKECALLINFO) || !info->pszDestAddress) return ERROR_INVALID_PARAMETER;
  // Looking one unit past the limit tells 64 characters, which pass, from a longer text, which
  // gives 65, without walking all of it.
  const size_t length = wcsnlen(info->pszDestAddress, kMaxNumber + 1);
  if (length == 0 || length > kMaxNumber) return ERROR_INVALID_PARAMETER;
  std::u16string number(info->pszDestAddress, length);
  for (char16_t c : number)
    if (!Dialable(c)) return ERROR_INVALID_PARAMETER;
  core.device.Journal("call " + kel::ToUtf8(number));
  return ERROR_SUCCESS;
}
