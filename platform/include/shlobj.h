// The shell's folders (SHGetSpecialFolderPath, CSIDL_...) and file attributes (SFGAO_...), which a
// desktop SDK declares in shlobj.h. The host declares them with its other file and shell calls.
#pragma once

#include <windows.h>
