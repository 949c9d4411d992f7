// Byte files of the C runtime on phone paths.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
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
  if (!fd.Valid()) return Fail(ErrorFromErrno(errno), static_cast<FILE*>(nullptr));
  FILE* file = ::fdopen(fd.Get(), m.text.c_str());
  if (!file) return Fail(ERROR_NOT_ENOUGH_MEMORY, static_cast<FILE*>(nullptr));
  fd.Release();  // the stream owns it now
  if (!e.exists) Files().SetExtraAttributes(e.phone, 0);  // nothing of an earlier file of that name stays
  SetLastError(ERROR_SUCCESS);
  return file;
}
