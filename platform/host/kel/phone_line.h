// The phone's line as its shell sees it: the phone library hands each call it places to the
// shell's call window (class "MSCProg"), which shows the call until it is hung up.
#pragma once

#include <plat/types.h>

namespace kel {

// Sent to the call window with lParam the number (a zero-ended text, valid during the send);
// the window answers nonzero when it took the call.
inline constexpr UINT WM_PHONE_DIAL = 0x8000 + 0x0210;

}  // namespace kel
