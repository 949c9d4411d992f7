// The folded names of the host folders that paths were resolved in, so that resolving a path in
// a folder of thousands of entries does not read the whole folder again for every part. An index
// follows its folder through the folder's change time; a name it does not hold is looked for
// again on the host while that time is too recent to tell a later change from the one it saw.
// What the phone itself adds to a folder it has just resolved a path in is noted in the index
// instead, so that filling a folder with thousands of files stays linear; only the host adding a
// name that differs in case alone, within the same tick of its clock, goes unseen then.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <unordered_map>

#include "files/host_io.h"

namespace kel {

// The phone's name for a host name; false when the phone cannot spell it.
bool PhoneNameOf(const char* hostName, std::u16string* name);
// True when two looks at a folder saw the same folder with the same entries: any change of its
// entries moves its times.
bool SameFolder(const struct stat& a, const struct stat& b);

class FolderIndex {
 public:
  // The host name of the entry of a host folder that a folded phone name names. Of host names
  // that differ only in case, which the phone cannot tell apart, the lowest in byte order wins.
  // *seen (when given) is the folder as the answer holds for it.
  bool Find(const std::string& folder, const std::u16string& folded, std::string* hostName,
            struct stat* seen = nullptr);
  // The phone made an entry in a folder in which it has just looked for the name. (Any other
  // change moves the folder's time, and the folder is read again when next needed.)
  void Added(const std::filesystem::path& folder, const std::string& hostName);
  // How many times a whole folder was read, for the tests of what that costs.
  size_t Reads() const { return reads_; }

 private:
  struct Names {
    struct stat folder {};       // the folder as it was read
    struct timespec readAt {};   // when it was read
    std::unordered_map<std::u16string, std::string> byFolded;
    bool ownChange = false;  // the folder's last change was the phone's own, noted here
  };
  bool Read(const std::string& folder, Names* names);

  std::mutex mutex_;
  size_t reads_ = 0;
  std::unordered_map<HostFileId, Names, HostFileIdHash> folders_;  // by the folder's identity
};

}  // namespace kel
