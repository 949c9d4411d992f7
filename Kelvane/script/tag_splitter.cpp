// Splitting a text into tags: one pass, one tag record per tag.
#include "script/tag_splitter.h"

#include <string.h>

static bool IsBlank(WCHAR c) { return c == 9 || c == 10 || c == 13 || c == 32; }

// Characters that only a double-quoted string may hold.
static bool IsForbidden(WCHAR c) {
  switch (c) {
    case TEXT('#'): case TEXT('\''): case TEXT(';'): case TEXT('?'): case TEXT('['): case TEXT('\\'):
    case TEXT(']'): case TEXT('`'): case TEXT('{'): case TEXT('}'): case TEXT('~'):
      return true;
    default:
      return false;
  }
}

// A tag list's names by where they start and how long they are, made once per text, so that
// each tag compares only names of its own length.
struct TagNames {
  const WCHAR* list;
  int count;
  WORD start[TAG_NAMES_MAX];
  BYTE length[TAG_NAMES_MAX];
};

// Each entry sits between two colons; the code is its position in the list. False when the list
// holds more names than TagNames keeps.
static bool IndexTagNames(const WCHAR* tagList, TagNames* names) {
  names->list = tagList;
  names->count = 0;
  for (const WCHAR* p = tagList; *p == TEXT(':') && p[1];) {
    const WCHAR* start = p + 1;
    const WCHAR* end = start;
    while (*end && *end != TEXT(':')) ++end;
    if (!*end) break;
    if (names->count == TAG_NAMES_MAX || end - start > 255 || end - tagList > 65535) return false;
    names->start[names->count] = static_cast<WORD>(start - tagList);
    names->length[names->count] = static_cast<BYTE>(end - start);
    ++names->count;
    p = end;
  }
  return true;
}

static int FindTagName(const TagNames* names, const WCHAR* name, int nameLen) {
  for (int k = 0; k < names->count; ++k)
    if (names->length[k] == nameLen &&
        memcmp(names->list + names->start[k], name, static_cast<size_t>(nameLen) * sizeof(WCHAR)) == 0)
      return k + 1;
  return 0;
}

DWORD LineOfPosition(const WCHAR* text, int pos) {
  DWORD line = 1;
  for (int i = 0; i < pos; ++i)
    if (text[i] == 10) ++line;
  return line;
}

static BOOL PushTag(TagArray* tags, const ScriptTag& tag) {
  if (tags->count == tags->capacity) {
    int capacity = tags->capacity ? tags->capacity * 2 : 64;
    HLOCAL mem = LocalAlloc(LMEM_FIXED, static_cast<SIZE_T>(capacity) * sizeof(ScriptTag));
    if (!mem) return FALSE;
    ScriptTag* items = static_cast<ScriptTag*>(LocalLock(mem));
    if (tags->count) memcpy(items, tags->items, static_cast<size_t>(tags->count) * sizeof(ScriptTag));
    if (tags->mem) LocalFree(tags->mem);
    tags->mem = mem;
    tags->items = items;
    tags->capacity = capacity;
  }
  tags->items[tags->count++] = tag;
  return TRUE;
}

void FreeTags(TagArray* tags) {
  if (tags->mem) LocalFree(tags->mem);
  *tags = TagArray{};
}

// Finds the ">" that ends the tag opened at lt: the first one outside strings and parentheses.
// Returns its position, or -1 for a syntax error.
static int FindTagEnd(const WCHAR* text, int len, int lt) {
  bool inString = false;
  int depth = 0;
  for (int i = lt + 1; i < len; ++i) {
    WCHAR c = text[i];
    if (inString) {
      if (c == TEXT('"') && text[i - 1] != TEXT('\\')) inString = false;
    } else if (c == TEXT('"')) {
      inString = true;
    } else if (c == TEXT('(')) {
      ++depth;
    } else if (c == TEXT(')')) {
      --depth;
    } else if (c == TEXT('>') && depth <= 0) {
      return depth == 0 ? i : -1;
    }
  }
  return -1;
}

// Cuts the arguments of the tag out of text[from, gt). False on a character not allowed.
static bool SplitArguments(const WCHAR* text, int from, int gt, ScriptTag* tag) {
  bool inString = false;
  int start = from;
  int count = 0;
  for (int i = from; i <= gt; ++i) {
    bool last = i == gt;
    WCHAR c = last ? 0 : text[i];
    if (!last && inString) {
      if (c == TEXT('"') && text[i - 1] != TEXT('\\')) inString = false;
      continue;
    }
    if (!last && c == TEXT('"')) {
      inString = true;
      continue;
    }
    if (!last && c != TEXT(',')) {
      if (IsForbidden(c)) return false;
      continue;
    }
    int s = start, e = i;
    while (s < e && IsBlank(text[s])) ++s;
    while (e > s && IsBlank(text[e - 1])) --e;
    tag->argStart[count] = static_cast<WORD>(s);
    tag->argEnd[count] = static_cast<WORD>(e);
    ++count;
    // The ninth comma ends the scan: what follows it is dropped.
    if (count == TAG_MAX_ARGS) break;
    start = i + 1;
  }
  tag->argCount = static_cast<BYTE>(count);
  return true;
}

int SplitTags(const WCHAR* text, int len, const WCHAR* tagList, TagArray* tags, DWORD* errorLine) {
  FreeTags(tags);
  if (len > TAG_TEXT_MAX) {
    if (errorLine) *errorLine = 1;
    return TAG_ERROR_TOO_LONG;
  }
  TagNames names;
  const bool indexed = IndexTagNames(tagList, &names);
  int error = TAG_OK;
  int at = 0;
  for (int i = 0; i < len; ++i) {
    if (text[i] != TEXT('<')) continue;
    at = i;
    int gt = FindTagEnd(text, len, i);
    if (gt < 0) {
      error = TAG_ERROR_SYNTAX;
      break;
    }
    if (i + 1 < gt && text[i + 1] == TEXT('!')) {
      i = gt;
      continue;
    }
    ScriptTag tag = {};
    int colon = i + 1;
    while (colon < gt && text[colon] != TEXT(':')) ++colon;
    tag.nameStart = static_cast<WORD>(i + 1);
    tag.nameEnd = static_cast<WORD>(colon);
    tag.code = indexed ? static_cast<WORD>(FindTagName(&names, text + i + 1, colon - i - 1)) : 0;
    if (!tag.code) {
      error = TAG_ERROR_NAME;
      break;
    }
    if (colon < gt && !SplitArguments(text, colon + 1, gt, &tag)) {
      error = TAG_ERROR_SYNTAX;
      break;
    }
    if (!PushTag(tags, tag)) {
      error = TAG_ERROR_NO_MEMORY;
      break;
    }
    i = gt;
  }
  if (error != TAG_OK) {
    FreeTags(tags);
    if (errorLine) *errorLine = error == TAG_ERROR_NO_MEMORY ? 1 : LineOfPosition(text, at);
  }
  return error;
}
