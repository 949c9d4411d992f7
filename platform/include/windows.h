// The phone's core API, as programs on the phone include it.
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
