// The dialog manager within the platform: dialogs from a parsed template, run modally or not.
#pragma once

#include "controls/templates.h"

namespace kel {

// Makes the dialog window and its controls and sends WM_INITDIALOG. A modeless dialog is shown
// when its style has WS_VISIBLE; a modal one by RunModalDialog. Null when it cannot be made.
HWND MakeDialog(const DialogTemplate& tmpl, HINSTANCE instance, HWND owner, DLGPROC proc, LPARAM param, bool modal);
// Runs a dialog made modal until EndDialog, its owner disabled meanwhile; destroys it and gives
// EndDialog's result.
INT_PTR RunModalDialog(HWND dialog, HWND owner);

}  // namespace kel
