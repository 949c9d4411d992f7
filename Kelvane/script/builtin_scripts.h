// The two pages built into the program, written in the plugin language.
#pragma once

#include <windows.h>

#define BUILTIN_INFO_NAME u"RES:INFO"
#define BUILTIN_ABOUT_NAME u"RES:ABOUT"

// The script of page kind PAGE_KIND_INFO or PAGE_KIND_ABOUT (null for any other kind).
const WCHAR* GetBuiltinScript(int kind);
