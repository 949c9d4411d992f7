// The expression evaluator of the plugin language: no precedence, strictly left to right,
// parentheses the only grouping.
#pragma once

#include "script/plugin_page.h"

// Evaluates text[0, len) with the page's variables and the phone's system values into out
// (never absent: an empty expression gives the empty text). Changes no table.
void EvalExpr(PluginPage* page, const WCHAR* text, int len, ScriptValue* out);

// Argument k of tag: evaluated into out, or the raw text (not zero-terminated) and its length.
void EvalTagArg(PluginPage* page, const ScriptTag* tag, int k, ScriptValue* out);
const WCHAR* RawTagArg(const PluginPage* page, const ScriptTag* tag, int k, int* len);
