// Small services of the shell's library: the Back key for edit controls, vibration.
#include "controls/controls.h"
#include "core/device_core.h"
#include "user/window_manager.h"
#include <aygshell.h>

using namespace kel;

void SHSendBackToFocusWindow(UINT message, WPARAM, LPARAM lParam) {
  // The release is ignored because the press already posts both halves of the keystroke.
  if (message == WM_HOTKEY && (LOWORD(lParam) & MOD_KEYUP)) return;
  HWND target = GetFocus();
  if (!IsClass(target, u"Edit")) target = Windows().KeyFocus();
  if (!IsClass(target, u"Edit")) return;
  PostMessageW(target, WM_KEYDOWN, VK_BACK, 1);
  // The bits a real key-up carries: repeat count 1, previously down, now released.
  PostMessageW(target, WM_KEYUP, VK_BACK, static_cast<LPARAM>(0xC0000001u));
}

// The arguments are ignored, and only a change of state reaches the journal, so repeated calls log
// once.
HRESULT Vibrate(DWORD, const VIBRATENOTE*, BOOL, DWORD) {
  Controls& c = TheControls();
  if (!c.vibrating) Core().device.Journal("vibrate on");
  c.vibrating = true;
  return S_OK;
}

HRESULT VibrateStop() {
  Controls& c = TheControls();
  if (c.vibrating) Core().device.Journal("vibrate off");
  c.vibrating = false;
  return S_OK;
}
