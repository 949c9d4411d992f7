// Hibernation: every program is asked to give memory back while the phone runs short of it, and
// the user sees the free memory before and after.
#pragma once

#include <windows.h>

// Takes all but a reserve of the free memory in one block while every top-level window is asked
// to hibernate in each way a program may listen for it; then frees the block.
void HibernateSweep(const MEMORYSTATUS* status);
// The hibernate command (2003), on a command thread: the sweep and its report.
void HibernateCommand();
