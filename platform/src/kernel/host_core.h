// The host core that a phone's threads share. The phone has one CPU: handing it from one of its
// threads to another costs a few microseconds when both run on the same host core, and several
// times that when the woken thread sleeps on another one. So every thread of a phone, and the
// host thread that drives it, runs on one core: the one where the host's scheduler puts a new
// thread when the phone switches on (it looks for an idle one). Threads inherit the core of
// the thread that makes them, so pinning the host thread before the phone's first thread is
// made keeps them all there. For the same reason they share one heap.
#pragma once

#include <pthread.h>
#include <sched.h>

namespace kel {

class HostCore {
 public:
  // Keeps the calling thread (the host's) on the chosen core until the destructor runs.
  HostCore();
  ~HostCore();
  HostCore(const HostCore&) = delete;
  HostCore& operator=(const HostCore&) = delete;

 private:
  bool pinned_ = false;
  cpu_set_t core_{};
  cpu_set_t before_{};  // what the host thread was allowed before
  pthread_t host_{};
};

}  // namespace kel
