// The two pages built into the program, written in the plugin language.
#pragma once

#include <windows.h>

#define BUILTIN_INFO_NAME TEXT("RES:INFO")
#define BUILTIN_ABOUT_NAME TEXT("RES:ABOUT")

// The script of page kind PAGE_KIND_INFO or PAGE_KIND_ABOUT (null for any other kind).
const WCHAR* GetBuiltinScript(int kind);
