// Searches of a folder: FindFirstFileW, FindNextFileW, FindClose.
#include <algorithm>
#include <string>
#include <vector>

#include "files/api_support.h"
#include "files/host_io.h"

using namespace kel;

namespace {

// What one search found, taken when it starts: for each entry its attributes, time and size, and
// its name in one text of all the names. The platform's record is filled as each is asked for,
// so that a folder of thousands of entries is not held as thousands of 560-byte records.
class SearchObject final : public KernelObject {
 public:
  struct Found {
    size_t nameAt;
    size_t nameLength;
    DWORD attributes;
    FILETIME written;
    uint64_t size;
  };
  void Add(const std::u16string& name, const Found& found) {
    found_.push_back(found);
    found_.back().nameAt = names_.size();
    found_.back().nameLength = name.size();
    names_ += name;
  }
  bool Empty() const { return found_.empty(); }
  bool Next(WIN32_FIND_DATAW* data) {
    if (next_ >= found_.size()) return false;
    const Found& f = found_[next_++];
    *data = WIN32_FIND_DATAW{};
    data->dwFileAttributes = f.attributes;
    data->ftCreationTime = data->ftLastAccessTime = data->ftLastWriteTime = f.written;
    data->nFileSizeHigh = static_cast<DWORD>(f.size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(f.size);
    names_.copy(data->cFileName, std::min<size_t>(f.nameLength, MAX_PATH - 1), f.nameAt);  // the listing leaves out longer names
    return true;
  }

 private:
  std::vector<Found> found_;
  std::u16string names_;
  size_t next_ = 0;
};

// '*' stands for any run of characters, '?' for one; both texts are folded.
bool Match(std::u16string_view pattern, std::u16string_view name) {
  size_t p = 0, n = 0;
  // The last '*' seen and the place in the name where its run currently ends, kept so that the
  // match can go back and let that '*' take one more character.
  size_t star = std::u16string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
      ++p, ++n;
    } else if (p < pattern.size() && pattern[p] == u'*') {
      star = p++;
      resume = n;
    } else if (star != std::u16string_view::npos) {
      // Only the latest '*' needs another try, as a longer run for an earlier one could gain
      // nothing. For "a*c" and "abcbc", the first 'c' uses up the pattern too early, so the run
      // grows from "b" to "bcb" and the last 'c' then matches.
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  // The name is used up; what is left of the pattern may only have been '*', which also stands for
  // no characters.
  return p == pattern.size();
}

// As on the platform, a pattern ending in ".*" also takes names without an extension, so "*.*"
// takes every name.
bool Matches(std::u16string_view pattern, std::u16string_view name) {
  if (Match(pattern, name)) return true;
  // For "setup.*" the second try is "setup", which takes a file of just that name.
  return pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == u".*" &&
         Match(pattern.substr(0, pattern.size() - 2), name);
}

// path holds the folder's path and a backslash; the entry's name goes after them. kept: the
// device keeps attributes for something in the folder.
SearchObject::Found FoundOf(std::u16string& path, size_t folderLength, bool kept, const FolderEntry& entry) {
  SearchObject::Found found{};
  path.resize(folderLength);
  path += entry.name;
  found.attributes = Files().Attributes(path, entry.info, kept);
  found.written = FileTimeOf(entry.info.st_mtim);
  if (!S_ISDIR(entry.info.st_mode)) found.size = static_cast<uint64_t>(entry.info.st_size);
  return found;
}

}  // namespace

HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data) {
  std::u16string_view view;
  if (!data) return Fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
  if (!PathArgument(pattern, &view)) return INVALID_HANDLE_VALUE;
  std::u16string folderPath, namePattern;
  if (!FileSystem::NormalizePattern(view, &folderPath, &namePattern)) return Fail(ERROR_INVALID_NAME, INVALID_HANDLE_VALUE);
  HostEntry folder;
  DWORD error = 0;
  if (!Files().Resolve(folderPath, &folder, &error)) return Fail(error, INVALID_HANDLE_VALUE);
  if (!folder.IsDirectory()) return Fail(ERROR_PATH_NOT_FOUND, INVALID_HANDLE_VALUE);
  if (namePattern.empty()) return Fail(ERROR_FILE_NOT_FOUND, INVALID_HANDLE_VALUE);  // the root is no entry
  std::vector<FolderEntry> entries;
  if (!Files().List(folder, &entries, &error)) return Fail(error, INVALID_HANDLE_VALUE);
  std::u16string folded = FoldCase(namePattern);
  const bool all = folded == u"*" || folded == u"*.*";
  std::u16string path = (folder.IsRoot() ? u"" : folder.phone) + u"\\";
  const size_t folderLength = path.size();
  const bool kept = Files().KeepsAttributesAtOrBelow(folder.phone);
  auto search = std::make_shared<SearchObject>();
  for (const FolderEntry& entry : entries)
    if (all || Matches(folded, FoldCase(entry.name))) search->Add(entry.name, FoundOf(path, folderLength, kept, entry));
  if (search->Empty()) return Fail(ERROR_FILE_NOT_FOUND, INVALID_HANDLE_VALUE);
  search->Next(data);
  return Core().handles.Add(std::move(search), HandleOwner());
}

BOOL FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW data) {
  auto search = Core().handles.GetAs<SearchObject>(find);
  if (!search) return Fail(ERROR_INVALID_HANDLE, FALSE);
  if (!data) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  if (!search->Next(data)) return Fail(ERROR_NO_MORE_FILES, FALSE);
  return TRUE;
}

BOOL FindClose(HANDLE find) {
  // The type is checked first, so a handle of another kind, such as an open file, is refused and
  // not closed.
  if (!Core().handles.GetAs<SearchObject>(find)) return Fail(ERROR_INVALID_HANDLE, FALSE);
  Core().handles.Close(find);
  return TRUE;
}
