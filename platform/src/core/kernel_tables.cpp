// The sizes of the phone's tables, for the host's checks of long use.
#include <kel/kernel_tables.h>

#include <algorithm>

#include "core/device_core.h"
#include "files/file_system.h"
#include "gdi/gdi_state.h"
#include "modules/module_table.h"
#include "registry/registry_store.h"
#include "user/window_manager.h"

namespace kel {

// With the phone off the counts keep their defaults. Nothing is cached: the tables are asked at
// the moment of the call, so two calls around a long run can be compared.
KernelTables KernelTableSizes(Device& device) {
  KernelTables t;
  if (!device.IsOn()) return t;
  DeviceCore& core = device.Core();
  t.processes = core.processes.Count();
  t.threads = core.scheduler.ThreadCount();
  // Registry keys have a handle table of their own, so both are added.
  t.handles = core.handles.Count() + core.registry->OpenHandleCount();
  t.windows = core.windows->Count();
  t.windowClasses = core.windows->ClassCount();
  t.timers = core.windows->TimerCount();
  t.modules = core.modules->ImageCount();
  // The map holds weak pointers, and a name can remain after its event has gone. Entries that have
  // expired are not counted.
  t.namedEvents = static_cast<size_t>(std::count_if(core.namedEvents.begin(), core.namedEvents.end(),
                                                    [](const auto& entry) { return !entry.second.expired(); }));
  t.openFiles = core.files->Open().Count();
  t.gdiObjects = core.gdi->objects.size() + core.gdi->dcs.size() + core.gdi->icons.size() + core.gdi->images.size();
  t.localBlocks = core.localBlocks.size();
  return t;
}

}  // namespace kel
