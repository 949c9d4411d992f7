// The table of the 194 user-interface texts, by text id, with the English defaults built in and
// a language file read over them.
#pragma once

#include <windows.h>

#define LANG_TEXT_COUNT 194

struct LangTable {
  WCHAR* texts;                          // all texts back to back, then one zero
  DWORD offsets[LANG_TEXT_COUNT + 1];    // text N spans offsets[N] .. offsets[N+1]
  WCHAR result[411];                     // the fetched text, valid until the next fetch
};

// Builds the table from the defaults and "%s\langs\%s" (program folder, "lang_id"), and settles
// the character set of the program's fonts.
void BuildLangTable();
void FreeLangTable();
// A copy of text id (0..193) in the shared result buffer, valid until the next call.
const WCHAR* GetLangText(int id);
