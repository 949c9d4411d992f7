// Setup hooks: the four entry points the phone's package installer calls in a package's setup
// library, and what their results tell it.
//
// Installing: the installer reads and checks the package, asks where to install, puts the setup
// library in place and calls Install_Init; on "continue" it copies the files and makes the
// shortcuts, records the installation and calls Install_Exit. Removing: Uninstall_Init, then the
// files, shortcuts and record go, then Uninstall_Exit. A hook owns the message boxes it shows;
// the parent is the installer's window.
#pragma once

#include <windows.h>

enum codeINSTALL_INIT {
  codeINSTALL_INIT_CONTINUE = 0,  // go on and copy the files
  codeINSTALL_INIT_CANCEL = 1,    // stop: nothing is installed
};

enum codeINSTALL_EXIT {
  codeINSTALL_EXIT_DONE = 0,       // the installation stands
  codeINSTALL_EXIT_UNINSTALL = 1,  // take it back: the installer removes what it put in place
};

enum codeUNINSTALL_INIT {
  codeUNINSTALL_INIT_CONTINUE = 0,  // go on and remove the files
  codeUNINSTALL_INIT_CANCEL = 1,    // stop: the program stays installed
};

enum codeUNINSTALL_EXIT {
  codeUNINSTALL_EXIT_DONE = 0,
};

// firstCall: the first call of this installation; previouslyInstalled: the program was installed
// before (its files may be there); installDir: the folder the files go to.
typedef codeINSTALL_INIT(WINAPI* KelInstallInitProc)(HWND parent, BOOL firstCall, BOOL previouslyInstalled,
                                                     LPCWSTR installDir);
// The failed counts say what could not be put in place (folders, files, registry keys and
// values, shortcuts); the phone's installer takes a package back instead of installing part of
// it, so it passes zeros.
typedef codeINSTALL_EXIT(WINAPI* KelInstallExitProc)(HWND parent, LPCWSTR installDir, WORD failedDirs,
                                                     WORD failedFiles, WORD failedRegKeys, WORD failedRegValues,
                                                     WORD failedShortcuts);
typedef codeUNINSTALL_INIT(WINAPI* KelUninstallInitProc)(HWND parent, LPCWSTR installDir);
typedef codeUNINSTALL_EXIT(WINAPI* KelUninstallExitProc)(HWND parent);
