// The files that are open on the phone, through CreateFileW handles and _wfopen streams, by the
// host file each one is. While a file is open it can be neither renamed nor deleted, as the
// phone refuses (ERROR_SHARING_VIOLATION), and a folder that holds an open file cannot be
// moved. A process's handles close with it; the streams it opened are closed here at its end.
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_map>

#include <plat/types.h>

namespace kel {

class OpenFiles {
 public:
  OpenFiles() = default;
  ~OpenFiles();
  OpenFiles(const OpenFiles&) = delete;
  OpenFiles& operator=(const OpenFiles&) = delete;

  // An open file, named by what holds it open (a file handle's object, a stream's cookie); the
  // phone path is canonical. A stream is closed at its owner's end.
  void Add(const void* holder, const struct stat& info, std::u16string_view phonePath, DWORD owner,
           FILE* stream = nullptr);
  void Remove(const void* holder);

  bool IsOpen(const struct stat& info) const;
  // True when an open file lies inside the folder (canonical phone path).
  bool AnyInside(std::u16string_view folder) const;
  // Closes the streams the process left open.
  void CloseStreamsOf(DWORD owner);
  size_t Count() const { return open_.size(); }

 private:
  struct Entry {
    dev_t device;
    ino_t inode;
    std::u16string folded;  // the phone path, upper case
    DWORD owner;
    FILE* stream;
  };
  std::unordered_map<const void*, Entry> open_;
};

}  // namespace kel
