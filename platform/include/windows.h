// The phone's core API, as programs on the phone include it: the host's own version of what a
// desktop Win32 SDK's windows.h declares, then the phone's additions (ce/windows_ce.h), which
// the port check reads after the desktop SDK's windows.h.
#pragma once

#include <plat/types.h>
#include <plat/text.h>
#include <plat/kernel.h>
#include <plat/modules.h>
#include <plat/registry.h>
#include <plat/files.h>
#include <plat/shell.h>
#include <plat/gdi.h>
#include <plat/user.h>
#include <plat/controls.h>
#include <plat/audio.h>
#include <plat/com.h>

#include <windows_ce.h>
