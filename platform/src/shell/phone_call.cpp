// The phone library's call request: checks the number and hands it to the shell's call window,
// which shows the call.
#include <string>

#include "core/device_core.h"
#include <kel/phone_line.h>
#include <phone.h>
#include <plat/kernel.h>
#include <plat/text.h>
#include <plat/user.h>

namespace {

constexpr size_t kMaxNumber = 64;

// Digits, separators and the letters p and w pass, the letters in either case.
bool Dialable(char16_t c) {
  return (c >= u'0' && c <= u'9') || c == u'+' || c == u'*' || c == u'#' || c == u' ' || c == u'-' || c == u'(' ||
         c == u')' || c == u'p' || c == u'P' || c == u'w' || c == u'W';
}

}  // namespace

LONG PhoneMakeCall(PHONEMAKECALLINFO* info) {
  kel::DeviceCore& core = kel::Core();
  if (!info || info->cbSize != sizeof(PHONEMAKECALLINFO) || !info->pszDestAddress) return ERROR_INVALID_PARAMETER;
  // The count stops one unit past the limit, so a number of 65 units or more reads as 65 and is
  // refused without scanning the rest.
  const size_t length = wcsnlen(info->pszDestAddress, kMaxNumber + 1);
  if (length == 0 || length > kMaxNumber) return ERROR_INVALID_PARAMETER;
  std::u16string number(info->pszDestAddress, length);
  // A single character outside the set refuses the whole number, before anything is journaled or
  // sent.
  for (char16_t c : number)
    if (!Dialable(c)) return ERROR_INVALID_PARAMETER;
  core.device.Journal("call " + kel::ToUtf8(number));
  // SendMessageW returns only once the window has handled the message, so the local number
  // outlives the pointer passed here.
  if (HWND window = FindWindowW(u"MSCProg", nullptr))
    SendMessageW(window, kel::WM_PHONE_DIAL, 0, reinterpret_cast<LPARAM>(number.c_str()));
  return ERROR_SUCCESS;
}
