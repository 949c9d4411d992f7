// The Appearance page: skin, language, icon set, character set, font size, animation and the
// auto-hide delay; after "OK" the look is rebuilt in place.
#pragma once

#include <windows.h>

// An entry of the installed skins, icon sets and language files: 31 characters and the zero.
#define APPEARANCE_ENTRY 32
// At most this many entries per list, "Default" included; further folders or files are left out.
#define APPEARANCE_LIST_MAX 256

// One list of installed names: entry 0 stands for "Default" (the empty setting) and holds no
// name; the page shows the table's text for it.
struct AppearanceList {
  HLOCAL mem;  // owns entries
  WCHAR (*entries)[APPEARANCE_ENTRY];
  int count;     // "Default" included
  int selected;  // the current, then the chosen entry
};

struct AppearanceLists {
  AppearanceList skins;
  AppearanceList iconSets;
  AppearanceList languages;
  int saved;  // 1 after "OK"
};

// Fills list from the program folder's pattern ("skins\*" ...): the entries that are folders
// (folders 1) or files (folders 0), in the platform's order, after "Default"; names longer than
// an entry holds, "." and ".." are left out. The entry equal (case-sensitive) to current is
// selected, else "Default". 0 when the list could not be allocated (then it is empty).
int BuildAppearanceList(AppearanceList* list, const WCHAR* pattern, int folders, const WCHAR* current);
void FreeAppearanceList(AppearanceList* list);
// The text a language entry shows: the name without a four-letter extension ("Deutsch.lang"
// shows as "Deutsch").
void LanguageShownName(const WCHAR* entry, WCHAR* shown, int shownCch);

// Opens the page; 1 when "OK" was chosen (settings written, look rebuilt), else 0.
int OpenAppearancePanel();
// Writes the chosen look and rebuilds it in place: the takeover, the hotkeys, the tray skin, the
// icon set, the text table, the skin and the bar image are released and started again.
void RebuildLook(const AppearanceLists* lists);
