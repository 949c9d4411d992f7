// One simulated CPU. Every thread of the phone is a host thread, but exactly one of them (or the
// host itself) holds the CPU at a time; a thread gives it away only inside a blocking call.
// The clock is virtual: it stands still while any thread can run and, when none can, jumps to
// the next due event. Because every switch happens at a known point and ready threads run in a
// fixed order, a run of the phone is the same on every machine. All of them share one host core
// (HostCore), so that a hand-over costs what it costs on one core wherever the host runs them.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <semaphore>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include <kel/device.h>

#include "kernel/host_core.h"
#include <plat/types.h>

namespace kel {

using Time = uint64_t;  // milliseconds since power-on
inline constexpr Time kNever = ~Time{0};

class Scheduler;
class SimThread;
struct Process;
struct ThreadQueue;  // a thread's message queue, kept by the window manager

// Something threads block on. Waking a channel makes its waiters ready; each re-checks what it
// waited for, as with a condition variable.
class WaitChannel {
 public:
  WaitChannel() = default;
  WaitChannel(const WaitChannel&) = delete;
  WaitChannel& operator=(const WaitChannel&) = delete;
  ~WaitChannel();

  void WakeAll();
  bool HasWaiters() const { return !waiters_.empty(); }

 private:
  friend class Scheduler;
  std::vector<SimThread*> waiters_;
};

enum class ThreadState { Suspended, Ready, Running, Blocked, Parked, Finished };

class SimThread {
 public:
  DWORD id = 0;
  std::shared_ptr<Process> process;  // kept for as long as any of its threads is
  std::string name;
  int priority = 3;
  ThreadState state = ThreadState::Suspended;
  DWORD exitCode = 0x103;  // STILL_ACTIVE
  DWORD lastError = 0;
  WaitChannel finished;  // woken when the thread finishes or is stopped for good
  std::shared_ptr<ThreadQueue> queue;

 private:
  friend class Scheduler;
  friend class WaitChannel;
  std::function<DWORD()> body_;
  std::binary_semaphore cpu_{0};
  std::thread host_;
  std::vector<WaitChannel*> waitingOn_;
  Time deadline_ = kNever;
  int wokenBy_ = -1;
  uint64_t polls_ = 0;
  bool kill_ = false;    // stopped for good, or the phone is switching off: unwind at the next switch
  bool ending_ = false;  // the thread's end is running; it must not unwind again
  Scheduler* owner_ = nullptr;
};

class Scheduler {
 public:
  static constexpr int kTimedOut = -1;

  Scheduler(Device& device, ClockMode mode, uint64_t spinPollLimit, double spinSeconds);
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  Time Now() const;
  ClockMode Mode() const { return mode_; }
  // The calling thread of the phone, or null in the host context.
  static SimThread* Current();

  // --- threads ---
  // Null when the host cannot make another thread.
  std::shared_ptr<SimThread> Create(std::shared_ptr<Process> process, std::string name,
                                    std::function<DWORD()> body, int priority, bool suspended);
  void Resume(SimThread* thread);
  void SetPriority(SimThread* thread, int priority);
  // Stops a thread for good: it never runs its own code again. Once no thread of the phone can
  // run, its stack unwinds in the host context (it counts as the host meanwhile, so that nothing
  // it releases on the way can block), and it is let go.
  void Park(SimThread* thread, DWORD exitCode);
  // True while a thread stopped for good has not unwound yet: it may have frames anywhere.
  bool UnwindPending() const { return !unwind_.empty(); }
  // Called when a thread ends, on the ending thread while it still holds the CPU.
  void OnThreadEnd(std::function<void(SimThread&)> hook) { endHooks_.push_back(std::move(hook)); }
  // Called in the host context once the stopped threads have unwound.
  void OnUnwound(std::function<void()> hook) { unwoundHooks_.push_back(std::move(hook)); }
  // Called in the host context whenever the threads that could run have run.
  void OnIdle(std::function<void()> hook) { idleHooks_.push_back(std::move(hook)); }

  // --- on a thread of the phone ---
  // Blocks until one of the channels wakes (returns its index) or the deadline passes
  // (kTimedOut). With no channels it is a plain sleep until the deadline.
  int Wait(std::span<WaitChannel* const> channels, Time deadline);
  // Lets ready threads of the same or a higher priority run first.
  void Yield();
  // Ends the calling thread: its stack unwinds, then the CPU goes on.
  [[noreturn]] void ExitCurrent(DWORD exitCode);
  // The calling thread asked something without blocking (read the clock, found no message).
  // Far too many in a row means it spins waiting for a time that can never come.
  void NotePoll();

  // --- in the host context ---
  // Runs threads until none is ready at the current time, then unwinds the stopped ones.
  void RunReady();
  Time NextDue() const;
  // Moves the clock to t (never back), runs the host events due and wakes the threads due.
  void AdvanceTo(Time t);
  void At(Time when, std::function<void()> fn);
  bool AnyThreadAlive() const;
  // Threads that have a host thread (all but those finished and let go).
  size_t ThreadCount() const { return threads_.size(); }
  // Stops every thread and waits for their host threads to end.
  void Shutdown();
  uint64_t Switches() const { return switches_.load(std::memory_order_relaxed); }

 private:
  void MakeReady(SimThread* t, int wokenBy);
  void WakeFromChannel(SimThread* t, int index);
  SimThread* PopReady();
  void SwitchAway(SimThread* me);
  void HandOff();
  // Gives the CPU to a thread from the host context until no thread can run.
  void RunFromHost(SimThread* t);
  void ThreadMain(SimThread* t);
  void Finish(SimThread* t, DWORD exitCode);
  // Lets go of the threads that have finished, joining their host threads.
  void Reap();
  void Unregister(SimThread* t);
  void Watchdog();

  friend class WaitChannel;
  HostCore core_;  // first: every host thread made after it shares its core
  Device& device_;
  ClockMode mode_;
  uint64_t spinPollLimit_;
  double spinSeconds_;
  Time now_ = 0;
  std::chrono::steady_clock::time_point realStart_;

  std::vector<std::shared_ptr<SimThread>> threads_;
  size_t finished_ = 0;  // threads that finished since the last Reap
  std::deque<SimThread*> ready_[8];
  std::multimap<Time, std::function<void()>> events_;
  std::vector<SimThread*> unwind_;  // stopped for good, to unwind
  std::vector<std::function<void(SimThread&)>> endHooks_;
  std::vector<std::function<void()>> unwoundHooks_;
  std::vector<std::function<void()>> idleHooks_;

  std::binary_semaphore host_{0};
  std::atomic<SimThread*> running_{nullptr};
  std::atomic<uint64_t> switches_{0};
  std::mutex watchdogMutex_;  // only for waking the watchdog when the phone switches off
  std::condition_variable watchdogWake_;
  bool stopWatchdog_ = false;
  std::thread watchdog_;
  bool shuttingDown_ = false;
};

}  // namespace kel
