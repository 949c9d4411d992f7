/*
 * Keeps the phone's processes by id and turns the end of threads into the end of a process. The
 * table holds weak references, so whoever calls Create must keep the pointer until a first thread
 * shares ownership. ThreadEnded and Terminate both lead to End, which does its work once per
 * process because each checks the ended flag first. Nothing here locks: one thread of the phone
 * holds the CPU at a time.
 */
#include "kernel/process.h"

#include <algorithm>

namespace kel {

std::shared_ptr<Process> ProcessTable::Create(std::u16string modulePath, std::u16string commandLine) {
  std::erase_if(processes_, [](const auto& entry) { return entry.second.expired(); });
  auto p = std::make_shared<Process>();
  p->id = NewId();
  p->modulePath = std::move(modulePath);
  p->commandLine = std::move(commandLine);
  processes_.emplace(p->id, p);
  return p;
}

std::shared_ptr<Process> ProcessTable::Find(DWORD id) const {
  auto it = processes_.find(id);
  return it == processes_.end() ? nullptr : it->second.lock();
}

size_t ProcessTable::Count() const {
  return static_cast<size_t>(
      std::count_if(processes_.begin(), processes_.end(), [](const auto& entry) { return !entry.second.expired(); }));
}

bool ProcessTable::ExitCode(DWORD id, DWORD* exitCode) const {
  if (auto p = Find(id)) {
    *exitCode = p->exitCode;
    return true;
  }
  for (const auto& [ended, code] : recentExits_) {
    if (ended != id) continue;
    *exitCode = code;
    return true;
  }
  return false;
}

Process* ProcessTable::OfThread(const SimThread* thread) const {
  return thread ? thread->process.get() : nullptr;
}

Process* ProcessTable::Current() const { return OfThread(Scheduler::Current()); }

std::vector<std::shared_ptr<Process>> ProcessTable::All() const {
  std::vector<std::shared_ptr<Process>> all;
  for (const auto& [id, weak] : processes_)
    if (auto p = weak.lock(); p && !p->ended) all.push_back(std::move(p));
  return all;
}

std::shared_ptr<SimThread> ProcessTable::StartThread(Process& process, std::string name,
                                                     std::function<DWORD()> body, int priority,
                                                     bool suspended) {
  // The thread must co-own its process, so the reference is turned back into a shared pointer
  // through the table.
  auto owner = Find(process.id);
  if (!owner || process.ended) return nullptr;
  // Created suspended whatever the caller asked, so that it has its id and its place in the
  // process's list before it can become ready.
  auto t = scheduler_.Create(owner, std::move(name), std::move(body), priority, true);
  if (!t) return nullptr;
  t->id = NewId();
  // Threads that are gone leave no trace in a process that runs for long.
  std::erase_if(process.threads, [](const std::weak_ptr<SimThread>& w) { return w.expired(); });
  process.threads.push_back(t);
  if (!suspended) scheduler_.Resume(t.get());
  return t;
}

void ProcessTable::ThreadEnded(SimThread& thread) {
  Process* p = OfThread(&thread);
  if (!p || p->ended) return;
  bool anyAlive = false;
  for (const auto& w : p->threads) {
    auto t = w.lock();
    if (t && t.get() != &thread && t->state != ThreadState::Finished && t->state != ThreadState::Parked)
      anyAlive = true;
  }
  // The program's entry returning ends its process, as does its last thread ending.
  bool returned = thread.state == ThreadState::Finished;
  // A main thread that was parked rather than finished does not end the process while another
  // thread lives.
  if ((returned && thread.id == p->mainThread) || !anyAlive) End(*p, thread.exitCode);
}

void ProcessTable::Terminate(Process& process, DWORD exitCode) {
  if (process.ended) return;
  End(process, exitCode);
}

void ProcessTable::End(Process& process, DWORD exitCode) {
  // Set before any thread is parked: Park runs the thread-end hooks, and a ThreadEnded call from
  // there must find the process already ended.
  process.ended = true;
  process.exitCode = exitCode;
  recentExits_.emplace_back(process.id, exitCode);
  if (recentExits_.size() > kRecentExits) recentExits_.pop_front();
  // Every other thread of the process stops for good; the calling thread, if it is one of them,
  // goes on to its own end.
  SimThread* self = Scheduler::Current();
  for (const auto& w : process.threads) {
    auto t = w.lock();
    // Parking the caller here would switch away for good, before the hooks and the wake below had
    // run, so its turn comes last.
    if (t && t.get() != self) scheduler_.Park(t.get(), exitCode);
  }
  for (auto& hook : endHooks_) hook(process);
  process.endedChannel.WakeAll();
  // TerminateProcess on the own process, or ExitProcess: the caller stops too.
  if (self && OfThread(self) == &process && self->state == ThreadState::Running) scheduler_.Park(self, exitCode);
}

}  // namespace kel
