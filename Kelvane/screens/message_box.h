// The program's own message box: a skinned panel standing on the soft-key strip, one or two
// choices on the soft keys, and a count-down that answers with the default choice.
#pragma once

#include <windows.h>

// The soft-key bar the box stands on: menu-bar resource of the program.
#define IDM_MSGBOX_BAR 30001

// Results (callers compare the low 16 bits).
#define MSGBOX_NONE 0    // the box ended without a choice
#define MSGBOX_FIRST 1   // the first choice (left soft key)
#define MSGBOX_SECOND 2  // the second choice (right soft key)

// Shows the box modally on the calling thread. first and second may be null (no such choice);
// defaultFirst nonzero makes the first choice the default, else the second; after seconds
// seconds (shown on the default key) the box answers with its default. The owner, when given and
// still there, gets the foreground back after a choice.
int ShowMessageBox(HWND owner, const WCHAR* title, const WCHAR* text, const WCHAR* first, const WCHAR* second,
                   int defaultFirst, int seconds);
