#include <kel/sim/install.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include <windows.h>

namespace kel::sim {

namespace {

// A host file read whole, or why it cannot be: only regular files are taken (a folder, a device
// or a pipe is refused before it is opened, so nothing can hang), up to kMaxHostFileBytes.
bool ReadHostFile(const std::filesystem::path& file, std::string* bytes, std::string* why) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) {
    *why = errno == ENOENT ? "no such file" : std::strerror(errno);
    return false;
  }
  if (S_ISDIR(info.st_mode)) {
    *why = "it is a folder";
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    *why = "it is not a regular file (a device or a pipe)";
    return false;
  }
  if (static_cast<uint64_t>(info.st_size) > kMaxHostFileBytes) {
    *why = "it is larger than " + std::to_string(kMaxHostFileBytes >> 20) + " MB";
    return false;
  }
  // Opened without waiting, and checked again: what is there now is what was looked at.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat opened {};
  if (fd < 0 || ::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_ino != info.st_ino ||
      opened.st_dev != info.st_dev) {
    *why = fd < 0 ? std::strerror(errno) : "it changed while it was read";
    if (fd >= 0) ::close(fd);
    return false;
  }
  bytes->clear();
  std::vector<char> buffer(1 << 16);
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    bytes->append(buffer.data(), static_cast<size_t>(n));
    if (bytes->size() > kMaxHostFileBytes) break;
  }
  ::close(fd);
  if (!ok || bytes->size() > kMaxHostFileBytes) {
    *why = ok ? "it grew while it was read" : "it cannot be read";
    return false;
  }
  return true;
}

}  // namespace

bool PutFile(Device& device, std::u16string_view phonePath, std::string_view bytes) {
  if (!device.IsOn()) return false;
  // Written through the phone's own file calls, so the path rules of the phone apply.
  std::u16string path(phonePath);
  for (size_t slash = path.find(u'\\', 1); slash != std::u16string::npos; slash = path.find(u'\\', slash + 1))
    CreateDirectoryW(path.substr(0, slash).c_str(), nullptr);
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, HANDLE());
  if (file == INVALID_HANDLE_VALUE || !file) return false;
  DWORD written = 0;
  BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == bytes.size();
}

bool InstallFile(Device& device, const std::filesystem::path& hostFile, std::u16string_view phonePath,
                 std::string* why) {
  std::string reason;
  std::string& problem = why ? *why : reason;
  const std::filesystem::path source = hostFile.is_relative() ? device.Options().moduleDir / hostFile : hostFile;
  std::string bytes;
  if (!ReadHostFile(source, &bytes, &problem)) return false;
  if (!PutFile(device, phonePath, bytes)) {
    problem = "the phone could not write " + ToUtf8(phonePath);
    return false;
  }
  return true;
}

}  // namespace kel::sim
