// The one way the program starts programs and documents, and the phone operations other parts
// call directly: restarting, switching off, the sound profile and the screen's power.
#pragma once

#include <windows.h>

// Starts a program or opens a document through the platform shell; the result is not looked at.
void ShellRun(LPCWSTR file, LPCWSTR parameters = nullptr);

// The phone restarted or switched off at once, without asking, by the way its version offers.
void RebootPhone();
void PowerOffPhone();
// Selects the sound profile at position (1-based) of the phone's profile list by driving the
// list itself; gives up when the list does not come to the front within five seconds.
void SwitchProfile(BYTE position);
// Switches the screen on or off through the display driver.
void SetDisplayPower(int on);
