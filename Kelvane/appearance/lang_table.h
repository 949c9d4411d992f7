// The table of the user-interface texts by text id, with the English defaults built in and a
// language file read over them. Ids keep their place: new texts are only ever appended.
#pragma once

#include <windows.h>

// The text ids by name (TXT_START, ...), and their count.
enum LangTextId {
#define LANG_TEXT(id, name, english) name,
#include "appearance/lang_texts.h"
#undef LANG_TEXT
  LANG_TEXT_COUNT
};
// The texts plugin pages reach through "stringres": the first 194, whatever is appended later.
#define LANG_PAGE_TEXTS 194
// A text of a language file keeps at most this many characters.
#define LANG_TEXT_MAX 149
#define LANG_CHARSET_COUNT 17

struct LangTable {
  HLOCAL mem;                            // owns texts
  WCHAR* texts;                          // all texts back to back, each ended by its zero
  DWORD offsets[LANG_TEXT_COUNT + 1];    // text N starts at offsets[N]; the last is the total
};

// The character sets a language file may name on its first line and the "charset" setting may
// choose; the index is the setting's value.
struct LangCharset {
  const WCHAR* tag;   // "<CHARSET:DEFAULT>", ...
  int code;           // the GDI character set
};
extern const LangCharset g_langCharsets[LANG_CHARSET_COUNT];
extern const WCHAR* const g_langDefaults[LANG_TEXT_COUNT];

// One line of a language file as the program takes it. Comment lines (";" first) are never
// passed on but count in the line numbers.
#define LANG_LINE_CHARSET -1
struct LangLine {
  const WCHAR* text;  // trailing blanks removed, cut to LANG_TEXT_MAX; a blank line is " "
  int id;             // LANG_LINE_CHARSET for the first line, then text ids 0, 1, ... (on past 193)
  DWORD line;         // 1-based line of the file
  BOOL cut;           // characters other than blanks were dropped behind LANG_TEXT_MAX
};
// Takes one line; FALSE ends the walk.
typedef BOOL (*LangLineProc)(void* context, const LangLine* line);
// Walks a language file's text line by line, up to its first zero code unit.
void ReadLangLines(const WCHAR* data, LangLineProc proc, void* context);
// The index in g_langCharsets of a character-set line's tag (ignoring case), or -1.
int FindLangCharset(const WCHAR* text);

// Builds the table from the defaults and "%s\langs\%s" (program folder, "lang_id"), and settles
// the character set of the program's fonts (the "charset" setting 1..16 wins over the file).
void BuildLangTable();
void FreeLangTable();
// Text id (0..193) as the table holds it: any number of fetches may be used together, and each
// stays valid until the table is rebuilt or freed. An id out of range gives the empty text;
// before the table is built the English text is given.
const WCHAR* GetLangText(int id);
