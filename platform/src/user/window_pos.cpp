// Showing, hiding, moving and restacking windows; the foreground window and the focus.
#include <algorithm>
#include <cstring>

#include "core/device_core.h"
#include "shell/status_bar.h"
#include "user/message_queue.h"
#include "user/painting.h"
#include "user/rects.h"
#include "user/window_manager.h"
#include <plat/kernel.h>

using namespace kel;

namespace {

// A window that stops being seen hands on the foreground and the focus; the screen recomposes.
void Hide(WindowManager& wm, Window& w) {
  // Read before the bit is cleared, when IsVisible can still answer yes. The handle is copied too,
  // so that w is not touched once ForegroundGone has notified windows that may destroy it.
  const bool wasVisible = wm.IsVisible(w);
  const RECT r = wm.ScreenRect(w);
  const HWND hwnd = w.handle;
  w.style &= ~WS_VISIBLE;
  if (wasVisible) wm.Uncovered(w, r);
  wm.ForegroundGone(hwnd, true);
  wm.FocusGone(hwnd);
}

void Show(WindowManager& wm, Window& w) {
  // The bit comes first, since Layers leaves out windows without it and Damage would compose the
  // screen without this one. A child has no layer of its own and appears when it is painted.
  w.style |= WS_VISIBLE;
  InvalidateWindow(w, nullptr, true);
  if (!w.IsChild()) wm.Damage(w.rect);
}

// A new surface of the new size keeps what the old one showed where both overlap.
void ResizeSurface(Window& w) {
  // The surface is capped while the window's rectangle is not: a window 3000 wide gets a surface
  // 2048 wide.
  auto surface = std::make_shared<Surface>(std::min<LONG>(w.Width(), kMaxSurface),
                                           std::min<LONG>(w.Height(), kMaxSurface));
  if (w.surface) {
    // Going from 240 x 320 to 320 x 240 copies 240 pixels in each of 240 rows.
    const int width = std::min(surface->width, w.surface->width);
    const int height = std::min(surface->height, w.surface->height);
    for (int y = 0; y < height; ++y)
      std::memcpy(surface->Row(y), w.surface->Row(y), static_cast<size_t>(width) * sizeof(uint32_t));
  }
  w.surface = std::move(surface);
}

// The minimizing commands count as hiding.
bool ShowsWindow(int command) {
  return command != SW_HIDE && command != SW_MINIMIZE && command != SW_SHOWMINIMIZED &&
         command != SW_SHOWMINNOACTIVE;
}

// Other showing commands, such as SW_SHOWNOACTIVATE, leave the foreground window as it is.
bool Activates(int command) {
  return command == SW_SHOWNORMAL || command == SW_SHOW || command == SW_RESTORE || command == SW_SHOWMAXIMIZED;
}

}  // namespace

BOOL ShowWindow(HWND hwnd, int command) {
  WindowManager& wm = Windows();
  Window* w = wm.Require(hwnd);
  if (!w || hwnd == wm.Root()) return FALSE;
  const bool was = (w->style & WS_VISIBLE) != 0;
  const bool show = ShowsWindow(command);
  if (show != was) {
    // Sent before the style changes, so the procedure still sees the old state. It may destroy the
    // window, hence the new lookup.
    NotifyWindow(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    if (!(w = wm.Find(hwnd))) return was;
    if (show)
      Show(wm, *w);
    else
      Hide(wm, *w);
  }
  // Also reached when the window was visible already: SW_SHOW then just raises and activates it.
  // The return value tells the former visibility, not success.
  if (show && Activates(command) && (w = wm.Find(hwnd)) && !w->IsChild()) wm.Activate(hwnd, true);
  return was ? TRUE : FALSE;
}

// Never changes the foreground window: callers that want that bring the window to the front.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  WindowManager& wm = Windows();
  Window* w = wm.Require(hwnd);
  if (!w || hwnd == wm.Root()) return FALSE;
  // Taken before any change; the area to uncover later is the old one.
  const RECT oldScreen = wm.ScreenRect(*w);
  const bool wasVisible = wm.IsVisible(*w);

  RECT rect = w->rect;
  if (!(flags & SWP_NOMOVE)) {
    // Clamping keeps the later sums small: left and width are at most 32767 each, so right is at
    // most 65534. A negative width or height becomes 0.
    const LONG left = std::clamp<LONG>(x, -kMaxCoordinate, kMaxCoordinate);
    const LONG top = std::clamp<LONG>(y, -kMaxCoordinate, kMaxCoordinate);
    rect = {left, top, left + Width(rect), top + Height(rect)};
  }
  if (!(flags & SWP_NOSIZE)) {
    rect.right = rect.left + std::clamp<LONG>(width, 0, kMaxCoordinate);
    rect.bottom = rect.top + std::clamp<LONG>(height, 0, kMaxCoordinate);
  }
  // Compares results, not flags, so a move to the same place causes no repaint and no WM_MOVE.
  const bool moved = rect.left != w->rect.left || rect.top != w->rect.top;
  const bool sized = Width(rect) != w->Width() || Height(rect) != w->Height();
  w->rect = rect;
  // Only top-level windows have surfaces; a child draws into the one of its top-level window.
  if (sized && !w->IsChild()) ResizeSurface(*w);
  const bool restacked = !(flags & SWP_NOZORDER) && wm.Restack(*w, insertAfter);

  // Showing wins if both flags are given. Unlike ShowWindow, this path sends no WM_SHOWWINDOW.
  if ((flags & SWP_SHOWWINDOW) && !(w->style & WS_VISIBLE)) {
    w->style |= WS_VISIBLE;
    InvalidateWindow(*w, nullptr, true);
  } else if ((flags & SWP_HIDEWINDOW) && (w->style & WS_VISIBLE)) {
    w->style &= ~WS_VISIBLE;
  }
  const bool nowVisible = wm.IsVisible(*w);

  // A child's pixels live in its parent's surface: moved or restacked, it is drawn again.
  if (sized || (flags & SWP_FRAMECHANGED) || (w->IsChild() && (moved || restacked)))
    InvalidateWindow(*w, nullptr, true);
  const bool changed = moved || sized || restacked;
  // The old and the new area are handled apart. A top-level window moved from {0, 0, 100, 100} to
  // {50, 0, 150, 100} has the first recomposed here, which reveals what lay behind, and the second
  // on the next line.
  if (wasVisible && (changed || !nowVisible)) wm.Uncovered(*w, oldScreen);
  if (nowVisible && (changed || !wasVisible) && !w->IsChild()) wm.Damage(w->rect);
  if (wasVisible && !nowVisible) {
    wm.ForegroundGone(hwnd, true);
    wm.FocusGone(hwnd);
  }

  // Messages go out last and use the local rect, because ForegroundGone above or the WM_MOVE
  // handler may already have led to the window's destruction.
  if (moved) NotifyWindow(hwnd, WM_MOVE, 0, MAKELPARAM(rect.left, rect.top));
  if (sized) NotifyWindow(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(Width(rect), Height(rect)));
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL) {
  // SWP_NOZORDER makes the null insertAfter meaningless, so the window keeps its place in the
  // order.
  return SetWindowPos(hwnd, HWND(), x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  WindowManager& wm = Windows();
  const Window* w = wm.Require(hwnd);
  if (!w || !rect) return FALSE;
  *rect = wm.ScreenRect(*w);
  return TRUE;
}

// Windows have no frame here: the client area is as large as the window and starts at its corner.
BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  const Window* w = Windows().Require(hwnd);
  if (!w || !rect) return FALSE;
  *rect = RECT{0, 0, w->Width(), w->Height()};
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
  WindowManager& wm = Windows();
  const Window* w = wm.Require(hwnd);
  if (!w || !point) return FALSE;
  // The window's screen corner is also its client origin. For a child at (10, 20) in a top-level
  // window at (0, 26), the point (5, 5) becomes (15, 51).
  RECT r = wm.ScreenRect(*w);
  point->x += r.left;
  point->y += r.top;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
  WindowManager& wm = Windows();
  const Window* w = wm.Require(hwnd);
  if (!w || !point) return FALSE;
  RECT r = wm.ScreenRect(*w);
  point->x -= r.left;
  point->y -= r.top;
  return TRUE;
}

HWND GetDesktopWindow() { return Windows().Desktop(); }

HWND GetForegroundWindow() { return Windows().Foreground(); }

BOOL SetForegroundWindow(HWND hwnd) {
  WindowManager& wm = Windows();
  Window* w = wm.Require(hwnd);
  if (!w || hwnd == wm.Root()) return FALSE;
  // For a child, its top-level window is brought to the front, as Activate ignores children.
  wm.Activate(wm.TopLevel(*w).handle, true);
  return TRUE;
}

HWND SetFocus(HWND hwnd) {
  WindowManager& wm = Windows();
  std::shared_ptr<ThreadQueue> queue = wm.CurrentQueue();
  if (!queue) return HWND();
  if (hwnd) {
    Window* w = wm.Require(hwnd);
    if (!w) return HWND();
    if (!WindowManager::OnOwnThread(*w)) {
      SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
      return HWND();
    }
  }
  const HWND old = wm.Find(queue->focus) ? queue->focus : HWND();
  if (hwnd == old) return old;
  queue->focus = hwnd;
  StatusBarChanged(wm.core);  // it shows the text input mode of the focus
  if (old) CallProcedure(old, WM_KILLFOCUS, static_cast<WPARAM>(hwnd.value), 0);
  if (hwnd && queue->focus == hwnd) CallProcedure(hwnd, WM_SETFOCUS, static_cast<WPARAM>(old.value), 0);
  return old;
}

HWND GetFocus() {
  WindowManager& wm = Windows();
  std::shared_ptr<ThreadQueue> queue = wm.CurrentQueue();
  if (!queue) return HWND();
  if (wm.Find(queue->focus)) return queue->focus;
  // A thread that made a child window of another thread's window shares that thread's input
  // state, so it sees that thread's focus.
  for (HWND top : wm.ZOrder()) {
    const Window* parent = wm.Find(top);
    if (!parent || !parent->queue || parent->queue == queue) continue;
    // Only direct children of top-level windows are looked at.
    for (HWND child : parent->children) {
      const Window* c = wm.Find(child);
      if (c && c->queue == queue && wm.Find(parent->queue->focus)) return parent->queue->focus;
    }
  }
  return HWND();
}

HWND GetActiveWindow() {
  WindowManager& wm = Windows();
  std::shared_ptr<ThreadQueue> queue = wm.CurrentQueue();
  // Each thread has its own active window, whereas the foreground window is one for the phone. A
  // stale handle gives null.
  return queue && wm.Find(queue->active) ? queue->active : HWND();
}
