// The bounded text functions (StringCchCopyW, StringCchPrintfW, ...), which a desktop SDK declares
// in strsafe.h. The host declares them with its other text helpers (plat/text.h).
#pragma once

#include <windows.h>
