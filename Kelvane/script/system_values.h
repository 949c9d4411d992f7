// System values of the plugin language ("@name"): program constants, memory and power, screen
// metrics and the time, read fresh from the phone at every reference.
#pragma once

#include "script/plugin_page.h"

// The value of the system value name[0, len) into out; the empty text for an unknown name.
// name may be out's own text. FALSE when no memory is left for the value.
BOOL GetSystemValue(PluginPage* page, const WCHAR* name, int len, ScriptValue* out);

// The names, by group in the order they are searched: constants, memory and power, screen, time.
// Each is written ":name:name:...:".
#define SYSTEM_VALUE_GROUPS 4
extern const WCHAR* const g_systemValueGroups[SYSTEM_VALUE_GROUPS];
