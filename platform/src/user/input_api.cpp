// Hotkeys, key state, key injection and the game input of the phone's API.
#include "core/device_core.h"
#include "user/input.h"
#include "user/message_queue.h"
#include "user/window_manager.h"
#include <gx.h>
#include <plat/kernel.h>

using namespace kel;

namespace {

constexpr UINT kMaxCharacters = 64;  // per PostKeybdMessage

bool Fail(DWORD error) {
  SetLastError(error);
  return false;
}

}  // namespace

BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT vk) {
  WindowManager& wm = Windows();
  if (hwnd && !wm.Require(hwnd)) return FALSE;
  const DWORD thread = GetCurrentThreadId();
  // Without a window the registration belongs to the calling thread, so a caller that runs on no
  // thread (id 0) has nothing to own it and is refused.
  if (!hwnd && !thread) return Fail(ERROR_INVALID_PARAMETER);
  const DWORD error = wm.input->RegisterHotKey(hwnd, thread, id, modifiers, vk);
  return error ? Fail(error) : TRUE;
}

BOOL UnregisterHotKey(HWND hwnd, int id) {
  WindowManager& wm = Windows();
  if (hwnd && !wm.Require(hwnd)) return FALSE;
  return wm.input->UnregisterHotKey(hwnd, GetCurrentThreadId(), id) ? TRUE : Fail(ERROR_HOTKEY_NOT_REGISTERED);
}

BOOL UnregisterFunc1(UINT modifiers, UINT vk) {
  Windows().input->TakeAway(modifiers, vk);
  return TRUE;
}

// Only the top bit is set, for a key that is down now; the low bit stays 0. As a SHORT the value
// is negative, so a test for "< 0" works too.
SHORT GetAsyncKeyState(int vk) { return Windows().input->IsDown(vk) ? static_cast<SHORT>(0x8000) : 0; }

SHORT GetKeyState(int vk) {
  UINT modifier = 0;
  switch (vk) {
    case VK_SHIFT: case VK_LSHIFT: case VK_RSHIFT: modifier = MOD_SHIFT; break;
    case VK_CONTROL: case VK_LCONTROL: case VK_RCONTROL: modifier = MOD_CONTROL; break;
    case VK_MENU: case VK_LMENU: case VK_RMENU: modifier = MOD_ALT; break;
    default: return GetAsyncKeyState(vk);
  }
  // A modifier is answered from the key message this thread fetched last, not from the keypad. A
  // program that gets to a key press late still sees Shift as it was when the key was posted.
  std::shared_ptr<ThreadQueue> queue = Windows().CurrentQueue();
  return queue && (queue->keyModifiers & modifier) ? static_cast<SHORT>(0x8000) : 0;
}

void keybd_event(BYTE vk, BYTE, DWORD flags, ULONG_PTR) {
  Windows().input->KeyEvent(vk, !(flags & KEYEVENTF_KEYUP), false);
}

BOOL PostKeybdMessage(HWND hwnd, UINT vk, KEY_STATE_FLAGS flags, UINT characterCount, UINT*, UINT* characters) {
  WindowManager& wm = Windows();
  const HWND target = hwnd == HWND(0xFFFFFFFFu) ? wm.KeyFocus() : hwnd;
  Window* w = wm.Find(target);
  if (!w || !w->queue) return Fail(ERROR_INVALID_WINDOW_HANDLE);
  const bool down = (flags & KeyStateDownFlag) != 0;
  if (vk) {
    // The low word is a repeat count of 1, and bit 30 says the key was down before. A release sets
    // bits 30 and 31 as well, which gives 0xC0000001.
    LPARAM bits = down ? (1 | ((flags & KeyStatePrevDownFlag) ? (1L << 30) : 0)) : static_cast<LPARAM>(0xC0000001u);
    // Shift comes from the caller's flags. Passing 0 means "no modifiers" and keeps PostTo from
    // reading the keypad.
    const UINT modifiers = (flags & KeyShiftAnyShiftFlag) ? MOD_SHIFT : 0;
    if (!PostTo(*w->queue, MakeMessage(target, down ? WM_KEYDOWN : WM_KEYUP, vk & 0xFF, bits), modifiers)) return FALSE;
  }
  if (down && !(flags & KeyShiftNoCharacterFlag) && characters) {
    // The text follows its key-down in the queue. If the queue fills up part way, the call fails
    // but what was posted before stays queued.
    for (UINT i = 0; i < std::min(characterCount, kMaxCharacters); ++i)
      if (!PostTo(*w->queue, MakeMessage(target, WM_CHAR, characters[i] & 0xFFFF, 1))) return FALSE;
  }
  return TRUE;
}

UINT SendInput(UINT count, LPINPUT inputs, int size) {
  if (!inputs || size != static_cast<int>(sizeof(INPUT))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  UINT taken = 0;
  for (UINT i = 0; i < count; ++i) {
    // Inputs of other kinds are passed over and not counted: two keys and a mouse move return 2,
    // not 3.
    if (inputs[i].type != INPUT_KEYBOARD) continue;
    const KEYBDINPUT& k = inputs[i].ki;
    keybd_event(static_cast<BYTE>(k.wVk), static_cast<BYTE>(k.wScan), k.dwFlags, k.dwExtraInfo);
    ++taken;
  }
  return taken;
}

BOOL EnableHardwareKeyboard(BOOL enable) {
  Windows().input->hardwareEnabled = enable != 0;
  return TRUE;
}

int GXOpenInput() {
  Process* p = Core().processes.Current();
  if (!p) return 0;
  return Windows().input->OpenGameInput(GetCurrentThreadId(), p->id) ? 1 : 0;
}

int GXCloseInput() {
  Process* p = Core().processes.Current();
  if (!p) return 0;
  return Windows().input->CloseGameInput(p->id) ? 1 : 0;
}
