// Simulated processes: a program module, a command line, threads, local memory and an exit code.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kernel/scheduler.h"
#include <plat/types.h>

namespace kel {

struct Module;

struct Process {
  DWORD id = 0;
  std::u16string modulePath;   // the phone path of its program, empty for none
  std::u16string commandLine;  // kept for the life of the process: WinMain reads it
  HINSTANCE instance;          // its program module
  DWORD mainThread = 0;        // its end ends the process, as a program's entry returning does
  DWORD exitCode = 0x103;      // STILL_ACTIVE
  bool ended = false;
  WaitChannel endedChannel;
  std::vector<std::weak_ptr<SimThread>> threads;
  std::map<Module*, int> libraries;  // load counts of the libraries it loaded
  size_t localBytes = 0;  // what LocalAlloc gave it and it has not freed
};

class ProcessTable {
 public:
  ProcessTable(Scheduler& scheduler, DWORD& nextId) : scheduler_(scheduler), nextId_(nextId) {}

  std::shared_ptr<Process> Create(std::u16string modulePath, std::u16string commandLine);
  // A process that runs, or that ended and is still referred to (by its threads or a handle).
  std::shared_ptr<Process> Find(DWORD id) const;
  // The exit code of a process that runs, or ended not long ago (the last kRecentExits).
  bool ExitCode(DWORD id, DWORD* exitCode) const;
  static constexpr size_t kRecentExits = 64;
  Process* OfThread(const SimThread* thread) const;
  // The process of the calling thread, or null in the host context.
  Process* Current() const;
  std::shared_ptr<SimThread> StartThread(Process& process, std::string name, std::function<DWORD()> body,
                                         int priority, bool suspended);
  // Ends a process: every thread of it stops for good; then the end hooks run.
  void Terminate(Process& process, DWORD exitCode);
  // Notes that a thread ended; the last thread ending ends its process.
  void ThreadEnded(SimThread& thread);
  void OnProcessEnd(std::function<void(Process&)> hook) { endHooks_.push_back(std::move(hook)); }
  std::vector<std::shared_ptr<Process>> All() const;
  // Processes still referred to, running or not.
  size_t Count() const;
  DWORD NewId() { return nextId_ += 4; }

 private:
  void End(Process& process, DWORD exitCode);

  Scheduler& scheduler_;
  DWORD& nextId_;
  // A process lives while its threads or handles to it do; an ended one is let go with them.
  std::map<DWORD, std::weak_ptr<Process>> processes_;
  std::deque<std::pair<DWORD, DWORD>> recentExits_;  // process id, exit code
  std::vector<std::function<void(Process&)>> endHooks_;
};

}  // namespace kel
