#include "kernel/scheduler.h"

#include <pthread.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace kel {

namespace {
thread_local SimThread* t_current = nullptr;

int Level(int priority) { return std::clamp(priority, 0, 7); }
}  // namespace

// --- WaitChannel -------------------------------------------------------------------------------

WaitChannel::~WaitChannel() {
  // A channel that goes away wakes whoever still waits on it, so no thread waits forever on
  // something that no longer exists.
  WakeAll();
}

// Only queues the waiters; none runs in here. The channel's position in waitingOn_ becomes the
// result of Wait, so waking the second of three gives 1. The slot is then nulled, which keeps
// Unregister off a channel that may be going away.
void WaitChannel::WakeAll() {
  std::vector<SimThread*> waiters;
  waiters.swap(waiters_);
  for (SimThread* t : waiters) {
    auto& on = t->waitingOn_;
    auto it = std::find(on.begin(), on.end(), this);
    if (it == on.end()) continue;
    *it = nullptr;  // the thread has left this channel
    t->owner_->WakeFromChannel(t, static_cast<int>(it - on.begin()));
  }
}

// --- Scheduler ---------------------------------------------------------------------------------

Scheduler::Scheduler(Device& device, ClockMode mode, uint64_t spinPollLimit, double spinSeconds)
    : device_(device),
      mode_(mode),
      spinPollLimit_(spinPollLimit),
      spinSeconds_(spinSeconds),
      realStart_(std::chrono::steady_clock::now()) {
  watchdog_ = std::thread([this] { Watchdog(); });
}

Scheduler::~Scheduler() {
  Shutdown();
  {
    std::lock_guard<std::mutex> lock(watchdogMutex_);
    stopWatchdog_ = true;
  }
  watchdogWake_.notify_all();
  if (watchdog_.joinable()) watchdog_.join();
}

SimThread* Scheduler::Current() { return t_current; }

Time Scheduler::Now() const {
  if (mode_ == ClockMode::RealTime) {
    auto real = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                      realStart_);
    // AdvanceTo may have moved now_ ahead of real time; taking the larger keeps the clock from
    // running back.
    return std::max<Time>(now_, static_cast<Time>(real.count()));
  }
  return now_;
}

std::shared_ptr<SimThread> Scheduler::Create(std::shared_ptr<Process> process, std::string name,
                                             std::function<DWORD()> body, int priority, bool suspended) {
  Reap();
  auto t = std::make_shared<SimThread>();
  t->process = std::move(process);
  t->name = std::move(name);
  t->priority = Level(priority);
  t->body_ = std::move(body);
  t->owner_ = this;
  SimThread* raw = t.get();
  try {
    raw->host_ = std::thread([this, raw] { ThreadMain(raw); });
  } catch (const std::system_error&) {
    return nullptr;  // the host is out of threads or memory for their stacks
  }
  threads_.push_back(t);
  if (!suspended) MakeReady(raw, kTimedOut);
  return t;
}

void Scheduler::MakeReady(SimThread* t, int wokenBy) {
  // With the queues kept empty at power-off, an ending thread hands the CPU back to Shutdown and
  // not to another thread.
  if (shuttingDown_) return;
  t->state = ThreadState::Ready;
  t->wokenBy_ = wokenBy;
  ready_[Level(t->priority)].push_back(t);
}

void Scheduler::WakeFromChannel(SimThread* t, int index) {
  // Only the first channel to wake a blocked thread counts.
  if (t->state == ThreadState::Blocked && t->wokenBy_ == kTimedOut) MakeReady(t, index);
}

void Scheduler::Resume(SimThread* t) {
  if (t->state == ThreadState::Suspended) MakeReady(t, kTimedOut);
}

void Scheduler::SetPriority(SimThread* t, int priority) {
  int level = Level(priority);
  if (t->state == ThreadState::Ready && level != t->priority) {
    // The thread is queued under its old level, so it must leave that queue before priority
    // changes; it joins the new one at the back.
    auto& q = ready_[t->priority];
    q.erase(std::remove(q.begin(), q.end(), t), q.end());
    ready_[level].push_back(t);
  }
  t->priority = level;
}

// Level 0 goes first, and within a level the thread queued longest.
SimThread* Scheduler::PopReady() {
  for (auto& q : ready_) {
    if (!q.empty()) {
      SimThread* t = q.front();
      q.pop_front();
      return t;
    }
  }
  return nullptr;
}

// A thread woken by one channel is still listed with the others, which would otherwise keep a
// pointer to a thread that no longer waits on them.
void Scheduler::Unregister(SimThread* t) {
  for (WaitChannel* ch : t->waitingOn_) {
    if (!ch) continue;
    auto& w = ch->waiters_;
    w.erase(std::remove(w.begin(), w.end(), t), w.end());
  }
  t->waitingOn_.clear();
  t->deadline_ = kNever;
}

// Gives the CPU to the next ready thread, or back to the host when none is ready.
void Scheduler::HandOff() {
  SimThread* next = PopReady();
  switches_.fetch_add(1, std::memory_order_relaxed);
  running_.store(next, std::memory_order_relaxed);
  if (next) {
    next->state = ThreadState::Running;
    // From this release on the other thread runs, so the caller must touch no shared state until
    // it has the CPU again.
    next->cpu_.release();
  } else {
    host_.release();
  }
}

void Scheduler::SwitchAway(SimThread* me) {
  HandOff();
  me->cpu_.acquire();
  t_current = me;
  me->polls_ = 0;
  // Stopped for good or switching off: unwind this thread's stack while it holds the CPU (once
  // only), as the host, so that no destructor on the way can block.
  if (me->kill_ && !me->ending_) {
    t_current = nullptr;
    pthread_exit(nullptr);
  }
}

// The caller holds the CPU, so no wake can slip in between its own test and this call. wokenBy_
// stays kTimedOut unless a channel replaces it, which tells a wake from a passed deadline.
int Scheduler::Wait(std::span<WaitChannel* const> channels, Time deadline) {
  SimThread* me = t_current;
  if (!me) return kTimedOut;  // the host context never blocks
  me->waitingOn_.assign(channels.begin(), channels.end());
  for (WaitChannel* ch : channels) ch->waiters_.push_back(me);
  me->deadline_ = deadline;
  me->wokenBy_ = kTimedOut;
  me->state = ThreadState::Blocked;
  SwitchAway(me);
  int woken = me->wokenBy_;
  Unregister(me);
  return woken;
}

void Scheduler::Yield() {
  SimThread* me = t_current;
  if (!me) return;
  bool other = false;
  // A thread of level 3 gives way to levels 0 to 3; with only level 5 ready it keeps the CPU and
  // the call counts as a poll.
  for (int level = 0; level <= me->priority; ++level) other = other || !ready_[level].empty();
  if (!other) {
    NotePoll();
    return;
  }
  MakeReady(me, kTimedOut);
  SwitchAway(me);
}

void Scheduler::NotePoll() {
  SimThread* me = t_current;
  if (!me || mode_ == ClockMode::RealTime) return;
  // SwitchAway resets the count, so only an unbroken run adds up: with a limit of 1000, poll 1001
  // stops the thread.
  if (++me->polls_ <= spinPollLimit_) return;
  device_.Fault("thread " + std::to_string(me->id) + " (" + me->name + ") spins: it polled " +
                std::to_string(spinPollLimit_) +
                " times without ever blocking, waiting for a time that cannot come; it was stopped");
  Park(me, 0);
}

void Scheduler::Park(SimThread* t, DWORD exitCode) {
  if (t->state == ThreadState::Finished || t->state == ThreadState::Parked) return;
  for (auto& q : ready_) q.erase(std::remove(q.begin(), q.end(), t), q.end());
  Unregister(t);
  t->exitCode = exitCode;
  t->state = ThreadState::Parked;
  for (auto& hook : endHooks_) hook(*t);
  t->finished.WakeAll();
  if (!shuttingDown_) unwind_.push_back(t);
  // A thread stopping itself gives the CPU away here, and unwinds from here.
  if (t == t_current) SwitchAway(t);
}

[[noreturn]] void Scheduler::ExitCurrent(DWORD exitCode) {
  SimThread* me = t_current;
  // Finish keeps this code when the unwinding reaches the guard in ThreadMain; there must be a
  // current thread.
  me->exitCode = exitCode;
  pthread_exit(nullptr);
}

void Scheduler::Finish(SimThread* t, DWORD exitCode) {
  // A parked thread had its end already; at power-off nothing is left to tell.
  bool tell = t->state != ThreadState::Parked && !t->kill_;
  if (t->exitCode == 0x103) t->exitCode = exitCode;
  t->state = ThreadState::Finished;
  ++finished_;
  if (tell) {
    for (auto& hook : endHooks_) hook(*t);
    t->finished.WakeAll();
  }
}

void Scheduler::ThreadMain(SimThread* t) {
  t->cpu_.acquire();
  t_current = t;
  // Whether the body returns, calls ExitThread or is stopped at power-off, the end runs here,
  // after the thread's own stack has unwound and while it still holds the CPU.
  struct EndGuard {
    Scheduler* s;
    SimThread* t;
    DWORD code = 0x103;
    // ending_ comes first, so that a switch inside the end hooks does not unwind again; HandOff
    // comes last, as the CPU is gone after it.
    ~EndGuard() {
      t->ending_ = true;
      s->Finish(t, code);
      t_current = nullptr;
      s->HandOff();
    }
  } guard{this, t};
  if (!t->kill_) guard.code = t->body_();
}

// --- host side ---------------------------------------------------------------------------------

void Scheduler::RunFromHost(SimThread* t) {
  switches_.fetch_add(1, std::memory_order_relaxed);
  running_.store(t, std::memory_order_relaxed);
  t->cpu_.release();
  host_.acquire();
}

void Scheduler::RunReady() {
  bool unwound = false;
  for (;;) {
    if (SimThread* next = PopReady()) {
      next->state = ThreadState::Running;
      RunFromHost(next);
    } else if (!unwind_.empty()) {
      // What the unwinding releases may make other threads ready: they run next.
      SimThread* stopped = unwind_.back();
      unwind_.pop_back();
      stopped->kill_ = true;
      RunFromHost(stopped);
      unwound = true;
    } else {
      break;
    }
  }
  Reap();
  if (unwound)
    for (auto& hook : unwoundHooks_) hook();
  for (auto& hook : idleHooks_) hook();
}

void Scheduler::Reap() {
  if (finished_ == 0 || shuttingDown_) return;
  finished_ = 0;
  // A finished thread has handed the CPU on as its last act, so its host thread is ending or
  // gone (but the one ending now, which still holds it); a handle may keep its record, never its
  // host thread.
  SimThread* self = t_current;
  std::erase_if(threads_, [this, self](const std::shared_ptr<SimThread>& t) {
    if (t->state != ThreadState::Finished) return false;
    if (t.get() == self) {
      ++finished_;
      return false;
    }
    if (t->host_.joinable()) t->host_.join();
    t->body_ = nullptr;  // what the body holds goes with the thread
    return true;
  });
}

Time Scheduler::NextDue() const {
  Time due = events_.empty() ? kNever : events_.begin()->first;
  for (const auto& t : threads_)
    if (t->state == ThreadState::Blocked) due = std::min(due, t->deadline_);
  return due;
}

void Scheduler::AdvanceTo(Time t) {
  if (t > now_) now_ = t;
  Time now = Now();
  while (!events_.empty() && events_.begin()->first <= now) {
    // Moved out and erased before the call, because fn may add events; one due by now still runs
    // in this loop.
    auto fn = std::move(events_.begin()->second);
    events_.erase(events_.begin());
    fn();
  }
  // Deadlines come after events: if both fall at 100 and the event wakes the thread's channel,
  // Wait returns the channel's index and not kTimedOut.
  for (const auto& th : threads_) {
    if (th->state == ThreadState::Blocked && th->deadline_ <= now) {
      Unregister(th.get());
      MakeReady(th.get(), kTimedOut);
    }
  }
}

// Events for the same time run in the order they were added.
void Scheduler::At(Time when, std::function<void()> fn) { events_.emplace(when, std::move(fn)); }

bool Scheduler::AnyThreadAlive() const {
  return std::any_of(threads_.begin(), threads_.end(), [](const auto& t) {
    return t->state != ThreadState::Finished && t->state != ThreadState::Parked;
  });
}

void Scheduler::Shutdown() {
  if (shuttingDown_) return;
  shuttingDown_ = true;
  events_.clear();
  unwind_.clear();
  for (auto& q : ready_) q.clear();
  for (const auto& t : threads_) t->kill_ = true;
  // Each thread that has not finished unwinds in turn, on its own host thread.
  for (const auto& t : threads_) {
    if (t->state == ThreadState::Finished) continue;
    Unregister(t.get());
    RunFromHost(t.get());
  }
  for (const auto& t : threads_)
    if (t->host_.joinable()) t->host_.join();
  running_.store(nullptr);
}

void Scheduler::Watchdog() {
  using namespace std::chrono;
  uint64_t lastSwitches = switches_.load();
  auto since = steady_clock::now();
  std::unique_lock<std::mutex> lock(watchdogMutex_);
  while (!watchdogWake_.wait_for(lock, milliseconds(50), [this] { return stopWatchdog_; })) {
    uint64_t s = switches_.load();
    SimThread* running = running_.load();
    if (s != lastSwitches || !running) {
      lastSwitches = s;
      since = steady_clock::now();
      continue;
    }
    // Measures host time since the last switch, looking every 50 ms. A spinning thread never gives
    // up the CPU by itself, so the whole program ends with status 3, without running destructors.
    if (duration<double>(steady_clock::now() - since).count() > spinSeconds_) {
      std::fprintf(stderr,
                   "kelvane: thread %u (%s) has run for %.0f s without blocking: it spins; "
                   "the phone is stopped\n",
                   running->id, running->name.c_str(), spinSeconds_);
      std::fflush(stderr);
      std::_Exit(3);
    }
  }
}

}  // namespace kel
