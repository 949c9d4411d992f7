// Dialogs: made from templates, run modally on the caller's own message loop or left modeless;
// the dialog class's procedure (DefDlgProcW) around the program's dialog procedure.
#include "controls/dialog.h"

#include <algorithm>

#include "controls/controls.h"
#include "controls/dialog_state.h"
#include "core/device_core.h"
#include <plat/kernel.h>

namespace kel {

namespace {

// Null for a window without a state and also for one whose state is another control's, as Get
// checks the type.
DialogState* StateOf(HWND dialog) { return TheControls().Get<DialogState>(dialog); }

// Dialog units to pixels, on both axes (see plat/controls.h).
int DialogUnits(int units) {
  // The shorter side is used, so turning the screen leaves sizes alone. A side of 240 gives one
  // pixel per unit, 480 gives two; at 320, 7 units become 9, the fraction being cut.
  const int side = std::min(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  return units * side / 240;
}

// Edges are converted, not widths, so controls that touch in the template still touch. With a side
// of 320, 0 to 50 and 50 to 100 become 0 to 66 and 66 to 133: one is 66 wide, the other 67.
RECT ToPixels(const RECT& dlu) {
  return RECT{DialogUnits(dlu.left), DialogUnits(dlu.top), DialogUnits(dlu.right), DialogUnits(dlu.bottom)};
}

// The picture of an SS_ICON or SS_BITMAP static named by the template's ordinal.
void LoadPicture(HWND control, HINSTANCE instance, const DialogItemTemplate& item) {
  const DWORD type = item.style & SS_TYPEMASK;
  if (!item.textResource || !IsClass(control, u"Static") || (type != SS_ICON && type != SS_BITMAP)) return;
  const UINT kind = type == SS_ICON ? IMAGE_ICON : IMAGE_BITMAP;
  KelLoadedImage image = LoadImageW(instance, MAKEINTRESOURCEW(item.textResource), kind, 0, 0, LR_DEFAULTCOLOR);
  if (image) SendMessageW(control, STM_SETIMAGE, kind, static_cast<LPARAM>(image.value));
}

bool MakeControls(HWND dialog, const DialogTemplate& tmpl, HINSTANCE instance) {
  const HFONT font = TheControls().look.Font();
  for (const DialogItemTemplate& item : tmpl.items) {
    const RECT r = ToPixels(item.dlu);
    // Controls without creation data get a null pointer rather than the address of an empty
    // buffer.
    void* data = item.creationData.empty() ? nullptr : const_cast<uint8_t*>(item.creationData.data());
    HWND control =
        CreateWindowExW(item.exStyle, item.className.c_str(), item.text.c_str(), item.style | WS_CHILD, r.left, r.top,
                        r.right - r.left, r.bottom - r.top, dialog, HMENU(item.id), instance, data);
    // Controls already made are left to the caller, which destroys the dialog and them with it.
    if (!control) return false;
    SendMessageW(control, WM_SETFONT, static_cast<WPARAM>(font.value), FALSE);
    LoadPicture(control, instance, item);
  }
  return true;
}

// Gives -1 when the template cannot be parsed or the dialog cannot be made; otherwise the result
// comes from RunModalDialog.
INT_PTR ModalFromTemplate(const uint8_t* data, size_t size, HINSTANCE instance, HWND owner, DLGPROC proc,
                          LPARAM param) {
  DialogTemplate tmpl;
  if (!ParseDialogTemplate(data, size, &tmpl)) {
    SetLastError(ERROR_INVALID_DATA);
    return -1;
  }
  HWND dialog = MakeDialog(tmpl, instance, owner, proc, param, true);
  return dialog ? RunModalDialog(dialog, owner) : -1;
}

}  // namespace


HWND MakeDialog(const DialogTemplate& tmpl, HINSTANCE instance, HWND owner, DLGPROC proc, LPARAM param, bool modal) {
  if (owner && !IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return HWND();
  }
  const bool child = (tmpl.style & WS_CHILD) != 0;
  // The window is made hidden whatever the template says, so it does not appear before its
  // controls exist and WM_INITDIALOG has run.
  DWORD style = tmpl.style & ~WS_VISIBLE;
  if (!child) style |= WS_POPUP;
  RECT r = ToPixels(tmpl.dlu);
  const int width = r.right - r.left, height = r.bottom - r.top;
  // Only the position changes: a 200 by 100 dialog on a 240 by 320 screen goes to 20,110. A child
  // dialog keeps its place in the parent.
  if ((tmpl.style & DS_CENTER) && !child) {
    r.left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    r.top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  }
  const WCHAR* cls = tmpl.className.empty() ? kDialogClass : tmpl.className.c_str();
  HWND dialog = CreateWindowExW(tmpl.exStyle, cls, tmpl.caption.c_str(), style, r.left, r.top, width, height, owner,
                                HMENU(), instance, nullptr);
  if (!dialog) return HWND();
  // The state exists only once CreateWindowExW has returned, so messages sent during creation get
  // the defaults and do not reach the program's procedure. The reference must not be used after
  // the sends below, which can destroy the dialog and its state.
  DialogState& state = TheControls().Make<DialogState>(dialog);
  state.modal = modal;
  SetWindowLongW(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
  SendMessageW(dialog, WM_SETFONT, static_cast<WPARAM>(TheControls().look.Font().value), FALSE);
  if (!MakeControls(dialog, tmpl, instance)) {
    DestroyWindow(dialog);
    return HWND();
  }
  HWND first = GetNextDlgTabItem(dialog, HWND(), FALSE);
  // A nonzero answer asks for the focus to go to the first tab stop; zero means the program has
  // placed it. The procedure may also have destroyed that control, hence the IsWindow test.
  if (SendMessageW(dialog, WM_INITDIALOG, static_cast<WPARAM>(first.value), param) && IsWindow(first)) SetFocus(first);
  // The procedure may destroy the dialog during WM_INITDIALOG. After EndDialog there, the window
  // still exists with ended set, and RunModalDialog deals with it.
  if (!IsWindow(dialog)) return HWND();
  if (!modal && (tmpl.style & WS_VISIBLE)) ShowWindow(dialog, SW_SHOW);
  return dialog;
}

INT_PTR RunModalDialog(HWND dialog, HWND owner) {
  DialogState* state = StateOf(dialog);
  if (!state) return -1;
  // The owner's top-level window is what the user cannot reach meanwhile.
  HWND top = owner;
  while (top && (GetWindowLongW(top, GWL_STYLE) & WS_CHILD)) top = GetParent(top);
  bool disabled = false;
  // A dialog ended during WM_INITDIALOG is never shown here and leaves its owner enabled; the loop
  // below is skipped too.
  if (!state->ended) {
    // Remembers whether this call did the disabling. An owner that was already disabled, say by
    // another dialog, stays so afterwards.
    disabled = top && IsWindowEnabled(top);
    if (disabled) EnableWindow(top, FALSE);
    ShowWindow(dialog, SW_SHOW);
  }
  MSG msg;
  // The state is looked up again on each pass, because a dispatched message may destroy the dialog
  // and free it.
  while (IsWindow(dialog) && (state = StateOf(dialog)) && !state->ended) {
    // No window filter: the thread's other windows go on getting their messages while the dialog
    // runs.
    const BOOL got = GetMessageW(&msg, HWND(), 0, 0);
    if (got <= 0) {
      if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop outside
      break;
    }
    // Dialog keys are tried first; a message it takes must not be dispatched as well.
    if (!IsDialogMessageW(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  // A dialog destroyed meanwhile (its state went with it) ends with 0.
  state = IsWindow(dialog) ? StateOf(dialog) : nullptr;
  const INT_PTR result = state && state->ended ? state->result : 0;
  // Enabled before the dialog goes, so that the owner can take the foreground back.
  if (disabled) EnableWindow(top, TRUE);
  if (IsWindow(dialog)) {
    // The foreground is passed on only if the dialog still has it, so another program that came to
    // the front meanwhile keeps it.
    if (GetForegroundWindow() == dialog && top && IsWindowVisible(top)) SetForegroundWindow(top);
    DestroyWindow(dialog);
  }
  return result;
}

}  // namespace kel

using namespace kel;

INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner, DLGPROC proc,
                                LPARAM param) {
  if (!dialogTemplate) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  // The pointer comes without a length, so kMaxTemplateBytes is the bound given to the parser;
  // DialogBoxParamW has the resource's real size.
  return ModalFromTemplate(reinterpret_cast<const uint8_t*>(dialogTemplate), kMaxTemplateBytes, instance, owner, proc,
                           param);
}

INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC proc, LPARAM param) {
  HRSRC found = FindResourceW(instance, templateName, RT_DIALOG);
  // A resource that is not found goes on as a null handle, gives null data and ends as -1 below.
  const auto* data = static_cast<const uint8_t*>(LockResource(found ? LoadResource(instance, found) : HGLOBAL()));
  if (!data) return -1;
  return ModalFromTemplate(data, SizeofResource(instance, found), instance, owner, proc, param);
}

HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner, DLGPROC proc,
                                LPARAM param) {
  DialogTemplate tmpl;
  if (!dialogTemplate ||
      !ParseDialogTemplate(reinterpret_cast<const uint8_t*>(dialogTemplate), kMaxTemplateBytes, &tmpl)) {
    SetLastError(ERROR_INVALID_DATA);
    return HWND();
  }
  return MakeDialog(tmpl, instance, owner, proc, param, false);
}

// Only records the result; the window is not destroyed here. RunModalDialog does that for a modal
// dialog once its loop sees ended, while a modeless one is just hidden and remains for the program
// to destroy. Calling it again before then replaces the result.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  DialogState* state = StateOf(dialog);
  if (!state) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  state->ended = true;
  state->result = result;
  if (state->modal)
    PostMessageW(dialog, WM_NULL, 0, 0);  // the modal loop may be waiting: wake it
  else
    ShowWindow(dialog, SW_HIDE);
  return TRUE;
}

LRESULT CALLBACK kel::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefDlgProcW(dialog, message, wParam, lParam);
}

// The dialog class's procedure: the program's dialog procedure first, then the defaults.
LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogState* state = StateOf(dialog);
  auto proc = reinterpret_cast<DLGPROC>(GetWindowLongW(dialog, DWLP_DLGPROC));
  // A dialog procedure that passes a message on to DefDlgProcW gets the defaults, not itself.
  const DialogState::Call call{message, wParam, lParam};
  // calls lists the messages the program's procedure is working on. If it passes its WM_COMMAND on
  // with the same parameters, the entry is found and the defaults run; a WM_CLOSE sent meanwhile
  // differs and still reaches the procedure.
  if (proc && state && std::find(state->calls.begin(), state->calls.end(), call) == state->calls.end()) {
    state->calls.push_back(call);
    const INT_PTR handled = proc(dialog, message, wParam, lParam);
    // The procedure may have destroyed the dialog, so the old pointer is not reused. Nested calls
    // have removed their own entries by now, which leaves this call's entry last.
    if ((state = StateOf(dialog))) state->calls.pop_back();
    if (handled && message == WM_DESTROY) TheControls().Drop(dialog);  // whoever handles it, the state goes
    // For most messages the procedure's return value says only whether it handled them; the answer
    // itself is what it stored in DWLP_MSGRESULT. WM_INITDIALOG returns its value directly, and
    // MakeDialog uses that to decide on the focus.
    if (handled) return message == WM_INITDIALOG ? handled : GetWindowLongW(dialog, DWLP_MSGRESULT);
    // Not handled, but the window went meanwhile: there is nothing left for the defaults to act
    // on.
    if (!IsWindow(dialog)) return 0;
  }
  return DialogDefaults(dialog, message, wParam, lParam);
}
