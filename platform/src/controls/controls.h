// The controls' share of a switched-on phone: the control classes (registered at power-on for
// every process), the menu table, the clipboard, the carets, the shared look, and the state of
// each control window. One exists per phone (DeviceCore::controls).
//
// A control's state lives here, keyed by its window, from WM_CREATE to WM_DESTROY; windows that
// went without WM_DESTROY (their thread ended) are swept when their process or thread ends.
#pragma once

#include <map>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "controls/clipboard.h"
#include "controls/look.h"
#include "controls/menu.h"
#include <plat/controls.h>

namespace kel {

struct DeviceCore;
struct MenuSession;

struct ControlState {
  virtual ~ControlState() = default;
};

struct Caret {
  HWND hwnd;
  POINT pos{0, 0};
  int width = 1;
  int height = 0;
};

class Controls {
 public:
  explicit Controls(DeviceCore& core);
  ~Controls();
  Controls(const Controls&) = delete;
  Controls& operator=(const Controls&) = delete;

  DeviceCore& core;
  Look look;
  MenuTable menus;
  Clipboard clipboard;
  std::map<DWORD, Caret> carets;  // by thread id
  bool vibrating = false;
  std::vector<MenuSession*> menuSessions;  // the menus running now, innermost last

  // States are final, so that comparing the exact type tells what dynamic_cast would, cheaper.
  template <class T>
  T* Get(HWND hwnd) const {
    static_assert(std::is_final_v<T>);
    auto it = states_.find(hwnd.value);
    if (it == states_.end()) return nullptr;
    ControlState& state = *it->second;
    return typeid(state) == typeid(T) ? static_cast<T*>(&state) : nullptr;
  }
  // A fresh state for a window, replacing any it had.
  template <class T>
  T& Make(HWND hwnd) {
    if (states_.size() >= sweepAt_) Sweep();
    auto state = std::make_unique<T>();
    T& made = *state;
    states_[hwnd.value] = std::move(state);
    return made;
  }
  void Drop(HWND hwnd) { states_.erase(hwnd.value); }

 private:
  // Forgets the states of windows that are gone.
  void Sweep();

  std::unordered_map<uint32_t, std::unique_ptr<ControlState>> states_;
  size_t sweepAt_ = 256;
};

// The controls of the phone that is on.
Controls& TheControls();

// The window procedures of the classes registered at power-on.
LRESULT CALLBACK StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK UpDownProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ListViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK SoftKeyBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK MenuWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

inline constexpr const WCHAR* kDialogClass = u"Dialog";
inline constexpr const WCHAR* kSoftKeyBarClass = u"MS_SOFTKEY_CE_1.0";
inline constexpr const WCHAR* kMenuWindowClass = u"PopupMenu";

// Whether a window is of a class (ignoring case).
bool IsClass(HWND hwnd, const WCHAR* className);

// Sends a control's notification to its parent as WM_COMMAND.
void NotifyParent(HWND control, WORD code);

// Messages between the controls themselves (in the list box's own range, unused by programs).
// kLbSetSpinner: wParam the up-down control (0 to detach), lParam its UDS_ styles.
inline constexpr UINT kLbSetSpinner = 0x01B8;

}  // namespace kel
