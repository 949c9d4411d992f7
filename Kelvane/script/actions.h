// What the links and buttons of a plugin page do when the user selects them: a target "#name"
// runs the page's action block of that name, any other target opens another plugin file of the
// same folder.
#pragma once

#include "script/plugin_page.h"

// Runs the target of the selected link or button (null or empty: nothing). A run that ends in a
// stopping action, and a change of page, leave the HTML control disabled until the viewer
// builds the next page or closes.
void RunLinkTarget(PluginPage* page, const WCHAR* target);
// Runs one tag of an action block: go, exec, system, sendmessage or close (every other tag does
// nothing). Returns TRUE when the run must stop.
BOOL RunActionTag(PluginPage* page, const ScriptTag* tag);
