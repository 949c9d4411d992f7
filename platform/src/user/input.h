// The keypad: which keys are down, the hotkey table, and where each key event goes. A key event
// goes, in this order, to the game input's holder as key messages, to the hotkey registered for
// the key and the modifiers held, or to the focus window as key messages (auto-repeated while a
// keypad key stays down). A key's release goes the way its press went.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "kernel/objects.h"
#include <plat/user.h>

namespace kel {

class WindowManager;

class Input {
 public:
  explicit Input(WindowManager& wm);

  // A key event from the keypad (physical) or synthesized (keybd_event, SendInput).
  void KeyEvent(BYTE vk, bool down, bool physical);
  bool IsDown(int vk) const;
  bool hardwareEnabled = true;
  // The phone's shell sees every key event that the keypad takes while no program holds the
  // game input, before it is routed (the Home key goes home even while a program holds Home as
  // a hotkey). It may post, not send.
  std::function<void(BYTE vk, bool down)> observer;

  // 0, or the error that stops the registration. A registration is for a window, or for a thread
  // when hwnd is null.
  DWORD RegisterHotKey(HWND hwnd, DWORD thread, int id, UINT modifiers, UINT vk);
  bool UnregisterHotKey(HWND hwnd, DWORD thread, int id);
  // Removes whichever registration holds the key with those modifiers.
  void TakeAway(UINT modifiers, UINT vk);
  void ForgetWindow(HWND hwnd);
  void ForgetThread(DWORD thread);
  // The registrations of vk, for the host.
  template <class F>
  void ForEachHotkey(UINT vk, F&& f) const {
    for (const Hotkey& h : hotkeys_)
      if (h.vk == vk) f(h.hwnd, h.thread, h.id, h.modifiers | (h.keyUp ? MOD_KEYUP : 0));
  }
  void ForgetProcess(DWORD process);

  bool OpenGameInput(DWORD thread, DWORD process);
  bool CloseGameInput(DWORD process);

  // First auto-repeat after this long, then one every kRepeatPeriod, while a keypad key is down.
  static constexpr uint32_t kRepeatDelay = 500;
  static constexpr uint32_t kRepeatPeriod = 100;

 private:
  struct Hotkey {
    HWND hwnd;
    DWORD thread;  // for a registration without a window
    int id;
    UINT modifiers;  // without MOD_KEYUP
    bool keyUp;      // also tell the release
    UINT vk;
  };
  enum class Route : uint8_t { None, Hotkey, Keys };
  struct Press {
    Route route = Route::None;
    Hotkey hotkey{};
    uint64_t serial = 0;  // tells one press from the next, for the auto-repeat
  };

  UINT Modifiers(BYTE vk) const;
  const Hotkey* FindHotkey(UINT modifiers, UINT vk) const;
  Hotkey* FindRegistration(const Hotkey& like);
  void PostHotkey(const Hotkey& hotkey, UINT modifiers, BYTE vk);
  // Where key messages go now: the game input holder's focus, else the focus window.
  HWND KeyTarget() const;
  void PostKey(UINT message, BYTE vk, LPARAM lParam);
  void Repeat(BYTE vk, uint64_t serial, uint32_t delay);

  WindowManager& wm_;
  std::vector<Hotkey> hotkeys_;
  std::array<bool, 256> physical_{};
  std::array<bool, 256> injected_{};
  std::array<Press, 256> keypadPresses_{};
  std::array<Press, 256> injectedPresses_{};
  uint64_t serial_ = 0;
  DWORD gameThread_ = 0;
  DWORD gameProcess_ = 0;
  std::shared_ptr<Event> activity_;  // "PowerManager/UserActivity_Active", set by every keypad press
};

// Most hotkey registrations the phone holds at once.
inline constexpr size_t kMaxHotkeys = 1000;

}  // namespace kel
