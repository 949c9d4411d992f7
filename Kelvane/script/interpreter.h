// The plugin language's interpreter: splits a script into tags, checks where each tag stands,
// runs the data tags and loops, and streams the output tags' HTML into the page.
#pragma once

#include "script/plugin_page.h"

// Splits page->script into page->tags. Sets error 1 or 2 with its line (15 for a script too
// long to be read, 14 when no memory is left for its tags).
void SplitScript(PluginPage* page);
// Builds the page from its tags: the HTML, or the error page when an error is (or gets) set.
void BuildPage(PluginPage* page);
// Shows the error page for page->errorCode.
void ShowErrorPage(PluginPage* page);
// The message of an error code 1 to SCRIPT_ERR_LAST ("" for any other).
const WCHAR* ScriptErrorMessage(int code);
// Before a new page or when the viewer closes: empties the variables, frees the tags and the
// script text the page owns. The parameter table stays.
void FreePageScript(PluginPage* page);
