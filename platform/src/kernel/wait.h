// Waiting for kernel objects together with something that is no object: a thread's message
// queue, for MsgWaitForMultipleObjectsEx.
#pragma once

#include <functional>

#include "kernel/scheduler.h"
#include <plat/types.h>

namespace kel {

struct OtherWake {
  WaitChannel* channel;          // wakes when it may have become ready
  std::function<bool()> ready;   // true: the wait ends with WAIT_OBJECT_0 + count
  std::function<Time()> nextDue;  // when it becomes ready by itself (kNever: not by itself)
};

// WaitForMultipleObjects for count objects (0 to 64), which other, when given, also ends.
DWORD WaitForObjectsOr(DWORD count, const HANDLE* objects, BOOL waitAll, DWORD milliseconds, const OtherWake* other);

}  // namespace kel
