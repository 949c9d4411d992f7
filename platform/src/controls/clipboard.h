// The phone's one clipboard: data blocks by format, open to one thread at a time.
#pragma once

#include <map>

#include <plat/types.h>

namespace kel {

class Clipboard {
 public:
  bool Open(DWORD thread, HWND owner);
  bool Close(DWORD thread);
  bool Empty(DWORD thread);
  // Takes the LocalAlloc block over (it stays until the clipboard is emptied); null on refusal.
  HANDLE Set(DWORD thread, UINT format, HANDLE data);
  HANDLE Get(DWORD thread, UINT format) const;
  bool Has(UINT format) const { return data_.count(format) != 0; }
  // A thread that ends with the clipboard open closes it.
  void ThreadEnded(DWORD thread);

 private:
  DWORD opener_ = 0;
  HWND owner_;
  std::map<UINT, uint32_t> data_;  // format -> the block's handle value
};

inline constexpr size_t kMaxClipboardFormats = 32;

}  // namespace kel
