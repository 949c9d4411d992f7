/*
 * Reads and writes shortcut files and backs the shell's two shortcut calls. A read goes through a
 * table of texts held by the device core, which is made at the first read, and reaches the file
 * only when no entry matches the file's present size and times. A write goes straight to the file
 * and leaves the table alone; the next read compares the file's details with the entry to notice
 * the change.
 */
#include "shell/shortcut_file.h"

#include <time.h>

#include <cstdio>
#include <memory>

#include "core/device_core.h"
#include "files/api_support.h"
#include <kel/device.h>
#include <plat/files.h>
#include <plat/kernel.h>
#include <plat/shell.h>
#include <plat/text.h>

namespace kel {

namespace {
constexpr size_t kMaxShortcutBytes = 4096;  // a shortcut is one short line

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;
}  // namespace

bool ParseShortcut(std::string_view bytes, std::u16string* target) {
  size_t hash = bytes.find('#');
  // One to six digits must stand before '#', so the count is at most 999999 and cannot overflow;
  // "#abc" is refused.
  if (hash == std::string_view::npos || hash == 0 || hash > 6) return false;
  size_t count = 0;
  for (size_t i = 0; i < hash; ++i) {
    if (bytes[i] < '0' || bytes[i] > '9') return false;
    count = count * 10 + static_cast<size_t>(bytes[i] - '0');
  }
  std::string_view rest = bytes.substr(hash + 1);
  size_t end = rest.find_first_of("\r\n");
  if (end != std::string_view::npos) rest = rest.substr(0, end);
  std::u16string text = ToUtf16(rest);
  // The count is only an upper limit, in UTF-16 units: "3#abcdef" gives "abc", and "9#abc" gives
  // "abc" as well.
  if (text.size() > count) {
    text.resize(count);
    // Never keep half of a pair: a count that cuts one drops it whole.
    if (!text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF) text.pop_back();
  }
  *target = std::move(text);
  return true;
}

namespace {

bool ReadFromFile(std::u16string_view path, std::u16string* target) {
  File f(_wfopen(std::u16string(path).c_str(), u"rb"));
  if (!f) return false;
  char buffer[kMaxShortcutBytes];
  size_t n = std::fread(buffer, 1, sizeof(buffer), f.get());
  return ParseShortcut(std::string_view(buffer, n), target);
}

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

}  // namespace

bool ShortcutTexts::Read(std::u16string_view path, std::u16string* target) {
  HostEntry file;
  DWORD error = 0;
  // Whatever is no plain file that exists is left to the file's own reading, and its error.
  if (!Files().Resolve(path, &file, &error) || !file.exists || file.IsDirectory()) return ReadFromFile(path, target);
  const struct stat& now = file.info;
  // Keyed by device and inode, so two paths to the same host file share one entry.
  const HostFileId key{now.st_dev, now.st_ino};
  auto it = entries_.find(key);
  // The change time is compared too, because a program can set the modification time back, but
  // doing so moves the change time.
  if (it != entries_.end() && it->second.bytes == now.st_size && SameTime(it->second.written, now.st_mtim) &&
      SameTime(it->second.changed, now.st_ctim)) {
    *target = it->second.text;
    SetLastError(ERROR_SUCCESS);  // as the file's reading leaves it
    return true;
  }
  // The clock is taken before the reading, so a slow read cannot make a recent change look old
  // enough to keep.
  timespec readAt{};
  ::clock_gettime(CLOCK_REALTIME, &readAt);
  std::u16string text;
  const bool shortcut = ReadFromFile(path, &text);
  // The seconds carry a negative nanosecond difference: a change at 10.999999000 read at
  // 11.000001000 gives 1000000000 - 999998000 = 2000 ns.
  const long long age = (readAt.tv_sec - now.st_ctim.tv_sec) * 1'000'000'000LL + (readAt.tv_nsec - now.st_ctim.tv_nsec);
  if (shortcut && age >= kHostTimeTickNs) {
    // Only a new key can grow the table, so replacing an entry never empties it.
    if (it == entries_.end() && entries_.size() >= kMostEntries) entries_.clear();
    entries_.insert_or_assign(key, Entry{now.st_size, now.st_mtim, now.st_ctim, text});
  } else if (it != entries_.end()) {
    // The old entry no longer matches the file and the new text may not be kept, so neither stays.
    entries_.erase(it);
  }
  if (shortcut) *target = std::move(text);
  return shortcut;
}

bool ReadShortcutFile(std::u16string_view path, std::u16string* target) {
  DeviceCore& core = Core();
  if (!core.shortcutTexts) core.shortcutTexts = std::make_unique<ShortcutTexts>();
  return core.shortcutTexts->Read(path, target);
}

bool WriteShortcutFile(std::u16string_view path, std::u16string_view target) {
  // The count is in UTF-16 units although the text is stored as UTF-8, matching ParseShortcut,
  // which cuts after converting.
  const std::string text = std::to_string(target.size()) + "#" + ToUtf8(target);
  const std::u16string file(path);
  HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, HANDLE());
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool whole = WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
               written == text.size() && FlushFileBuffers(h);
  // Taken before CloseHandle and DeleteFileW, which may change the last error.
  const DWORD error = whole ? ERROR_SUCCESS : GetLastError();
  // CloseHandle stands first so that the handle is closed after a failed write too.
  whole = CloseHandle(h) && whole;
  if (!whole) {
    // A torn shortcut could start something else, or nothing while it looks made: none is left.
    DeleteFileW(file.c_str());
    // A short write may leave no error code, so a write fault stands in for it.
    SetLastError(error != ERROR_SUCCESS ? error : ERROR_WRITE_FAULT);
  }
  return whole;
}

}  // namespace kel

BOOL SHCreateShortcut(LPWSTR shortcut, LPWSTR target) {
  if (!shortcut || !target) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return kel::WriteShortcutFile(shortcut, target) ? TRUE : FALSE;
}

BOOL SHGetShortcutTarget(LPCWSTR shortcut, LPWSTR target, int size) {
  std::u16string text;
  if (!shortcut || !target || size <= 0 || !kel::ReadShortcutFile(shortcut, &text)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  lstrcpynW(target, text.c_str(), size);
  return TRUE;
}
