// A thread's message queue: posted messages, messages sent by other threads, the quit request,
// its timers, its focus. The fetch order is the platform's: sent messages (handled inside the
// fetch), posted messages, WM_QUIT, WM_PAINT, WM_TIMER.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "kernel/scheduler.h"
#include <plat/user.h>

namespace kel {

struct SentMessage {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  std::shared_ptr<ThreadQueue> replyTo;  // null: a notification, nobody waits for it
  bool done = false;
  LRESULT result = 0;
  bool destroy = false;  // not a message: the window is destroyed on its own thread
};

struct Timer {
  HWND hwnd;  // null for a thread timer
  UINT_PTR id;
  UINT period;
  TIMERPROC proc;
  Time due;
};

// A posted message with the modifier keys (MOD_SHIFT, MOD_CONTROL, MOD_ALT) that were down
// when it was posted: a key message carries them to GetKeyState when it is fetched.
struct PostedMessage {
  MSG msg;
  UINT keyModifiers = 0;
};

struct ThreadQueue {
  explicit ThreadQueue(SimThread* t) : thread(t), threadId(t->id) {}

  SimThread* thread;
  DWORD threadId;
  bool ended = false;
  std::deque<PostedMessage> posted;
  UINT keyModifiers = 0;  // of the key message fetched last, for GetKeyState
  std::deque<std::shared_ptr<SentMessage>> sent;
  std::vector<std::shared_ptr<SentMessage>> handling;  // sent messages being handled, innermost last
  bool quit = false;
  int quitCode = 0;
  std::vector<Timer> timers;
  HWND focus;
  HWND active;
  WaitChannel channel;  // woken when something arrives
  // What arrived (posted, sent, a window to paint, the quit request) is counted, and each fetch
  // notes how far it looked: a wait for new input (MsgWaitForMultipleObjectsEx) ends only for
  // what came after the last look.
  uint64_t arrivals = 0;
  uint64_t arrivalsSeen = 0;
  Time lookedAt = 0;
};

// Something arrived for the queue: its waits wake.
void Arrived(ThreadQueue& queue);

// Most messages a queue holds; posting fails beyond it.
inline constexpr size_t kMaxQueued = 10000;

// A message record stamped with the current tick count.
MSG MakeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Posts a message; false when the thread ended or the queue is full. A key message carries the
// modifiers held for it: those given, or by default the ones down now.
inline constexpr UINT kModifiersNow = 0xFFFFFFFFu;
bool PostTo(ThreadQueue& queue, const MSG& msg, UINT keyModifiers = kModifiersNow);
// Delivers a message to a window on the calling thread: its procedure is called directly when it
// is the window's thread, else the call waits while the window's thread handles it. 0 for a
// stale window, the host context or a receiver that ended.
LRESULT SendToWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// A notice from the window manager: called directly on the window's own thread, else queued as a
// sent message that nobody waits for.
void NotifyWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Destroys another thread's window on that thread and waits for it; false when it still stands.
bool DestroyOnOwnThread(HWND hwnd);
// Calls the window's procedure on the calling thread (its own).
LRESULT CallProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Handles the messages other threads sent to this queue; true when any was handled.
bool HandleSentMessages(ThreadQueue& queue);
// Answers everything still waiting in a queue whose thread ended.
void AbandonQueue(ThreadQueue& queue);
// Drops what is queued for a window that is being destroyed.
void ForgetWindow(ThreadQueue& queue, HWND hwnd);

// Whether the queue holds input: of the kinds of a wake mask (QS_TIMER: a timer due; any other
// kind: whatever else came), with onlyNew only what came after the last fetch looked.
bool HasInput(const ThreadQueue& queue, DWORD wakeMask, bool onlyNew);
// When the queue's next timer comes due, kNever when it has none to come.
Time NextTimerDue(const ThreadQueue& queue);

// The core of GetMessageW and PeekMessageW. Returns 1 with a message, 0 with nothing (only when
// not waiting).
bool FetchMessage(ThreadQueue& queue, MSG* msg, HWND filter, UINT filterMin, UINT filterMax, UINT flags,
                  bool wait);

}  // namespace kel
