// Values of the plugin language: texts that the operators read as numbers or truth values, and
// the two tables of named values a page build keeps (variables and "go" parameters).
#pragma once

#include <windows.h>

#include "core/str_to_int.h"

// A value is a text of at most SCRIPT_VALUE_MAX code units, as long as the longest script. Its
// buffer grows with it and is kept for the next text, so a page build allocates only while its
// values grow; a buffer that was never given a text reads as the empty text once a function
// below has seen it.
#define SCRIPT_VALUE_MAX 65535

struct ScriptValue {
  int len;         // code units, without the terminating zero
  int capacity;    // code units the buffer holds, terminator included; 0 while it has none
  HLOCAL mem;      // owns text when capacity > 0
  WCHAR* text;     // always zero-terminated
};

// Each is FALSE, and leaves v as it was, when the text would be longer than SCRIPT_VALUE_MAX or
// no memory is left for it.
BOOL SetValueText(ScriptValue* v, const WCHAR* text, int len);
BOOL AppendValueText(ScriptValue* v, const WCHAR* text, int len);
BOOL SetValueInt(ScriptValue* v, int n);  // "%i"
// The empty text, in the buffer v has (so never failing).
void ClearValue(ScriptValue* v);
void FreeValue(ScriptValue* v);

// False for the empty text, "0" and "false" (exactly); true for everything else.
BOOL IsTrue(const WCHAR* text, int len);

// --- variable and parameter tables ----------------------------------------------------------

#define VAR_TABLE_MAX 251

// One heap block per entry holds the name and then the value; a value that still fits is
// replaced in place.
struct VarEntry {
  HLOCAL mem;
  WCHAR* name;
  WCHAR* value;
  int nameLen;
  int valueLen;
  int capacity;   // code units the value may take, terminator included
};

struct VarTable {
  int count;
  VarEntry entries[VAR_TABLE_MAX];
};
// The parameters a "go" action hands to the next page, under "1", "2", ...
typedef VarTable ParamTable;

// Stores copies of name and value (names compare exactly). False only when the table is full
// and the name is new, or no memory is left; the table then keeps its old contents.
BOOL SetVar(VarTable* table, const WCHAR* name, int nameLen, const WCHAR* value, int valueLen);
// The stored value (zero-terminated, its length in *valueLen), or null when the name is absent.
const WCHAR* GetVar(const VarTable* table, const WCHAR* name, int nameLen, int* valueLen);
void ClearVarTable(VarTable* table);
