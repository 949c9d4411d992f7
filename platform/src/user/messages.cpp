// The message calls of the phone's API.
#include "core/device_core.h"
#include "kernel/wait.h"
#include "user/message_queue.h"
#include "user/window_manager.h"
#include <plat/kernel.h>

using namespace kel;

namespace {

// Moves messages between callers and thread queues. Posting leaves a message with PostTo for the
// thread that owns the window, while sending goes through SendToWindow and hands back its result.
// GetMessageW and PeekMessageW both take messages from the calling thread's queue with
// FetchMessage. A message loop then passes the MSG to TranslateMessage, which may put a WM_CHAR at
// the front of that queue, and to DispatchMessageW, which calls a timer's procedure or sends to
// the window.
bool BadFilter(HWND filter) { return filter && filter != HWND(0xFFFFFFFFu) && !Windows().Find(filter); }

// The character a key-down types, or 0.
WCHAR CharacterOf(WPARAM vk) {
  if (vk >= '0' && vk <= '9') return static_cast<WCHAR>(vk);
  if (vk >= 'A' && vk <= 'Z') {
    bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    // Letter key codes equal the capital letters, so only lower case needs arithmetic: 'C' is 67,
    // and 67 - 65 + 97 = 99, which is 'c'.
    return static_cast<WCHAR>(shift ? vk : vk - 'A' + 'a');
  }
  switch (vk) {
    case VK_SPACE: return u' ';
    case VK_BACK: return 8;
    case VK_TSTAR: return u'*';
    case VK_TPOUND: return u'#';
    default: return 0;
  }
}

}  // namespace

BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowManager& wm = Windows();
  if (!hwnd) return PostThreadMessageW(GetCurrentThreadId(), message, wParam, lParam);
  if (hwnd == HWND_BROADCAST) {
    // Each handle comes back through this function, and a window that refuses the post does not
    // change the TRUE returned for the broadcast.
    for (HWND h : std::vector<HWND>(wm.ZOrder())) PostMessageW(h, message, wParam, lParam);
    return TRUE;
  }
  Window* w = wm.Require(hwnd);
  if (!w) return FALSE;
  // The root window belongs to no thread and so has no queue to post to.
  if (!w->queue) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  return PostTo(*w->queue, MakeMessage(hwnd, message, wParam, lParam)) ? TRUE : FALSE;
}

BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowManager& wm = Windows();
  SimThread* t = wm.FindThread(threadId);
  // Checked before QueueOf, which would make a queue for any thread it is given.
  if (!t || t->state == ThreadState::Finished || t->state == ThreadState::Parked) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  return PostTo(*wm.QueueOf(t), MakeMessage(HWND(), message, wParam, lParam)) ? TRUE : FALSE;
}

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd == HWND_BROADCAST) {
    WindowManager& wm = Windows();
    // Loops over a copy, because a window procedure may create, destroy or restack windows and so
    // change the live Z order.
    for (HWND h : std::vector<HWND>(wm.ZOrder())) SendToWindow(h, message, wParam, lParam);
    return 0;
  }
  return SendToWindow(hwnd, message, wParam, lParam);
}

BOOL SendNotifyMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowManager& wm = Windows();
  if (hwnd == HWND_BROADCAST) {
    for (HWND h : std::vector<HWND>(wm.ZOrder())) NotifyWindow(h, message, wParam, lParam);
    return TRUE;
  }
  if (!wm.Require(hwnd)) return FALSE;
  NotifyWindow(hwnd, message, wParam, lParam);
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  std::shared_ptr<ThreadQueue> queue = Windows().CurrentQueue();
  if (!queue) return;
  // Quitting is a flag on the queue, not a posted message, so it takes no place in the queue and a
  // second call just replaces the exit code.
  queue->quit = true;
  queue->quitCode = exitCode;
  Arrived(*queue);
}

DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* objects, DWORD milliseconds, DWORD wakeMask,
                                  DWORD flags) {
  std::shared_ptr<ThreadQueue> queue = Windows().CurrentQueue();
  if (!queue || (flags & ~DWORD{MWMO_INPUTAVAILABLE | MWMO_ALERTABLE}) || (wakeMask & ~DWORD{QS_ALLINPUT})) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  const bool onlyNew = !(flags & MWMO_INPUTAVAILABLE);
  // The lambdas refer to locals of this call, and the local shared pointer keeps the queue alive
  // during the wait. Without QS_TIMER in the mask the deadline is kNever, so a due timer does not
  // end the wait.
  const OtherWake input{&queue->channel, [&] { return HasInput(*queue, wakeMask, onlyNew); },
                        [&] { return wakeMask & QS_TIMER ? NextTimerDue(*queue) : kNever; }};
  return WaitForObjectsOr(count, objects, FALSE, milliseconds, &input);
}

BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  std::shared_ptr<ThreadQueue> queue = Windows().CurrentQueue();
  if (!msg || !queue) {
    SetLastError(ERROR_INVALID_PARAMETER);
    // Failure is -1 because FALSE already means WM_QUIT; a caller that tests only for nonzero
    // takes it for a message.
    return -1;
  }
  // Null and 0xFFFFFFFF pass as filters without a lookup; any other value must be the handle of an
  // existing window.
  if (BadFilter(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  FetchMessage(*queue, msg, hwnd, filterMin, filterMax, PM_REMOVE, true);
  return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  std::shared_ptr<ThreadQueue> queue = Windows().CurrentQueue();
  if (!msg || !queue) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (BadFilter(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return FetchMessage(*queue, msg, hwnd, filterMin, filterMax, removeFlags, false) ? TRUE : FALSE;
}

LRESULT DispatchMessageW(const MSG* msg) {
  if (!msg) return 0;
  WindowManager& wm = Windows();
  if (msg->message == WM_TIMER && msg->lParam) {
    // Only a timer that still exists has its procedure called.
    std::shared_ptr<ThreadQueue> queue = wm.CurrentQueue();
    // SetTimer keeps a window's timers in the queue of the window's thread and thread timers in
    // the caller's, so the search follows the same split.
    if (Window* w = wm.Find(msg->hwnd)) queue = w->queue;
    if (!queue) return 0;
    for (const Timer& t : queue->timers) {
      if (t.hwnd == msg->hwnd && t.id == msg->wParam && reinterpret_cast<LPARAM>(t.proc) == msg->lParam) {
        // Copied out first, since the procedure may call SetTimer or KillTimer and change the list
        // that t refers to. Returning right after the call keeps the loop off that list.
        TIMERPROC proc = t.proc;
        proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
      }
    }
    return 0;
  }
  // Messages posted to a thread carry no window, so they end here with 0 and set no error.
  if (!msg->hwnd || !wm.Require(msg->hwnd)) return 0;
  return SendToWindow(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || msg->message != WM_KEYDOWN) return FALSE;
  WCHAR c = CharacterOf(msg->wParam);
  std::shared_ptr<ThreadQueue> queue = Windows().CurrentQueue();
  // The character goes straight into the posted list and not through PostTo, so the limit is
  // checked here.
  if (!c || !queue || queue->posted.size() >= kMaxQueued) return FALSE;
  // The character comes next, before the key's release.
  queue->posted.push_front(PostedMessage{MakeMessage(msg->hwnd, WM_CHAR, c, msg->lParam), queue->keyModifiers});
  return TRUE;
}
