// A program for the loader tests: it ends with the number of its command line, or with 100 plus
// the length of its own path when asked "path", or after ten seconds when asked "wait".
#include <windows.h>

KEL_EXPORT int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
  if (lstrcmpW(commandLine, u"path") == 0) {
    WCHAR path[MAX_PATH];
    return 100 + static_cast<int>(GetModuleFileNameW(nullptr, path, MAX_PATH));
  }
  if (lstrcmpW(commandLine, u"wait") == 0) {
    Sleep(10000);
    return 0;
  }
  if (lstrcmpW(commandLine, u"instance") == 0) return GetModuleHandleW(nullptr) == instance ? 1 : 0;
  return _wtoi(commandLine);
}
