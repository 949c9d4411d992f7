// The phone's storage: phone paths ("\My Documents\a.txt", case-insensitive, backslashes) mapped
// onto one host folder, the device root, which no path can leave. Attributes the host cannot hold
// (in ROM, hidden, temporary) are kept by the device in a file of its own.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "files/attribute_store.h"
#include "files/folder_index.h"
#include "files/open_files.h"
#include <plat/types.h>

namespace kel {

class Device;

// What a phone path names on the host.
struct HostEntry {
  std::u16string phone;        // the canonical phone path
  std::string host;            // where it is, or would be created (plain text: a path object parses it)
  bool exists = false;
  struct stat info {};         // of the existing entry (never a symbolic link)
  bool IsDirectory() const { return exists && S_ISDIR(info.st_mode); }
  bool IsRoot() const { return phone.size() == 1; }
};

// One entry of a folder as the phone lists it.
struct FolderEntry {
  std::u16string name;  // the phone's name of it
  std::string hostName;
  struct stat info {};
};

class FileSystem {
 public:
  FileSystem(Device& device, std::filesystem::path root, std::filesystem::path attributeFile);
  ~FileSystem();

  // True when the storage held nothing before this power-on (the first boot).
  bool FirstBoot() const { return firstBoot_; }
  // Lays out the standard folders of a new phone.
  void LayOutStandardFolders();

  // The canonical form of a phone path: a leading backslash, single backslashes, no trailing
  // one, "." parts removed. False for a path that is not a phone path (a drive letter, a host
  // path, "..", characters the phone forbids, longer than MAX_PATH).
  static bool Normalize(std::u16string_view path, std::u16string* canonical);
  // True for a name the phone can give an entry (one part of a path).
  static bool ValidName(std::u16string_view name);
  // The same for a search: the last part may hold the wildcards '*' and '?'. Gives the canonical
  // folder and the pattern; the pattern is empty for the root itself.
  static bool NormalizePattern(std::u16string_view path, std::u16string* folder, std::u16string* pattern);
  // The host path of a phone path, each existing part matched without regard to case. The path
  // need not exist (its parent may be created next); a part that is a symbolic link is refused.
  // False with a platform error (ERROR_INVALID_NAME, ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED).
  bool HostPath(std::u16string_view phonePath, std::filesystem::path* host, DWORD* error) const;
  // The same with what is there now.
  bool Resolve(std::u16string_view phonePath, HostEntry* entry, DWORD* error) const;
  // The entries of an existing folder the phone can name, sorted without regard to case. Host
  // entries it cannot reach (symbolic links, devices, names it cannot spell) are left out.
  bool List(const HostEntry& folder, std::vector<FolderEntry>* entries, DWORD* error) const;

  // Attributes of an existing entry (a canonical phone path) as the phone reports them: the
  // host's (directory, read-only) with the device's own; a file with none is "normal". kept is
  // false when the caller knows that the device keeps none for it (KeepsAttributesAtOrBelow).
  DWORD Attributes(std::u16string_view phonePath, const struct stat& info, bool kept = true) const;
  // True when the device keeps attributes of its own for a canonical phone path or anything
  // below it: a listing of a folder without any takes its entries' attributes from the host.
  bool KeepsAttributesAtOrBelow(std::u16string_view phonePath) const;
  // Attributes kept by the device for a phone path (0 when none).
  DWORD ExtraAttributes(std::u16string_view phonePath) const;
  void SetExtraAttributes(std::u16string_view phonePath, DWORD attributes);
  // The device's attributes follow an entry that moved, or go with one that is gone (for a
  // folder, everything below it too).
  void MoveExtraAttributes(std::u16string_view from, std::u16string_view to);
  void ForgetExtraAttributes(std::u16string_view phonePath);
  // True when anything at or below a phone path is in ROM.
  bool HoldsRom(std::u16string_view phonePath) const;

  // The phone made the entry, which did not exist when it was resolved just now.
  void Added(const HostEntry& entry) const {
    const std::filesystem::path host(entry.host);
    names_.Added(host.parent_path(), host.filename().string());
  }
  size_t FolderReads() const { return names_.Reads(); }

  // The files programs have open.
  OpenFiles& Open() { return open_; }
  const OpenFiles& Open() const { return open_; }

  // Writes a file (creating its folders) as the phone's own, e.g. a built-in program in ROM.
  bool PutFile(std::u16string_view phonePath, const void* data, size_t size, DWORD extraAttributes);

 private:
  // Creates every missing folder of a canonical phone path.
  bool MakeFolders(const std::u16string& canonical);

  // A path resolved to an existing entry, with each folder on the way as its name was looked up
  // there. While every one of those folders is unchanged the path names the same entry, which is
  // looked at anew; any change of a folder's entries moves its times.
  struct Folder {
    size_t length;  // of its host path, which begins the entry's
    // The folder as seen: what SameFolder compares.
    dev_t device;
    ino_t inode;
    struct timespec modified;
    struct timespec changed;
    bool Unchanged(const struct stat& now) const;
  };
  struct ResolvedPath {
    HostEntry entry;
    std::vector<Folder> folders;  // from the device root down
  };
  // The entry of a path resolved before whose folders did not change; false when there is none.
  bool Recall(std::u16string_view phonePath, HostEntry* entry) const;
  void Remember(std::u16string_view phonePath, const HostEntry& entry, std::vector<Folder> folders) const;

  std::filesystem::path root_;
  AttributeStore attributes_;
  mutable FolderIndex names_;
  mutable std::mutex resolvedMutex_;
  // By the path as it was given, so that a path seen before needs neither checking nor folding.
  mutable std::unordered_map<std::u16string, ResolvedPath, PathHash, std::equal_to<>> resolved_;
  OpenFiles open_;
  bool firstBoot_ = false;
};

}  // namespace kel
