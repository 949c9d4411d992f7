// The phone's game library (gx.dll): while a program holds the game input, every key goes to it
// as plain key messages, hotkeys included.
#pragma once

#include <windows.h>

// Takes the game input for the calling process: keys then go as WM_KEYDOWN/WM_KEYUP to the focus
// window of that process. Nonzero on success; 0 while another process holds it.
int GXOpenInput();
// Gives the game input back. Nonzero on success; 0 when the calling process does not hold it.
int GXCloseInput();
