// The expression evaluator of the plugin language: no precedence, strictly left to right,
// parentheses the only grouping.
#pragma once

#include "script/plugin_page.h"

// Evaluates text[0, len) with the page's variables and the phone's system values into out
// (never absent: an empty expression gives the empty text). Changes no table. FALSE, with the
// page's error set (unless one was set before) and out empty, when a value would be longer than
// SCRIPT_VALUE_MAX or the phone has no memory for it (error 16), or when parentheses nest
// deeper than EXPR_MAX_DEPTH (error 17).
BOOL EvalExpr(PluginPage* page, const WCHAR* text, int len, ScriptValue* out);

// Argument k of tag: evaluated into out, or the raw text (not zero-terminated) and its length.
BOOL EvalTagArg(PluginPage* page, const ScriptTag* tag, int k, ScriptValue* out);
const WCHAR* RawTagArg(const PluginPage* page, const ScriptTag* tag, int k, int* len);
