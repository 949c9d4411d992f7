// The table of the 194 user-interface texts, by text id, with the English defaults built in and
// a language file read over them.
#pragma once

#include <windows.h>

#define LANG_TEXT_COUNT 194
// A text of a language file keeps at most this many characters.
#define LANG_TEXT_MAX 149
#define LANG_CHARSET_COUNT 17

struct LangTable {
  HLOCAL mem;                            // owns texts
  WCHAR* texts;                          // all texts back to back, then one zero
  DWORD offsets[LANG_TEXT_COUNT + 1];    // text N spans offsets[N] .. offsets[N+1]
  WCHAR result[411];                     // the fetched text, valid until the next fetch
};

// The character sets a language file may name on its first line and the "charset" setting may
// choose; the index is the setting's value.
struct LangCharset {
  const WCHAR* tag;   // "<CHARSET:DEFAULT>", ...
  int code;           // the GDI character set
};
extern const LangCharset g_langCharsets[LANG_CHARSET_COUNT];
extern const WCHAR* const g_langDefaults[LANG_TEXT_COUNT];

// Builds the table from the defaults and "%s\langs\%s" (program folder, "lang_id"), and settles
// the character set of the program's fonts (the "charset" setting 1..16 wins over the file).
void BuildLangTable();
void FreeLangTable();
// A copy of text id (0..193) in the shared result buffer, valid until the next call. An id out
// of range gives the empty text; before the table is built the English text is given.
const WCHAR* GetLangText(int id);
