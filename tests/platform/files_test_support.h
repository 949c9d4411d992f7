// What the file system tests share: a phone, texts in phone and host files, searches, and a
// picture of a host folder.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "device_test.h"
#include <windows.h>

namespace kel::test {

namespace fs = std::filesystem;

inline std::string Narrow(std::u16string_view text) { return ToUtf8(text); }

// Replaces a phone file with text through the phone's calls.
inline bool PutText(const std::u16string& path, std::string_view text, DWORD attributes = FILE_ATTRIBUTE_NORMAL) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, attributes, HANDLE());
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  BOOL ok = WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(h);
  return ok && written == text.size();
}

// The whole of a phone file, or nothing when it cannot be opened.
inline std::optional<std::string> GetText(const std::u16string& path) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, HANDLE());
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string text(GetFileSize(h, nullptr), '\0');
  DWORD read = 0;
  BOOL ok = ReadFile(h, text.data(), static_cast<DWORD>(text.size()), &read, nullptr);
  CloseHandle(h);
  if (!ok || read != text.size()) return std::nullopt;
  return text;
}

inline void PutHostText(const fs::path& file, std::string_view text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

inline std::string HostText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Found {
  std::vector<std::string> names;
  std::vector<WIN32_FIND_DATAW> data;
  DWORD error = 0;  // of FindFirstFileW when it found nothing
};

// Every entry a search reports, in its order; checks how the search ends.
inline Found FindAll(const std::u16string& pattern) {
  Found found;
  WIN32_FIND_DATAW data{};
  HANDLE h = FindFirstFileW(pattern.c_str(), &data);
  if (h == INVALID_HANDLE_VALUE) {
    found.error = GetLastError();
    return found;
  }
  do {
    found.names.push_back(Narrow(data.cFileName));
    found.data.push_back(data);
  } while (FindNextFileW(h, &data));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_NO_MORE_FILES});
  EXPECT_TRUE(FindClose(h));
  EXPECT_FALSE(FindClose(h)) << "a closed search is gone";
  return found;
}

inline std::optional<WIN32_FIND_DATAW> FindOne(const std::u16string& pattern, std::string_view name) {
  Found found = FindAll(pattern);
  for (size_t i = 0; i < found.names.size(); ++i)
    if (found.names[i] == name) return found.data[i];
  return std::nullopt;
}

// Everything in a host folder except one subfolder: relative path -> contents (or a mark).
inline std::map<std::string, std::string> Snapshot(const fs::path& folder, const fs::path& except) {
  std::map<std::string, std::string> seen;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it->path() == except) {
      it.disable_recursion_pending();
      continue;
    }
    std::string key = fs::relative(it->path(), folder).string();
    if (it->is_symlink())
      seen[key] = "-> " + fs::read_symlink(it->path()).string();
    else if (it->is_directory())
      seen[key] = "<dir>";
    else
      seen[key] = HostText(it->path());
  }
  return seen;
}

class FilesTest : public DeviceTest {
 protected:
  fs::path Root() { return Phone().RootDir(); }
};

}  // namespace kel::test
