/*
 * Turns phone paths into entries below one host folder and joins the host's file modes with the
 * attributes the device stores itself. Resolve first tries Recall, which trusts an earlier result
 * only while every folder on the way is unchanged; otherwise it walks the path part by part
 * through the name index and hands an existing result to Remember. The table of resolved paths
 * changes even in const methods, so a mutex guards it. Code that creates an entry calls Added
 * afterwards to tell the name index. Most attribute methods normalize their path first, but
 * Attributes and KeepsAttributesAtOrBelow expect a canonical one.
 */
#include "files/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "core/device_core.h"
#include "files/host_io.h"
#include <plat/files.h>
#include <plat/kernel.h>
#include <plat/text.h>

namespace kel {

namespace {

// The longest name a host folder entry can have, in bytes.
constexpr size_t kHostNameMax = 255;
// Resolved paths kept; more start the table over.
constexpr size_t kMostResolved = 128;

// unique_ptr calls this only for a non-null pointer, so a failed opendir needs no special case.
struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};
using UniqueDir = std::unique_ptr<DIR, DirCloser>;

// The parts of a canonical phone path.
std::vector<std::u16string_view> PartsOf(std::u16string_view canonical) {
  std::vector<std::u16string_view> parts;
  // Starts behind the leading backslash: \Windows\a.txt gives the parts at 1 to 7 and 9 to 13,
  // while the root and an empty string give none. The views point into the caller's string, which
  // must outlive them.
  size_t start = 1;
  while (start < canonical.size()) {
    size_t end = canonical.find(u'\\', start);
    if (end == std::u16string_view::npos) end = canonical.size();
    parts.push_back(canonical.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

}  // namespace

FileSystem::FileSystem(Device& device, std::filesystem::path root, std::filesystem::path attributeFile)
    : root_(std::move(root)), attributes_(device, std::move(attributeFile)) {
  std::error_code ec;
  // Must be asked before create_directories, after which the root exists in any case.
  firstBoot_ = !std::filesystem::exists(root_, ec) || std::filesystem::is_empty(root_, ec);
  std::filesystem::create_directories(root_, ec);
  attributes_.Load();
}

FileSystem::~FileSystem() = default;

void FileSystem::LayOutStandardFolders() {
  static constexpr const char16_t* kFolders[] = {
      u"\\Windows",      u"\\Windows\\StartUp", u"\\Windows\\Start Menu", u"\\Windows\\Start Menu\\Programs",
      u"\\My Documents", u"\\Program Files",    u"\\Storage Card",        u"\\Temp",
  };
  for (const char16_t* folder : kFolders) MakeFolders(folder);
  // The storage card shows as a temporary folder, which is how programs tell it from others.
  SetExtraAttributes(u"\\Storage Card", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY);
}

// SameFolder takes two stat structures, so the four remembered fields are put back into one.
bool FileSystem::Folder::Unchanged(const struct stat& now) const {
  struct stat seen {};
  seen.st_dev = device;
  seen.st_ino = inode;
  seen.st_mtim = modified;
  seen.st_ctim = changed;
  return SameFolder(seen, now);
}

bool FileSystem::Recall(std::u16string_view phonePath, HostEntry* entry) const {
  // Held to the end, because e refers into the table and its info is refreshed in place.
  std::lock_guard lock(resolvedMutex_);
  auto it = resolved_.find(phonePath);
  if (it == resolved_.end()) return false;
  HostEntry& e = it->second.entry;
  char folder[PATH_MAX];
  // A host path too long for the buffer is no error; Resolve just walks it in full.
  if (e.host.size() >= sizeof folder) return false;
  struct stat now {};
  bool root = true;  // the device root may sit behind a host link; no folder inside it may
  for (const Folder& f : it->second.folders) {
    // Each folder's path is a prefix of the entry's: for /r/Windows/a.txt the lengths 2 and 10
    // give /r and /r/Windows.
    e.host.copy(folder, f.length);
    folder[f.length] = 0;
    if ((root ? ::stat(folder, &now) : ::lstat(folder, &now)) != 0 || !f.Unchanged(now)) return false;
    root = false;
  }
  // The same name in unchanged folders; the entry itself may have been written, or removed.
  if (::lstat(e.host.c_str(), &now) != 0 || (!S_ISREG(now.st_mode) && !S_ISDIR(now.st_mode))) return false;
  e.info = now;
  *entry = e;
  return true;
}

void FileSystem::Remember(std::u16string_view phonePath, const HostEntry& entry, std::vector<Folder> folders) const {
  std::lock_guard lock(resolvedMutex_);
  // Only a new path can overflow the table; refreshing one already in it clears nothing.
  if (resolved_.size() >= kMostResolved && resolved_.find(phonePath) == resolved_.end()) resolved_.clear();
  ResolvedPath& kept = resolved_[std::u16string(phonePath)];
  kept.entry = entry;
  kept.folders = std::move(folders);
}

bool FileSystem::Resolve(std::u16string_view phonePath, HostEntry* entry, DWORD* error) const {
  if (Recall(phonePath, entry)) return true;
  HostEntry e;
  if (!Normalize(phonePath, &e.phone)) {
    *error = ERROR_INVALID_NAME;
    return false;
  }
  // The host path grows as a plain text: appending to a filesystem path parses it again each time.
  std::string host = root_.native();
  // The root itself may sit behind a host link (a temporary folder often does); what is inside
  // it may not.
  if (::stat(host.c_str(), &e.info) != 0 || !S_ISDIR(e.info.st_mode)) {
    *error = ERROR_PATH_NOT_FOUND;
    return false;
  }
  // The walk starts at the root as an existing folder, so the first part passes the directory
  // check.
  e.exists = true;
  std::vector<Folder> folders;
  for (std::u16string_view part : PartsOf(e.phone)) {
    // Reached with a part still to come, so a missing entry or a plain file here ends the walk.
    // Only the last part of a path may be missing.
    if (!e.IsDirectory()) {
      *error = ERROR_PATH_NOT_FOUND;
      return false;
    }
    std::string hostName;
    struct stat folder {};
    const bool found = names_.Find(host, FoldCase(part), &hostName, &folder);
    // The length is taken before the part is appended, so it measures the folder searched and not
    // the entry found in it.
    folders.push_back(Folder{host.size(), folder.st_dev, folder.st_ino, folder.st_mtim, folder.st_ctim});
    if (!found) {
      hostName = ToUtf8(part);
      // The host counts bytes, not characters: 100 characters of three UTF-8 bytes each make 300
      // and are refused.
      if (hostName.size() > kHostNameMax) {
        *error = ERROR_INVALID_NAME;
        return false;
      }
    }
    // Only a host path that is itself "/" ends in a slash already.
    if (host.back() != '/') host += '/';
    host += hostName;
    if (!found || ::lstat(host.c_str(), &e.info) != 0) {  // not there, or gone meanwhile
      e.exists = false;
      e.info = {};
      continue;
    }
    // Links could lead anywhere on the host, and devices or pipes could hang the phone.
    if (!S_ISREG(e.info.st_mode) && !S_ISDIR(e.info.st_mode)) {
      *error = ERROR_ACCESS_DENIED;
      return false;
    }
  }
  e.host = std::move(host);
  // Recall needs an existing entry and at least one folder to compare, so missing entries and the
  // root are not kept. Remember copies e, which is moved out only afterwards.
  if (e.exists && !folders.empty()) Remember(phonePath, e, std::move(folders));
  *entry = std::move(e);
  return true;
}

bool FileSystem::HostPath(std::u16string_view phonePath, std::filesystem::path* host, DWORD* error) const {
  HostEntry entry;
  if (!Resolve(phonePath, &entry, error)) return false;
  *host = std::move(entry.host);
  return true;
}

bool FileSystem::List(const HostEntry& folder, std::vector<FolderEntry>* entries, DWORD* error) const {
  entries->clear();
  UniqueDir dir(folder.IsDirectory() ? ::opendir(folder.host.c_str()) : nullptr);
  if (!dir) {
    *error = folder.IsDirectory() ? ErrorFromErrno(errno) : ERROR_PATH_NOT_FOUND;
    return false;
  }
  std::map<std::u16string, FolderEntry> byName;  // by folded name: sorted, one per phone name
  std::u16string name;
  while (const dirent* d = ::readdir(dir.get())) {
    if (!PhoneNameOf(d->d_name, &name)) continue;
    FolderEntry& e = byName[FoldCase(name)];
    // Host names that differ only in case share one phone name. The smaller in byte order wins, so
    // of a.txt and A.txt the phone shows A.txt whatever order readdir gives.
    if (e.hostName.empty() || std::strcmp(d->d_name, e.hostName.c_str()) < 0) {
      e.name = name;
      e.hostName = d->d_name;
    }
  }
  // The root's backslash is the separator itself, so it counts as 0 and the 1 below is not added
  // twice.
  const size_t folderLength = folder.IsRoot() ? 0 : folder.phone.size();
  for (auto& [folded, e] : byName) {
    if (folderLength + 1 + e.name.size() >= MAX_PATH) continue;  // no phone path reaches it
    // An entry that vanished since readdir is skipped and does not fail the listing.
    if (::fstatat(::dirfd(dir.get()), e.hostName.c_str(), &e.info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(e.info.st_mode) && !S_ISDIR(e.info.st_mode)) continue;
    entries->push_back(std::move(e));
  }
  return true;
}

DWORD FileSystem::Attributes(std::u16string_view phonePath, const struct stat& info, bool kept) const {
  DWORD attributes = S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0;
  // Only the owner's write bit counts: mode 0464 is read-only to the phone although the group may
  // write.
  if (!(info.st_mode & S_IWUSR)) attributes |= FILE_ATTRIBUTE_READONLY;
  if (kept && phonePath.size() > 1) attributes |= attributes_.Get(phonePath);  // canonical already
  return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

bool FileSystem::KeepsAttributesAtOrBelow(std::u16string_view phonePath) const {
  return attributes_.AnyAtOrBelow(phonePath, AttributeStore::kKept);
}

DWORD FileSystem::ExtraAttributes(std::u16string_view phonePath) const {
  std::u16string canonical;
  if (!Normalize(phonePath, &canonical) || canonical.size() == 1) return 0;
  return attributes_.Get(canonical);
}

void FileSystem::SetExtraAttributes(std::u16string_view phonePath, DWORD attributes) {
  std::u16string canonical;
  // A path that does not normalize and the root are both passed over silently, as the root has no
  // stored attributes.
  if (!Normalize(phonePath, &canonical) || canonical.size() == 1) return;
  attributes_.Set(canonical, attributes);
}

void FileSystem::MoveExtraAttributes(std::u16string_view from, std::u16string_view to) {
  std::u16string source, target;
  if (!Normalize(from, &source) || !Normalize(to, &target) || source.size() == 1 || target.size() == 1) return;
  attributes_.Move(source, target);
}

void FileSystem::ForgetExtraAttributes(std::u16string_view phonePath) {
  std::u16string canonical;
  // Everything lies below the root, so forgetting it would empty the whole store.
  if (!Normalize(phonePath, &canonical) || canonical.size() == 1) return;
  attributes_.Forget(canonical);
}

bool FileSystem::HoldsRom(std::u16string_view phonePath) const {
  std::u16string canonical;
  // Unlike its neighbours this accepts the root, for which it asks about the whole store.
  return Normalize(phonePath, &canonical) && attributes_.AnyAtOrBelow(canonical, FILE_ATTRIBUTE_INROM);
}

bool FileSystem::MakeFolders(const std::u16string& canonical) {
  std::u16string prefix;
  for (std::u16string_view part : PartsOf(canonical)) {
    prefix += u'\\';
    prefix += part;
    HostEntry e;
    DWORD error = 0;
    // Each prefix is resolved only after the one before it was made, since Resolve fails below a
    // missing folder.
    if (!Resolve(prefix, &e, &error)) return false;
    if (e.exists && !e.IsDirectory()) return false;
    if (e.exists) continue;
    // EEXIST means that something else made the entry since it was resolved, so the loop goes on.
    if (::mkdir(e.host.c_str(), 0755) == 0)
      Added(e);
    else if (errno != EEXIST)
      return false;
  }
  return true;
}

bool FileSystem::PutFile(std::u16string_view phonePath, const void* data, size_t size, DWORD extraAttributes) {
  std::u16string canonical;
  if (!Normalize(phonePath, &canonical) || canonical.size() == 1) return false;
  // For a file directly in the root the folder part is empty, and MakeFolders succeeds with
  // nothing to do.
  if (!MakeFolders(canonical.substr(0, canonical.find_last_of(u'\\')))) return false;
  HostEntry e;
  DWORD error = 0;
  if (!Resolve(canonical, &e, &error) || e.IsDirectory()) return false;
  UniqueFd fd(::open(e.host.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644));
  if (fd.Valid() && !e.exists) Added(e);
  size_t written = 0;
  if (!fd.Valid() || !WriteAll(fd.Get(), data, size, &written)) return false;
  StampWritten(fd.Get());
  // Stored only once all bytes are written, so a failed write leaves the attributes as they were.
  attributes_.Set(canonical, extraAttributes);
  return true;
}

}  // namespace kel
