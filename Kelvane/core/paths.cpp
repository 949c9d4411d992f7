// Paths of the program's files.
#include "core/paths.h"

void FolderOfPath(const WCHAR* path, WCHAR* folder, int folderCch) {
  int len = static_cast<int>(wcslen(path));
  int cut = len;
  for (int i = len - 2; i >= 0; --i) {
    if (path[i] == u'\\') {
      cut = i;
      break;
    }
  }
  StringCchCopyNW(folder, static_cast<size_t>(folderCch), path, static_cast<size_t>(cut));
}
