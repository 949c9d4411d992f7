// The program's whole look at once: the icon set, the text table and the skin with its bar and
// Start button images.
#pragma once

// Releases the icon set, the text table, the skin, the bar background and the Start button, and
// loads them again from the "icon_set", "lang_id", "charset" and "skin" fields of AppState, so
// that every window takes the new look when it next paints or builds its menus.
void ReloadLook();
