// A page's script from the program or from its file, and the build of a new page.
#include "script/page_load.h"

#include "script/builtin_scripts.h"
#include "script/interpreter.h"

static void LoadError(PluginPage* page, BYTE code) {
  page->errorCode = code;
  page->errorLine = 1;
}

void LoadScript(PluginPage* page) {
  page->script = nullptr;
  page->scriptLen = 0;
  const WCHAR* builtin = GetBuiltinScript(page->kind);
  if (builtin) {
    page->script = builtin;
    page->scriptLen = static_cast<int>(wcslen(builtin));
    return;
  }
  HANDLE file = CreateFileW(page->path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, HANDLE());
  if (file == INVALID_HANDLE_VALUE) return LoadError(page, SCRIPT_ERR_STREAM);
  // A script is at most TAG_TEXT_MAX code units: a longer file is not read at all.
  DWORD size = GetFileSize(file, nullptr);
  if (size != INVALID_FILE_SIZE && size / sizeof(WCHAR) > TAG_TEXT_MAX) {
    CloseHandle(file);
    return LoadError(page, SCRIPT_ERR_FILE_TOO_LARGE);
  }
  HLOCAL mem = size == INVALID_FILE_SIZE ? HLOCAL() : LocalAlloc(LPTR, size + sizeof(WCHAR));
  WCHAR* text = mem ? static_cast<WCHAR*>(LocalLock(mem)) : nullptr;
  DWORD read = 0;
  BOOL ok = text && ReadFile(file, text, size, &read, nullptr) && read == size;
  CloseHandle(file);
  if (!ok) {
    if (mem) LocalFree(mem);
    return LoadError(page, SCRIPT_ERR_STREAM);
  }
  page->scriptMem = mem;
  page->script = text;
  page->scriptLen = static_cast<int>(read / sizeof(WCHAR));  // an odd last byte is no code unit
}

void LoadAndBuildPage(PluginPage* page) {
  FreePageScript(page);
  page->errorCode = SCRIPT_ERR_NONE;
  page->errorLine = 0;
  LoadScript(page);
  if (!page->errorCode) SplitScript(page);
  BuildPage(page);
}
