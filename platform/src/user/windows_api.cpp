// Window classes, creating and destroying windows, window longs, relations, finding windows,
// titles.
#include <algorithm>

#include "core/device_core.h"
#include "user/message_queue.h"
#include "user/rects.h"
#include "user/window_manager.h"
#include <plat/kernel.h>
#include <plat/modules.h>
#include <plat/text.h>

using namespace kel;

namespace {

// Implements the window calls phone programs make, on top of the window manager that Windows()
// returns. Registered classes supply the procedure and extra-byte count that window creation
// copies or refers to, and every later call turns a handle back into a Window through the manager.
// Creation and title calls run the window's procedure, which can destroy windows, so creation
// looks its handle up again after each message instead of keeping a pointer. The calling thread
// matters too: destruction and title calls take a different path when the caller does not own the
// window.
constexpr int kMaxExtraBytes = 256;

// Gives 0 when no process is current. RegisterClassW also files CS_GLOBALCLASS classes under 0, so
// a class registered in that state lands in the same scope.
DWORD CurrentProcessId() {
  Process* p = Core().processes.Current();
  return p ? p->id : 0;
}

// Converts its arguments to LONG first, so int and LONG values can be mixed. low must not exceed
// high.
LONG Clamp(LONG v, LONG low, LONG high) { return std::clamp(v, low, high); }

// A null className matches every window, even one without a class.
bool ClassMatches(const Window& w, LPCWSTR className) {
  if (!className) return true;
  if (!w.cls) return false;
  // An atom is a small number carried in the pointer, so it has to be compared before FoldCase
  // would read it as text.
  if (IS_INTRESOURCE(className)) return w.cls->atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(className));
  return w.cls->folded == FoldCase(className);
}

// Window longs at byte offsets: each offset that fits a phone LONG in the class's extra bytes.
LONG_PTR* ExtraSlot(Window& w, int index) {
  // The last accepted offset leaves room for four bytes: with 8 extra bytes, 0 to 4 pass and 5 is
  // refused. With none, the limit is -4 and every index fails.
  int extra = w.cls ? w.cls->windowExtra : 0;
  if (index < 0 || index > extra - 4) return nullptr;
  return &w.extra[index];
}

}  // namespace

// --- classes ---------------------------------------------------------------------------------

ATOM RegisterClassW(const WNDCLASSW* wc) {
  // The order of the tests matters: null and atom names are ruled out before the name is
  // dereferenced for the empty check and wcslen. A class name must therefore be real text of 1 to
  // 255 characters.
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc || IS_INTRESOURCE(wc->lpszClassName) ||
      !*wc->lpszClassName || wcslen(wc->lpszClassName) > 255 || wc->cbClsExtra < 0 ||
      wc->cbClsExtra > kMaxExtraBytes || wc->cbWndExtra < 0 || wc->cbWndExtra > kMaxExtraBytes) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  WindowManager& wm = Windows();
  const DWORD process = (wc->style & CS_GLOBALCLASS) ? 0 : CurrentProcessId();
  // The lookup may return a class from another scope, so its process is compared as well. Only a
  // duplicate in the same scope is refused: a process may register a name that a global class
  // already has.
  if (auto existing = wm.FindClass(wc->lpszClassName, process); existing && existing->process == process) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  auto cls = std::make_shared<WindowClass>();
  cls->name = wc->lpszClassName;
  // The folded copy is what ClassMatches compares, while GetClassNameW returns the name as it was
  // registered.
  cls->folded = FoldCase(cls->name);
  cls->style = wc->style;
  cls->proc = wc->lpfnWndProc;
  cls->classExtra = wc->cbClsExtra;
  cls->windowExtra = wc->cbWndExtra;
  cls->instance = wc->hInstance;
  cls->icon = wc->hIcon;
  cls->cursor = wc->hCursor;
  cls->background = wc->hbrBackground;
  cls->process = process;
  ATOM atom = wm.AddClass(cls);
  if (!atom) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return atom;
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE) {
  WindowManager& wm = Windows();
  const DWORD process = CurrentProcessId();
  auto cls = wm.FindClass(className, process);
  if (!cls) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  // A class stays registered while windows of it exist; they must be destroyed first.
  if (cls->windows > 0) {
    SetLastError(ERROR_CLASS_HAS_WINDOWS);
    return FALSE;
  }
  return wm.RemoveClass(cls) ? TRUE : FALSE;
}

// --- creation and destruction ----------------------------------------------------------------

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  WindowManager& wm = Windows();
  SimThread* self = Scheduler::Current();
  if (!self) {  // a window belongs to a thread of the phone
    SetLastError(ERROR_ACCESS_DENIED);
    return HWND();
  }
  const DWORD process = CurrentProcessId();
  auto cls = wm.FindClass(className, process);
  if (!cls) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return HWND();
  }
  if (wm.Count() >= kMaxWindows) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return HWND();
  }
  Window* parentWindow = nullptr;
  // The root counts as no parent, so parentWindow stays null for it, and a WS_CHILD window given
  // the root is refused just below.
  if (parent && parent != wm.Root() && !(parentWindow = wm.Require(parent))) return HWND();
  const bool child = (style & WS_CHILD) != 0;
  if (child && !parentWindow) {
    SetLastError(ERROR_TLW_WITH_WSCHILD);
    return HWND();
  }

  const RECT screen = wm.ScreenRect(*wm.Find(wm.Root()));
  // A default x decides both coordinates: the caller's y is dropped too. Width does the same for
  // height below, giving a top-level window the whole screen and a child no size.
  if (x == CW_USEDEFAULT) x = y = 0;
  if (width == CW_USEDEFAULT) {
    width = child ? 0 : Width(screen);
    height = child ? 0 : Height(screen);
  }
  // Position and size are bounded before they are added, so right and bottom stay within twice
  // kMaxCoordinate.
  const LONG left = Clamp(x, -kMaxCoordinate, kMaxCoordinate);
  const LONG top = Clamp(y, -kMaxCoordinate, kMaxCoordinate);

  auto w = std::make_unique<Window>();
  w->cls = cls;
  w->queue = wm.QueueOf(self);
  w->threadId = self->id;
  w->processId = process;
  w->text = windowName ? std::u16string(windowName) : std::u16string();
  w->style = style & ~WS_VISIBLE;  // shown once WM_CREATE accepted it
  w->exStyle = child ? (exStyle & ~WS_EX_TOPMOST) : exStyle;
  w->rect = {left, top, left + Clamp(width, 0, kMaxCoordinate), top + Clamp(height, 0, kMaxCoordinate)};
  w->proc = cls->proc;
  w->instance = instance;
  if (child) {
    // A child records the parent handle and takes its id from the menu argument.
    w->parent = parent;
    w->id = menu.value;
  } else {
    // A top-level window given a parent is owned by that parent's top-level window, so naming a
    // child control as parent still yields a top-level owner. Only this branch creates a surface,
    // its sides capped at kMaxSurface.
    w->owner = parentWindow ? wm.TopLevel(*parentWindow).handle : HWND();
    w->surface = std::make_shared<Surface>(std::min<LONG>(w->Width(), kMaxSurface),
                                           std::min<LONG>(w->Height(), kMaxSurface));
  }
  Window& added = wm.Add(std::move(w));
  // The handle is kept because the reference may not outlive the messages sent below.
  const HWND hwnd = added.handle;
  wm.Link(added);

  // The procedure sees the position and size with defaults filled in but not clamped, and the
  // style still holding WS_VISIBLE, although the window's own style lacks it.
  CREATESTRUCTW cs{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style), windowName,
                   className, exStyle};
  // Returning -1 from WM_CREATE rejects the window, which is then destroyed before the caller gets
  // a null handle.
  if (CallProcedure(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    wm.Destroy(hwnd, true);
    SetLastError(ERROR_INVALID_PARAMETER);
    return HWND();
  }
  // WM_CREATE, WM_SIZE, WM_MOVE and showing may each end in the window's destruction, so it is
  // found anew each time, and the caller gets a handle only if the window survived them all.
  Window* made = wm.Find(hwnd);
  if (!made) return HWND();
  CallProcedure(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(made->Width(), made->Height()));
  if (!(made = wm.Find(hwnd))) return HWND();
  CallProcedure(hwnd, WM_MOVE, 0, MAKELPARAM(made->rect.left, made->rect.top));
  if ((style & WS_VISIBLE) && wm.Find(hwnd)) ShowWindow(hwnd, SW_SHOW);
  return wm.Find(hwnd) ? hwnd : HWND();
}

BOOL DestroyWindow(HWND hwnd) {
  WindowManager& wm = Windows();
  Window* w = wm.Require(hwnd);
  if (!w) return FALSE;
  if (!WindowManager::OnOwnThread(*w)) {
    // As on the phone, another thread may destroy the window: its own thread does it.
    if (DestroyOnOwnThread(hwnd)) return TRUE;
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  wm.Destroy(hwnd, true);
  return TRUE;
}

// --- window longs ----------------------------------------------------------------------------

LONG_PTR GetWindowLongW(HWND hwnd, int index) {
  Window* w = Windows().Require(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HINSTANCE: return static_cast<LONG_PTR>(w->instance.value);
    case GWL_ID: return static_cast<LONG_PTR>(w->id);
    // Going through LONG keeps the sign of a 32-bit value: style 0x80000000 comes back as
    // -2147483648, even where LONG_PTR is wider.
    case GWL_STYLE: return static_cast<LONG_PTR>(static_cast<LONG>(w->style));
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(static_cast<LONG>(w->exStyle));
    case GWL_USERDATA: return w->userData;
    default:
      if (LONG_PTR* slot = ExtraSlot(*w, index)) return *slot;
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
  }
}

// Subclassing works across processes: the tray's skin replaces the shell's window procedures.
LONG_PTR SetWindowLongW(HWND hwnd, int index, LONG_PTR value) {
  Window* w = Windows().Require(hwnd);
  if (!w) return 0;
  LONG_PTR old = GetWindowLongW(hwnd, index);
  // Clears any error left by the read above. As the old value may itself be 0, a caller tells
  // success from failure by the last error.
  SetLastError(ERROR_SUCCESS);
  switch (index) {
    case GWL_WNDPROC:
      if (!value) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
      }
      w->proc = reinterpret_cast<WNDPROC>(value);
      break;
    case GWL_HINSTANCE: w->instance = HINSTANCE(static_cast<uint32_t>(value)); break;
    case GWL_ID: w->id = static_cast<UINT_PTR>(value); break;
    // Whether a window is a child, visible or topmost changes only through the calls made for it.
    case GWL_STYLE:
      // Takes all bits from value except these two, which keep their present state: clearing
      // WS_VISIBLE here does not hide the window.
      w->style = (static_cast<DWORD>(value) & ~(WS_CHILD | WS_VISIBLE)) | (w->style & (WS_CHILD | WS_VISIBLE));
      break;
    case GWL_EXSTYLE:
      w->exStyle = (static_cast<DWORD>(value) & ~WS_EX_TOPMOST) | (w->exStyle & WS_EX_TOPMOST);
      break;
    case GWL_USERDATA: w->userData = value; break;
    default: {
      LONG_PTR* slot = ExtraSlot(*w, index);
      if (!slot) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
      }
      *slot = value;
    }
  }
  return old;
}

// --- relations -------------------------------------------------------------------------------

HWND GetWindow(HWND hwnd, UINT relation) {
  WindowManager& wm = Windows();
  Window* w = wm.Require(hwnd);
  if (!w) return HWND();
  // Children have no owner; GetParent gives their parent instead.
  if (relation == GW_OWNER) return w->IsChild() ? HWND() : w->owner;
  if (relation == GW_CHILD) {
    // The root's children are the top-level windows, kept in the Z order rather than in its own
    // list.
    if (hwnd == wm.Root()) return wm.ZOrder().empty() ? HWND() : wm.ZOrder().front();
    return w->children.empty() ? HWND() : w->children.front();
  }
  if (hwnd == wm.Root()) return HWND();
  Window* parent = w->IsChild() ? wm.Find(w->parent) : nullptr;
  // Siblings are the parent's children for a child and the whole Z order for a top-level window.
  const std::vector<HWND>& list = parent ? parent->children : wm.ZOrder();
  if (list.empty()) return HWND();
  auto it = std::find(list.begin(), list.end(), hwnd);
  switch (relation) {
    case GW_HWNDFIRST: return list.front();
    case GW_HWNDLAST: return list.back();
    // The end test comes first because a window absent from the list has no neighbour to step to.
    case GW_HWNDNEXT: return (it == list.end() || it + 1 == list.end()) ? HWND() : *(it + 1);
    case GW_HWNDPREV: return (it == list.end() || it == list.begin()) ? HWND() : *(it - 1);
    default: SetLastError(ERROR_INVALID_PARAMETER); return HWND();
  }
}

HWND GetParent(HWND hwnd) {
  Window* w = Windows().Require(hwnd);
  if (!w) return HWND();
  return w->IsChild() ? w->parent : w->owner;
}

// The manager takes the descendant first, the reverse of this call's order.
BOOL IsChild(HWND parent, HWND hwnd) { return Windows().IsDescendant(hwnd, parent) ? TRUE : FALSE; }

// Each handle is looked up again before its callback, so a window destroyed by an earlier callback
// is skipped, and one created meanwhile is not visited.
BOOL EnumWindows(WNDENUMPROC callback, LPARAM lParam) {
  if (!callback) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  WindowManager& wm = Windows();
  // The callback may create or destroy windows: walk the order as it was.
  for (HWND h : std::vector<HWND>(wm.ZOrder()))
    if (wm.Find(h) && !callback(h, lParam)) break;
  return TRUE;
}

// Returns the first match from the front of the Z order, so children are not searched. Null for
// either argument accepts anything, but an empty windowName matches only untitled windows. Titles
// are compared with case folded, using the stored text without asking the window's procedure.
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
  WindowManager& wm = Windows();
  const std::u16string name = windowName ? FoldCase(windowName) : std::u16string();
  for (HWND h : wm.ZOrder()) {
    const Window* w = wm.Find(h);
    if (!w || w->destroying || !ClassMatches(*w, className)) continue;
    if (windowName && FoldCase(w->text) != name) continue;
    return h;
  }
  return HWND();
}

BOOL IsWindow(HWND hwnd) { return Windows().Find(hwnd) ? TRUE : FALSE; }

BOOL IsWindowVisible(HWND hwnd) {
  WindowManager& wm = Windows();
  const Window* w = wm.Find(hwnd);
  return w && wm.IsVisible(*w) ? TRUE : FALSE;
}

// Looks only at the window's own style; a disabled parent does not change the answer.
BOOL IsWindowEnabled(HWND hwnd) {
  const Window* w = Windows().Find(hwnd);
  return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = Windows().Require(hwnd);
  if (!w) return FALSE;
  const bool wasDisabled = (w->style & WS_DISABLED) != 0;
  // Returns the former disabled state, not success. Enabling a window that is already enabled
  // compares false with false and leaves without sending WM_ENABLE.
  if (wasDisabled == !enable) return wasDisabled;
  if (enable)
    w->style &= ~WS_DISABLED;
  else
    w->style |= WS_DISABLED;
  NotifyWindow(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled;
}

DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
  const Window* w = Windows().Require(hwnd);
  // The caller's variable is set to 0 for a bad handle, so it never keeps a stale id.
  if (processId) *processId = w ? w->processId : 0;
  return w ? w->threadId : 0;
}

int GetClassNameW(HWND hwnd, LPWSTR className, int size) {
  const Window* w = Windows().Require(hwnd);
  if (!w || !w->cls || !className || size <= 0) return 0;
  // Cuts the name to fit with its terminator: "MSStart" with size 5 gives "MSSt" and returns 4.
  lstrcpynW(className, w->cls->name.c_str(), size);
  return static_cast<int>(wcslen(className));
}

// --- titles ----------------------------------------------------------------------------------

// The window's own thread asks its procedure; any other thread reads the stored title.
int GetWindowTextW(HWND hwnd, LPWSTR text, int size) {
  Window* w = Windows().Require(hwnd);
  if (!w || !text || size <= 0) return 0;
  if (WindowManager::OnOwnThread(*w))
    return static_cast<int>(CallProcedure(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(text)));
  lstrcpynW(text, w->text.c_str(), size);
  return static_cast<int>(wcslen(text));
}

int GetWindowTextLengthW(HWND hwnd) {
  Window* w = Windows().Require(hwnd);
  if (!w) return 0;
  // The procedure may answer with a length that differs from the stored title, as it may for
  // WM_GETTEXT.
  if (WindowManager::OnOwnThread(*w)) return static_cast<int>(CallProcedure(hwnd, WM_GETTEXTLENGTH, 0, 0));
  return static_cast<int>(w->text.size());
}

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
  Window* w = Windows().Require(hwnd);
  if (!w) return FALSE;
  // This path changes the stored title directly, so the procedure gets no WM_SETTEXT; null text
  // empties the title.
  if (!Scheduler::Current()) {  // the host cannot wait for the window's thread
    w->text = text ? std::u16string(text) : std::u16string();
    return TRUE;
  }
  return SendToWindow(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}
