/*
 * Signals events and keeps the handle table, in which several handles may share one object:
 * closing one drops only that reference, and the object lives on while anything else holds it.
 */
#include "kernel/objects.h"

#include "kernel/process.h"

namespace kel {

void Event::Set() {
  signaled_ = true;
  channel_.WakeAll();
}

WaitChannel* ProcessObject::Channel() { return &process_->endedChannel; }
bool ProcessObject::Signaled() const { return process_->ended; }

// A null object gets the empty handle and uses up no id.
HANDLE HandleTable::Add(std::shared_ptr<KernelObject> object, DWORD ownerProcess) {
  if (!object) return HANDLE();
  uint32_t id = next_;
  next_ += 4;
  entries_.emplace(id, Entry{std::move(object), ownerProcess});
  return HANDLE(id);
}

std::shared_ptr<KernelObject> HandleTable::Get(HANDLE handle) const {
  auto it = entries_.find(handle.value);
  return it == entries_.end() ? nullptr : it->second.object;
}

bool HandleTable::Close(HANDLE handle) { return entries_.erase(handle.value) > 0; }

void HandleTable::CloseAllOf(DWORD ownerProcess) {
  std::erase_if(entries_, [ownerProcess](const auto& e) { return e.second.owner == ownerProcess; });
}

}  // namespace kel
