// Paths of the program's files.
#pragma once

#include <windows.h>

// The text before the last backslash, looking from the next-to-last character backwards (a
// trailing backslash is not the separator); a path without one is returned whole.
void FolderOfPath(const WCHAR* path, WCHAR* folder, int folderCch);
// The characters after the last backslash: a pointer into path, empty when it ends with one.
const WCHAR* FileNameOfPath(const WCHAR* path);
// The folder of the program's own file, into AppState's program folder.
void ComputeProgramFolder();
