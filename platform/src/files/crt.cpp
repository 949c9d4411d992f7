// Byte files of the C runtime on phone paths. A stream is the host's own, over a file the phone
// knows is open until the stream closes.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>

#include "files/api_support.h"
#include "files/host_io.h"

using namespace kel;

namespace {

struct OpenMode {
  char kind = 0;  // 'r', 'w' or 'a'
  bool update = false;  // '+': reads and writes
  std::string text;  // for the host runtime
};

// "r", "w" or "a", then '+' and 'b' at most once each, in either order.
bool ParseMode(const WCHAR* mode, OpenMode* out) {
  if (!mode || (mode[0] != u'r' && mode[0] != u'w' && mode[0] != u'a')) return false;
  out->kind = static_cast<char>(mode[0]);
  bool binary = false;
  for (size_t i = 1; mode[i]; ++i) {
    if (mode[i] == u'+' && !out->update) {
      out->update = true;
    } else if (mode[i] == u'b' && !binary) {
      binary = true;
    } else {
      return false;
    }
  }
  out->text = std::string(1, out->kind) + (out->update ? "+" : "") + "b";
  return true;
}

// A stream's file: the phone knows it is open until the stream is closed.
struct StreamFile {
  int fd;
};

ssize_t ReadStream(void* cookie, char* buffer, size_t size) {
  size_t done = 0;
  return ReadAll(static_cast<StreamFile*>(cookie)->fd, buffer, size, &done) ? static_cast<ssize_t>(done) : -1;
}

ssize_t WriteStream(void* cookie, const char* buffer, size_t size) {
  const int fd = static_cast<StreamFile*>(cookie)->fd;
  size_t done = 0;
  const bool ok = WriteAll(fd, buffer, size, &done);
  if (done) StampWritten(fd);
  return ok ? static_cast<ssize_t>(done) : -1;
}

int SeekStream(void* cookie, off64_t* offset, int whence) {
  const off64_t at = ::lseek64(static_cast<StreamFile*>(cookie)->fd, *offset, whence);
  if (at < 0) return -1;
  *offset = at;
  return 0;
}

int CloseStream(void* cookie) {
  auto* file = static_cast<StreamFile*>(cookie);
  // Closed after its phone switched off (or by the phone itself as it does), there is no
  // table left to tell.
  if (DeviceCore* core = CorePtr()) core->files->Open().Remove(file);
  const int result = ::close(file->fd);
  delete file;
  return result;
}

}  // namespace

FILE* _wfopen(const WCHAR* path, const WCHAR* mode) {
  OpenMode m;
  if (!ParseMode(mode, &m)) return Fail(ERROR_INVALID_PARAMETER, static_cast<FILE*>(nullptr));
  HostEntry e;
  if (!ResolveArgument(path, &e)) return nullptr;
  if (e.IsDirectory()) return Fail(ERROR_ACCESS_DENIED, static_cast<FILE*>(nullptr));
  const bool writes = m.kind != 'r' || m.update;
  if (!e.exists && m.kind == 'r') return Fail(ERROR_FILE_NOT_FOUND, static_cast<FILE*>(nullptr));
  if (e.exists && writes && (Files().Attributes(e.phone, e.info) & kUnwritable))
    return Fail(ERROR_ACCESS_DENIED, static_cast<FILE*>(nullptr));
  if (e.exists && writes && !MayChange(e)) return static_cast<FILE*>(nullptr);

  int flags = O_CLOEXEC | O_NOFOLLOW | (m.update ? O_RDWR : m.kind == 'r' ? O_RDONLY : O_WRONLY);
  if (m.kind == 'w') flags |= O_CREAT | O_TRUNC;
  if (m.kind == 'a') flags |= O_CREAT | O_APPEND;
  UniqueFd fd(::open(e.host.c_str(), flags, 0644));
  if (fd.Valid() && !e.exists) Files().Added(e);
  if (fd.Valid() && (!e.exists || m.kind == 'w')) StampWritten(fd.Get());
  struct stat info {};
  if (!fd.Valid() || ::fstat(fd.Get(), &info) != 0) return Fail(ErrorFromErrno(errno), static_cast<FILE*>(nullptr));
  auto cookie = std::make_unique<StreamFile>(StreamFile{fd.Get()});
  FILE* file = ::fopencookie(cookie.get(), m.text.c_str(), {ReadStream, WriteStream, SeekStream, CloseStream});
  if (!file) return Fail(ERROR_NOT_ENOUGH_MEMORY, static_cast<FILE*>(nullptr));
  fd.Release();  // the stream owns it now
  Files().Open().Add(cookie.get(), info, e.phone, HandleOwner(), file);
  cookie.release();  // CloseStream frees it
  if (!e.exists) Files().SetExtraAttributes(e.phone, 0);  // nothing of an earlier file of that name stays
  SetLastError(ERROR_SUCCESS);
  return file;
}
