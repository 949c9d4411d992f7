// The gadget host: the loaded gadgets of one opening of the bar, their registry set, the
// activation of one gadget with its popup, and the gadget bar.
#pragma once

#include <windows.h>

#include "core/settings.h"
#include "kel_gadget.h"

// The gadgets' key, one subkey per gadget, under the program's own.
#define GADGETS_KEY KEL_SETTINGS_KEY TEXT("\\Gadgets")
#define GADGET_SUBKEY_MAX 19

// One configured gadget. The info block comes first: a gadget gets a pointer to the slot and
// may touch only those 240 bytes.
struct GadgetSlot {
  KelGadgetInfo info;
  HMODULE library;                      // the plug-in; none for a built-in gadget
  WCHAR regName[MAX_PATH];              // "name": a library file name or a built-in name
  WCHAR subKey[GADGET_SUBKEY_MAX + 1];  // the subkey under the Gadgets key
  DWORD order;                          // "order", compared unsigned
  KelGadgetSetInfoProc setInfo;
  KelGadgetInitProc init;
  KelGadgetCallbackProc callback;
};

// --- the registry set and loading ---

// Loads the slot whose regName and subKey are filled: opens its key, chooses its entries (built
// in, the library in the gadgets folder, or the one registered by path) and calls SetInfo. 0
// leaves everything released.
int LoadGadget(GadgetSlot* slot);
// Frees the library, destroys the icon and closes the key, each if set.
void UnloadGadget(GadgetSlot* slot);
// A loaded set of gadgets: the array belongs to its loader until UnloadAllGadgets.
struct GadgetSet {
  HLOCAL mem;          // owns slots; null when no gadget loaded
  GadgetSlot* slots;
  int count;
};
// Every configured gadget that loads, sorted by order (count 0 and no array when none loads);
// writes the default set first when the Gadgets key has no subkey.
void LoadAllGadgets(GadgetSet* set);
// Unloads every slot of the set and frees the array; the count becomes 0.
void UnloadAllGadgets(GadgetSet* set);
// The exchange sort of the bar: ascending by unsigned order.
void SortGadgets(GadgetSlot* slots, int count);
// The configuration entry of a loaded gadget, or null when it has none.
KelGadgetConfigProc GetGadgetConfig(const GadgetSlot* slot);

// --- the gadget bar ---

#define IDT_GADGETBAR 1
#define IDT_GADGET_IDLE 0xFFF08

struct GadgetBar {
  HWND barWnd;
  HWND titleWnd;
  HDC backDC;             // the bar's picture, client sized
  HBITMAP backBitmap;
  HGDIOBJ backOld;
  RECT barRect;           // screen coordinates
  RECT client;            // 0, 0, width, strip height
  int cells;              // visible cells n
  int cellW;
  int selectedEdge;       // client x of the selected cell, where a popup is placed
  GadgetSet set;           // the loaded gadgets
  int selection;          // 0 .. cells - 1 within the visible window
  int first;              // the gadget in the leftmost cell
  int activating;         // a gadget is being activated: the highlight changes
  int result;             // 1 unless a gadget said otherwise; RunGadgetBar returns it
  BYTE lastKey;           // low byte of the last nonzero key code of the bar or a popup
  DWORD lastActivity;
  DWORD titleDue;         // 0: no title pending
  DWORD titleShown;       // 0: the title is hidden
};

// What a key does to the bar.
#define BAR_KEY_CLOSE 0     // the bar closes
#define BAR_KEY_MOVED 1     // selection or page changed, or the key only counts as activity
#define BAR_KEY_ACTIVATE 2  // activate gadget first + selection
// Applies a WM_KEYDOWN key code to the selection and the scroll offset.
int GadgetBarKey(GadgetBar* bar, WPARAM key);

// What a tick of IDT_GADGETBAR does.
#define BAR_TICK_NOTHING 0
#define BAR_TICK_CLOSE 1
#define BAR_TICK_SHOW_TITLE 2
#define BAR_TICK_HIDE_TITLE 3
// Applies a tick at now with the "autohide" seconds to the title times.
int GadgetBarTick(GadgetBar* bar, DWORD now, DWORD autohide);

// Lays the bar out for a screen of width screenW whose bottom strip is stripH high at stripTop.
void LayOutGadgetBar(GadgetBar* bar, int screenW, int stripTop, int stripH);

// Runs the bar until it closes. 1: the taskbar redraws its strip and stays; 0: a gadget started
// something and the taskbar closes too.
int RunGadgetBar();
void CreateGadgetBar(GadgetBar* bar);
void DrawGadgetBar(int repaint);
void DestroyGadgetBar(GadgetBar* bar);
LRESULT CALLBACK GadgetBarWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK GadgetTitleWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Activates gadget index of the open bar, chosen by key: its Init, then its popup's loop. 1 when
// the bar is to close.
int ActivateGadget(int index, BYTE key);
