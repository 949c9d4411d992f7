/*
 * Keeps one data block per format and lets one thread at a time work on them. A thread opens the
 * clipboard, then empties, sets or gets, then closes it; opener_ holds its id, with 0 for closed,
 * and calls from other threads are refused with an error code. Blocks handed over stay in data_
 * after closing and after their maker ends. The API functions at the end pass the calling thread's
 * id to the shared Clipboard.
 */
#include "controls/clipboard.h"

#include "controls/controls.h"
#include "core/device_core.h"
#include <plat/kernel.h>
#include <plat/text.h>

namespace kel {

namespace {

bool Refuse(DWORD error) {
  SetLastError(error);
  return false;
}

HANDLE NoHandle(DWORD error) {
  SetLastError(error);
  return HANDLE();
}

}  // namespace

bool Clipboard::Open(DWORD thread, HWND owner) {
  // The thread that has it open may open it again; that only replaces the owner, and one Close
  // still ends it.
  if (opener_ && opener_ != thread) return Refuse(ERROR_ACCESS_DENIED);
  opener_ = thread;
  owner_ = owner;
  return true;
}

bool Clipboard::Close(DWORD thread) {
  // The test for thread 0 matters because a closed clipboard has opener_ 0, which would otherwise
  // match.
  if (opener_ != thread || !thread) return Refuse(ERROR_INVALID_PARAMETER);
  opener_ = 0;
  return true;
}

bool Clipboard::Empty(DWORD thread) {
  if (opener_ != thread || !thread) return Refuse(ERROR_ACCESS_DENIED);
  for (const auto& [format, block] : data_) LocalFree(HLOCAL(block));
  data_.clear();
  return true;
}

HANDLE Clipboard::Set(DWORD thread, UINT format, HANDLE data) {
  if (opener_ != thread || !thread) return NoHandle(ERROR_ACCESS_DENIED);
  DeviceCore& core = Core();
  auto block = core.localBlocks.find(data.value);
  // The limit counts formats, not calls: with 32 held, a new format is refused but one already
  // there can still be replaced.
  if (!format || block == core.localBlocks.end() || (!data_.count(format) && data_.size() >= kMaxClipboardFormats))
    return NoHandle(ERROR_INVALID_PARAMETER);
  if (format == CF_UNICODETEXT) {
    // A text must end within its block, so that readers never run past it.
    const auto* text = static_cast<const WCHAR*>(block->second.data);
    // Whole units only: a 7-byte block has 3, and one of them must be the closing zero.
    const size_t units = block->second.size / sizeof(WCHAR);
    if (wcsnlen(text, units) >= units) return NoHandle(ERROR_INVALID_DATA);
  }
  // The block now belongs to the phone, not to the process that made it.
  if (auto p = core.processes.Find(block->second.owner)) p->localBytes -= block->second.size;
  block->second.owner = 0;
  // Setting the same block again under its format must not free it, as data_ goes on holding that
  // handle.
  if (auto old = data_.find(format); old != data_.end() && old->second != data.value) LocalFree(HLOCAL(old->second));
  data_[format] = data.value;
  return data;
}

HANDLE Clipboard::Get(DWORD thread, UINT format) const {
  if (opener_ != thread || !thread) return NoHandle(ERROR_ACCESS_DENIED);
  auto it = data_.find(format);
  // A format that is not there gives null without setting an error. The block still belongs to the
  // clipboard.
  return it == data_.end() ? HANDLE() : HANDLE(it->second);
}

void Clipboard::ThreadEnded(DWORD thread) {
  if (opener_ == thread) opener_ = 0;
}

}  // namespace kel

using namespace kel;

BOOL OpenClipboard(HWND owner) { return TheControls().clipboard.Open(GetCurrentThreadId(), owner) ? TRUE : FALSE; }
BOOL CloseClipboard() { return TheControls().clipboard.Close(GetCurrentThreadId()) ? TRUE : FALSE; }
BOOL EmptyClipboard() { return TheControls().clipboard.Empty(GetCurrentThreadId()) ? TRUE : FALSE; }
HANDLE SetClipboardData(UINT format, HANDLE data) {
  return TheControls().clipboard.Set(GetCurrentThreadId(), format, data);
}
HANDLE GetClipboardData(UINT format) { return TheControls().clipboard.Get(GetCurrentThreadId(), format); }
BOOL IsClipboardFormatAvailable(UINT format) { return TheControls().clipboard.Has(format) ? TRUE : FALSE; }
