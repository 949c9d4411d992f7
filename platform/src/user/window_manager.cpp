#include "user/window_manager.h"

#include "core/device_core.h"
#include "kernel/process.h"
#include "user/compositor.h"
#include "user/input.h"
#include "user/message_queue.h"
#include "user/painting.h"
#include "user/rects.h"
#include <plat/kernel.h>
#include <plat/modules.h>

namespace kel {

WindowManager& Windows() { return *Core().windows; }

WindowManager::WindowManager(DeviceCore& c) : core(c) {
  const DeviceProfile& profile = core.device.Options().profile;
  compositor = std::make_unique<Compositor>(profile.screenWidth, profile.screenHeight);
  input = std::make_unique<Input>(*this);
  CreateRoot();
  core.scheduler.OnThreadEnd([this](SimThread& t) { ThreadEnded(t); });
  core.scheduler.OnIdle([this] { ComposeDamage(); });
  core.processes.OnProcessEnd([this](Process& p) { ProcessEnded(p); });
}

// Defined here because the header only declares Compositor and Input, and unique_ptr needs their
// full types to delete them.
WindowManager::~WindowManager() = default;

// The root of all windows: what GetDesktopWindow gives until the shell names its home screen.
// It has no thread, is never visible and is not in the Z order.
void WindowManager::CreateRoot() {
  auto cls = std::make_shared<WindowClass>();
  cls->name = u"DesktopExplorerWindow";
  cls->folded = FoldCase(cls->name);
  cls->proc = &DefWindowProcW;
  AddClass(cls);
  auto root = std::make_unique<Window>();
  root->cls = cls;
  root->proc = cls->proc;
  root->rect = {0, 0, compositor->Framebuffer()->width, compositor->Framebuffer()->height};
  root_ = Add(std::move(root)).handle;
}

// --- the table -------------------------------------------------------------------------------

Window* WindowManager::Find(HWND hwnd) const {
  auto it = windows_.find(hwnd.value);
  return it == windows_.end() ? nullptr : it->second.get();
}

Window* WindowManager::Require(HWND hwnd) const {
  Window* w = Find(hwnd);
  if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return w;
}

Window& WindowManager::Add(std::unique_ptr<Window> window) {
  window->handle = HWND(nextHandle_);
  // Handles run 0x00010002, 0x00010004 and so on. The reference below stays valid after the move,
  // as the map holds a pointer and the window itself does not change its address.
  nextHandle_ += 2;
  if (window->cls) ++window->cls->windows;
  Window& added = *window;
  windows_.emplace(added.handle.value, std::move(window));
  return added;
}

// --- threads ---------------------------------------------------------------------------------

std::shared_ptr<ThreadQueue> WindowManager::QueueOf(SimThread* thread) {
  if (!thread) return nullptr;
  // The queue is shared between the thread and its windows, which is how ThreadEnded recognises
  // the windows of a thread.
  if (!thread->queue) thread->queue = std::make_shared<ThreadQueue>(thread);
  return thread->queue;
}

SimThread* WindowManager::FindThread(DWORD threadId) const {
  for (const auto& p : core.processes.All())
    for (const auto& weak : p->threads)
      if (auto t = weak.lock(); t && t->id == threadId) return t.get();
  return nullptr;
}

size_t WindowManager::TimerCount() const {
  size_t count = 0;
  for (const auto& p : core.processes.All())
    for (const auto& weak : p->threads)
      if (auto t = weak.lock(); t && t->queue && !t->queue->ended) count += t->queue->timers.size();
  return count;
}

bool WindowManager::UsesCode(const std::function<bool(const void*)>& inCode) const {
  const auto code = [&inCode](auto value) { return value && inCode(reinterpret_cast<const void*>(value)); };
  for (const auto& c : classes_)
    if (code(c->proc)) return true;
  // A dialog keeps its procedure among the window longs, and a window's own data may point at
  // a library's globals: any of them may name the image.
  for (const auto& [id, w] : windows_) {
    if (code(w->proc) || code(w->userData)) return true;
    for (const auto& [offset, value] : w->extra)
      if (code(value)) return true;
  }
  for (const auto& p : core.processes.All())
    for (const auto& weak : p->threads)
      if (auto t = weak.lock(); t && t->queue)
        for (const Timer& timer : t->queue->timers)
          if (code(timer.proc)) return true;
  return false;
}

bool WindowManager::OnOwnThread(const Window& window) {
  SimThread* self = Scheduler::Current();
  // False for the root window, which has no queue, and for a caller that is no thread of the
  // phone.
  return self && window.queue && window.queue->thread == self;
}

// --- classes ---------------------------------------------------------------------------------

std::shared_ptr<WindowClass> WindowManager::FindClass(LPCWSTR nameOrAtom, DWORD process) const {
  if (!nameOrAtom) return nullptr;
  std::shared_ptr<WindowClass> global;
  if (IS_INTRESOURCE(nameOrAtom)) {
    ATOM atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(nameOrAtom));
    for (const auto& c : classes_)
      if (c->atom == atom && (c->process == process || c->process == 0)) return c;
    return nullptr;
  }
  std::u16string folded = FoldCase(nameOrAtom);
  for (const auto& c : classes_) {
    if (c->folded != folded) continue;
    // The process's own class wins at once; a global one of the same name is only remembered,
    // because an own class may still follow in the list.
    if (c->process == process) return c;
    if (c->process == 0) global = c;
  }
  return global;
}

ATOM WindowManager::AddClass(std::shared_ptr<WindowClass> cls) {
  // Atoms run from 0xC000 to 0xFFFE; those of classes that are gone are taken again, so that a
  // phone starting programs for months never runs out of them.
  constexpr ATOM kFirst = 0xC000, kLast = 0xFFFE;
  for (unsigned tries = 0; tries <= kLast - kFirst; ++tries) {
    const ATOM atom = nextAtom_;
    nextAtom_ = nextAtom_ == kLast ? kFirst : static_cast<ATOM>(nextAtom_ + 1);
    if (std::none_of(classes_.begin(), classes_.end(), [atom](const auto& c) { return c->atom == atom; })) {
      cls->atom = atom;
      classes_.push_back(cls);
      return atom;
    }
  }
  return 0;
}

bool WindowManager::RemoveClass(const std::shared_ptr<WindowClass>& cls) {
  auto it = std::find(classes_.begin(), classes_.end(), cls);
  if (it == classes_.end()) return false;
  // Only the list entry goes: windows of the class hold their own share of it and keep working.
  classes_.erase(it);
  return true;
}

// --- destruction -----------------------------------------------------------------------------

void WindowManager::Destroy(HWND hwnd, bool notify) {
  Window* w = Find(hwnd);
  // A nested call for the same window, say from its WM_DESTROY handler, ends here.
  if (!w || w->destroying) return;
  w->destroying = true;
  // Out of sight first: the screen recomposes, the foreground and the focus move on.
  if (w->style & WS_VISIBLE) {
    // Visibility and position are read while the style bit is still set, since IsVisible depends
    // on it. Under a hidden parent nothing was on the screen, so nothing is recomposed.
    bool wasVisible = IsVisible(*w);
    RECT r = ScreenRect(*w);
    w->style &= ~WS_VISIBLE;
    if (wasVisible) Uncovered(*w, r);
  }
  ForegroundGone(hwnd, notify);
  FocusGone(hwnd);
  if (notify) CallProcedure(hwnd, WM_DESTROY, 0, 0);

  // The children hear WM_DESTROY after their parent; owned windows of the same thread follow.
  if (!(w = Find(hwnd))) return;
  // Works on a copy, because each child's Destroy removes it from the real list. A child made by
  // another thread goes without WM_DESTROY, as its procedure belongs to that thread.
  for (HWND child : std::vector<HWND>(w->children))
    if (Window* c = Find(child)) Destroy(child, notify && OnOwnThread(*c));
  if (!(w = Find(hwnd))) return;
  const auto queue = w->queue;
  for (HWND top : std::vector<HWND>(zorder_)) {
    Window* o = Find(top);
    if (!o || o->owner != hwnd) continue;
    // An owned window of another thread survives and merely loses its owner.
    if (o->queue == queue)
      Destroy(top, notify);
    else
      o->owner = HWND();
  }

  if (!(w = Find(hwnd))) return;
  input->ForgetWindow(hwnd);
  if (w->queue) ForgetWindow(*w->queue, hwnd);
  if (desktop_ == hwnd) desktop_ = HWND();
  // Must come before the erase below, which frees the window that w points to.
  Unlink(*w);
  if (w->cls) --w->cls->windows;
  windows_.erase(hwnd.value);
}

void WindowManager::Unlink(Window& w) {
  if (Window* parent = Find(w.parent)) {
    auto& kids = parent->children;
    kids.erase(std::remove(kids.begin(), kids.end(), w.handle), kids.end());
  } else {
    zorder_.erase(std::remove(zorder_.begin(), zorder_.end(), w.handle), zorder_.end());
  }
}

bool WindowManager::AnyInvalid(const ThreadQueue& queue) const {
  for (const auto& [id, w] : windows_)
    if (w->queue.get() == &queue && !Empty(w->invalid)) return true;
  return false;
}

// On the platform, a thread's windows die with it; nobody can run their procedures any more.
void WindowManager::ThreadEnded(SimThread& thread) {
  std::shared_ptr<ThreadQueue> queue = thread.queue;
  // Without this return, a null queue would match the root window, whose queue is null too, and
  // destroy it.
  if (!queue) return;
  // Ended first, so that nothing is delivered to the thread's windows as they go.
  AbandonQueue(*queue);
  // Handles are collected first, because Destroy erases from the table being walked and may take
  // several entries at once.
  std::vector<HWND> own;
  for (const auto& [id, w] : windows_)
    if (w->queue == queue) own.push_back(w->handle);
  for (HWND h : own) Destroy(h, false);
  input->ForgetThread(thread.id);
}

void WindowManager::ProcessEnded(Process& process) {
  // The process's windows go first (its last thread may still be finishing), then its classes.
  std::vector<HWND> own;
  for (const auto& [id, w] : windows_) {
    if (w->processId != process.id) continue;
    if (w->queue) AbandonQueue(*w->queue);
    own.push_back(w->handle);
  }
  for (HWND h : own) Destroy(h, false);
  // Drops the records of device contexts the process took and did not release.
  std::erase_if(dcs, [&](const auto& entry) { return entry.second.process == process.id; });
  std::vector<std::shared_ptr<WindowClass>> keep;
  for (auto& c : classes_)
    if (c->process != process.id) keep.push_back(c);
  classes_.swap(keep);
  input->ForgetProcess(process.id);
}

}  // namespace kel
