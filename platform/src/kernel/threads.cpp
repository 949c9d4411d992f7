// Threads, events, waiting and errors.
#include <algorithm>

#include "core/device_core.h"
#include "kernel/wait.h"
#include <plat/kernel.h>

using namespace kel;

namespace {

// Returning a reference lets one lookup serve both reading and writing. Code that runs outside any
// simulated thread shares the single hostLastError slot.
DWORD& LastError() {
  if (SimThread* t = Scheduler::Current()) return t->lastError;
  return Core().hostLastError;
}

// Turns a handle into its object, or null when there is none. The two pseudo-handles are answered
// relative to the caller with a fresh wrapper on each call; other values go to the handle table.
std::shared_ptr<KernelObject> Object(HANDLE h) {
  DeviceCore& core = Core();
  if (h.value == kCurrentThreadHandle) {
    SimThread* self = Scheduler::Current();
    if (!self) return nullptr;
    Process* p = core.processes.OfThread(self);
    if (!p) return nullptr;
    // ThreadObject needs shared ownership, which the raw pointer from Current() cannot give, so
    // the process's weak list is searched for the same thread.
    for (const auto& w : p->threads)
      if (auto t = w.lock(); t.get() == self) return std::make_shared<ThreadObject>(t);
    return nullptr;
  }
  if (h.value == kCurrentProcessHandle) {
    Process* p = core.processes.Current();
    return p ? std::make_shared<ProcessObject>(core.processes.Find(p->id)) : nullptr;
  }
  return core.handles.Get(h);
}

// Null also when the handle names another kind of object, since the cast then fails. The wrapper
// dies on return, so callers use the raw pointer at once and do not store it.
SimThread* ThreadOf(HANDLE h) {
  auto t = std::dynamic_pointer_cast<ThreadObject>(Object(h));
  return t ? t->Thread() : nullptr;
}

// INFINITE needs its own case: added as a number, 0xFFFFFFFF ms would be a real deadline about
// 49.7 days away.
Time DeadlineAfter(DWORD ms) { return ms == INFINITE ? kNever : Core().scheduler.Now() + ms; }

}  // namespace

DWORD GetLastError() { return CorePtr() ? LastError() : 0; }

// Without a device core there is nowhere to keep the error, so it is dropped and GetLastError
// gives 0.
void SetLastError(DWORD error) {
  if (CorePtr()) LastError() = error;
}

BOOL CloseHandle(HANDLE handle) {
  if (Core().handles.Close(handle)) return TRUE;
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}

HANDLE CreateThread(LPVOID, DWORD, LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags,
                    LPDWORD threadId) {
  DeviceCore& core = Core();
  Process* p = core.processes.Current();
  if (!p || !start) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return HANDLE();
  }
  int priority = THREAD_PRIORITY_NORMAL;
  // Both values are captured by copy because the thread may run after this call has returned.
  auto t = core.processes.StartThread(*p, "thread", [start, parameter] { return start(parameter); }, priority,
                                      (flags & CREATE_SUSPENDED) != 0);
  if (!t) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return HANDLE();
  }
  if (threadId) *threadId = t->id;
  return core.handles.Add(std::make_shared<ThreadObject>(t), p->id);
}

DWORD ResumeThread(HANDLE thread) {
  SimThread* t = ThreadOf(thread);
  if (!t) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0xFFFFFFFFu;
  }
  // Read before Resume, which may change the state. Suspension is a state here and not a count, so
  // the result is only ever 1, 0 or the failure value.
  bool wasSuspended = t->state == ThreadState::Suspended;
  Core().scheduler.Resume(t);
  return wasSuspended ? 1 : 0;
}

void ExitThread(DWORD exitCode) { Core().scheduler.ExitCurrent(exitCode); }

HANDLE GetCurrentThread() { return HANDLE(kCurrentThreadHandle); }

DWORD GetCurrentThreadId() {
  SimThread* t = Scheduler::Current();
  return t ? t->id : 0;
}

BOOL SetThreadPriority(HANDLE thread, int priority) {
  SimThread* t = ThreadOf(thread);
  // Lower numbers are more urgent: TIME_CRITICAL is the bottom of the accepted range and IDLE the
  // top.
  if (!t || priority < THREAD_PRIORITY_TIME_CRITICAL || priority > THREAD_PRIORITY_IDLE) {
    SetLastError(t ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  Core().scheduler.SetPriority(t, priority);
  return TRUE;
}

int GetThreadPriority(HANDLE thread) {
  SimThread* t = ThreadOf(thread);
  if (!t) {
    SetLastError(ERROR_INVALID_HANDLE);
    return THREAD_PRIORITY_ERROR_RETURN;
  }
  return t->priority;
}

BOOL TerminateThread(HANDLE thread, DWORD exitCode) {
  SimThread* t = ThreadOf(thread);
  if (!t) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  Core().scheduler.Park(t, exitCode);
  return TRUE;
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
  SimThread* t = ThreadOf(thread);
  if (!t || !exitCode) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *exitCode = t->exitCode;
  return TRUE;
}

// Resolves every handle first, then loops: test the objects, test other, block. A wake-up is only
// a hint, so each round tests the states again before anything is returned.
DWORD kel::WaitForObjectsOr(DWORD count, const HANDLE* objects, BOOL waitAll, DWORD milliseconds,
                            const OtherWake* other) {
  // A count of 0 with null objects is accepted here, for a wait on other alone.
  if (count > 64 || (count && !objects)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  std::vector<std::shared_ptr<KernelObject>> held;  // kept alive while waited for
  std::vector<WaitChannel*> channels;
  for (DWORD i = 0; i < count; ++i) {
    auto o = Object(objects[i]);
    if (!o || !o->Channel()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    }
    channels.push_back(o->Channel());
    held.push_back(std::move(o));
  }
  if (other) channels.push_back(other->channel);
  Scheduler& s = Core().scheduler;
  // Fixed once before the loop, so that wake-ups which end nothing do not lengthen the wait.
  Time deadline = DeadlineAfter(milliseconds);
  for (;;) {
    // Nothing is consumed until all are signaled, so a failed round leaves every object as it was.
    // The count test matters because all_of is true for an empty list, which would end a wait on
    // other alone at once.
    if (waitAll && count) {
      if (std::all_of(held.begin(), held.end(), [](const auto& o) { return o->Signaled(); })) {
        for (auto& o : held) o->Consume();
        return WAIT_OBJECT_0;
      }
    } else {
      // The lowest signaled index wins and only that object is consumed. If objects 1 and 2 are
      // both signaled, the result is WAIT_OBJECT_0 + 1 and 2 is left for a later wait.
      for (DWORD i = 0; i < count; ++i) {
        if (held[i]->Signaled()) {
          held[i]->Consume();
          return WAIT_OBJECT_0 + i;
        }
      }
    }
    // Tested after the objects, so they take precedence. It also ends a waitAll wait whose objects
    // are not all signaled.
    if (other && other->ready()) return WAIT_OBJECT_0 + count;
    // Outside a simulated thread there is nothing to block, so even an INFINITE wait gives
    // WAIT_TIMEOUT after one look.
    if (milliseconds == 0 || !Scheduler::Current()) {
      s.NotePoll();
      return WAIT_TIMEOUT;
    }
    // With a deadline of 500 and nextDue of 200, Wait times out at 200; that is before the
    // deadline, so the loop goes round and asks ready() again instead of reporting a timeout.
    const Time wake = other ? std::min(deadline, other->nextDue()) : deadline;
    if (s.Wait(channels, wake) == Scheduler::kTimedOut && s.Now() >= deadline) return WAIT_TIMEOUT;
  }
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* objects, BOOL waitAll, DWORD milliseconds) {
  if (count == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  return WaitForObjectsOr(count, objects, waitAll, milliseconds, nullptr);
}

DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds) {
  return WaitForMultipleObjects(1, &object, FALSE, milliseconds);
}

// Names are compared with case folded, and an empty name counts as none. When the name is taken,
// the caller gets a new handle to the existing event, and manualReset and initialState are
// ignored.
HANDLE CreateEventW(LPVOID, BOOL manualReset, BOOL initialState, LPCWSTR name) {
  DeviceCore& core = Core();
  Process* p = core.processes.Current();
  DWORD owner = p ? p->id : 0;
  std::u16string key = name ? FoldCase(name) : std::u16string();
  // The names of events that are gone are free again.
  std::erase_if(core.namedEvents, [](const auto& entry) { return entry.second.expired(); });
  if (!key.empty()) {
    if (auto existing = core.namedEvents[key].lock()) {
      SetLastError(ERROR_ALREADY_EXISTS);
      return core.handles.Add(existing, owner);
    }
  }
  auto e = std::make_shared<Event>(manualReset != 0, initialState != 0, name ? std::u16string(name) : u"");
  if (!key.empty()) core.namedEvents[key] = e;
  // Cleared so that a caller testing for ERROR_ALREADY_EXISTS does not see one left by an earlier
  // call.
  SetLastError(ERROR_SUCCESS);
  return core.handles.Add(e, owner);
}

HANDLE OpenEventW(DWORD, BOOL, LPCWSTR name) {
  DeviceCore& core = Core();
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return HANDLE();
  }
  auto it = core.namedEvents.find(FoldCase(name));
  // The map holds events weakly, so an entry can outlast its event; that counts as not found.
  auto e = it == core.namedEvents.end() ? nullptr : it->second.lock();
  if (!e) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return HANDLE();
  }
  Process* p = core.processes.Current();
  return core.handles.Add(e, p ? p->id : 0);
}

static BOOL WithEvent(HANDLE h, void (Event::*op)()) {
  auto e = Core().handles.GetAs<Event>(h);
  if (!e) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  ((*e).*op)();
  return TRUE;
}

BOOL SetEvent(HANDLE event) { return WithEvent(event, &Event::Set); }
BOOL ResetEvent(HANDLE event) { return WithEvent(event, &Event::Reset); }

void Sleep(DWORD milliseconds) {
  Scheduler& s = Core().scheduler;
  if (milliseconds == 0) {
    s.Yield();
    return;
  }
  // Waits on no channel at all, so only time ends it, and goes back to waiting if woken early.
  // Outside a simulated thread it returns at once.
  Time deadline = DeadlineAfter(milliseconds);
  while (s.Now() < deadline && Scheduler::Current()) s.Wait({}, deadline);
}
