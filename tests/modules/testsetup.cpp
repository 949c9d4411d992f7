// A setup library for the package installer's tests: each hook writes a debug line naming
// itself, its arguments and whether the package's file "data.txt" is in place at that moment,
// and answers what HKEY_LOCAL_MACHINE "SOFTWARE\TestSetup" says (0, continue, when unset).
#include <ce_setup.h>
#include <windows.h>

namespace {

// Each hook formats its arguments and hands them to Report, which checks the parent window and the
// data file at that moment and writes one line. Except for Uninstall_Exit, which returns a fixed
// code, the hooks then return the number that Answer reads from the registry under their own name.
// A test therefore sets its answers before the installer runs and reads the order of calls from
// the debug output.
constexpr const WCHAR* kDataFile = u"\\Program Files\\Test\\data.txt";

DWORD Answer(const WCHAR* hook) {
  DWORD value = 0, size = sizeof(value);
  HKEY key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\TestSetup", 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
  // A failed read, for instance of data longer than four bytes, sets the answer back to 0, so it
  // acts like an unset value.
  if (RegQueryValueExW(key, hook, nullptr, nullptr, reinterpret_cast<LPBYTE>(&value), &size) != ERROR_SUCCESS) value = 0;
  RegCloseKey(key);
  return value;
}

void Report(const WCHAR* hook, HWND parent, const WCHAR* details) {
  WCHAR line[512];
  // The window and file checks are reduced to 1 or 0, so a test can compare the whole line
  // exactly.
  wsprintfW(line, u"hook %s %s parent=%i data=%i", hook, details, IsWindow(parent) ? 1 : 0,
            GetFileAttributesW(kDataFile) != INVALID_FILE_ATTRIBUTES ? 1 : 0);
  OutputDebugStringW(line);
}

}  // namespace

KEL_EXPORT codeINSTALL_INIT WINAPI Install_Init(HWND parent, BOOL firstCall, BOOL previouslyInstalled,
                                                LPCWSTR installDir) {
  WCHAR details[300];
  wsprintfW(details, u"first=%i previous=%i dir=%s", firstCall, previouslyInstalled, installDir);
  Report(u"Install_Init", parent, details);
  return static_cast<codeINSTALL_INIT>(Answer(u"Install_Init"));
}

KEL_EXPORT codeINSTALL_EXIT WINAPI Install_Exit(HWND parent, LPCWSTR installDir, WORD failedDirs, WORD failedFiles,
                                                WORD failedRegKeys, WORD failedRegValues, WORD failedShortcuts) {
  WCHAR details[300];
  // The WORD counts are added as int, so the sum cannot wrap at 65535. It tells how many items
  // failed, not of which kind.
  wsprintfW(details, u"dir=%s failed=%i", installDir,
            failedDirs + failedFiles + failedRegKeys + failedRegValues + failedShortcuts);
  Report(u"Install_Exit", parent, details);
  return static_cast<codeINSTALL_EXIT>(Answer(u"Install_Exit"));
}

KEL_EXPORT codeUNINSTALL_INIT WINAPI Uninstall_Init(HWND parent, LPCWSTR installDir) {
  WCHAR details[300];
  wsprintfW(details, u"dir=%s", installDir);
  Report(u"Uninstall_Init", parent, details);
  return static_cast<codeUNINSTALL_INIT>(Answer(u"Uninstall_Init"));
}

KEL_EXPORT codeUNINSTALL_EXIT WINAPI Uninstall_Exit(HWND parent) {
  // This hook receives no folder, and the empty details leave two spaces before "parent=" in the
  // line.
  Report(u"Uninstall_Exit", parent, u"");
  return codeUNINSTALL_EXIT_DONE;
}
