// The language table: English defaults, then the lines of the chosen language file, packed into
// one buffer.
#include "appearance/lang_table.h"

#include <string.h>
#include <strsafe.h>

#include "core/app_state.h"

const LangCharset g_langCharsets[LANG_CHARSET_COUNT] = {
    {TEXT("<CHARSET:DEFAULT>"), 1},       {TEXT("<CHARSET:OEM>"), 255},      {TEXT("<CHARSET:ANSI>"), 0},
    {TEXT("<CHARSET:CHINESEBIG5>"), 136}, {TEXT("<CHARSET:RUSSIAN>"), 204},  {TEXT("<CHARSET:GREEK>"), 161},
    {TEXT("<CHARSET:HEBREW>"), 177},      {TEXT("<CHARSET:ARABIC>"), 178},   {TEXT("<CHARSET:THAI>"), 222},
    {TEXT("<CHARSET:EASTEUROPE>"), 238},  {TEXT("<CHARSET:TURKISH>"), 162},  {TEXT("<CHARSET:BALTIC>"), 186},
    {TEXT("<CHARSET:JOHAB>"), 130},       {TEXT("<CHARSET:GB2312>"), 134},   {TEXT("<CHARSET:MAC>"), 77},
    {TEXT("<CHARSET:SHIFTJIS>"), 128},    {TEXT("<CHARSET:SYMBOL>"), 2},
};

// While the table is built each text has a slot of this many code units.
#define LANG_SLOT (LANG_TEXT_MAX + 1)
typedef WCHAR LangSlot[LANG_SLOT];

int FindLangCharset(const WCHAR* text) {
  for (int i = 0; i < LANG_CHARSET_COUNT; ++i)
    if (_wcsicmp(text, g_langCharsets[i].tag) == 0) return i;
  return -1;
}

void ReadLangLines(const WCHAR* data, LangLineProc proc, void* context) {
  WCHAR text[LANG_TEXT_MAX + 1];
  LangLine line = {text, LANG_LINE_CHARSET, 1, FALSE};
  int stored = 0;
  bool comment = false, started = false;
  for (const WCHAR* p = data;; ++p) {
    WCHAR c = *p;
    // The end of a file whose last line has its line feed starts no further line.
    if (c == 0 && !started) return;
    started = true;
    if (c == 10 || c == 0) {
      if (!comment) {
        // The text ends after its last non-blank character; an all-blank line keeps one blank.
        int end = stored;
        while (end > 0 && text[end - 1] == TEXT(' ')) --end;
        if (end == 0) text[end++] = TEXT(' ');
        text[end] = 0;
        if (!proc(context, &line)) return;
        ++line.id;
      }
      if (c == 0) return;
      ++line.line;
      line.cut = FALSE;
      stored = 0;
      comment = false;
      started = false;
    } else if (comment) {
      continue;
    } else if (c == TEXT(';') && stored == 0) {
      comment = true;
    } else if (stored < LANG_TEXT_MAX) {
      text[stored++] = (c == 13 || c == 9) ? TEXT(' ') : c;
    } else if (c != 13 && c != 9 && c != TEXT(' ')) {
      line.cut = TRUE;
    }
  }
}

struct LangFileRead {
  LangSlot* slots;
  int charset;
};

// The first line may name the character set; every later one fills the next text id.
static BOOL TakeLangLine(void* context, const LangLine* line) {
  LangFileRead* read = static_cast<LangFileRead*>(context);
  if (line->id == LANG_LINE_CHARSET) {
    int index = FindLangCharset(line->text);
    if (index >= 0) read->charset = g_langCharsets[index].code;
    return TRUE;
  }
  StringCchCopyW(read->slots[line->id], LANG_SLOT, line->text);
  return line->id < LANG_TEXT_COUNT - 1;
}

// Reads the language file over the slots. Returns the character set its first line names, or
// 1 (DEFAULT_CHARSET).
static int ReadLangFile(const WCHAR* path, LangSlot* slots) {
  LangFileRead read = {slots, 1};
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, HANDLE());
  if (file == INVALID_HANDLE_VALUE) return read.charset;
  DWORD size = GetFileSize(file, nullptr);
  HLOCAL mem = size == INVALID_FILE_SIZE ? HLOCAL() : LocalAlloc(LPTR, (size / 2 + 2) * sizeof(WCHAR));
  if (!mem) {
    CloseHandle(file);
    return read.charset;
  }
  WCHAR* data = static_cast<WCHAR*>(LocalLock(mem));
  DWORD bytes = 0;
  ReadFile(file, data, size, &bytes, nullptr);
  CloseHandle(file);
  // The buffer ends in at least one zero, which ends the walk like the end of the file.
  ReadLangLines(data, TakeLangLine, &read);
  LocalFree(mem);
  return read.charset;
}

void BuildLangTable() {
  AppState* app = GetAppState();
  LangTable* table = &app->lang;
  FreeLangTable();
  // Every slot is written before it is read: the memory needs no clearing.
  HLOCAL slotMem = LocalAlloc(LMEM_FIXED, sizeof(LangSlot) * LANG_TEXT_COUNT);
  if (!slotMem) return;
  LangSlot* slots = static_cast<LangSlot*>(LocalLock(slotMem));
  for (int i = 0; i < LANG_TEXT_COUNT; ++i) StringCchCopyW(slots[i], LANG_SLOT, g_langDefaults[i]);

  app->charset = 1;
  // A path that does not fit names no language file: a cut one could name another file.
  WCHAR path[MAX_PATH];
  if (app->langId[0] &&
      SUCCEEDED(StringCchPrintfW(path, ARRAYSIZE(path), TEXT("%s\\langs\\%s"), app->programFolder, app->langId)))
    app->charset = ReadLangFile(path, slots);

  DWORD total = 0;
  for (int i = 0; i < LANG_TEXT_COUNT; ++i) total += static_cast<DWORD>(wcslen(slots[i])) + 1;
  table->mem = LocalAlloc(LMEM_FIXED, total * sizeof(WCHAR));
  if (table->mem) {
    table->texts = static_cast<WCHAR*>(LocalLock(table->mem));
    DWORD at = 0;
    for (int i = 0; i < LANG_TEXT_COUNT; ++i) {
      table->offsets[i] = at;
      size_t n = wcslen(slots[i]) + 1;
      memcpy(table->texts + at, slots[i], n * sizeof(WCHAR));
      at += static_cast<DWORD>(n);
    }
    table->offsets[LANG_TEXT_COUNT] = at;
  }
  LocalFree(slotMem);

  if (app->charsetSetting >= 1 && app->charsetSetting < LANG_CHARSET_COUNT)
    app->charset = g_langCharsets[app->charsetSetting].code;
}

void FreeLangTable() {
  LangTable* table = &GetAppState()->lang;
  if (table->mem) LocalFree(table->mem);
  table->mem = HLOCAL();
  table->texts = nullptr;
}

const WCHAR* GetLangText(int id) {
  const LangTable* table = &GetAppState()->lang;
  if (id < 0 || id >= LANG_TEXT_COUNT) return TEXT("");
  // Not built (or out of memory while building): the English text.
  if (!table->texts) return g_langDefaults[id];
  return table->texts + table->offsets[id];
}
