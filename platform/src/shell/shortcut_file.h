// Shortcut files: one line "N#target", N the number of characters after '#'.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>
#include <unordered_map>

#include "files/host_io.h"

namespace kel {

// The texts of shortcut files, read once: menus ask the shell about the same shortcuts at every
// opening. A shortcut's text is kept by the host file it came from and holds while the file
// keeps the size and times it had; only a file whose last change lay a tick of the host's clock
// before the reading is kept, since a change within the same tick could leave its times as they
// were.
class ShortcutTexts {
 public:
  // As ReadShortcutFile.
  bool Read(std::u16string_view path, std::u16string* target);

 private:
  struct Entry {
    off_t bytes;
    struct timespec written;
    struct timespec changed;
    std::u16string text;  // the shortcut's target
  };
  // Stale entries of files gone meanwhile go when the table grows this large.
  static constexpr size_t kMostEntries = 512;

  std::unordered_map<HostFileId, Entry, HostFileIdHash> entries_;
};

// The text after '#' of a shortcut file (at most N characters, the line end dropped). False when
// the file cannot be read or is not a shortcut.
bool ReadShortcutFile(std::u16string_view path, std::u16string* target);
// Parses the bytes of a shortcut file (UTF-8).
bool ParseShortcut(std::string_view bytes, std::u16string* target);
// Writes the shortcut whole (written, flushed to the storage and closed), else leaves none and
// returns false with the last error set.
bool WriteShortcutFile(std::u16string_view path, std::u16string_view target);

}  // namespace kel
