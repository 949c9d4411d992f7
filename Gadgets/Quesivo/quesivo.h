// The web search gadget's shared pieces: its module state, the engines and the address it hands
// to the browser.
#pragma once

#include <windows.h>

#include "kel_gadget.h"

#define IDS_NAME 101
#define IDS_DESCRIPTION 102
#define IDS_VERSION 103
#define IDS_PREFIX_FIRST 104  // one per engine, in engine order
#define IDI_SEARCH 102
#define IDB_ENGINES 103
#define IDD_CONFIG 104
#define IDM_CONFIG_BAR 30001
#define ENGINE_COUNT 3
#define QUERY_MAX 259

struct QuesivoState {
  HINSTANCE module;
  HKEY key;            // from the last KelGadgetInit or KelGadgetConfig
  int engine;          // 0 .. ENGINE_COUNT - 1
  int R;               // row height: small-icon height + 2
  int width;           // popup width
  HFONT labelFont;
  HFONT fittedFont;    // a smaller font the label took for a text too long for the label font
  WNDPROC boxProc;     // the search box's own procedure, before the subclass
};
extern QuesivoState g_quesivo;

extern const WCHAR* const g_engineNames[ENGINE_COUNT];
extern const WCHAR* const g_engineValues[ENGINE_COUNT];  // "q_google", "q_yahoo", "q_live"

// The engine's query prefix: its registry value through key when set, else the built-in one.
void EnginePrefix(HKEY key, int engine, WCHAR* prefix, int size);
// prefix followed by keywords as UTF-8 with every byte but the unreserved characters (letters,
// digits, "-", ".", "_", "~") written as %XX. 0 when it does not fit in size code units.
int BuildSearchAddress(const WCHAR* prefix, const WCHAR* keywords, WCHAR* address, int size);
// Reads a number or a text of the gadget's key; 0 when missing, or a text too long for bytes.
int ReadGadgetValue(HKEY key, const WCHAR* name, DWORD type, void* buffer, DWORD bytes);

extern "C" __declspec(dllexport) void WINAPI KelGadgetConfig(HWND owner, KelGadgetInfo* slot);
