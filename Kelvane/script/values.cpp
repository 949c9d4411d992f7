// Values of the plugin language: the number and truth views of a text and the named tables.
#include "script/values.h"

#include <string.h>

BOOL IsTrue(const WCHAR* text, int len) {
  if (len <= 0) return FALSE;
  if (len == 1 && text[0] == TEXT('0')) return FALSE;
  if (len == 5 && wcsncmp(text, TEXT("false"), 5) == 0) return FALSE;
  return TRUE;
}

// What a value without a buffer reads as; never written, since writing needs a buffer.
static WCHAR s_noText[1];

// Gives v room for need code units (terminator included), keeping its text.
static BOOL Reserve(ScriptValue* v, int need) {
  if (!v->text) v->text = s_noText, v->len = 0, v->capacity = 0, v->mem = HLOCAL();
  if (need > SCRIPT_VALUE_MAX + 1) return FALSE;
  if (need <= v->capacity) return TRUE;
  int capacity = v->capacity ? v->capacity : 16;
  while (capacity < need) capacity *= 2;
  if (capacity > SCRIPT_VALUE_MAX + 1) capacity = SCRIPT_VALUE_MAX + 1;
  HLOCAL mem = LocalAlloc(LMEM_FIXED, static_cast<SIZE_T>(capacity) * sizeof(WCHAR));
  if (!mem) return FALSE;
  WCHAR* text = static_cast<WCHAR*>(LocalLock(mem));
  memcpy(text, v->text, static_cast<size_t>(v->len + 1) * sizeof(WCHAR));
  if (v->mem) LocalFree(v->mem);
  v->mem = mem;
  v->text = text;
  v->capacity = capacity;
  return TRUE;
}

BOOL SetValueText(ScriptValue* v, const WCHAR* text, int len) {
  if (len < 0) len = 0;
  // A text taken from v's own buffer needs no more room than it has, so it is not moved.
  if (!Reserve(v, len + 1)) return FALSE;
  if (len) memmove(v->text, text, static_cast<size_t>(len) * sizeof(WCHAR));
  v->len = len;
  v->text[len] = 0;
  return TRUE;
}

BOOL AppendValueText(ScriptValue* v, const WCHAR* text, int len) {
  if (len <= 0) return Reserve(v, 1);
  // A text taken from v itself moves with the buffer when it grows.
  const BOOL own = v->capacity && text >= v->text && text < v->text + v->capacity;
  const int at = own ? static_cast<int>(text - v->text) : 0;
  if (!Reserve(v, v->len + len + 1)) return FALSE;
  if (own) text = v->text + at;
  memmove(v->text + v->len, text, static_cast<size_t>(len) * sizeof(WCHAR));
  v->len += len;
  v->text[v->len] = 0;
  return TRUE;
}

BOOL SetValueInt(ScriptValue* v, int n) {
  // Written by hand instead of through the formatter: numbers are the commonest result of an
  // expression and this keeps a page build fast.
  if (!Reserve(v, 12)) return FALSE;
  WCHAR digits[12];
  int count = 0;
  DWORD u = n < 0 ? 0u - static_cast<DWORD>(n) : static_cast<DWORD>(n);
  do {
    digits[count++] = static_cast<WCHAR>(TEXT('0') + u % 10);
    u /= 10;
  } while (u);
  int len = 0;
  if (n < 0) v->text[len++] = TEXT('-');
  while (count) v->text[len++] = digits[--count];
  v->len = len;
  v->text[len] = 0;
  return TRUE;
}

void ClearValue(ScriptValue* v) {
  v->len = 0;
  if (v->capacity) v->text[0] = 0;
  else v->text = s_noText;
}

void FreeValue(ScriptValue* v) {
  if (v->mem) LocalFree(v->mem);
  *v = ScriptValue{};
}

// --- tables ---------------------------------------------------------------------------------

static int FindVar(const VarTable* table, const WCHAR* name, int nameLen) {
  for (int i = 0; i < table->count; ++i) {
    const VarEntry& e = table->entries[i];
    if (e.nameLen == nameLen && memcmp(e.name, name, static_cast<size_t>(nameLen) * sizeof(WCHAR)) == 0)
      return i;
  }
  return -1;
}

// Gives entry e a block for name and a value of valueLen code units.
static BOOL AllocEntry(VarEntry* e, const WCHAR* name, int nameLen, int valueLen) {
  // A value of 3 units still gets room for 16, so it can later grow to 15 units in place; 16 units
  // need a new block of 17.
  int capacity = valueLen + 1 < 16 ? 16 : valueLen + 1;
  HLOCAL mem = LocalAlloc(LMEM_FIXED, static_cast<SIZE_T>(nameLen + 1 + capacity) * sizeof(WCHAR));
  if (!mem) return FALSE;
  WCHAR* block = static_cast<WCHAR*>(LocalLock(mem));
  memcpy(block, name, static_cast<size_t>(nameLen) * sizeof(WCHAR));
  block[nameLen] = 0;
  if (e->mem) LocalFree(e->mem);
  e->mem = mem;
  e->name = block;
  e->nameLen = nameLen;
  e->value = block + nameLen + 1;
  e->capacity = capacity;
  return TRUE;
}

BOOL SetVar(VarTable* table, const WCHAR* name, int nameLen, const WCHAR* value, int valueLen) {
  if (nameLen < 0) nameLen = 0;
  if (valueLen < 0) valueLen = 0;
  int i = FindVar(table, name, nameLen);
  VarEntry* e;
  if (i >= 0) {
    e = &table->entries[i];
    // The name is copied first: the old block may hold the text being stored.
    if (valueLen + 1 > e->capacity) {
      VarEntry fresh = {};
      if (!AllocEntry(&fresh, name, nameLen, valueLen)) return FALSE;
      memcpy(fresh.value, value, static_cast<size_t>(valueLen) * sizeof(WCHAR));
      LocalFree(e->mem);
      *e = fresh;
      e->valueLen = valueLen;
      e->value[valueLen] = 0;
      return TRUE;
    }
  } else {
    if (table->count >= VAR_TABLE_MAX) return FALSE;
    // The slot is cleared because ClearVarTable leaves old handles behind and AllocEntry frees
    // whatever mem holds. The count goes up only after the block exists, so a failure adds no
    // entry.
    e = &table->entries[table->count];
    *e = VarEntry{};
    if (!AllocEntry(e, name, nameLen, valueLen)) return FALSE;
    ++table->count;
  }
  // The new value may be a part of the stored one, so this copy has to allow overlap.
  memmove(e->value, value, static_cast<size_t>(valueLen) * sizeof(WCHAR));
  e->valueLen = valueLen;
  e->value[valueLen] = 0;
  return TRUE;
}

// The pointer leads into the entry's own block: a later SetVar of the same name may overwrite or
// free it, and ClearVarTable frees it.
const WCHAR* GetVar(const VarTable* table, const WCHAR* name, int nameLen, int* valueLen) {
  int i = FindVar(table, name, nameLen);
  if (i < 0) {
    if (valueLen) *valueLen = 0;
    return nullptr;
  }
  if (valueLen) *valueLen = table->entries[i].valueLen;
  return table->entries[i].value;
}

void ClearVarTable(VarTable* table) {
  for (int i = 0; i < table->count; ++i) LocalFree(table->entries[i].mem);
  table->count = 0;
}
