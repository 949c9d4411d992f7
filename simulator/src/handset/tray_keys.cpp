// The shell's keys, which the Tray holds as MOD_KEYUP hotkeys under ids 0 to 7 (the keys that
// programs hand back to it): the soft keys go to the foreground window's soft-key bar, Back to
// the window in front, volume up and down step the volume, the lock key locks the keypad and
// Talk opens the dialer; while the keypad is locked only the soft keys reach the lock screen. The
// key code in lParam names the key (programs that hand a key on do
// not always use its id). A key a program forwards to the shell (a release without a press)
// acts as a whole press and is journalled as "forward KEY"; the keypad's own presses are not.
#include <kel/sim/handset.h>
#include <kel/sim/scenario.h>

#include "handset/handset_internal.h"
#include <aygshell.h>

namespace kel::sim {

namespace {

enum : int { kLeftSoft, kRightSoft, kBack, kVolumeUp, kVolumeDown, kRecord, kLock, kTalk, kTrayKeys };
constexpr BYTE kKeyOfId[kTrayKeys] = {VK_TSOFT1, VK_TSOFT2,  VK_TBACK,   VK_TVOLUMEUP,
                                      VK_TVOLUMEDOWN, VK_TRECORD, VK_TKEYLOCK, VK_TTALK};

constexpr DWORD kVolumeStep = 6554;  // a tenth of the range, as the phone's volume control steps

void PostKey(BYTE vk, bool down) {
  PostKeybdMessage(HWND(0xFFFFFFFFu), vk, down ? KeyStateDownFlag | KeyShiftNoCharacterFlag : KeyShiftNoCharacterFlag,
                   0, nullptr, nullptr);
}

// The soft key goes to the foreground window's bar; a window without one (an open soft-key
// menu) gets it as a key.
void SoftKey(BYTE vk, bool down) {
  if (HWND bar = SHFindMenuBar(GetForegroundWindow())) {
    PostMessageW(bar, WM_HOTKEY, vk == VK_TSOFT1 ? 0 : 1, MAKELPARAM(down ? 0 : MOD_KEYUP, vk));
    return;
  }
  PostKey(vk, down);
}

// "ControlPanel\Volume" "Volume": both channels, left in the low word. Returns the new level
// in tenths, -1 when it could not be stored.
int StepVolume(bool up) {
  HKEY key;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, u"ControlPanel\\Volume", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return -1;
  DWORD value = 0, type = 0, size = sizeof(value);
  if (RegQueryValueExW(key, u"Volume", nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size) != ERROR_SUCCESS ||
      type != REG_DWORD)
    value = 0;
  DWORD level = LOWORD(value) > HIWORD(value) ? LOWORD(value) : HIWORD(value);
  level = up ? (level + kVolumeStep > 0xFFFF ? 0xFFFF : level + kVolumeStep) : (level < kVolumeStep ? 0 : level - kVolumeStep);
  value = level | (level << 16);
  const LSTATUS stored =
      RegSetValueExW(key, u"Volume", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
  RegCloseKey(key);
  if (stored != ERROR_SUCCESS) return -1;
  AudioUpdateFromRegistry();  // the sound driver plays at the new volume
  const int tenths = static_cast<int>((level * 10 + 0x7FFF) / 0xFFFF);
  JournalLine("volume " + std::to_string(tenths));
  return tenths;
}

void Press(TrayState& state, int id) {
  const BYTE vk = kKeyOfId[id];
  if (KeypadLocked() && id != kLeftSoft && id != kRightSoft) return;
  switch (id) {
    case kLeftSoft:
    case kRightSoft:
      SoftKey(vk, true);
      break;
    case kBack:
      // The home screen has nothing to go back from.
      state.backSent = GetForegroundWindow() != GetDesktopWindow();
      if (state.backSent) PostKey(VK_ESCAPE, true);
      break;
    case kVolumeUp:
    case kVolumeDown:
      if (const int level = StepVolume(id == kVolumeUp); level >= 0) ShowVolumePopup(state.instance, level);
      break;
    case kRecord:
      JournalLine("record");
      break;
    case kLock:
      JournalLine("keylock");
      OpenKeypadLock(state.instance, state.lock);
      break;
    case kTalk:
      ShellRun(kDialerProgram, nullptr);
      break;
    default:
      break;
  }
}

void Release(TrayState& state, int id) {
  if (id == kLeftSoft || id == kRightSoft) SoftKey(kKeyOfId[id], false);
  if (id == kBack && state.backSent) {
    state.backSent = false;
    PostKey(VK_ESCAPE, false);
  }
}

}  // namespace

KeyArrival Arrival(HeldKey* key, LPARAM lParam) {
  constexpr DWORD kEchoMs = 50;
  if (!(LOWORD(lParam) & MOD_KEYUP)) {
    if (key->pressed) return KeyArrival::Echo;
    key->pressed = true;
    return KeyArrival::Press;
  }
  const DWORD now = GetTickCount();
  if (key->pressed) {
    *key = HeldKey{false, true, now};
    return KeyArrival::Release;
  }
  if (key->released && now - key->releasedAt < kEchoMs) return KeyArrival::Echo;
  return KeyArrival::Forwarded;
}

void RegisterTrayKeys(HWND tray) {
  for (int id = 0; id < kTrayKeys; ++id) RegisterHotKey(tray, id, MOD_KEYUP, kKeyOfId[id]);
}

void TrayHotkey(TrayState& state, WPARAM wParam, LPARAM lParam) {
  // The key named in lParam decides; the id only when lParam names none of the shell's keys.
  int id = -1;
  for (int i = 0; i < kTrayKeys; ++i)
    if (kKeyOfId[i] == HIWORD(lParam)) id = i;
  if (id < 0 && wParam < kTrayKeys) id = static_cast<int>(wParam);
  if (id < 0) return;
  switch (Arrival(&state.keys[id], lParam)) {
    case KeyArrival::Press:
      Press(state, id);
      break;
    case KeyArrival::Release:
      Release(state, id);
      break;
    case KeyArrival::Forwarded:
      JournalLine("forward " + KeyNameOf(kKeyOfId[id]));
      Press(state, id);
      Release(state, id);
      break;
    case KeyArrival::Echo:
      break;
  }
}

}  // namespace kel::sim
