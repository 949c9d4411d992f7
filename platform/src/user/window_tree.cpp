// The tree of windows, the Z order, the foreground window and the focus.
#include "shell/status_bar.h"
#include "user/compositor.h"
#include "user/message_queue.h"
#include "user/painting.h"
#include "user/rects.h"
#include "user/window_manager.h"

namespace kel {

// --- the tree --------------------------------------------------------------------------------

Window& WindowManager::TopLevel(Window& window) const {
  // A child whose parent is no longer in the table counts as its own top.
  Window* w = &window;
  while (w->IsChild()) {
    Window* parent = Find(w->parent);
    if (!parent) break;
    w = parent;
  }
  return *w;
}

// A window is not its own descendant, and owner links do not count, only parents.
bool WindowManager::IsDescendant(HWND hwnd, HWND ancestor) const {
  const Window* w = Find(hwnd);
  while (w && w->IsChild()) {
    if (w->parent == ancestor) return true;
    w = Find(w->parent);
  }
  return false;
}

bool WindowManager::IsVisible(const Window& window) const {
  const Window* w = &window;
  for (;;) {
    if (!(w->style & WS_VISIBLE)) return false;
    if (!w->IsChild()) return true;
    w = Find(w->parent);
    // A child without a living parent counts as hidden.
    if (!w) return false;
  }
}

RECT WindowManager::ScreenRect(const Window& window) const {
  // Adds the corner of each parent up to the top-level window, whose rectangle is already on the
  // screen. A child {10, 20, 60, 40} in a window at (0, 26) gives {10, 46, 60, 66}.
  RECT r = window.rect;
  const Window* w = &window;
  while (w->IsChild() && (w = Find(w->parent))) r = Offset(r, w->rect.left, w->rect.top);
  return r;
}

POINT WindowManager::SurfaceOrigin(const Window& window) const {
  // Like ScreenRect but without the top-level window's own position, because its surface begins at
  // its corner; for a top-level window this stays (0, 0).
  POINT origin{0, 0};
  const Window* w = &window;
  while (w->IsChild()) {
    origin.x += w->rect.left;
    origin.y += w->rect.top;
    if (!(w = Find(w->parent))) break;
  }
  return origin;
}

RECT WindowManager::SurfaceClip(const Window& window) const {
  POINT origin = SurfaceOrigin(window);
  RECT clip{origin.x, origin.y, origin.x + window.Width(), origin.y + window.Height()};
  const Window* w = &window;
  while (w->IsChild()) {
    if (!(w->style & WS_VISIBLE)) return RECT{};
    const Window* parent = Find(w->parent);
    if (!parent) return RECT{};
    POINT p = SurfaceOrigin(*parent);
    // Each parent cuts the area further. A child at (200, 0), 100 wide and 20 high, in a parent
    // 240 wide and 320 high keeps {200, 0, 240, 20}.
    clip = Intersection(clip, RECT{p.x, p.y, p.x + parent->Width(), p.y + parent->Height()});
    w = parent;
  }
  // By now w is the top-level window. Without a surface the clip is empty, and a window larger
  // than its surface is cut to the surface.
  int width = w->surface ? w->surface->width : 0;
  int height = w->surface ? w->surface->height : 0;
  return Intersection(clip, RECT{0, 0, width, height});
}

// --- Z order ---------------------------------------------------------------------------------

void WindowManager::Link(Window& window) {
  if (Window* parent = window.IsChild() ? Find(window.parent) : nullptr) {
    parent->children.push_back(window.handle);
    return;
  }
  // A window owned by a topmost window is topmost too, so that it stays in front of its owner
  // (the soft-key bar of a lock screen).
  for (const Window* o = Find(window.owner); o; o = Find(o->owner))
    if (o->exStyle & WS_EX_TOPMOST) {
      window.exStyle |= WS_EX_TOPMOST;
      break;
    }
  zorder_.insert(zorder_.begin(), window.handle);
  Restack(window, HWND_TOP);
}

bool WindowManager::Restack(Window& window, HWND after) {
  Window* parent = window.IsChild() ? Find(window.parent) : nullptr;
  std::vector<HWND>& list = parent ? parent->children : zorder_;
  auto it = std::find(list.begin(), list.end(), window.handle);
  if (it == list.end()) return false;
  const size_t old = static_cast<size_t>(it - list.begin());
  const DWORD oldExStyle = window.exStyle;
  // Taken out first, so the positions below count only the other windows. Inserting at the old
  // index would restore the order exactly, which is why pos can be compared with old at the end.
  list.erase(it);
  // Topmost windows stay in front of all others.
  size_t band = 0;
  // Counts the topmost windows at the front; band is thus the first place open to an ordinary
  // window. With T1, T2, A, B, moving B to HWND_TOP gives band 2 and the order T1, T2, B, A.
  if (!parent)
    while (band < list.size() && Find(list[band]) && (Find(list[band])->exStyle & WS_EX_TOPMOST)) ++band;
  const bool topmost = !parent && (window.exStyle & WS_EX_TOPMOST);
  // Stays like this when `after` is not among the siblings, so the window keeps its place.
  size_t pos = old;
  if (after == HWND_TOPMOST && !parent) {
    window.exStyle |= WS_EX_TOPMOST;
    pos = 0;
  } else if (after == HWND_NOTOPMOST && !parent) {
    window.exStyle &= ~WS_EX_TOPMOST;
    pos = band;
  } else if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
    // Also the branch for a child given HWND_TOPMOST or HWND_NOTOPMOST: its band is 0, so it goes
    // to the front of its siblings.
    pos = topmost ? 0 : band;
  } else if (after == HWND_BOTTOM) {
    window.exStyle &= ~WS_EX_TOPMOST;
    pos = list.size();
  } else if (auto a = std::find(list.begin(), list.end(), after); a != list.end()) {
    // A topmost window put behind an ordinary one loses the style: with T, A, B, placing T after A
    // gives pos 1 and band 0. An ordinary window placed among topmost ones is pushed back to the
    // end of their band.
    pos = static_cast<size_t>(a - list.begin()) + 1;
    if (topmost && pos > band) window.exStyle &= ~WS_EX_TOPMOST;
    if (!topmost && pos < band) pos = band;
  }
  pos = std::min(pos, list.size());
  list.insert(list.begin() + static_cast<long>(pos), window.handle);
  // A changed topmost style counts as a change even if the position is the same.
  return pos != old || window.exStyle != oldExStyle;
}

std::vector<Layer> WindowManager::Layers() const {
  std::vector<Layer> layers;
  for (HWND h : zorder_) {
    const Window* w = Find(h);
    // The surface pointers are borrowed from the windows, so the list is good only while those
    // windows and surfaces stay as they are.
    if (w && (w->style & WS_VISIBLE) && w->surface) layers.push_back({w->rect, w->surface.get()});
  }
  return layers;
}

// --- foreground and focus --------------------------------------------------------------------

namespace {

// Windows a window owns stay in front of it (a dialog's soft-key bar, a menu): raised with it,
// in the order they had.
void RaiseOwned(WindowManager& wm, HWND owner) {
  // Collected from back to front and raised in that order, so the front one is raised last and
  // ends in front again. Restack reorders the list walked here, so raising waits until the walk is
  // over.
  std::vector<HWND> owned;
  const std::vector<HWND>& order = wm.ZOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const Window* w = wm.Find(*it);
    // Follows the chain of owners, so windows owned indirectly are raised too; the limit of 64
    // ends the walk if owners form a loop.
    for (int depth = 0; w && !w->IsChild() && depth < 64; ++depth) {
      if (w->owner == owner) {
        owned.push_back(*it);
        break;
      }
      w = wm.Find(w->owner);
    }
  }
  for (HWND h : owned)
    if (Window* w = wm.Find(h); w && wm.Restack(*w, HWND_TOP) && wm.IsVisible(*w)) wm.Damage(w->rect);
}

}  // namespace

void WindowManager::Activate(HWND hwnd, bool raise) {
  Window* w = Find(hwnd);
  if (!w || w->IsChild() || w->destroying) return;
  if (raise && Restack(*w, HWND_TOP) && IsVisible(*w)) Damage(w->rect);
  if (raise) RaiseOwned(*this, hwnd);
  HWND old = Foreground();
  if (old == hwnd) return;
  foreground_ = hwnd;
  StatusBarChanged(core);  // it shows the title of the window in front
  if (w->queue) w->queue->active = hwnd;
  if (old) NotifyWindow(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), static_cast<LPARAM>(hwnd.value));
  NotifyWindow(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), static_cast<LPARAM>(old.value));
}

void WindowManager::ForegroundGone(HWND leaving, bool tell) {
  if (foreground_ != leaving) return;
  HWND next;
  for (HWND h : zorder_) {
    const Window* w = Find(h);
    // A disabled window (the shell's status bar) is never given the foreground.
    if (h != leaving && w && !w->destroying && (!w->queue || !w->queue->ended) && (w->style & WS_VISIBLE) &&
        !(w->style & WS_DISABLED)) {
      next = h;
      break;
    }
  }
  foreground_ = next;
  StatusBarChanged(core);
  if (Window* left = Find(leaving); left && left->queue && left->queue->active == leaving)
    left->queue->active = HWND();
  if (tell) NotifyWindow(leaving, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), static_cast<LPARAM>(next.value));
  if (Window* n = Find(next)) {
    if (n->queue) n->queue->active = next;
    NotifyWindow(next, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), static_cast<LPARAM>(leaving.value));
  }
}

void WindowManager::FocusGone(HWND leaving) {
  Window* w = Find(leaving);
  if (!w || !w->queue) return;
  HWND focus = w->queue->focus;
  if (focus != leaving && !IsDescendant(focus, leaving)) return;
  w->queue->focus = HWND();
  StatusBarChanged(core);  // it shows the text input mode of the focus
}

HWND WindowManager::KeyFocus() const {
  HWND fg = Foreground();
  const Window* w = Find(fg);
  if (!w) return HWND();
  // A focus left on a destroyed window is not found and falls through to the foreground window.
  if (w->queue && Find(w->queue->focus)) return w->queue->focus;
  return fg;
}

// --- screen changes --------------------------------------------------------------------------

namespace {
// More separate rectangles than this are composed at once rather than kept.
constexpr size_t kMostDamage = 64;
}  // namespace

void WindowManager::Damage(const RECT& screenRect) {
  damage_.Add(Intersection(screenRect, RECT{0, 0, compositor->Framebuffer()->width, compositor->Framebuffer()->height}));
  if (damage_.Count() > kMostDamage) ComposeDamage();
}

void WindowManager::ComposeDamage() {
  if (damage_.Empty()) return;
  const std::vector<Layer> layers = Layers();
  for (const RECT& r : damage_.Take()) compositor->Compose(r, layers);
}

void WindowManager::Uncovered(const Window& window, const RECT& screenRect) {
  if (!window.IsChild()) {
    Damage(screenRect);
    return;
  }
  // A child draws into its top-level window's surface: its parent redraws what it covered.
  Window* parent = Find(window.parent);
  if (!parent) return;
  RECT parentScreen = ScreenRect(*parent);
  // From screen to the parent's client coordinates: {10, 46, 60, 66} under a parent at (0, 26)
  // becomes {10, 20, 60, 40}. The area is passed in because the window may already have moved when
  // this is called.
  RECT area = Offset(screenRect, -parentScreen.left, -parentScreen.top);
  InvalidateWindow(*parent, &area, true);
}

}  // namespace kel
