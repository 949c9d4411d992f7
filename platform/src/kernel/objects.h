// Kernel objects (threads, processes, events, files, searches) and the table that hands out
// HANDLE values for them. A handle is an id into the table; a stale or foreign id finds nothing.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "kernel/scheduler.h"
#include <plat/types.h>

namespace kel {

class KernelObject {
 public:
  virtual ~KernelObject() = default;
  // Objects that can be waited for: the channel that wakes when they may have become signalled.
  virtual WaitChannel* Channel() { return nullptr; }
  virtual bool Signaled() const { return false; }
  // A successful wait takes the signal of an auto-reset event.
  virtual void Consume() {}
};

class Event final : public KernelObject {
 public:
  Event(bool manualReset, bool signaled, std::u16string name)
      : manualReset_(manualReset), signaled_(signaled), name_(std::move(name)) {}
  WaitChannel* Channel() override { return &channel_; }
  bool Signaled() const override { return signaled_; }
  void Consume() override {
    if (!manualReset_) signaled_ = false;
  }
  void Set();
  void Reset() { signaled_ = false; }
  const std::u16string& Name() const { return name_; }

 private:
  bool manualReset_;
  bool signaled_;
  std::u16string name_;
  WaitChannel channel_;
};

class ThreadObject final : public KernelObject {
 public:
  explicit ThreadObject(std::shared_ptr<SimThread> thread) : thread_(std::move(thread)) {}
  WaitChannel* Channel() override { return &thread_->finished; }
  bool Signaled() const override {
    return thread_->state == ThreadState::Finished || thread_->state == ThreadState::Parked;
  }
  SimThread* Thread() const { return thread_.get(); }

 private:
  std::shared_ptr<SimThread> thread_;
};

struct Process;
class ProcessObject final : public KernelObject {
 public:
  explicit ProcessObject(std::shared_ptr<Process> process) : process_(std::move(process)) {}
  WaitChannel* Channel() override;
  bool Signaled() const override;
  Process* Get() const { return process_.get(); }

 private:
  std::shared_ptr<Process> process_;
};

class HandleTable {
 public:
  // The owner is the process whose end closes the handle (0: the phone itself).
  HANDLE Add(std::shared_ptr<KernelObject> object, DWORD ownerProcess);
  std::shared_ptr<KernelObject> Get(HANDLE handle) const;
  template <class T>
  std::shared_ptr<T> GetAs(HANDLE handle) const {
    return std::dynamic_pointer_cast<T>(Get(handle));
  }
  bool Close(HANDLE handle);
  void CloseAllOf(DWORD ownerProcess);
  size_t Count() const { return entries_.size(); }

 private:
  struct Entry {
    std::shared_ptr<KernelObject> object;
    DWORD owner;
  };
  std::unordered_map<uint32_t, Entry> entries_;
  uint32_t next_ = 0x40;  // never reused, so a stale handle never finds a newer object
};

// Pseudo handles for the calling thread and process.
inline constexpr uint32_t kCurrentProcessHandle = 0xFFFFFFFFu;
inline constexpr uint32_t kCurrentThreadHandle = 0xFFFFFFFEu;

}  // namespace kel
