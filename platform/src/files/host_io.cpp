/*
 * Moves bytes and times between the phone and host descriptors and turns host failures into
 * platform errors. The transfer loops leave errno as the host set it, for callers to pass to
 * ErrorFromErrno before another call changes it. File times are written from the phone's clock and
 * read back through FileTimeOf.
 */
#include "files/host_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "core/device_core.h"
#include <plat/kernel.h>

namespace kel {

void UniqueFd::Reset() {
  if (fd_ >= 0) ::close(fd_);
  // Cleared so that a second Reset, or the destructor after one, does not close a number the host
  // may have given out again.
  fd_ = -1;
}

DWORD ErrorFromErrno(int error) {
  switch (error) {
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EEXIST:
      return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
      return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return ERROR_DISK_FULL;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case ENAMETOOLONG:
      return ERROR_INVALID_NAME;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case EIO:
      return ERROR_WRITE_FAULT;
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    default:  // EACCES, EPERM, EISDIR, ELOOP, EROFS, EBUSY, ...
      return ERROR_ACCESS_DENIED;
  }
}

FILETIME FileTimeOf(const struct timespec& time) {
  constexpr int64_t kSecondsFrom1601To1970 = 11'644'473'600LL;
  int64_t seconds = static_cast<int64_t>(time.tv_sec) + kSecondsFrom1601To1970;
  // Host time 0 becomes 116444736000000000 ticks. Nanoseconds are rounded down, so 250 make 2
  // ticks.
  uint64_t ticks = seconds < 0 ? 0 : static_cast<uint64_t>(seconds) * 10'000'000ULL + static_cast<uint64_t>(time.tv_nsec / 100);
  return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

void StampWritten(int fd) {
  DeviceCore* core = CorePtr();
  if (!core) return;
  constexpr int64_t kMsFrom1601To1970 = 11'644'473'600'000LL;
  // Phone times before 1970 are held at 1970.
  const int64_t ms = std::max<int64_t>(core->UtcNow() - kMsFrom1601To1970, 0);
  // The clock stands still while the phone works, so each write within its millisecond gets a
  // later tick of 100 ns: what is kept by a file's time sees every change.
  const long tick = static_cast<long>(core->fileStamps++ % 10'000) * 100L;
  // With ms 1234 and a tick of 700 this is 1 s and 234000700 ns. The tick stays below 1000000, so
  // it never runs into the next millisecond.
  const struct timespec now{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1'000'000L + tick};
  const struct timespec times[2] = {now, now};
  ::futimens(fd, times);
}

bool ReadAll(int fd, void* data, size_t size, size_t* done) {
  *done = 0;
  auto* bytes = static_cast<char*>(data);
  while (*done < size) {
    ssize_t n = ::read(fd, bytes + *done, std::min<size_t>(size - *done, INT_MAX));
    // A signal came before any byte was moved, so the same read is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;  // the end of the file
    *done += static_cast<size_t>(n);
  }
  return true;
}

bool WriteAll(int fd, const void* data, size_t size, size_t* done) {
  if (DeviceCore* core = CorePtr()) core->NoteStorageWrite();
  *done = 0;
  const auto* bytes = static_cast<const char*>(data);
  while (*done < size) {
    ssize_t n = ::write(fd, bytes + *done, std::min<size_t>(size - *done, INT_MAX));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    // Going on after a write that takes nothing could loop forever, and write has set no errno for
    // the caller.
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    *done += static_cast<size_t>(n);
  }
  return true;
}

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view text) {
  std::filesystem::path temp = file.string() + ".tmp";
  {
    // Beside the target, the temporary file is normally on the same file system, as rename needs.
    // O_TRUNC drops what an interrupted run left in it.
    UniqueFd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!fd.Valid()) return false;
    size_t written = 0;
    // Flushed before the rename, or a power cut could leave the new name on contents that never
    // reached the disk.
    if (!WriteAll(fd.Get(), text.data(), text.size(), &written) || ::fsync(fd.Get()) != 0) {
      ::unlink(temp.c_str());
      return false;
    }
  }
  if (::rename(temp.c_str(), file.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  UniqueFd folder(::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // The file is already replaced, so a failed flush of the folder does not change the result.
  if (folder.Valid()) ::fsync(folder.Get());
  return true;
}

}  // namespace kel
