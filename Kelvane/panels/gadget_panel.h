// The Gadgets page's registry actions, shared by its dialog procedure.
#pragma once

#include <windows.h>

// Row actions, as the row menu numbers them.
#define GADGET_MOVE_UP 1
#define GADGET_MOVE_DOWN 2
#define GADGET_CONFIGURE 3
#define GADGET_DELETE 4

// Gives the configured gadgets the orders 1, 2, ... in bar order; their count.
int RenumberGadgets();
// The first gadget subkey number without an "order" value.
int FreeGadgetSubkey();
// Renumbers the set, test-loads name and, when it loads, writes it as the last gadget in the
// first free subkey and opens its configuration at once; 0 when it is not a valid gadget.
int AddGadgetByName(HWND owner, const WCHAR* name);
// Applies action to the gadget of subKey; the row to select afterwards, -1 for none.
int GadgetRowAction(HWND owner, const WCHAR* subKey, int action);
// The notice for a gadget without configuration.
void ShowNoConfiguration(HWND owner);
