// Paths of the program's files.
#pragma once

#include <windows.h>

// The text before the last backslash, looking from the next-to-last character backwards (a
// trailing backslash is not the separator); a path without one is returned whole.
void FolderOfPath(const WCHAR* path, WCHAR* folder, int folderCch);
