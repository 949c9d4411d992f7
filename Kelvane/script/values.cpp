// Values of the plugin language: the number and truth views of a text and the named tables.
#include "script/values.h"

#include <string.h>

BOOL IsTrue(const WCHAR* text, int len) {
  if (len <= 0) return FALSE;
  if (len == 1 && text[0] == TEXT('0')) return FALSE;
  if (len == 5 && wcsncmp(text, TEXT("false"), 5) == 0) return FALSE;
  return TRUE;
}

void SetValueText(ScriptValue* v, const WCHAR* text, int len) {
  if (len > SCRIPT_VALUE_CCH - 1) len = SCRIPT_VALUE_CCH - 1;
  if (len < 0) len = 0;
  if (len) memmove(v->text, text, static_cast<size_t>(len) * sizeof(WCHAR));
  v->len = len;
  v->text[len] = 0;
}

void AppendValueText(ScriptValue* v, const WCHAR* text, int len) {
  int room = SCRIPT_VALUE_CCH - 1 - v->len;
  if (len > room) len = room;
  if (len <= 0) return;
  memmove(v->text + v->len, text, static_cast<size_t>(len) * sizeof(WCHAR));
  v->len += len;
  v->text[v->len] = 0;
}

void SetValueInt(ScriptValue* v, int n) {
  // Written by hand instead of through the formatter: numbers are the commonest result of an
  // expression and this keeps a page build fast.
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
    e = &table->entries[table->count];
    *e = VarEntry{};
    if (!AllocEntry(e, name, nameLen, valueLen)) return FALSE;
    ++table->count;
  }
  memmove(e->value, value, static_cast<size_t>(valueLen) * sizeof(WCHAR));
  e->valueLen = valueLen;
  e->value[valueLen] = 0;
  return TRUE;
}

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
