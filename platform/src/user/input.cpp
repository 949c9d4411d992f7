/*
 * Turns keypad and injected key events into window messages, and keeps the hotkey registrations
 * and the game input holder. KeyEvent updates the key state, then sends a press either to a
 * matching hotkey or to the key target, and remembers that route so the release follows it. Keypad
 * presses that go out as ordinary keys repeat through the scheduler until release or a newer
 * press. While a process holds the game input, new presses bypass the hotkeys. The Forget methods
 * must run as windows, threads and processes end, or their registrations and game input would
 * linger.
 */
#include "user/input.h"

#include <algorithm>

#include "core/device_core.h"
#include "user/message_queue.h"
#include "user/window_manager.h"
#include <plat/kernel.h>

namespace kel {

namespace {

constexpr LPARAM kDownBits = 1;                  // repeat count 1
constexpr LPARAM kRepeatBits = 1 | (1L << 30);   // repeat count 1, the key was already down
// Repeat count 1, with bit 30 (the key was down) and bit 31 (it is being released) set.
constexpr LPARAM kUpBits = static_cast<LPARAM>(0xC0000001u);

}  // namespace

// The activity event is entered in the core's named events under its case-folded name, and
// KeyEvent sets it on each accepted keypad press.
Input::Input(WindowManager& wm) : wm_(wm) {
  const std::u16string name = u"PowerManager/UserActivity_Active";
  activity_ = std::make_shared<Event>(false, false, name);
  wm_.core.namedEvents[FoldCase(name)] = activity_;
}

// A key counts as down while either source holds it. Codes outside 0 to 255 read as up, which
// keeps the array index in range.
bool Input::IsDown(int vk) const {
  if (vk < 0 || vk > 255) return false;
  return physical_[static_cast<size_t>(vk)] || injected_[static_cast<size_t>(vk)];
}

UINT Input::Modifiers(BYTE vk) const {
  // A modifier key does not modify itself: Home (the left Windows key) alone is no MOD_WIN press.
  auto held = [&](std::initializer_list<int> keys) {
    return std::any_of(keys.begin(), keys.end(), [&](int k) { return k != vk && IsDown(k); });
  };
  // Generic, left and right codes all count, from either source, so an injected Shift modifies a
  // keypad press.
  UINT m = 0;
  if (held({VK_MENU, VK_LMENU, VK_RMENU})) m |= MOD_ALT;
  if (held({VK_CONTROL, VK_LCONTROL, VK_RCONTROL})) m |= MOD_CONTROL;
  if (held({VK_SHIFT, VK_LSHIFT, VK_RSHIFT})) m |= MOD_SHIFT;
  if (held({VK_LWIN, VK_RWIN})) m |= MOD_WIN;
  return m;
}

// --- key events ------------------------------------------------------------------------------

void Input::KeyEvent(BYTE vk, bool down, bool physical) {
  if (vk == 0) return;
  // Each source has its own press record, so an injected release cannot use up the route of a
  // keypad press of the same key.
  Press& press = (physical ? keypadPresses_ : injectedPresses_)[vk];
  if (physical) {
    if (!down) {
      physical_[vk] = false;  // even a dropped release leaves the key up, and stops its repeat
      ++press.serial;
    }
    // Only keypad events are dropped here; injected ones still pass.
    if (!hardwareEnabled) return;
    if (down) activity_->Set();
  }
  // Must be read before the state changes, or every press would look like a repeat. It covers both
  // sources, so a keypad press of a key already held by injection is sent with the repeat bits.
  const bool wasDown = IsDown(vk);
  (physical ? physical_ : injected_)[vk] = down;
  if (observer && !gameProcess_) observer(vk, down);

  if (!down) {
    // The route is taken and cleared at once. A release with no recorded press therefore goes out
    // as WM_KEYUP, while one whose press went to a hotkey never does.
    const Route route = press.route;
    press.route = Route::None;
    if (route == Route::Hotkey) {
      // The release goes where the press went, while that registration still wants it.
      const Hotkey* h = FindRegistration(press.hotkey);
      // The same registration may have been moved to another key since the press, hence the
      // comparison of vk.
      if (h && h->keyUp && h->vk == vk) PostHotkey(*h, h->modifiers | MOD_KEYUP, vk);
      return;
    }
    PostKey(WM_KEYUP, vk, kUpBits);
    return;
  }

  // A fresh serial makes any repeat still scheduled for an earlier press of this key stop.
  press.serial = ++serial_;
  if (gameProcess_) {
    press.route = Route::Keys;
  } else if (const Hotkey* h = FindHotkey(Modifiers(vk), vk)) {
    press.route = Route::Hotkey;
    // Stored as a copy because hotkeys_ can grow or shrink before the release, which would
    // invalidate a pointer into it.
    press.hotkey = *h;
    PostHotkey(*h, h->modifiers, vk);
    return;
  } else {
    press.route = Route::Keys;
  }
  PostKey(WM_KEYDOWN, vk, wasDown ? kRepeatBits : kDownBits);
  if (physical) Repeat(vk, press.serial, kRepeatDelay);
}

// Schedules a single WM_KEYDOWN that schedules the next one in turn: the first after kRepeatDelay,
// the later ones after kRepeatPeriod.
void Input::Repeat(BYTE vk, uint64_t serial, uint32_t delay) {
  DeviceCore& core = wm_.core;
  core.scheduler.At(core.scheduler.Now() + delay, [this, vk, serial] {
    const Press& press = keypadPresses_[vk];
    // Scheduled repeats are not cancelled; each checks here whether its press is still the current
    // one and ends the chain if not.
    if (!physical_[vk] || press.serial != serial || press.route != Route::Keys) return;
    PostKey(WM_KEYDOWN, vk, kRepeatBits);
    Repeat(vk, serial, kRepeatPeriod);
  });
}

// Evaluated afresh for each message, so if the focus moves while a key is held, the release goes
// to the new window.
HWND Input::KeyTarget() const {
  if (!gameProcess_) return wm_.KeyFocus();
  // The game input's holder gets every key: at its focus window when it is in front, else at
  // the focus (or the active window) of the thread that took the game input.
  if (const Window* fg = wm_.Find(wm_.Foreground()); fg && fg->processId == gameProcess_) return wm_.KeyFocus();
  SimThread* t = wm_.FindThread(gameThread_);
  if (!t || !t->queue) return HWND();
  if (wm_.Find(t->queue->focus)) return t->queue->focus;
  if (wm_.Find(t->queue->active)) return t->queue->active;
  return HWND();
}

// With no target window or queue the key is dropped. The modifiers travel with the message as they
// are at posting time, after KeyEvent has updated the key state.
void Input::PostKey(UINT message, BYTE vk, LPARAM lParam) {
  HWND target = KeyTarget();
  Window* w = wm_.Find(target);
  if (w && w->queue) PostTo(*w->queue, MakeMessage(target, message, vk, lParam), Modifiers(vk));
}

// The low word of lParam holds the modifiers and the high word the key: Shift (4) with F1 (0x70)
// gives 0x00700004. A registration without a window posts to its thread's queue.
void Input::PostHotkey(const Hotkey& h, UINT modifiers, BYTE vk) {
  const MSG msg = MakeMessage(h.hwnd, WM_HOTKEY, static_cast<WPARAM>(h.id), MAKELPARAM(modifiers, vk));
  if (h.hwnd) {
    if (Window* w = wm_.Find(h.hwnd); w && w->queue) PostTo(*w->queue, msg);
  } else if (SimThread* t = wm_.FindThread(h.thread)) {
    PostTo(*wm_.QueueOf(t), msg);
  }
}

// --- hotkeys ---------------------------------------------------------------------------------

const Input::Hotkey* Input::FindHotkey(UINT modifiers, UINT vk) const {
  // Modifiers must match exactly, so a hotkey on Shift does not fire while Control is held as
  // well.
  for (const Hotkey& h : hotkeys_)
    if (h.vk == vk && h.modifiers == modifiers) return &h;
  return nullptr;
}

// A registration is identified by window, thread and id, not by its key. The pointer is good only
// until hotkeys_ changes.
Input::Hotkey* Input::FindRegistration(const Hotkey& like) {
  for (Hotkey& h : hotkeys_)
    if (h.hwnd == like.hwnd && h.thread == like.thread && h.id == like.id) return &h;
  return nullptr;
}

// Adds a registration, or replaces the one with the same identity, and returns 0 or an error code.
// Replacing may keep the same combination or move to a free one, but not to one held by another
// registration.
DWORD Input::RegisterHotKey(HWND hwnd, DWORD thread, int id, UINT modifiers, UINT vk) {
  if (vk == 0 || vk > 0xFE) return ERROR_INVALID_PARAMETER;
  // Window registrations store thread 0, which the lookups rely on. MOD_KEYUP moves to its own
  // field so that it plays no part in matching held modifiers.
  const Hotkey wanted{hwnd, hwnd ? 0 : thread, id, modifiers & ~MOD_KEYUP, (modifiers & MOD_KEYUP) != 0, vk};
  const Hotkey* holder = FindHotkey(wanted.modifiers, vk);
  Hotkey* same = FindRegistration(wanted);
  if (holder && holder != same) return ERROR_HOTKEY_ALREADY_REGISTERED;
  if (same) {
    *same = wanted;
    return 0;
  }
  // The limit applies only to new entries; replacing one still works when the list is full.
  if (hotkeys_.size() >= kMaxHotkeys) return ERROR_NOT_ENOUGH_QUOTA;
  hotkeys_.push_back(wanted);
  return 0;
}

// Normalises the thread as RegisterHotKey does, so for a window hotkey the thread argument is
// ignored.
bool Input::UnregisterHotKey(HWND hwnd, DWORD thread, int id) {
  const size_t before = hotkeys_.size();
  std::erase_if(hotkeys_, [&](const Hotkey& h) { return h.hwnd == hwnd && h.thread == (hwnd ? 0 : thread) && h.id == id; });
  return hotkeys_.size() != before;
}

// Removes the combination whoever registered it, and ignores MOD_KEYUP just as registration does.
void Input::TakeAway(UINT modifiers, UINT vk) {
  std::erase_if(hotkeys_, [&](const Hotkey& h) { return h.vk == vk && h.modifiers == (modifiers & ~MOD_KEYUP); });
}

void Input::ForgetWindow(HWND hwnd) {
  std::erase_if(hotkeys_, [&](const Hotkey& h) { return h.hwnd == hwnd; });
}

// Removes only hotkeys without a window; those of windows go through ForgetWindow. If this thread
// took the game input, that is released too.
void Input::ForgetThread(DWORD thread) {
  std::erase_if(hotkeys_, [&](const Hotkey& h) { return !h.hwnd && h.thread == thread; });
  if (gameThread_ == thread) gameThread_ = gameProcess_ = 0;
}

void Input::ForgetProcess(DWORD process) {
  if (gameProcess_ == process) gameThread_ = gameProcess_ = 0;
}

// --- game input ------------------------------------------------------------------------------

bool Input::OpenGameInput(DWORD thread, DWORD process) {
  // The holder may open again, from another thread if it likes, and that thread then becomes the
  // fallback target in KeyTarget.
  if (gameProcess_ && gameProcess_ != process) return false;
  gameThread_ = thread;
  gameProcess_ = process;
  return true;
}

bool Input::CloseGameInput(DWORD process) {
  // The first test keeps process id 0 from passing as the holder when nobody has the game input.
  if (!gameProcess_ || gameProcess_ != process) return false;
  gameThread_ = gameProcess_ = 0;
  return true;
}

}  // namespace kel
