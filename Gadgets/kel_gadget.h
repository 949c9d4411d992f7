// The contract between the gadget host and every gadget: the records passed through the four
// exports, the popup messages, and the codes both sides answer with. The built-in gadgets of the
// program implement the same contract with internal functions.
#pragma once

#include <stddef.h>

#include <windows.h>

// The block a gadget fills in KelGadgetSetInfo: the first 240 bytes of the host's slot. The host
// zeroes it and stores the key before the call; the gadget touches nothing behind it.
struct KelGadgetInfo {
  HKEY key;                // the gadget's own registry key; the host opens and closes it
  HICON icon;              // small-icon sized; the host destroys it at unload
  INT wordA;             // 1
  INT wordB;             // 0
  WCHAR version[16];       // up to 15 characters
  WCHAR name[32];          // display name, up to 31 characters
  WCHAR description[64];   // up to 63 characters
};
static_assert(sizeof(KelGadgetInfo) == 240, "KelGadgetInfo is 240 bytes");
static_assert(offsetof(KelGadgetInfo, key) == 0 && offsetof(KelGadgetInfo, icon) == 4);
static_assert(offsetof(KelGadgetInfo, wordA) == 8 && offsetof(KelGadgetInfo, wordB) == 12);
static_assert(offsetof(KelGadgetInfo, version) == 16 && offsetof(KelGadgetInfo, name) == 48);
static_assert(offsetof(KelGadgetInfo, description) == 112);

// The record of KelGadgetInit, zeroed by the host before each call but for the key.
struct KelGadgetSize {
  HKEY key;      // in: the same key as in KelGadgetInfo, valid until the gadget is unloaded
  INT width;   // out: popup size in pixels
  INT height;
};
static_assert(sizeof(KelGadgetSize) == 12, "KelGadgetSize is 12 bytes");
static_assert(offsetof(KelGadgetSize, key) == 0 && offsetof(KelGadgetSize, width) == 4);
static_assert(offsetof(KelGadgetSize, height) == 8);

// Messages of the popup window.
#define WM_KEL_GADGETOPEN 0xFE01   // the popup exists: set up controls, buffers and timers
#define WM_KEL_GADGETCLOSE 0xFE02  // wParam a close code: release everything and answer

// Results of KelGadgetInit.
#define GADGET_INIT_POPUP 0    // open a popup of the size written into KelGadgetSize
#define GADGET_INIT_DONE 1     // finished: close the bar, its result unchanged
#define GADGET_INIT_STARTED 2  // started something: close the bar with result 0
#define GADGET_INIT_STAY 3     // open nothing, stay in the bar, bar result 1

// Close codes (wParam of WM_KEL_GADGETCLOSE).
#define GADGET_CLOSE_KEY 0       // the host: a closing key or the idle time-out
#define GADGET_CLOSE_DONE 1      // the gadget finished without result
#define GADGET_CLOSE_STARTED 2   // a built-in gadget started something
#define GADGET_CLOSE_SEARCHED 8  // the web search gadget started the browser

// Answers to WM_KEL_GADGETCLOSE; anything else returns to the bar.
#define GADGET_ANSWER_CLOSE_BAR 1  // close popup and bar, bar result unchanged
#define GADGET_ANSWER_STARTED 2    // close popup and bar, bar result 0

// The exports, resolved by these names.
#define KEL_GADGET_SETINFO TEXT("KelGadgetSetInfo")
#define KEL_GADGET_INIT TEXT("KelGadgetInit")
#define KEL_GADGET_CALLBACK TEXT("KelGadgetCallback")
#define KEL_GADGET_CONFIG TEXT("KelGadgetConfig")

// Fills the info block of the slot it points to; 0 refuses the gadget. Keeps no pointer.
typedef INT(WINAPI* KelGadgetSetInfoProc)(KelGadgetInfo* slot);
// Called on every activation: an init result code.
typedef INT(WINAPI* KelGadgetInitProc)(KelGadgetSize* size);
// The popup's window procedure.
typedef LRESULT(CALLBACK* KelGadgetCallbackProc)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Optional: a modal configuration dialog over owner, on the settings behind the slot's key.
typedef void(WINAPI* KelGadgetConfigProc)(HWND owner, KelGadgetInfo* slot);
