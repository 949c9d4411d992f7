// The host side of the phone's files: owned descriptors, host errors as platform errors, host
// times as FILETIMEs, whole-buffer reads and writes, and the atomic rewrite of a state file.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string_view>

#include <plat/types.h>

namespace kel {

// The host's file times move in ticks of its coarse clock (a few milliseconds): a file or folder
// changed again within this of its change time may keep its times.
inline constexpr long long kHostTimeTickNs = 50'000'000;

// A host file by its identity, which its stat gives without hashing its long path.
struct HostFileId {
  dev_t device;
  ino_t inode;
  bool operator==(const HostFileId&) const = default;
};
struct HostFileIdHash {
  size_t operator()(const HostFileId& f) const { return std::hash<ino_t>()(f.inode) * 31 + std::hash<dev_t>()(f.device); }
};

// A host file descriptor that closes itself.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() { Reset(); }
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = other.Release();
    }
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  int Release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void Reset();

 private:
  int fd_ = -1;
};

// The platform error for a host errno value.
DWORD ErrorFromErrno(int error);

// 100-nanosecond ticks since 1601 of a host time (0 for a time before then).
FILETIME FileTimeOf(const struct timespec& time);

// Stamps a file the phone wrote with the phone's clock (not the host's) as its last write, and
// access: the phone keeps no other. Nothing while no phone is on.
void StampWritten(int fd);

// Reads or writes up to size bytes, going on after short transfers; false with errno set on a
// host error. *done holds what was transferred either way.
bool ReadAll(int fd, void* data, size_t size, size_t* done);
bool WriteAll(int fd, const void* data, size_t size, size_t* done);

// Replaces a file with text: written to a temporary file beside it, flushed, renamed over it, and
// the folder flushed, so that a power cut leaves either the old contents or the new.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view text);

}  // namespace kel
