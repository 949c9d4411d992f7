// How the program's modal loops wait for their messages. An exit or a restart asked for while
// one runs (the setup hooks give the program only seconds before an uninstallation goes on)
// must not wait until the user closes it: every loop ends at once, as if closed, and the
// request reaches the main loop through all of them.
#pragma once

#include <windows.h>

// 1 while an exit or a restart waits for the main loop: queued for a window of the calling
// thread (moved to the main window's queue when it was another's), or taken on the way by a
// loop of the platform's and noted in AppState.
int ProgramEnding();
// GetMessageW for window (null: the thread's every window) and the range first to last, which
// also returns 0 as soon as the program is ending, or on the deskbar's thread as soon as the
// deskbar is asked to stop; msg then holds no message (WM_NULL).
BOOL GetModalMessage(MSG* msg, HWND window, UINT first, UINT last);
// Another program looks for the main window by its class and an empty title, and may find a
// window of the program's that stands before it (the gadget bar): an exit or a restart such a
// window gets is handed on to the main window. 1 when message was one of them.
int PassEndToMainWindow(UINT message);
