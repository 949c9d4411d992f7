#include "kernel/host_core.h"

#include <malloc.h>

#include <thread>

namespace kel {

namespace {

// The core on which the host's scheduler puts a new thread, which it chooses among the idle ones.
int CoreForNewThread() {
  int cpu = -1;
  std::thread probe([&cpu] { cpu = sched_getcpu(); });
  probe.join();
  return cpu >= 0 ? cpu : sched_getcpu();
}

}  // namespace

HostCore::HostCore() : host_(pthread_self()) {
  // The phone's threads take turns on its one CPU, so they never contend for a heap: a heap per
  // thread would only split the free memory among them, and the phone's peak would move by
  // megabytes with the order in which its threads first allocate.
#if defined(__GLIBC__)
  mallopt(M_ARENA_MAX, 1);
#endif
  if (pthread_getaffinity_np(host_, sizeof before_, &before_) != 0 || CPU_COUNT(&before_) < 2) return;
  const int cpu = CoreForNewThread();
  if (cpu < 0 || cpu >= CPU_SETSIZE || !CPU_ISSET(cpu, &before_)) return;
  CPU_ZERO(&core_);
  CPU_SET(cpu, &core_);
  // A host that cannot pin (a restricted container) runs the phone as before, only slower.
  pinned_ = pthread_setaffinity_np(host_, sizeof core_, &core_) == 0;
}

HostCore::~HostCore() {
  if (pinned_ && pthread_equal(pthread_self(), host_)) pthread_setaffinity_np(host_, sizeof before_, &before_);
}

}  // namespace kel
