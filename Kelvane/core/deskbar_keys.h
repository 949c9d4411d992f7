// The deskbar's keys and the home screen's own soft-key bar.
#pragma once

#include <windows.h>

// Takes the soft keys (and Back, by the high half of "deskbar_behavior") from the phone shell
// for the deskbar window, when not yet done.
void RegisterDeskbarKeys();
// Gives them back to the shell; returns whether the keys had been registered.
int UnregisterDeskbarKeys();
// Moves the home screen's own soft-key bar out of sight, or back in place with restore.
void PlaceHomeMenuBar(int restore);
