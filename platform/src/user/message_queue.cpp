/*
 * Carries messages between simulated threads and picks what a thread handles next. Posted messages
 * are copied into the receiver's queue, while a sent message is a shared record that the receiver
 * runs in HandleSentMessages and answers through Reply. Arrived counts an arrival and wakes the
 * queue's channel, and the waiting loops look at their state again after each wake. Every pass of
 * FetchMessage notes the arrival count and the time, against which HasInput tells new input from
 * old. A thread that ends must go through AbandonQueue, so that its senders get an answer.
 */
#include "user/message_queue.h"

#include <algorithm>

#include "core/device_core.h"
#include "user/rects.h"
#include "user/window_manager.h"
#include <plat/kernel.h>

namespace kel {

namespace {

// A window filter takes the window and its descendants; (HWND)-1 takes messages for no window.
bool MatchesWindow(const WindowManager& wm, HWND filter, HWND hwnd) {
  if (!filter) return true;
  if (filter == HWND(0xFFFFFFFFu)) return !hwnd;
  return hwnd == filter || wm.IsDescendant(hwnd, filter);
}

// The range 0 to 0 takes everything. When low is above high the range wraps round: low 0x200 with
// high 0x100 takes 0x200 and up or 0x100 and down, but not 0x150.
bool InRange(UINT message, UINT low, UINT high) {
  if (low == 0 && high == 0) return true;
  if (low <= high) return message >= low && message <= high;
  return message >= low || message <= high;
}

void Reply(SentMessage& sent, LRESULT result) {
  // The first answer stands. Once AbandonQueue has answered with 0, a result that comes later is
  // ignored.
  if (sent.done) return;
  sent.done = true;
  sent.result = result;
  if (sent.replyTo) sent.replyTo->channel.WakeAll();
}

}  // namespace

void Arrived(ThreadQueue& queue) {
  ++queue.arrivals;
  queue.channel.WakeAll();
}

MSG MakeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return MSG{hwnd, message, wParam, lParam, static_cast<DWORD>(Core().scheduler.Now()), POINT{0, 0}};
}

bool PostTo(ThreadQueue& queue, const MSG& msg, UINT keyModifiers) {
  if (queue.ended) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return false;
  }
  if (queue.posted.size() >= kMaxQueued) {
    SetLastError(ERROR_NOT_ENOUGH_QUOTA);
    return false;
  }
  // The marker has all bits set, so a caller can still pass 0 to say that no modifier was held.
  if (keyModifiers == kModifiersNow) {
    // The top bit of GetAsyncKeyState's result means the key is down. Combining the general, left
    // and right codes lets either side's key count as the modifier.
    auto down = [](int a, int b, int c) { return (GetAsyncKeyState(a) | GetAsyncKeyState(b) | GetAsyncKeyState(c)) & 0x8000; };
    keyModifiers = 0;
    if (down(VK_SHIFT, VK_LSHIFT, VK_RSHIFT)) keyModifiers |= MOD_SHIFT;
    if (down(VK_CONTROL, VK_LCONTROL, VK_RCONTROL)) keyModifiers |= MOD_CONTROL;
    if (down(VK_MENU, VK_LMENU, VK_RMENU)) keyModifiers |= MOD_ALT;
  }
  queue.posted.push_back(PostedMessage{msg, keyModifiers});
  Arrived(queue);
  return true;
}

LRESULT CallProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Windows().Find(hwnd);
  if (!w) return 0;
  // The window must not be touched after the call: its procedure may destroy it, as DefWindowProcW
  // does on WM_CLOSE.
  WNDPROC proc = w->proc;
  return proc ? proc(hwnd, message, wParam, lParam) : DefWindowProcW(hwnd, message, wParam, lParam);
}

// Queues sent for the window's thread and waits for its answer.
static LRESULT SendAndWait(const Window& w, std::shared_ptr<SentMessage> sent) {
  WindowManager& wm = Windows();
  // Holds a share of the queue for the whole wait. The window may be destroyed meanwhile, so w is
  // not used once the wait begins.
  std::shared_ptr<ThreadQueue> target = w.queue;
  if (target->ended || target->sent.size() >= kMaxQueued) return 0;
  std::shared_ptr<ThreadQueue> me = wm.QueueOf(Scheduler::Current());
  sent->replyTo = me;
  target->sent.push_back(sent);
  Arrived(*target);
  // While it waits, the sender handles what others send to it, so two threads sending to each
  // other do not wait for ever.
  Scheduler& s = Core().scheduler;
  // Handling an incoming message may take long enough for the answer to arrive, so the condition
  // is tested again before sleeping. Reply wakes the sender's own channel; the receiver's finished
  // channel also ends the sleep when that thread ends.
  while (!sent->done && !target->ended) {
    if (HandleSentMessages(*me)) continue;
    WaitChannel* channels[] = {&me->channel, &target->thread->finished};
    s.Wait(channels, kNever);
  }
  return sent->done ? sent->result : 0;
}

LRESULT SendToWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowManager& wm = Windows();
  Window* w = wm.Require(hwnd);
  SimThread* self = Scheduler::Current();
  if (!w || !self) return 0;  // the host context cannot wait for an answer
  // A window without a queue has no thread to wait for, so its procedure is called directly too.
  if (!w->queue || w->queue->thread == self) return CallProcedure(hwnd, message, wParam, lParam);
  return SendAndWait(*w, std::make_shared<SentMessage>(SentMessage{hwnd, message, wParam, lParam, nullptr}));
}

bool DestroyOnOwnThread(HWND hwnd) {
  Window* w = Windows().Find(hwnd);
  if (!w || !w->queue || !Scheduler::Current()) return false;
  auto sent = std::make_shared<SentMessage>(SentMessage{hwnd, 0, 0, 0, nullptr});
  sent->destroy = true;
  SendAndWait(*w, sent);
  // An answer alone does not prove the destruction, since AbandonQueue also answers when the
  // thread ends. The handle must be gone as well.
  return sent->done && !Windows().Find(hwnd);
}

void NotifyWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Windows().Find(hwnd);
  if (!w || !w->queue || w->queue->ended) return;
  if (WindowManager::OnOwnThread(*w)) {
    CallProcedure(hwnd, message, wParam, lParam);
    return;
  }
  ThreadQueue& target = *w->queue;
  // A notice to a full queue is dropped without an error, as nobody waits to hear of it.
  if (target.ended || target.sent.size() >= kMaxQueued) return;
  target.sent.push_back(std::make_shared<SentMessage>(SentMessage{hwnd, message, wParam, lParam, nullptr}));
  Arrived(target);
}

bool HandleSentMessages(ThreadQueue& queue) {
  bool any = false;
  // Tests the queue afresh each time round, so messages that arrive while a handler runs are
  // handled in the same call.
  while (!queue.sent.empty()) {
    std::shared_ptr<SentMessage> sent = queue.sent.front();
    queue.sent.pop_front();
    any = true;
    // Keeps the message reachable while its handler runs. It has already left the sent queue, and
    // AbandonQueue could not answer its sender otherwise.
    queue.handling.push_back(sent);
    LRESULT result = 0;
    // A destroy request whose window has already gone does nothing and is still answered, so its
    // sender does not hang.
    if (!sent->destroy)
      result = CallProcedure(sent->hwnd, sent->message, sent->wParam, sent->lParam);
    else if (Windows().Find(sent->hwnd))
      Windows().Destroy(sent->hwnd, true);
    auto& h = queue.handling;
    // Removed by value, which does no harm if AbandonQueue has already emptied the list.
    h.erase(std::remove(h.begin(), h.end(), sent), h.end());
    Reply(*sent, result);
  }
  return any;
}

void AbandonQueue(ThreadQueue& queue) {
  // Set before the answers go out, so PostTo, NotifyWindow and SendAndWait refuse the queue from
  // here on.
  queue.ended = true;
  for (auto& sent : queue.sent) Reply(*sent, 0);
  for (auto& sent : queue.handling) Reply(*sent, 0);
  queue.sent.clear();
  queue.handling.clear();
  queue.posted.clear();
  queue.timers.clear();
  queue.focus = queue.active = HWND();
}

// Messages sent to the window stay queued, because their senders may be waiting.
// HandleSentMessages still answers them, with 0 once the handle finds no window.
void ForgetWindow(ThreadQueue& queue, HWND hwnd) {
  auto& posted = queue.posted;
  posted.erase(std::remove_if(posted.begin(), posted.end(), [hwnd](const PostedMessage& m) { return m.msg.hwnd == hwnd; }),
               posted.end());
  auto& timers = queue.timers;
  timers.erase(std::remove_if(timers.begin(), timers.end(), [hwnd](const Timer& t) { return t.hwnd == hwnd; }),
               timers.end());
  if (queue.focus == hwnd) queue.focus = HWND();
  if (queue.active == hwnd) queue.active = HWND();
}

// A window of the queue waits to be painted.
static bool WantsPaint(const ThreadQueue& queue) {
  WindowManager& wm = Windows();
  if (!wm.AnyInvalid(queue)) return false;
  return bool(wm.FirstInTreeOrder(
      [&](const Window& w) { return w.queue.get() == &queue && !Empty(w.invalid) && wm.IsVisible(w); }));
}

bool HasInput(const ThreadQueue& queue, DWORD wakeMask, bool onlyNew) {
  const Time now = Core().scheduler.Now();
  if (wakeMask & QS_TIMER) {
    // With onlyNew a timer counts if it came due after the last look. Looked at 1000 and asked at
    // 1250, a timer due at 1200 counts and one due at 1000 does not.
    for (const Timer& t : queue.timers)
      if (t.due <= now && (!onlyNew || t.due > queue.lookedAt)) return true;
  }
  // A mask of QS_TIMER alone, or of nothing, ends here. Other bits are not told apart below.
  if (!(wakeMask & ~DWORD{QS_TIMER})) return false;
  if (onlyNew) return queue.arrivals != queue.arrivalsSeen;
  return !queue.posted.empty() || !queue.sent.empty() || queue.quit || WantsPaint(queue);
}

// Timers already due are passed over: at 500, with timers due at 400 and 700, the result is 700.
Time NextTimerDue(const ThreadQueue& queue) {
  const Time now = Core().scheduler.Now();
  Time next = kNever;
  for (const Timer& t : queue.timers)
    if (t.due > now) next = std::min(next, t.due);
  return next;
}

bool FetchMessage(ThreadQueue& queue, MSG* msg, HWND filter, UINT low, UINT high, UINT flags, bool wait) {
  WindowManager& wm = Windows();
  Scheduler& s = Core().scheduler;
  const bool remove = (flags & PM_REMOVE) != 0;
  for (;;) {
    // Noted before the sent messages are handled, since a handler may post to this same queue.
    // That arrival then still counts as new.
    queue.arrivalsSeen = queue.arrivals;
    queue.lookedAt = s.Now();
    // Runs whatever the filters say, and also when the caller only peeks.
    HandleSentMessages(queue);

    for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
      // A message the filters reject keeps its place for a later fetch.
      if (!InRange(it->msg.message, low, high) || !MatchesWindow(wm, filter, it->msg.hwnd)) continue;
      *msg = it->msg;
      if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) queue.keyModifiers = it->keyModifiers;
      if (remove) queue.posted.erase(it);
      return true;
    }

    // The window filter does not apply to the quit request. Without PM_REMOVE it stays pending and
    // is found again.
    if (queue.quit && InRange(WM_QUIT, low, high)) {
      *msg = MakeMessage(HWND(), WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0);
      if (remove) queue.quit = false;
      return true;
    }

    // PM_REMOVE makes no difference here: WM_PAINT is made up from the window's invalid area and
    // comes back until that area is emptied.
    if (InRange(WM_PAINT, low, high) && wm.AnyInvalid(queue)) {
      // Parents come before their children, so a child paints over its parent.
      const HWND h = wm.FirstInTreeOrder([&](const Window& w) {
        return w.queue.get() == &queue && !Empty(w.invalid) && wm.IsVisible(w) && MatchesWindow(wm, filter, w.handle);
      });
      if (h) {
        *msg = MakeMessage(h, WM_PAINT, 0, 0);
        return true;
      }
    }

    const Time now = s.Now();
    Time next = kNever;
    if (InRange(WM_TIMER, low, high)) {
      Timer* due = nullptr;
      for (Timer& t : queue.timers) {
        if (!MatchesWindow(wm, filter, t.hwnd)) continue;
        // Timers still to come set how long the wait below may last. Among those due the earliest
        // wins, and the first in the list on a tie.
        if (t.due > now)
          next = std::min(next, t.due);
        else if (!due || t.due < due->due)
          due = &t;
      }
      if (due) {
        // However many periods passed, the timer fires once; its next period starts now.
        *msg = MakeMessage(due->hwnd, WM_TIMER, due->id, reinterpret_cast<LPARAM>(due->proc));
        // With period 100, a timer due at 1000 but fetched at 1350 is next due at 1450. A peek
        // without PM_REMOVE leaves it due.
        if (remove) due->due = now + due->period;
        return true;
      }
    }

    if (!wait) {
      s.NotePoll();
      return false;
    }
    WaitChannel* channels[] = {&queue.channel};
    // Sleeps until something arrives or the nearest matching timer is due, then starts over from
    // the sent messages. What woke it may not pass the filters, in which case it sleeps again.
    s.Wait(channels, next);
  }
}

}  // namespace kel
