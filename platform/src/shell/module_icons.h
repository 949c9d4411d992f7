// The first icon of each module file, decoded once: menus and the task manager ask the shell for
// the icons of the same programs at every opening. An icon is kept by the host file it came from
// and holds while the file keeps the size and times it had when it was read, so a program
// installed again shows its new icon.
#pragma once

#include <sys/stat.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "files/host_io.h"
#include <kel/surface.h>

namespace kel {

class ModuleIcons {
 public:
  // The icon of a module file (its canonical phone path and what the host says of it now) at
  // size x size pixels; false when the file is no module or has no icon.
  bool Get(const std::u16string& phonePath, const struct stat& file, int size, Surface* icon);

 private:
  struct Stamp {
    off_t bytes;
    struct timespec written;
    struct timespec changed;
    bool operator==(const Stamp& other) const;
  };
  struct Entry {
    Stamp stamp{};
    bool found = false;
    Surface picture;             // as decoded
    std::vector<Surface> sized;  // resampled, one per size asked for
  };
  // Stale entries of files gone meanwhile go when the table grows this large.
  static constexpr size_t kMostEntries = 512;

  // By the host file: its identity is what the caller's look at it gave, without hashing a path.
  std::unordered_map<HostFileId, Entry, HostFileIdHash> entries_;
};

}  // namespace kel
