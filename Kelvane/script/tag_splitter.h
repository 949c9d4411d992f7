// The tag syntax that plugin scripts and skin files share: "<name:arg,arg,...>" tags in free
// text, "<!...>" comments, double-quoted strings and parentheses that may hold ">" and ",".
// Each reader passes its own list of tag names.
#pragma once

#include <windows.h>

#define TAG_MAX_ARGS 9
// Positions are 16-bit indices into the text, so a text may hold at most this many code units.
#define TAG_TEXT_MAX 65535
// The most names a tag list holds.
#define TAG_NAMES_MAX 64

// What SplitTags reports (the plugin language shows these codes on its error page).
#define TAG_OK 0
#define TAG_ERROR_SYNTAX 1      // unclosed tag, unbalanced parentheses, a character not allowed
#define TAG_ERROR_NAME 2        // a tag name that is not in the list
#define TAG_ERROR_NO_MEMORY 14  // no memory for the tag list: the text cannot be read
#define TAG_ERROR_TOO_LONG 15   // a text longer than TAG_TEXT_MAX

struct ScriptTag {
  WORD code;                     // 1-based position of the name in the tag list
  WORD nameStart;                // first character after "<"
  WORD nameEnd;                  // the ":" or ">" after the name
  BYTE argCount;                 // 0 to 9
  WORD argStart[TAG_MAX_ARGS];   // each argument with the blanks at both ends cut off
  WORD argEnd[TAG_MAX_ARGS];
};

// A growing array of tags, in text order.
struct TagArray {
  HLOCAL mem;
  ScriptTag* items;
  int count;
  int capacity;
};

// Splits text (len code units) into tags named from tagList, a list written ":name:name:...:"
// of at most TAG_NAMES_MAX names (names compare exactly; with more, no name is found). On an error no tag is kept and *errorLine is 1 plus the number of
// line feeds before the "<" of the offending tag.
int SplitTags(const WCHAR* text, int len, const WCHAR* tagList, TagArray* tags, DWORD* errorLine);
void FreeTags(TagArray* tags);
// 1 plus the number of line feeds before position pos of text.
DWORD LineOfPosition(const WCHAR* text, int pos);
