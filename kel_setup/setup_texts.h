// The texts of the setup messages. The maker's homepage address is a setting of the build
// (KEL_SETUP_HOMEPAGE), shown in both messages.
#pragma once

#include <windows.h>

#ifndef KEL_SETUP_HOMEPAGE
#error "the build sets KEL_SETUP_HOMEPAGE, the maker's homepage address"
#endif

#define SETUP_TEXT_SIZE 512

// "Finalizing Setup": the offer to start the program after installation.
void FormatFinalizeText(WCHAR* text, int size);
// "Uninstall Information": the last word after removal.
void FormatRemovedText(WCHAR* text, int size);
