// The General page: the takeover mode, the deskbar's two keys, the general options, starting with
// the phone, the start-up wait, the documents folder and the file explorer; its Tools menu resets
// the quick-launch list or every setting.
#pragma once

#include <windows.h>

#define STARTUP_LINK_NAME TEXT("Kelvane StartUP.lnk")

void OpenGeneralPanel();

// The StartUp shortcut's target: "\"<the program's path>\" StartUp".
void StartUpTarget(WCHAR* target, int targetCch);
// Looks through the StartUp folder's shortcuts for one that starts the program; 1 when found.
// Any "Kelvane StartUP.lnk" met before it that targets something else is deleted; with remove
// set the found one is deleted too.
int FindStartUpLink(int remove);
// Creates "Kelvane StartUP.lnk" in the StartUp folder unless a shortcut that starts the program
// is there already.
void CreateStartUpLink();
// The storage card's documents folder ("\<card>\<last part of the documents folder>"); 0 when no
// card is present.
int CardDocumentsFolder(WCHAR* folder, int folderCch);
// Deletes the values "Reset All Settings" clears.
void ResetAllSettings();
