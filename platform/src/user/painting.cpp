// Update areas, WM_PAINT and WM_ERASEBKGND, and the device contexts of windows and the screen.
// A window draws into its top-level window's surface; the screen shows what a DC drew once the
// DC is released.
#include "user/painting.h"

#include "core/device_core.h"
#include "gdi/dc_internal.h"
#include "user/compositor.h"
#include "user/message_queue.h"
#include "user/rects.h"
#include <plat/kernel.h>

using namespace kel;

namespace kel {

// Tracks which parts of windows need redrawing and hands out the device contexts to redraw them.
// Invalidation grows a window's update area and wakes its thread; PaintNow sends WM_PAINT without
// waiting for the message loop. BeginPaint takes the update area, clips a DC to it and passes the
// area on to the children beneath. Each DC is recorded in the window manager's dcs until EndPaint
// or ReleaseDC, and that release is what marks the screen as changed.
void InvalidateWindow(Window& window, const RECT* clientRect, bool erase) {
  const RECT client{0, 0, window.Width(), window.Height()};
  // Cut to the client area: in a 100 by 50 window, {80,40,120,60} becomes {80,40,100,50}. An area
  // wholly outside changes nothing and wakes nobody.
  const RECT r = clientRect ? Intersection(*clientRect, client) : client;
  if (Empty(r)) return;
  // The update area is a single rectangle, so {0,0,10,10} joined with {90,40,100,50} gives
  // {0,0,100,50}, including everything between.
  window.invalid = Bounding(window.invalid, r);
  window.erase = window.erase || erase;
  if (window.queue) Arrived(*window.queue);
}

void PaintNow(HWND hwnd, bool children) {
  WindowManager& wm = Windows();
  Window* w = wm.Find(hwnd);
  if (!w) return;
  if (!Empty(w->invalid) && wm.IsVisible(*w)) SendToWindow(hwnd, WM_PAINT, 0, 0);
  // Looked up again because the WM_PAINT procedure may have destroyed the window, which would
  // leave w dangling.
  if (!children || !(w = wm.Find(hwnd))) return;
  // The back child first, so the front one ends up on top.
  std::vector<HWND> backToFront(w->children.rbegin(), w->children.rend());
  for (HWND child : backToFront) PaintNow(child, true);
}

}  // namespace kel

namespace {

DWORD CallerProcess() {
  Process* p = Core().processes.Current();
  return p ? p->id : 0;
}

HDC WindowDC(WindowManager& wm, Window& w, const RECT& clip) {
  Window& top = wm.TopLevel(w);
  if (!top.surface) return HDC();
  HDC dc = CreateSurfaceDC(top.surface, wm.SurfaceOrigin(w), clip, w.handle);
  // The process is noted so that ProcessEnded can drop the records of a process that never
  // released its DCs.
  if (dc) wm.dcs[dc.value] = {top.handle, clip, CallerProcess()};
  return dc;
}

// The screen shows what a released DC drew.
bool ReleaseWindowDC(HDC dc) {
  WindowManager& wm = Windows();
  auto it = wm.dcs.find(dc.value);
  if (it == wm.dcs.end()) return false;
  // Copied because erasing the entry destroys it, and the area is still needed below.
  WindowManager::WindowDC record = it->second;
  wm.dcs.erase(it);
  DestroySurfaceDC(dc);
  // A screen DC has a null top-level handle, so no window is found and nothing is damaged.
  // Otherwise the area moves from surface to screen: {10,20,60,70} in a window at (0,26) becomes
  // {10,46,60,96}.
  if (Window* top = wm.Find(record.topLevel); top && (top->style & WS_VISIBLE))
    wm.Damage(Offset(record.area, top->rect.left, top->rect.top));
  return true;
}

}  // namespace

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  WindowManager& wm = Windows();
  // Only top-level windows are marked here; their children follow when BeginPaint passes the area
  // down.
  if (!hwnd) {
    // Every window redraws.
    for (HWND h : std::vector<HWND>(wm.ZOrder()))
      if (Window* w = wm.Find(h)) InvalidateWindow(*w, nullptr, erase != 0);
    return TRUE;
  }
  Window* w = wm.Require(hwnd);
  if (!w) return FALSE;
  InvalidateWindow(*w, rect, erase != 0);
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  Window* w = Windows().Require(hwnd);
  if (!w) return FALSE;
  // A rectangle covering just part of the update area leaves it as it was.
  if (!rect || Contains(*rect, w->invalid)) {
    w->invalid = RECT{};
    w->erase = false;
  }
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL) {
  Window* w = Windows().Require(hwnd);
  if (!w) return FALSE;
  if (rect) *rect = w->invalid;
  return !Empty(w->invalid);
}

BOOL UpdateWindow(HWND hwnd) {
  if (!Windows().Require(hwnd)) return FALSE;
  PaintNow(hwnd, true);
  return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN, UINT flags) {
  WindowManager& wm = Windows();
  if (!hwnd) hwnd = wm.Desktop();
  Window* w = wm.Require(hwnd);
  if (!w) return FALSE;
  // The order of these steps counts: with several flags set, validation and RDW_NOERASE act on
  // what invalidation just added. Painting comes last because it runs window procedures, after
  // which w may be gone.
  if (flags & RDW_INVALIDATE) InvalidateWindow(*w, rect, (flags & RDW_ERASE) != 0);
  if (flags & RDW_VALIDATE) ValidateRect(hwnd, rect);
  if (flags & RDW_NOERASE) w->erase = false;
  if (flags & RDW_UPDATENOW) PaintNow(hwnd, !(flags & RDW_NOCHILDREN));
  return TRUE;
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
  WindowManager& wm = Windows();
  Window* w = wm.Require(hwnd);
  if (!w || !paint) {
    if (w) SetLastError(ERROR_INVALID_PARAMETER);
    return HDC();
  }
  const RECT update = w->invalid;
  const bool erase = w->erase;
  // Cleared before any procedure runs, so an area invalidated during painting is kept for the next
  // WM_PAINT.
  w->invalid = RECT{};
  w->erase = false;
  const POINT origin = wm.SurfaceOrigin(*w);
  // The update area is in client coordinates and the clip in surface coordinates: for a child at
  // (10,30), {0,0,20,20} becomes {10,30,30,50}.
  const RECT clip = Intersection(wm.SurfaceClip(*w), Offset(update, origin.x, origin.y));
  HDC dc = WindowDC(wm, *w, clip);
  *paint = PAINTSTRUCT{};
  paint->hdc = dc;
  paint->rcPaint = update;
  // Children under the painted area paint after their parent, over it.
  for (HWND child : std::vector<HWND>(w->children)) {
    Window* c = wm.Find(child);
    if (!c || !(c->style & WS_VISIBLE)) continue;
    RECT under = Intersection(update, c->rect);
    if (Empty(under)) continue;
    // Turned into the child's own coordinates: an update of {0,0,40,40} over a child at
    // {20,10,60,50} overlaps in {20,10,40,40}, which is {0,0,20,30} to the child.
    RECT local = Offset(under, -c->rect.left, -c->rect.top);
    InvalidateWindow(*c, &local, true);
  }
  // Done last, as the procedure may destroy the window. A result of 0 means the background was not
  // erased, and fErase leaves that to the painter.
  if (erase && dc)
    paint->fErase = CallProcedure(hwnd, WM_ERASEBKGND, static_cast<WPARAM>(dc.value), 0) == 0;
  return dc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint) {
  if (!paint) return FALSE;
  ReleaseWindowDC(paint->hdc);
  return TRUE;
}

HDC GetDC(HWND hwnd) {
  WindowManager& wm = Windows();
  if (!hwnd || hwnd == wm.Root()) {
    // The screen itself: drawing lands straight in the framebuffer.
    const auto& fb = wm.compositor->Framebuffer();
    RECT all{0, 0, fb->width, fb->height};
    HDC dc = CreateSurfaceDC(fb, POINT{0, 0}, all, HWND());
    if (dc) wm.dcs[dc.value] = {HWND(), all, CallerProcess()};
    return dc;
  }
  Window* w = wm.Require(hwnd);
  // For a hidden window the clip is empty, so the DC draws nothing.
  return w ? WindowDC(wm, *w, wm.SurfaceClip(*w)) : HDC();
}

HDC GetWindowDC(HWND hwnd) { return GetDC(hwnd); }

// Gives 0 for a DC that is not on record, such as one already released.
int ReleaseDC(HWND, HDC dc) { return ReleaseWindowDC(dc) ? 1 : 0; }
