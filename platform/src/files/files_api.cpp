// Open files: CreateFileW and the calls on the handle it gives.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/api_support.h"
#include "files/host_io.h"

using namespace kel;

namespace {

// An open file; the phone knows it is open for as long as the object lives.
class FileObject final : public KernelObject {
 public:
  FileObject(UniqueFd fd, bool read, bool write) : fd_(std::move(fd)), read_(read), write_(write) {}
  // The entry leaves the open-file list while fd_ is still open, since members are destroyed after
  // this body. With no device there is no list to leave.
  ~FileObject() override {
    if (DeviceCore* core = CorePtr()) core->files->Open().Remove(this);
  }
  int Fd() const { return fd_.Get(); }
  bool CanRead() const { return read_; }
  bool CanWrite() const { return write_; }

 private:
  UniqueFd fd_;
  bool read_;
  bool write_;
};

// Null when the handle gives no FileObject, which each caller answers with ERROR_INVALID_HANDLE.
// The shared pointer keeps the object, and so its descriptor, alive until the call ends.
std::shared_ptr<FileObject> FileOf(HANDLE handle) { return Core().handles.GetAs<FileObject>(handle); }

}  // namespace

// Whatever can be refused without touching the host is refused first; then the file is opened,
// stamped, given its attributes, listed as open and put in the handle table. Share mode, security
// and template arguments are ignored. Failure is INVALID_HANDLE_VALUE, not null.
HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD, LPVOID, DWORD creation, DWORD flagsAndAttributes, HANDLE) {
  // The five dispositions are consecutive numbers, so the two ends bound them all.
  if (creation < CREATE_NEW || creation > TRUNCATE_EXISTING) return Fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
  HostEntry e;
  if (!ResolveArgument(path, &e)) return INVALID_HANDLE_VALUE;
  if (e.IsDirectory()) return Fail(ERROR_ACCESS_DENIED, INVALID_HANDLE_VALUE);
  // Only the generic bits count. With neither, the handle still serves GetFileSize and
  // GetFileTime, but ReadFile and WriteFile refuse it.
  const bool read = (access & GENERIC_READ) != 0;
  const bool write = (access & GENERIC_WRITE) != 0;
  const bool truncates = creation == CREATE_ALWAYS || creation == TRUNCATE_EXISTING;
  // CREATE_ALWAYS has no such rule: without write access it still empties the file, which is why
  // truncates alone asks for O_RDWR below.
  if (creation == TRUNCATE_EXISTING && !write) return Fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
  if (e.exists) {
    if (creation == CREATE_NEW) return Fail(ERROR_FILE_EXISTS, INVALID_HANDLE_VALUE);
    // Emptying a file changes it even when no write access was asked for, so both cases need a
    // writable file.
    if ((write || truncates) && (Files().Attributes(e.phone, e.info) & kUnwritable))
      return Fail(ERROR_ACCESS_DENIED, INVALID_HANDLE_VALUE);
    if ((write || truncates) && !MayChange(e)) return INVALID_HANDLE_VALUE;
  } else if (creation == OPEN_EXISTING || creation == TRUNCATE_EXISTING) {
    return Fail(ERROR_FILE_NOT_FOUND, INVALID_HANDLE_VALUE);
  }

  // A new file marked read-only is still written through the handle that made it.
  int flags = O_CLOEXEC | O_NOFOLLOW | (write || truncates ? O_RDWR : O_RDONLY);
  // O_EXCL makes the open fail if the file has appeared since it was looked up, rather than open
  // one that skipped the checks above.
  if (!e.exists) flags |= O_CREAT | O_EXCL;
  if (e.exists && truncates) flags |= O_TRUNC;
  // The mode matters only when the open creates the file; an existing one keeps its own.
  mode_t mode = (flagsAndAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0644;
  UniqueFd fd(::open(e.host.c_str(), flags, mode));
  // ErrorFromErrno would turn EEXIST into ERROR_ALREADY_EXISTS, which here is the code that goes
  // with a successful open.
  if (!fd.Valid()) return Fail(errno == EEXIST ? DWORD{ERROR_FILE_EXISTS} : ErrorFromErrno(errno), INVALID_HANDLE_VALUE);
  if (!e.exists) Files().Added(e);
  // The host has just put its own time on the file. One that was merely opened keeps the time it
  // had.
  if (!e.exists || truncates) StampWritten(fd.Get());

  // A new file takes just these attributes. CREATE_ALWAYS over an old file adds them to those it
  // has, so 0x2 kept and 0x4 given make 0x6. Other dispositions leave an old file's attributes
  // alone.
  DWORD given = flagsAndAttributes & kSettableAttributes;
  if (!e.exists)
    Files().SetExtraAttributes(e.phone, given);  // nothing of an earlier file of that name stays
  else if (creation == CREATE_ALWAYS)
    Files().SetExtraAttributes(e.phone, Files().ExtraAttributes(e.phone) | given);
  struct stat info {};
  // Asking the descriptor, not the path, gives the identity of the very file that was opened.
  if (::fstat(fd.Get(), &info) != 0) return Fail(ErrorFromErrno(errno), INVALID_HANDLE_VALUE);
  auto object = std::make_shared<FileObject>(std::move(fd), read, write);
  // The list is keyed by the object's address, so this must come before the pointer is moved away;
  // the move leaves the address as it is.
  Files().Open().Add(object.get(), info, e.phone, HandleOwner());
  HANDLE handle = Core().handles.Add(std::move(object), HandleOwner());
  // Success sets the error too: a valid handle with ERROR_ALREADY_EXISTS tells the caller that the
  // file was there before.
  SetLastError(e.exists && (creation == CREATE_ALWAYS || creation == OPEN_ALWAYS) ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

// Reaching the end of the file is success with a smaller count: 100 bytes asked for with 30 left
// gives TRUE and 30, and the next call TRUE and 0.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPVOID) {
  if (read) *read = 0;
  auto f = FileOf(file);
  if (!f) return Fail(ERROR_INVALID_HANDLE, FALSE);
  if (!f->CanRead()) return Fail(ERROR_ACCESS_DENIED, FALSE);
  if (!buffer && toRead) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  size_t done = 0;
  bool ok = ReadAll(f->Fd(), buffer, toRead, &done);
  if (read) *read = static_cast<DWORD>(done);
  // EIO is singled out because ErrorFromErrno reports it as a write fault. The count set above
  // stands even when the read fails partway.
  return ok ? TRUE : Fail(errno == EIO ? DWORD{ERROR_READ_FAULT} : ErrorFromErrno(errno), FALSE);
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPVOID) {
  if (written) *written = 0;
  auto f = FileOf(file);
  if (!f) return Fail(ERROR_INVALID_HANDLE, FALSE);
  if (!f->CanWrite()) return Fail(ERROR_ACCESS_DENIED, FALSE);
  if (!buffer && toWrite) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  size_t done = 0;
  bool ok = WriteAll(f->Fd(), buffer, toWrite, &done);
  // A write that failed partway has still changed the file, so the bytes done decide, not ok.
  // Writing nothing leaves the time alone.
  if (done) StampWritten(f->Fd());
  if (written) *written = static_cast<DWORD>(done);
  return ok ? TRUE : Fail(ErrorFromErrno(errno), FALSE);
}

DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh) {
  auto f = FileOf(file);
  if (!f) return Fail(ERROR_INVALID_HANDLE, INVALID_FILE_SIZE);
  struct stat info {};
  if (::fstat(f->Fd(), &info) != 0) return Fail(ErrorFromErrno(errno), INVALID_FILE_SIZE);
  uint64_t size = static_cast<uint64_t>(info.st_size);
  // A size of 0x100000005 gives 1 here and returns 5.
  if (sizeHigh) *sizeHigh = static_cast<DWORD>(size >> 32);
  SetLastError(ERROR_SUCCESS);  // so that a size whose low part is 0xFFFFFFFF reads as one
  return static_cast<DWORD>(size);
}

DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD method) {
  auto f = FileOf(file);
  if (!f) return Fail(ERROR_INVALID_HANDLE, INVALID_SET_FILE_POINTER);
  // Both halves go through unsigned types so that the low one is not sign-extended over the high
  // one: high -1 with low -10 is -10, while high 0 with low -1 is 4294967295. Without a high part
  // the distance itself is signed.
  int64_t move = distanceHigh ? static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint32_t>(*distanceHigh)) << 32 |
                                                     static_cast<uint32_t>(distance))
                              : distance;
  int64_t base = 0;
  if (method == FILE_CURRENT) {
    base = ::lseek(f->Fd(), 0, SEEK_CUR);
  } else if (method == FILE_END) {
    struct stat info {};
    // The size comes from fstat because seeking to the end would move the pointer even if the
    // request is refused below.
    base = ::fstat(f->Fd(), &info) == 0 ? info.st_size : -1;
  } else if (method != FILE_BEGIN) {
    return Fail(ERROR_INVALID_PARAMETER, INVALID_SET_FILE_POINTER);
  }
  if (base < 0) return Fail(ErrorFromErrno(errno), INVALID_SET_FILE_POINTER);
  int64_t position = 0;
  if (__builtin_add_overflow(base, move, &position)) return Fail(ERROR_INVALID_PARAMETER, INVALID_SET_FILE_POINTER);
  // Moving by -5 from position 3 lands here, and the pointer stays at 3.
  if (position < 0) return Fail(ERROR_NEGATIVE_SEEK, INVALID_SET_FILE_POINTER);
  // Without a high part the caller can only take a 32-bit position.
  if (!distanceHigh && position > 0xFFFFFFFFLL) return Fail(ERROR_INVALID_PARAMETER, INVALID_SET_FILE_POINTER);
  // A position past the end is allowed; the file grows only when something is written there or
  // SetEndOfFile is called.
  if (::lseek(f->Fd(), position, SEEK_SET) < 0) return Fail(ErrorFromErrno(errno), INVALID_SET_FILE_POINTER);
  if (distanceHigh) *distanceHigh = static_cast<LONG>(position >> 32);
  // A low part of 0xFFFFFFFF equals INVALID_SET_FILE_POINTER, so only the cleared error shows that
  // the move worked.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(position);
}

BOOL SetEndOfFile(HANDLE file) {
  auto f = FileOf(file);
  if (!f) return Fail(ERROR_INVALID_HANDLE, FALSE);
  if (!f->CanWrite()) return Fail(ERROR_ACCESS_DENIED, FALSE);
  off_t position = ::lseek(f->Fd(), 0, SEEK_CUR);
  // This cuts or extends: with the pointer at 100, a 40-byte file grows to 100 bytes, the new ones
  // zero. The pointer does not move.
  if (position < 0 || ::ftruncate(f->Fd(), position) != 0) return Fail(ErrorFromErrno(errno), FALSE);
  StampWritten(f->Fd());
  return TRUE;
}

BOOL FlushFileBuffers(HANDLE file) {
  auto f = FileOf(file);
  if (!f) return Fail(ERROR_INVALID_HANDLE, FALSE);
  if (!f->CanWrite()) return Fail(ERROR_ACCESS_DENIED, FALSE);
  if (::fsync(f->Fd()) != 0) return Fail(ErrorFromErrno(errno), FALSE);
  return TRUE;
}

BOOL GetFileTime(HANDLE file, LPFILETIME created, LPFILETIME accessed, LPFILETIME written) {
  auto f = FileOf(file);
  if (!f) return Fail(ERROR_INVALID_HANDLE, FALSE);
  struct stat info {};
  if (::fstat(f->Fd(), &info) != 0) return Fail(ErrorFromErrno(errno), FALSE);
  // The host keeps no creation time and the phone no access time: the last write stands in.
  if (created) *created = FileTimeOf(info.st_mtim);
  if (accessed) *accessed = FileTimeOf(info.st_mtim);
  if (written) *written = FileTimeOf(info.st_mtim);
  return TRUE;
}
