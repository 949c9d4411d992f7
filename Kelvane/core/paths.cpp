// Paths of the program's files.
#include "core/paths.h"

#include <strsafe.h>

#include "core/app_state.h"

void FolderOfPath(const WCHAR* path, WCHAR* folder, int folderCch) {
  int len = static_cast<int>(wcslen(path));
  int cut = len;
  for (int i = len - 2; i >= 0; --i) {
    if (path[i] == TEXT('\\')) {
      cut = i;
      break;
    }
  }
  StringCchCopyNW(folder, static_cast<size_t>(folderCch), path, static_cast<size_t>(cut));
}

const WCHAR* FileNameOfPath(const WCHAR* path) {
  const WCHAR* slash = wcsrchr(path, TEXT('\\'));
  return slash ? slash + 1 : path;
}

void ComputeProgramFolder() {
  AppState* app = GetAppState();
  WCHAR path[MAX_PATH];
  path[0] = 0;
  GetModuleFileNameW(HMODULE(), path, MAX_PATH);
  FolderOfPath(path, app->programFolder, MAX_PATH);
}
