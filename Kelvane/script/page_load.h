// Loading a page: its script (a built-in text or a plugin file), then the split and the build.
#pragma once

#include "script/plugin_page.h"

// Points the page at the built-in script of its kind, or reads the file at its path whole
// (UTF-16 little-endian, no byte-order mark) into memory the page owns. A file that cannot be
// opened or read sets error 14 on line 1, one longer than a script may be (TAG_TEXT_MAX code
// units) error 15.
void LoadScript(PluginPage* page);
// Builds the page that the page record names (after a link, a "go" or a reload): frees what the
// last page held, clears the error, loads, splits and builds. The parameter table carries over.
void LoadAndBuildPage(PluginPage* page);
