// Window timers and thread timers. A timer is due again one period after it was last delivered;
// WM_TIMER comes only when nothing else is waiting.
#include <algorithm>

#include "core/device_core.h"
#include "user/message_queue.h"
#include "user/window_manager.h"
#include <plat/kernel.h>

using namespace kel;

namespace {

constexpr UINT kMinimumPeriod = 10;
constexpr size_t kMaxTimers = 1000;  // per thread

// The queue that keeps a window's timers (its own thread's) or the calling thread's.
std::shared_ptr<ThreadQueue> TimerQueue(HWND hwnd) {
  WindowManager& wm = Windows();
  if (!hwnd) return wm.CurrentQueue();
  Window* w = wm.Require(hwnd);
  if (!w) return nullptr;
  if (!WindowManager::OnOwnThread(*w)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  return w->queue;
}

}  // namespace

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  std::shared_ptr<ThreadQueue> queue = TimerQueue(hwnd);
  if (!queue) return 0;
  const UINT period = std::clamp<UINT>(elapse, kMinimumPeriod, 0x7FFFFFFFu);
  const Time due = Core().scheduler.Now() + period;
  auto& timers = queue->timers;
  auto it = std::find_if(timers.begin(), timers.end(),
                         [&](const Timer& t) { return t.hwnd == hwnd && t.id == id && (hwnd || id); });
  if (it != timers.end()) {
    *it = Timer{hwnd, id, period, proc, due};
  } else {
    if (timers.size() >= kMaxTimers) {
      SetLastError(ERROR_NOT_ENOUGH_QUOTA);
      return 0;
    }
    if (!hwnd) {
      // A thread timer gets an id no other timer of the thread has.
      id = 0x7F00;
      while (std::any_of(timers.begin(), timers.end(), [&](const Timer& t) { return !t.hwnd && t.id == id; })) ++id;
    }
    timers.push_back(Timer{hwnd, id, period, proc, due});
  }
  // A window timer answers its id (1 for id 0, so that success is never 0).
  return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  std::shared_ptr<ThreadQueue> queue = TimerQueue(hwnd);
  if (!queue) return FALSE;
  auto& timers = queue->timers;
  auto it = std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (it == timers.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  timers.erase(it);
  return TRUE;
}
