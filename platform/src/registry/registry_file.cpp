/*
 * Puts registry text on the storage and gets it back, in an order of system calls that a crash
 * cannot turn into a half-replaced file. A save goes through the temporary file, a flush, the
 * rename and a flush of the folder; reading first removes a leftover temporary file. Failures come
 * back as return values, and a small owner class closes the descriptors on every early return.
 */
#include "registry/registry_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

namespace kel {

namespace {

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int Get() const { return fd_; }
  bool Close() {
    int fd = fd_;
    // Cleared before closing, so the destructor cannot close the same number again, even when
    // close reports an error.
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// A write may take only part of the data, so the loop goes on from where it stopped. An
// interrupted call is repeated; a result of zero counts as failure, which keeps the loop from
// spinning.
bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::filesystem::path RegistryTempFile(const std::filesystem::path& file) {
  std::filesystem::path temp = file;
  temp += ".new";
  return temp;
}

bool SaveRegistryFile(const std::filesystem::path& file, const std::string& text, SaveStep stopAfter) {
  const std::filesystem::path temp = RegistryTempFile(file);
  Fd out(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (out.Get() < 0) return false;
  const size_t half = text.size() / 2;
  if (!WriteAll(out.Get(), text.data(), half)) return false;
  if (stopAfter == SaveStep::HalfWritten) return true;
  if (!WriteAll(out.Get(), text.data() + half, text.size() - half)) return false;
  if (stopAfter == SaveStep::Written) return true;
  // The flush must come before the rename, or a crash could leave the new name on incomplete
  // contents.
  if (::fsync(out.Get()) != 0 || !out.Close()) return false;
  if (stopAfter == SaveStep::Flushed) return true;
  if (::rename(temp.c_str(), file.c_str()) != 0) return false;
  if (stopAfter == SaveStep::Renamed) return true;
  // The rename itself is on the storage only once the folder is.
  std::filesystem::path folder = file.parent_path();
  if (folder.empty()) folder = ".";
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // False here comes after the rename: the new text is already in place, but may not survive a
  // crash.
  return dir.Get() >= 0 && ::fsync(dir.Get()) == 0;
}

std::filesystem::path KeepDamagedCopy(const std::filesystem::path& file) {
  for (int n = 1; n < 1000; ++n) {
    std::filesystem::path copy = file;
    copy += ".damaged-" + std::to_string(n);
    std::error_code ec;
    // A number whose state cannot be determined is passed over like a taken one.
    if (std::filesystem::exists(copy, ec) || ec) continue;
    // Copied whole and flushed, so that the copy is on the storage before any save replaces
    // the original.
    std::filesystem::copy_file(file, copy, ec);
    Fd written(ec ? -1 : ::open(copy.c_str(), O_RDONLY | O_CLOEXEC));
    if (written.Get() < 0 || ::fsync(written.Get()) != 0) return {};
    return copy;
  }
  return {};
}

ReadResult ReadRegistryFile(const std::filesystem::path& file, size_t maxBytes, std::string* text) {
  text->clear();
  std::error_code ec;
  std::filesystem::remove(RegistryTempFile(file), ec);
  Fd in(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  // The destructor has not run yet, so errno is still the one open set.
  if (in.Get() < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
  char buffer[65536];
  while (text->size() < maxBytes) {
    ssize_t n = ::read(in.Get(), buffer, std::min(sizeof buffer, maxBytes - text->size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return ReadResult::Failed;
    if (n == 0) break;
    text->append(buffer, static_cast<size_t>(n));
  }
  return ReadResult::Read;
}

}  // namespace kel
