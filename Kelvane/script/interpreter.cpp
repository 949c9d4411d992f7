// The page build: one walk over the tags, with sections, skipped branches and a loop stack.
#include "script/interpreter.h"

#include <strsafe.h>

#include "appearance/lang_table.h"
#include "script/expr.h"
#include "script/html_output.h"
#include "script/script_tags.h"

// Builds a plugin page by walking its tags from first to last, with while loops jumping back.
// SplitScript must have cut the script into tags first; BuildPage then hands each tag to RunTag,
// which tries section tags, then conditions and loops, and only then the tags that write output or
// variables. The state between tags is in the page: section, skipDepth for branches not taken, and
// the loop stack. Errors are not returned but left in page->errorCode, which ends the walk and
// makes BuildPage replace the output by ShowErrorPage. FreePageScript releases the script and its
// values.
static const WCHAR* const kErrorMessages[SCRIPT_ERR_LAST] = {
    TEXT("Sintax error"), TEXT("Undefine tag name"), TEXT("Section error"), TEXT("Context error"), TEXT("Timeout error"),
    TEXT("Context too big"), TEXT("Invalid number of arguments"), TEXT("Invalid command section"), TEXT("Unexpected end"),
    TEXT("Multiple link error"), TEXT("Invalid parameter(s) type"), TEXT("Unable to place command inside the link"),
    TEXT("Invalid value of parameter(s)"), TEXT("File not found or Stream error"), TEXT("File too large"),
    TEXT("Value too long"), TEXT("Too many nested parentheses")};

const WCHAR* ScriptErrorMessage(int code) {
  return code >= 1 && code <= SCRIPT_ERR_LAST ? kErrorMessages[code - 1] : TEXT("");
}

// A tag's code is its name's place in the list, so the list's last code counts its names.
static_assert(TAG_STRINGRES <= TAG_NAMES_MAX, "the splitter keeps every name of the list");

void SplitScript(PluginPage* page) {
  DWORD line = 0;
  int error = SplitTags(page->script, page->scriptLen, SCRIPT_TAG_LIST, &page->tags, &line);
  if (error != TAG_OK) {
    // The error is stored ahead of the build: BuildPage then skips the walk, and ShowErrorPage
    // uses this line unless it is 0.
    page->errorCode = static_cast<BYTE>(error);
    page->errorLine = line;
  }
}

void FreePageScript(PluginPage* page) {
  ClearVarTable(&page->vars);
  for (ScriptValue& v : page->exprLeft) FreeValue(&v);
  FreeValue(&page->exprOperand);
  FreeValue(&page->exprName);
  for (ScriptValue& v : page->args) FreeValue(&v);
  FreeTags(&page->tags);
  if (page->scriptMem) LocalFree(page->scriptMem);
  page->scriptMem = HLOCAL();
  page->script = nullptr;
  page->scriptLen = 0;
}

// --- data tags ------------------------------------------------------------------------------

// The first error stops the build: a later one does not replace it.
static void SetError(PluginPage* page, BYTE code) {
  if (!page->errorCode) page->errorCode = code;
}

// The raw target variable name of argument k; null (with error 11) unless it begins with "$".
static const WCHAR* TargetName(PluginPage* page, const ScriptTag* tag, int k, int* len) {
  const WCHAR* name = RawTagArg(page, tag, k, len);
  if (*len == 0 || name[0] != TEXT('$')) {
    SetError(page, SCRIPT_ERR_PARAM_TYPE);
    return nullptr;
  }
  return name;
}

static void RunSet(PluginPage* page, const ScriptTag* tag) {
  if (tag->argCount != 2) return SetError(page, SCRIPT_ERR_ARG_COUNT);
  int nameLen;
  const WCHAR* name = TargetName(page, tag, 0, &nameLen);
  if (!name) return;
  ScriptValue* v = &page->args[0];
  if (EvalTagArg(page, tag, 1, v)) SetVar(&page->vars, name, nameLen, v->text, v->len);
}

// A number argument of the string functions: negative numbers count as their absolute value.
static int CountArg(PluginPage* page, const ScriptTag* tag, int k) {
  // Uses args[3], since RunString holds the function, source and result in slots 0 to 2.
  ScriptValue* v = &page->args[3];
  EvalTagArg(page, tag, k, v);
  long long n = StrToInt(v->text, v->len);
  return static_cast<int>(n < 0 ? (-n > 0x7FFFFFFF ? 0x7FFFFFFF : -n) : n);
}

// Arguments are function, target variable, source and up to two numbers. The result is built in
// its own slot and stored only at the end, so the target may also be a variable used in the
// source.
static void RunString(PluginPage* page, const ScriptTag* tag) {
  int n = tag->argCount;
  if (n < 3 || n > 5) return SetError(page, SCRIPT_ERR_ARG_COUNT);
  int nameLen;
  const WCHAR* name = TargetName(page, tag, 1, &nameLen);
  if (!name) return;
  ScriptValue* function = &page->args[0];
  ScriptValue* source = &page->args[1];
  ScriptValue* result = &page->args[2];
  if (!EvalTagArg(page, tag, 0, function) || !EvalTagArg(page, tag, 2, source)) return;
  const WCHAR* f = function->text;
  int len = source->len;
  BOOL ok;
  if (n == 3 && wcscmp(f, TEXT("length")) == 0) {
    ok = SetValueInt(result, len);
  } else if (n == 4 && wcscmp(f, TEXT("left")) == 0) {
    int count = CountArg(page, tag, 3);
    // Drops the first count characters and keeps the rest: "abcdef" with 2 gives "cdef", and a
    // count of the whole length or more gives empty text.
    ok = SetValueText(result, source->text + (count < len ? count : len), count < len ? len - count : 0);
  } else if (n == 4 && wcscmp(f, TEXT("right")) == 0) {
    int count = CountArg(page, tag, 3);
    if (count > len) count = len;
    ok = SetValueText(result, source->text + len - count, count);
  } else if (n == 4 && wcscmp(f, TEXT("pos")) == 0) {
    ScriptValue* find = &page->args[3];
    EvalTagArg(page, tag, 3, find);
    int at = -1;
    // Finds the first match, counted from 0, or -1: "cd" in "abcdef" gives 2. An empty search text
    // matches at 0, and one longer than the source never enters the loop.
    for (int i = 0; i + find->len <= len && at < 0; ++i) {
      int j = 0;
      while (j < find->len && source->text[i + j] == find->text[j]) ++j;
      if (j == find->len) at = i;
    }
    ok = SetValueInt(result, at);
  } else if (n == 5 && (wcscmp(f, TEXT("mid")) == 0 || wcscmp(f, TEXT("substr")) == 0)) {
    int start = CountArg(page, tag, 3);
    int count = CountArg(page, tag, 4);
    // Start counts from 0: "abcdef" with 2 and 3 gives "cde", and with 4 and 9 only "ef".
    // Comparing count with len - start avoids adding two numbers that may both be 0x7FFFFFFF.
    if (start >= len) count = 0;
    else if (count > len - start) count = len - start;
    ok = SetValueText(result, source->text + (start < len ? start : len), count);
  } else {
    // An unknown function name ends here too, with the same error as a wrong number of arguments.
    return SetError(page, SCRIPT_ERR_ARG_COUNT);
  }
  // A number argument may have failed; a part of a value is never longer than the value, so
  // only memory can run out here.
  if (page->errorCode) return;
  if (!ok) return SetError(page, SCRIPT_ERR_VALUE_TOO_LONG);
  SetVar(&page->vars, name, nameLen, result->text, result->len);
}

static void RunHeader(PluginPage* page, const ScriptTag* tag) {
  if (tag->argCount != 2) return SetError(page, SCRIPT_ERR_ARG_COUNT);
  ScriptValue* name = &page->args[0];
  ScriptValue* value = &page->args[1];
  ScriptValue* key = &page->args[2];
  if (!EvalTagArg(page, tag, 0, name) || !EvalTagArg(page, tag, 1, value)) return;
  // The "~" keeps headers apart from script variables: the data tags only write names that begin
  // with "$".
  if (!SetValueText(key, TEXT("~"), 1) || !AppendValueText(key, name->text, name->len))
    return SetError(page, SCRIPT_ERR_VALUE_TOO_LONG);
  SetVar(&page->vars, key->text, key->len, value->text, value->len);
  if (_wcsicmp(name->text, TEXT("title")) == 0) StringCchCopyNW(page->title, ARRAYSIZE(page->title), value->text, static_cast<size_t>(value->len));
}

static void RunGetParam(PluginPage* page, const ScriptTag* tag) {
  if (tag->argCount != 2) return SetError(page, SCRIPT_ERR_ARG_COUNT);
  int nameLen, paramLen;
  const WCHAR* name = TargetName(page, tag, 0, &nameLen);
  // With no parameters at all the variable is left as it is; with some, a missing one sets it to
  // empty text.
  if (!name || page->params.count == 0) return;
  const WCHAR* param = RawTagArg(page, tag, 1, &paramLen);
  int valueLen = 0;
  const WCHAR* value = GetVar(&page->params, param, paramLen, &valueLen);
  SetVar(&page->vars, name, nameLen, value ? value : TEXT(""), valueLen);
}

static void RunStringRes(PluginPage* page, const ScriptTag* tag) {
  if (tag->argCount != 2) return SetError(page, SCRIPT_ERR_ARG_COUNT);
  int nameLen, numberLen;
  const WCHAR* name = TargetName(page, tag, 0, &nameLen);
  if (!name) return;
  const WCHAR* number = RawTagArg(page, tag, 1, &numberLen);
  int id = StrToInt(number, numberLen);
  // Scripts count texts from 1 and the table from 0, so 1 becomes 0. Numbers of 0 or less give the
  // first text and numbers above LANG_PAGE_TEXTS the last page text.
  id = id <= 0 ? 0 : id > LANG_PAGE_TEXTS ? LANG_PAGE_TEXTS - 1 : id - 1;
  const WCHAR* text = GetLangText(id);
  SetVar(&page->vars, name, nameLen, text, static_cast<int>(wcslen(text)));
}

// --- the walk -------------------------------------------------------------------------------

// Milliseconds on the loop clock: the phone's tick count plus what the build has cost so far.
static DWORD LoopClock(const PluginPage* page) { return GetTickCount() + page->workMicros / 1000; }

// FALSE means either a false condition or an error, so callers check errorCode before they start
// skipping.
static BOOL Condition(PluginPage* page, const ScriptTag* tag) {
  if (tag->argCount != 1) {
    SetError(page, SCRIPT_ERR_ARG_COUNT);
    return FALSE;
  }
  ScriptValue* v = &page->args[0];
  EvalTagArg(page, tag, 0, v);
  return IsTrue(v->text, v->len);
}

static void RunWhile(PluginPage* page, const ScriptTag* tag) {
  if (page->skipDepth > 0) {
    // A loop inside a skipped branch is only counted, so that its own end tag is matched with it
    // and does not end the skipping.
    ++page->skipDepth;
    return;
  }
  if (!Condition(page, tag)) {
    if (!page->errorCode) page->skipDepth = 1;
    return;
  }
  if (page->loopCount >= SCRIPT_LOOP_MAX) return SetError(page, SCRIPT_ERR_CONTEXT_TOO_BIG);
  ScriptLoop* level = &page->loops[page->loopCount++];
  level->whileTag = page->tagIndex;
  DWORD now = LoopClock(page);
  // started survives the pop at the end tag, so the time limit belongs to the nesting depth: it
  // runs from the first loop entered at that depth until BuildPage clears the levels. The unsigned
  // difference stays right when the tick count wraps.
  if (!level->started) {
    level->started = TRUE;
    level->startTime = now;
  } else if (now - level->startTime > SCRIPT_LOOP_BUDGET_MS) {
    SetError(page, SCRIPT_ERR_TIMEOUT);
  }
}

// Structural tags: handled even inside a skipped branch. Returns FALSE for any other tag.
static BOOL RunStructural(PluginPage* page, const ScriptTag* tag) {
  BYTE s = page->section;
  switch (tag->code) {
    case TAG_KELPLUGIN:
      if (s != SECTION_OUTSIDE) SetError(page, SCRIPT_ERR_SECTION);
      else page->section = SECTION_PLUGIN;
      return TRUE;
    case TAG_END_KELPLUGIN:
      if (s != SECTION_PLUGIN) SetError(page, SCRIPT_ERR_SECTION);
      else page->ended = TRUE;
      return TRUE;
    case TAG_MAIN:
    case TAG_ACTION:
      if (s != SECTION_PLUGIN) SetError(page, SCRIPT_ERR_SECTION);
      else page->section = tag->code == TAG_MAIN ? SECTION_MAIN : SECTION_ACTION;
      return TRUE;
    case TAG_END_MAIN:
    case TAG_END_ACTION:
      if (s != (tag->code == TAG_END_MAIN ? SECTION_MAIN : SECTION_ACTION)) SetError(page, SCRIPT_ERR_SECTION);
      else page->section = SECTION_PLUGIN;
      return TRUE;
    case TAG_HEADER:
      if (s != SECTION_PLUGIN) SetError(page, SCRIPT_ERR_SECTION);
      else RunHeader(page, tag);
      return TRUE;
  }
  return FALSE;
}

// Conditions and loops. Returns FALSE for any other tag.
static BOOL RunFlow(PluginPage* page, const ScriptTag* tag) {
  int code = tag->code;
  if (code != TAG_IF && code != TAG_ELSE && code != TAG_END_IF && code != TAG_WHILE && code != TAG_END_WHILE)
    return FALSE;
  if (page->section != SECTION_MAIN) {
    SetError(page, SCRIPT_ERR_COMMAND_SECTION);
    return TRUE;
  }
  switch (code) {
    case TAG_IF:
      // skipDepth is 0 while tags run, 1 in a branch not taken, and one more for each if or while
      // nested in it. A false if gives 1, an inner if 2, the inner end 1, and the outer else then
      // brings it to 0.
      if (page->skipDepth > 0) ++page->skipDepth;
      else if (!Condition(page, tag) && !page->errorCode) page->skipDepth = 1;
      break;
    case TAG_ELSE:
      if (page->skipDepth == 1) page->skipDepth = 0;
      else if (page->skipDepth == 0) page->skipDepth = 1;
      break;
    case TAG_END_IF:
      if (page->skipDepth > 0) --page->skipDepth;
      break;
    case TAG_WHILE:
      RunWhile(page, tag);
      break;
    case TAG_END_WHILE:
      // Jumps to one tag before the while, since the loop in BuildPage adds 1: a while at index 7
      // sets 6 and runs next, testing its condition again.
      if (page->skipDepth > 0) --page->skipDepth;
      else if (page->loopCount > 0) page->tagIndex = page->loops[--page->loopCount].whileTag - 1;
      else SetError(page, SCRIPT_ERR_CONTEXT);
      break;
  }
  return TRUE;
}

static void RunTag(PluginPage* page, const ScriptTag* tag) {
  // The order matters: sections are followed and nested ends counted even while skipping, and all
  // other tags are dropped then.
  if (RunStructural(page, tag) || RunFlow(page, tag) || page->skipDepth > 0) return;
  BYTE s = page->section;
  int code = tag->code;
  if (code >= TAG_FIRST_OUTPUT && code <= TAG_LAST_OUTPUT) {
    if (s != SECTION_MAIN) return SetError(page, SCRIPT_ERR_COMMAND_SECTION);
    return EmitTag(page, tag);
  }
  if (code >= TAG_GO && code <= TAG_CLOSE) {
    // Actions run when a link or button triggers their block, never while the page is built.
    if (s != SECTION_ACTION) SetError(page, SCRIPT_ERR_COMMAND_SECTION);
    return;
  }
  // Data tags run in any section once the plugin section is open, action blocks included.
  if (s == SECTION_OUTSIDE) return SetError(page, SCRIPT_ERR_COMMAND_SECTION);
  switch (code) {
    case TAG_SET: return RunSet(page, tag);
    case TAG_STRING: return RunString(page, tag);
    case TAG_GETPARAM: return RunGetParam(page, tag);
    case TAG_STRINGRES: return RunStringRes(page, tag);
    default: return;  // reg_get and reg_set have no effect
  }
}

void BuildPage(PluginPage* page) {
  BeginPage(page);
  if (!page->errorCode) {
    page->section = SECTION_OUTSIDE;
    page->skipDepth = 0;
    page->loopCount = 0;
    for (ScriptLoop& level : page->loops) level = ScriptLoop{};
    page->linkOpen = FALSE;
    page->ended = FALSE;
    page->workMicros = 0;
    // The index is a page member because end tags of loops move it and ShowErrorPage reads it to
    // find the failing tag.
    for (page->tagIndex = 0; page->tagIndex < page->tags.count; ++page->tagIndex) {
      page->workMicros += SCRIPT_TAG_COST_US;
      RunTag(page, &page->tags.items[page->tagIndex]);
      if (page->errorCode || page->ended) break;
    }
    if (!page->errorCode && !page->ended) {
      page->errorCode = SCRIPT_ERR_UNEXPECTED_END;
      // The end has no tag of its own: report the last tag's line.
      if (page->tagIndex >= page->tags.count) page->tagIndex = page->tags.count - 1;
    }
  }
  EndPage(page);
  // The error page clears the control first, so nothing of a half-built page remains.
  if (page->errorCode) ShowErrorPage(page);
}

// A path has few blanks where a line could end. It is shown as it is, with a break opportunity
// after each backslash, "_", "-" and ".", and inside a longer run without any every
// PATH_RUN_MAX characters (which fit the narrowest box), so that it wraps inside its box.
#define PATH_RUN_MAX 12

static BOOL EndsPathPart(WCHAR c) { return c == TEXT('\\') || c == TEXT('_') || c == TEXT('-') || c == TEXT('.'); }

static void AddPath(PluginPage* page, const WCHAR* path) {
  WCHAR part[PATH_RUN_MAX + 1];
  int n = 0;
  for (const WCHAR* p = path; *p; ++p) {
    part[n++] = *p;
    const BOOL blank = *p == TEXT(' ');  // a line may end there already
    // The last character is never sent from here, so no break follows the path's end, and the
    // first never ends a part. "\ab\file.txt" goes out as "\ab\", "file." and "txt". With n held
    // to PATH_RUN_MAX, part keeps room for the zero.
    if (!p[1] || p == path || !(blank || EndsPathPart(*p) || n == PATH_RUN_MAX)) continue;
    part[n] = 0;
    AddHtml(page, part, TRUE);
    if (!blank) AddHtml(page, TEXT("<wbr>"));
    n = 0;
  }
  part[n] = 0;
  AddHtml(page, part, TRUE);
}

void ShowErrorPage(PluginPage* page) {
  // A line already set by SplitScript is kept; only an error of the walk is located by its tag.
  if (page->errorLine == 0) {
    // Position 0 stays in use when the index is outside the list, as with a script that has no
    // tags.
    int at = 0;
    if (page->tagIndex >= 0 && page->tagIndex < page->tags.count) at = page->tags.items[page->tagIndex].nameStart - 1;
    page->errorLine = page->script ? LineOfPosition(page->script, at) : 1;
  }
  StringCchCopyW(page->title, ARRAYSIZE(page->title), GetLangText(TXT_ERROR_PLUGIN));
  SendToHtmlControl(page, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(TEXT("")));
  AddHtml(page, TEXT("<html><head></head><body><div style=\"border:1px dashed #999;padding:3pt\">"));
  AddHtml(page, TEXT("Script error <b>"));
  AddPath(page, page->path);
  WCHAR piece[80];
  StringCchPrintfW(piece, ARRAYSIZE(piece), TEXT("</b> on line <b>%i</b><br /><br />"), page->errorLine);
  AddHtml(page, piece);
  AddHtml(page, TEXT("Error "));
  StringCchPrintfW(piece, ARRAYSIZE(piece), TEXT("<b>%i</b>: "), page->errorCode);
  AddHtml(page, piece);
  AddHtml(page, TEXT("<em>"));
  AddHtml(page, ScriptErrorMessage(page->errorCode));
  // Opens a span because EndPage closes a span and a div.
  AddHtml(page, TEXT("</em><span>"));
  EndPage(page);
}
