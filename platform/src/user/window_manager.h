// The window manager's state: classes, the window table, the tree of parents and owners, the Z
// order of top-level windows, the foreground window, and the services built on them (message
// queues, the compositor, the keypad). One exists per switched-on phone (DeviceCore::windows).
//
// Windows are reached by handle only: a Window& or Window* is never kept across a call into a
// window procedure, which may destroy any window.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <kel/surface.h>
#include "kernel/scheduler.h"
#include "user/damage.h"
#include <plat/user.h>

namespace kel {

struct DeviceCore;
struct Process;
struct ThreadQueue;
class Compositor;
class Input;

struct WindowClass {
  ATOM atom = 0;
  std::u16string name;
  std::u16string folded;  // upper case, for lookups
  UINT style = 0;
  WNDPROC proc = nullptr;
  int classExtra = 0;
  int windowExtra = 0;
  HINSTANCE instance;
  HICON icon;
  HCURSOR cursor;
  HBRUSH background;
  DWORD process = 0;  // 0: seen by every process
  int windows = 0;    // live windows of the class
};

struct Window {
  HWND handle;
  std::shared_ptr<WindowClass> cls;
  std::shared_ptr<ThreadQueue> queue;  // of the thread that created it; null for the root window
  DWORD threadId = 0;
  DWORD processId = 0;
  std::u16string text;
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT rect{};  // in the parent's client area; on the screen for a top-level window
  HWND parent;  // child windows
  HWND owner;   // top-level windows
  std::vector<HWND> children;  // front to back
  WNDPROC proc = nullptr;
  LONG_PTR userData = 0;
  std::map<int, LONG_PTR> extra;  // window longs at byte offsets into the class's extra bytes
  UINT_PTR id = 0;                // a child's control id
  HINSTANCE instance;
  HFONT font;
  std::shared_ptr<Surface> surface;  // top-level windows: what they and their children drew
  RECT invalid{};                    // update area in client coordinates; empty when valid
  bool erase = false;                // the update area wants WM_ERASEBKGND
  bool destroying = false;

  bool IsChild() const { return (style & WS_CHILD) != 0; }
  LONG Width() const { return rect.right - rect.left; }
  LONG Height() const { return rect.bottom - rect.top; }
};

// A visible top-level window as the compositor sees it.
struct Layer {
  RECT rect;
  const Surface* surface;
};

class WindowManager {
 public:
  explicit WindowManager(DeviceCore& core);
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  DeviceCore& core;
  std::unique_ptr<Compositor> compositor;
  std::unique_ptr<Input> input;

  // --- the table ---
  Window* Find(HWND hwnd) const;
  // Find, failing with ERROR_INVALID_WINDOW_HANDLE.
  Window* Require(HWND hwnd) const;
  Window& Add(std::unique_ptr<Window> window);
  size_t Count() const { return windows_.size(); }
  size_t ClassCount() const { return classes_.size(); }
  // Timers of the threads that run.
  size_t TimerCount() const;
  // True when a procedure (of a class, a window, a dialog or a timer) or a window's own data
  // points where inCode holds (a module about to be unloaded asks).
  bool UsesCode(const std::function<bool(const void*)>& inCode) const;
  HWND Root() const { return root_; }
  HWND Desktop() const { return Find(desktop_) ? desktop_ : root_; }
  void SetDesktop(HWND hwnd) { desktop_ = hwnd; }

  // --- threads ---
  // The queue of a thread of the phone, made when first needed; null in the host context.
  std::shared_ptr<ThreadQueue> QueueOf(SimThread* thread);
  std::shared_ptr<ThreadQueue> CurrentQueue() { return QueueOf(Scheduler::Current()); }
  SimThread* FindThread(DWORD threadId) const;
  // Whether the calling thread is the window's own thread.
  static bool OnOwnThread(const Window& window);

  // --- classes ---
  std::shared_ptr<WindowClass> FindClass(LPCWSTR nameOrAtom, DWORD process) const;
  ATOM AddClass(std::shared_ptr<WindowClass> cls);
  bool RemoveClass(const std::shared_ptr<WindowClass>& cls);

  // --- the tree ---
  Window& TopLevel(Window& window) const;
  bool IsDescendant(HWND hwnd, HWND ancestor) const;
  // Visible itself and every parent.
  bool IsVisible(const Window& window) const;
  RECT ScreenRect(const Window& window) const;
  // The window's origin within its top-level window's surface.
  POINT SurfaceOrigin(const Window& window) const;
  // Where the window may draw, in surface coordinates: its rectangle within every parent's,
  // empty while it or a parent below the top-level window is hidden.
  RECT SurfaceClip(const Window& window) const;
  // The first window in painting order (top-level windows in Z order, each followed by its
  // children from the back child to the front one) that passes the test, or none.
  template <class Test>
  HWND FirstInTreeOrder(Test test) const {
    std::vector<HWND> stack(zorder_.rbegin(), zorder_.rend());
    while (!stack.empty()) {
      const HWND h = stack.back();
      stack.pop_back();
      const Window* w = Find(h);
      if (!w) continue;
      if (test(*w)) return h;
      // The back child comes off the stack first, so the front one paints last, over it.
      stack.insert(stack.end(), w->children.begin(), w->children.end());
    }
    return HWND();
  }
  // Whether a window of the queue has something to paint, shown or not: most fetches find none
  // and need not walk the tree.
  bool AnyInvalid(const ThreadQueue& queue) const;

  // --- Z order, front to back ---
  const std::vector<HWND>& ZOrder() const { return zorder_; }
  // Puts a new window in place: a top-level window in front of its band (topmost or not), a
  // child behind its siblings, as the platform orders the controls of a dialog.
  void Link(Window& window);
  // Places a window after `after` (or HWND_TOP, HWND_BOTTOM, HWND_TOPMOST, HWND_NOTOPMOST) among
  // its siblings. True when the order changed.
  bool Restack(Window& window, HWND after);
  // The visible top-level windows with their surfaces, front to back.
  std::vector<Layer> Layers() const;

  // --- foreground and focus ---
  HWND Foreground() const { return Find(foreground_) ? foreground_ : HWND(); }
  // Makes a top-level window the foreground window, raising it first when asked.
  void Activate(HWND hwnd, bool raise);
  // The foreground window went out of sight: the next visible top-level window takes over. With
  // tell, the leaving window hears WM_ACTIVATE WA_INACTIVE.
  void ForegroundGone(HWND leaving, bool tell);
  // Moves the focus of the window's thread away from it and its descendants.
  void FocusGone(HWND leaving);
  // Where keys go: the focus of the foreground window's thread, else the foreground window.
  HWND KeyFocus() const;

  // --- screen changes ---
  // The screen changed there. It is composed once the phone's threads have all stopped, or
  // sooner when the screen itself is drawn on or read (ComposeDamage), so that everyone who
  // looks at it sees it as if it had been composed at every change.
  void Damage(const RECT& screenRect);
  // Composes what changed since the last time.
  void ComposeDamage();
  // The area a window covered changed (shown, hidden, moved, restacked): recompose it, or have
  // the parent redraw it.
  void Uncovered(const Window& window, const RECT& screenRect);

  // --- device contexts handed out by GetDC and BeginPaint, until released ---
  struct WindowDC {
    HWND topLevel;  // whose surface it draws on; null for the screen
    RECT area;      // where it may draw, in surface coordinates
    DWORD process;  // that took it; its end drops the record (the drawing layer ends the DC)
  };
  std::unordered_map<uint32_t, WindowDC> dcs;

  // --- destruction ---
  // Destroys a window and its children and owned windows. With notify, the window's own thread
  // calls this and the procedures hear WM_DESTROY; without, they are gone silently (their
  // thread ended).
  void Destroy(HWND hwnd, bool notify);

 private:
  void ThreadEnded(SimThread& thread);
  void ProcessEnded(Process& process);
  void Unlink(Window& window);
  void CreateRoot();

  DamageRegion damage_;
  std::unordered_map<uint32_t, std::unique_ptr<Window>> windows_;
  std::vector<std::shared_ptr<WindowClass>> classes_;
  std::vector<HWND> zorder_;
  uint32_t nextHandle_ = 0x00010002;  // never reused, so a stale handle finds nothing
  ATOM nextAtom_ = 0xC000;
  HWND root_;
  HWND desktop_;
  HWND foreground_;
};

// The window manager of the phone that is on.
WindowManager& Windows();

// Most windows a phone holds at once; creation fails beyond it.
inline constexpr size_t kMaxWindows = 10000;
// Window positions and sizes are kept within these bounds; surfaces are at most kMaxSurface
// pixels wide and high (the rest of a larger window is never drawn).
inline constexpr LONG kMaxCoordinate = 32767;
inline constexpr int kMaxSurface = 2048;

}  // namespace kel
