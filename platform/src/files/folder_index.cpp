/*
 * Finds the host's spelling of a folded phone name, at the cost of one stat and one hash lookup
 * while the folder is unchanged. Find knows a folder by device and inode and has Read list it when
 * it is new or its times have moved. Added enters a name the phone made and takes over the
 * folder's new times, so that the next Find need not list it again. Find and Added hold mutex_
 * throughout, and Read counts on Find's lock.
 */
#include "files/folder_index.h"

#include <dirent.h>
#include <time.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/device_core.h"
#include "files/file_system.h"
#include "files/host_io.h"
#include <plat/text.h>

namespace kel {

namespace {

// Folders whose names are kept; more start the index over.
constexpr size_t kMaxFolders = 64;

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};
using UniqueDir = std::unique_ptr<DIR, DirCloser>;

long long Nanoseconds(const timespec& t) { return t.tv_sec * 1'000'000'000LL + t.tv_nsec; }

// The folded form of a host name, without conversions for the ASCII names most folders hold.
bool FoldedName(const char* hostName, std::u16string* folded) {
  std::string_view bytes(hostName);
  // The cast matters where char is signed: a byte such as 0xC3 would be negative there and pass
  // for ASCII.
  if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    folded->resize(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
      const char c = bytes[i];
      (*folded)[i] = static_cast<char16_t>(c >= 'a' && c <= 'z' ? c - 32 : c);
    }
    return true;
  }
  std::u16string name;
  if (!PhoneNameOf(hostName, &name)) return false;
  *folded = FoldCase(name);
  return true;
}

}  // namespace

bool SameFolder(const struct stat& a, const struct stat& b) {
  // The change time is compared as well because a program can set the modification time back, but
  // not this one.
  return a.st_ino == b.st_ino && a.st_dev == b.st_dev && Nanoseconds(a.st_mtim) == Nanoseconds(b.st_mtim) &&
         Nanoseconds(a.st_ctim) == Nanoseconds(b.st_ctim);
}

bool PhoneNameOf(const char* hostName, std::u16string* name) {
  std::string_view bytes(hostName);
  if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    name->assign(bytes.begin(), bytes.end());
    return FileSystem::ValidName(*name);
  }
  *name = ToUtf16(bytes);
  return ToUtf8(*name) == bytes && FileSystem::ValidName(*name);  // a name that is not UTF-8 has no phone spelling
}

bool FolderIndex::Read(const std::string& folder, Names* names) {
  ++reads_;
  names->byFolded.clear();
  names->ownChange = false;
  ::clock_gettime(CLOCK_REALTIME, &names->readAt);
  // The times are taken before the listing, so a change made during it leaves the folder newer
  // than the index and the next Find reads again.
  if (::stat(folder.c_str(), &names->folder) != 0) return false;
  UniqueDir dir(::opendir(folder.c_str()));
  if (!dir) return false;
  std::u16string folded;
  while (const dirent* d = ::readdir(dir.get())) {
    if (!std::strcmp(d->d_name, ".") || !std::strcmp(d->d_name, "..") || !FoldedName(d->d_name, &folded)) continue;
    auto [it, added] = names->byFolded.try_emplace(folded, d->d_name);
    // README and Readme share one key; README wins, as 'E' sorts before 'e', whatever order
    // readdir gives them in.
    if (!added && std::strcmp(d->d_name, it->second.c_str()) < 0) it->second = d->d_name;
  }
  return true;
}

bool FolderIndex::Find(const std::string& folder, const std::u16string& folded, std::string* hostName,
                       struct stat* seen) {
  std::lock_guard lock(mutex_);
  struct stat now {};
  if (::stat(folder.c_str(), &now) != 0) return false;
  const HostFileId key{now.st_dev, now.st_ino};
  auto it = folders_.find(key);
  if (it == folders_.end() || !SameFolder(it->second.folder, now)) {
    // Only a folder not yet held can trigger this; one that merely changed is read again in its
    // place.
    if (it == folders_.end() && folders_.size() >= kMaxFolders) folders_.clear();
    it = folders_.try_emplace(key).first;
    if (!Read(folder, &it->second)) {
      folders_.erase(it);
      return false;
    }
  } else if (!it->second.byFolded.count(folded) && !it->second.ownChange &&
             Nanoseconds(it->second.readAt) - Nanoseconds(it->second.folder.st_mtim) < kHostTimeTickNs) {
    // For a folder changed at 10.000 s and read at 10.020 s, a miss lists it again; read at 10.060
    // s, the miss stands.
    Read(folder, &it->second);  // read so soon after a change that another may have come unseen
  }
  // Set for a miss too, so false with *seen filled means that the folder was examined and lacks
  // the name.
  if (seen) *seen = it->second.folder;
  auto name = it->second.byFolded.find(folded);
  if (name == it->second.byFolded.end()) return false;
  *hostName = name->second;
  return true;
}

void FolderIndex::Added(const std::filesystem::path& folder, const std::string& hostName) {
  std::lock_guard lock(mutex_);
  struct stat now {};
  if (::stat(folder.c_str(), &now) != 0) return;
  auto it = folders_.find(HostFileId{now.st_dev, now.st_ino});
  if (it == folders_.end()) return;
  std::u16string folded;
  // Without the new times the next Find would take the phone's own change for a foreign one and
  // list the folder again.
  it->second.folder = now;
  if (!FoldedName(hostName.c_str(), &folded)) {
    folders_.erase(it);
    return;
  }
  auto [name, added] = it->second.byFolded.try_emplace(folded, hostName);
  if (!added && hostName < name->second) name->second = hostName;
  // Misses now stand without a second listing, until Read clears the flag.
  it->second.ownChange = true;
}

}  // namespace kel
