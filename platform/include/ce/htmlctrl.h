// The phone's HTML control (htmlview.dll): a child window of class "DISPLAYCLASS" that takes a
// page in pieces and reports the links the user chooses.
#pragma once

#include <windows.h>

#define DISPLAYCLASS TEXT("DISPLAYCLASS")

// Messages to the control.
#define DTM_ADDTEXTW 1126          // wParam 0: lParam is HTML; wParam 1: plain text, shown literally
#define DTM_ENDOFSOURCE 1128       // the page is complete
#define DTM_ENABLECLEARTYPE 1138   // lParam 1: ClearType text on
#define DTM_ENABLESCRIPTING 1139   // lParam 0: scripting off
#define DTM_ADDSTYLE 1150          // lParam is a style sheet
// WM_SETTEXT with an empty text clears the page.

// Notifications the control sends its parent with WM_NOTIFY.
#define NM_HOTSPOT 1125            // the user chose a link: szTarget is its href
#define NM_DOCUMENTCOMPLETE 1134   // the page has been laid out

struct NM_HTMLVIEWW {
  NMHDR hdr;
  LPCWSTR szTarget;   // the link target
  LPCWSTR szData;
  DWORD dwCookie;
  LPCWSTR szExInfo;
  DWORD dwFlags;
};
typedef NM_HTMLVIEWW NM_HTMLVIEW;

// Registers "DISPLAYCLASS" for the given instance. Programs find it in htmlview.dll with
// GetProcAddressW(module, "InitHTMLControl").
typedef BOOL(WINAPI* PFNINITHTMLCONTROL)(HINSTANCE instance);
BOOL WINAPI InitHTMLControl(HINSTANCE instance);
