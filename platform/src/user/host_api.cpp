// The host's view of the screen, the windows and the keypad.
#include "core/device_core.h"
#include "user/compositor.h"
#include "user/input.h"
#include "user/message_queue.h"
#include "user/window_manager.h"
#include <kel/keypad.h>
#include <kel/screen.h>

namespace kel {

namespace {
WindowManager& Of(Device& device) { return *device.Core().windows; }
}  // namespace

// Composes the pending damage first, so the caller sees the screen as the windows stand now. The
// reference points into the compositor's current surface, and RotateScreen replaces that surface,
// so call this again after a rotation rather than keeping the reference.
const Surface& Framebuffer(Device& device) {
  WindowManager& wm = Of(device);
  wm.ComposeDamage();
  return *wm.compositor->Framebuffer();
}

std::vector<WindowInfo> TopLevelWindows(Device& device) {
  WindowManager& wm = Of(device);
  std::vector<WindowInfo> all;
  for (HWND h : wm.ZOrder()) {
    const Window* w = wm.Find(h);
    // A handle in the order that no longer finds its window is skipped, so each entry describes a
    // window that exists. A window without a class is listed with an empty class name.
    if (!w) continue;
    all.push_back(WindowInfo{h, w->cls ? w->cls->name : u"", w->text, (w->style & WS_VISIBLE) != 0,
                             (w->exStyle & WS_EX_TOPMOST) != 0, w->rect, w->processId, w->threadId, w->owner});
  }
  return all;
}

HWND ForegroundWindow(Device& device) { return Of(device).Foreground(); }

HWND FrontWindow(Device& device) {
  WindowManager& wm = Of(device);
  for (HWND h : wm.ZOrder())
    if (const Window* w = wm.Find(h); w && (w->style & WS_VISIBLE)) return h;
  return HWND();
}

bool SetDesktopWindow(Device& device, HWND hwnd) {
  WindowManager& wm = Of(device);
  Window* w = wm.Find(hwnd);
  // Only a top-level window can be the desktop: stale handles, children and the root itself are
  // refused before anything changes.
  if (!w || w->IsChild() || hwnd == wm.Root()) return false;
  wm.SetDesktop(hwnd);
  // The home screen lies behind every other window until something brings it to the front.
  if (wm.Restack(*w, HWND_BOTTOM) && (w->style & WS_VISIBLE)) wm.Damage(w->rect);
  return true;
}

void PressKeyDown(Device& device, BYTE vk) { Of(device).input->KeyEvent(vk, true, true); }

void PressKeyUp(Device& device, BYTE vk) { Of(device).input->KeyEvent(vk, false, true); }

// Swaps the profile's sides, so 240x320 becomes 320x240, and brings the framebuffer and the root
// window to the new size. The new framebuffer starts black, hence the damage over the whole
// screen. The other windows keep their rectangles here.
bool RotateScreen(Device& device) {
  if (!device.IsOn()) return false;
  DeviceProfile& p = device.MutableOptions().profile;
  std::swap(p.screenWidth, p.screenHeight);
  WindowManager& wm = Of(device);
  wm.compositor->Resize(p.screenWidth, p.screenHeight);
  if (Window* root = wm.Find(wm.Root())) root->rect = RECT{0, 0, p.screenWidth, p.screenHeight};
  wm.Damage(RECT{0, 0, p.screenWidth, p.screenHeight});
  // Posted rather than sent, because SendToWindow gives up without a current simulated thread to
  // wait on. Each window's thread learns of the turn at a later fetch.
  for (HWND h : wm.ZOrder())
    if (Window* w = wm.Find(h); w && w->queue) PostTo(*w->queue, MakeMessage(h, WM_SETTINGCHANGE, 0, 0));
  return true;
}

HWND KeyFocusWindow(Device& device) { return Of(device).KeyFocus(); }

void SetKeyObserver(Device& device, std::function<void(BYTE vk, bool down)> observer) {
  Of(device).input->observer = std::move(observer);
}

std::vector<HotkeyOwner> HotkeyOwners(Device& device, BYTE vk) {
  std::vector<HotkeyOwner> owners;
  Of(device).input->ForEachHotkey(vk, [&](HWND hwnd, DWORD thread, int id, UINT modifiers) {
    owners.push_back(HotkeyOwner{hwnd, thread, id, modifiers});
  });
  return owners;
}

}  // namespace kel
