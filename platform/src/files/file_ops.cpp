// Folders, copies, moves, deletions and attributes of the phone's files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "files/api_support.h"
#include "files/host_io.h"

using namespace kel;

namespace {

// Compares device and inode rather than names, so two spellings of one path, or two hard links to
// one file, count as the same entry.
bool SameEntry(const HostEntry& a, const HostEntry& b) {
  return a.exists && b.exists && a.info.st_dev == b.info.st_dev && a.info.st_ino == b.info.st_ino;
}

// True when path lies inside folder (both canonical).
bool Inside(const std::u16string& path, const std::u16string& folder) {
  std::u16string p = FoldCase(path), f = FoldCase(folder);
  // The backslash after the prefix keeps neighbours apart: \AB begins with \A but has B at index
  // 2, so it is not inside, while \A\x is.
  return p.size() > f.size() && p.compare(0, f.size(), f) == 0 && p[f.size()] == u'\\';
}

// Copies the bytes, the host mode and the times of one open file onto another.
bool CopyContents(int from, int to, const struct stat& source) {
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    size_t got = 0, put = 0;
    if (!ReadAll(from, buffer.data(), buffer.size(), &got)) return false;
    if (got == 0) break;
    if (!WriteAll(to, buffer.data(), got, &put)) return false;
  }
  // The times go on after the last write, which would move them again. The mode is set through the
  // open descriptor, so a source of mode 0444 gives a read-only copy without hindering the writes
  // before it.
  const struct timespec times[2] = {source.st_atim, source.st_mtim};
  return ::fchmod(to, source.st_mode & 0777) == 0 && ::futimens(to, times) == 0;
}

}  // namespace

BOOL CreateDirectoryW(LPCWSTR path, LPVOID) {
  HostEntry e;
  if (!ResolveArgument(path, &e)) return FALSE;
  if (e.exists) return Fail(ERROR_ALREADY_EXISTS, FALSE);
  // ENOENT from mkdir speaks of a missing parent, not of the new folder, so it becomes the error
  // for a path.
  if (::mkdir(e.host.c_str(), 0755) != 0) return Fail(errno == ENOENT ? DWORD{ERROR_PATH_NOT_FOUND} : ErrorFromErrno(errno), FALSE);
  Files().Added(e);
  // Attributes still stored under this name belong to an earlier entry and would otherwise show on
  // the new folder.
  Files().ForgetExtraAttributes(e.phone);
  return TRUE;
}

BOOL RemoveDirectoryW(LPCWSTR path) {
  HostEntry e;
  if (!ResolveArgument(path, &e)) return FALSE;
  if (!e.exists) return Fail(ERROR_FILE_NOT_FOUND, FALSE);
  if (e.IsRoot() || !e.IsDirectory() || Files().HoldsRom(e.phone)) return Fail(ERROR_ACCESS_DENIED, FALSE);
  // rmdir removes only an empty folder, so no listing is needed first. POSIX lets a host report a
  // full one as ENOTEMPTY or EEXIST.
  if (::rmdir(e.host.c_str()) != 0)
    return Fail(errno == ENOTEMPTY || errno == EEXIST ? DWORD{ERROR_DIR_NOT_EMPTY} : ErrorFromErrno(errno), FALSE);
  Files().ForgetExtraAttributes(e.phone);
  return TRUE;
}

BOOL DeleteFileW(LPCWSTR path) {
  HostEntry e;
  if (!ResolveArgument(path, &e)) return FALSE;
  if (!e.exists) return Fail(ERROR_FILE_NOT_FOUND, FALSE);
  // Folders go with RemoveDirectoryW only.
  if (e.IsDirectory() || (Files().Attributes(e.phone, e.info) & kUnwritable)) return Fail(ERROR_ACCESS_DENIED, FALSE);
  // The host would unlink an open file without complaint, so the phone's own table of open files
  // is asked first.
  if (Files().Open().IsOpen(e.info) || !MayChange(e)) return Fail(ERROR_SHARING_VIOLATION, FALSE);
  if (::unlink(e.host.c_str()) != 0) return Fail(ErrorFromErrno(errno), FALSE);
  Files().ForgetExtraAttributes(e.phone);
  return TRUE;
}

BOOL CopyFileW(LPCWSTR from, LPCWSTR to, BOOL failIfExists) {
  HostEntry source, target;
  if (!ResolveArgument(from, &source) || !ResolveArgument(to, &target)) return FALSE;
  if (!source.exists) return Fail(ERROR_FILE_NOT_FOUND, FALSE);
  if (source.IsDirectory()) return Fail(ERROR_ACCESS_DENIED, FALSE);
  if (target.exists) {
    if (failIfExists) return Fail(ERROR_ALREADY_EXISTS, FALSE);
    // Opening the target truncates it, so copying a file onto itself would empty it before the
    // first read.
    if (SameEntry(source, target)) return Fail(ERROR_SHARING_VIOLATION, FALSE);
    if (target.IsDirectory() || (Files().Attributes(target.phone, target.info) & kUnwritable))
      return Fail(ERROR_ACCESS_DENIED, FALSE);
    if (!MayChange(target)) return FALSE;
  }
  UniqueFd in(::open(source.host.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!in.Valid()) return Fail(ErrorFromErrno(errno), FALSE);
  // For a missing target, O_EXCL makes the open fail if something took the name since it was
  // resolved.
  int flags = O_WRONLY | O_NOFOLLOW | O_CLOEXEC | (target.exists ? O_TRUNC : O_CREAT | O_EXCL);
  UniqueFd out(::open(target.host.c_str(), flags, 0644));
  if (!out.Valid()) return Fail(ErrorFromErrno(errno), FALSE);
  if (!target.exists) Files().Added(target);
  if (!CopyContents(in.Get(), out.Get(), source.info)) {
    // The error is read before Reset and unlink, whose system calls may overwrite errno.
    DWORD error = ErrorFromErrno(errno);
    out.Reset();
    ::unlink(target.host.c_str());  // no half copy stays behind
    Files().ForgetExtraAttributes(target.phone);
    return Fail(error, FALSE);
  }
  // The copy is the user's own, never part of ROM.
  Files().SetExtraAttributes(target.phone, Files().ExtraAttributes(source.phone) & kSettableAttributes);
  return TRUE;
}

BOOL MoveFileW(LPCWSTR from, LPCWSTR to) {
  HostEntry source, target;
  if (!ResolveArgument(from, &source) || !ResolveArgument(to, &target)) return FALSE;
  if (!source.exists) return Fail(ERROR_FILE_NOT_FOUND, FALSE);
  // Moving \A to \A\B would put a folder inside itself. Inside is false for equal or respelled
  // paths, so those go on to the checks below.
  if (source.IsRoot() || Files().HoldsRom(source.phone) || Inside(target.phone, source.phone))
    return Fail(ERROR_ACCESS_DENIED, FALSE);
  if (source.phone == target.phone) return TRUE;
  // Neither an open file nor a folder holding one moves.
  if ((!source.IsDirectory() && Files().Open().IsOpen(source.info)) ||
      (source.IsDirectory() && Files().Open().AnyInside(source.phone)))
    return Fail(ERROR_SHARING_VIOLATION, FALSE);
  // A new spelling of the same name renames it; anything else there stays and the move fails.
  bool respelled = FoldCase(source.phone) == FoldCase(target.phone);
  // The host's rename silently replaces an existing file, so this refusal has to come first.
  if (target.exists && !respelled) return Fail(ERROR_ALREADY_EXISTS, FALSE);
  std::filesystem::path destination = target.host;
  // Lookup ignores case, so target.host carries the spelling already on the host: for \a.txt to
  // \A.TXT it still ends in a.txt, and renaming to it would change nothing. The new last part is
  // joined to the source's own host folder instead.
  if (respelled) {
    std::u16string_view name = std::u16string_view(target.phone).substr(target.phone.find_last_of(u'\\') + 1);
    destination = std::filesystem::path(source.host).parent_path() / ToUtf8(name);
  }
  if (::rename(source.host.c_str(), destination.c_str()) != 0)
    return Fail(errno == ENOENT ? DWORD{ERROR_PATH_NOT_FOUND} : ErrorFromErrno(errno), FALSE);
  Files().MoveExtraAttributes(source.phone, target.phone);
  return TRUE;
}

DWORD GetFileAttributesW(LPCWSTR path) {
  HostEntry e;
  if (!ResolveArgument(path, &e)) return INVALID_FILE_ATTRIBUTES;
  if (!e.exists) return Fail(ERROR_FILE_NOT_FOUND, INVALID_FILE_ATTRIBUTES);
  return Files().Attributes(e.phone, e.info);
}

BOOL SetFileAttributesW(LPCWSTR path, DWORD attributes) {
  HostEntry e;
  if (!ResolveArgument(path, &e)) return FALSE;
  if (!e.exists) return Fail(ERROR_FILE_NOT_FOUND, FALSE);
  if (e.IsRoot()) return Fail(ERROR_ACCESS_DENIED, FALSE);
  // Read-only is the host's mode of a file; what ROM holds stays in ROM.
  if (!e.IsDirectory()) {
    // Setting read-only clears all three write bits, and clearing it gives back only the owner's:
    // 0664 becomes 0444 and then 0644.
    mode_t mode = (attributes & FILE_ATTRIBUTE_READONLY) ? (e.info.st_mode & ~mode_t{0222}) : (e.info.st_mode | S_IWUSR);
    if ((mode & 07777) != (e.info.st_mode & 07777) && ::chmod(e.host.c_str(), mode & 07777) != 0)
      return Fail(ErrorFromErrno(errno), FALSE);
  }
  // The ROM bit is carried over from the store, so a caller cannot drop it by leaving it out of
  // attributes.
  DWORD kept = Files().ExtraAttributes(e.phone) & FILE_ATTRIBUTE_INROM;
  Files().SetExtraAttributes(e.phone, kept | (attributes & kSettableAttributes));
  return TRUE;
}
