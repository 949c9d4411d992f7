// How much the phone's kernel holds, for tests that check that long use keeps it flat: what a
// program leaves behind when it ends must go with it.
#pragma once

#include <cstddef>

#include <kel/device.h>

namespace kel {

struct KernelTables {
  size_t processes = 0;  // running, or ended and still referred to by a handle
  size_t threads = 0;    // with a host thread: running, ready, blocked or stopped for good
  size_t handles = 0;  // of kernel objects and registry keys
  size_t windows = 0;
  size_t windowClasses = 0;
  size_t timers = 0;
  size_t modules = 0;  // module images mapped from the phone's storage
  size_t namedEvents = 0;
  size_t openFiles = 0;  // files open through CreateFileW or _wfopen
  size_t gdiObjects = 0;  // objects, device contexts, icons and images of the drawing layer
  size_t localBlocks = 0;
};

// The sizes of the tables of the phone that is on (all zero while it is off).
KernelTables KernelTableSizes(Device& device);

}  // namespace kel
