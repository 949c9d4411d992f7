// The built-in English texts of the language table, by text id.
#include "appearance/lang_table.h"

// Each row's id is its place in the list.
#define LANG_TEXT(id, name, english) static_assert(name == id, "text ids run in order");
#include "appearance/lang_texts.h"
#undef LANG_TEXT

const WCHAR* const g_langDefaults[LANG_TEXT_COUNT] = {
#define LANG_TEXT(id, name, english) english,
#include "appearance/lang_texts.h"
#undef LANG_TEXT
};
