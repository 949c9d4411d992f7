// The phone's special folders.
#include "files/api_support.h"

using namespace kel;

namespace {

struct SpecialFolder {
  int id;
  const char16_t* path;
};

constexpr SpecialFolder kSpecialFolders[] = {
    {CSIDL_PERSONAL, u"\\My Documents"},
    {CSIDL_WINDOWS, u"\\Windows"},
    {CSIDL_STARTUP, u"\\Windows\\StartUp"},
    {CSIDL_STARTMENU, u"\\Windows\\Start Menu"},
    {CSIDL_PROGRAMS, u"\\Windows\\Start Menu\\Programs"},
    {CSIDL_PROGRAM_FILES, u"\\Program Files"},
};

}  // namespace

// The path is written to the caller's buffer before any folder is created, so it is filled in even
// when creation then fails. The buffer must have room for the path and its ending NUL.
BOOL SHGetSpecialFolderPath(HWND, LPWSTR path, int folder, BOOL create) {
  const SpecialFolder* found = nullptr;
  for (const SpecialFolder& f : kSpecialFolders)
    if (f.id == folder) found = &f;
  if (!path || !found) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  std::u16string_view text(found->path);
  text.copy(path, MAX_PATH - 1);
  path[text.size()] = u'\0';
  if (create) {
    // Each folder on the way, then the folder itself.
    for (size_t slash = text.find(u'\\', 1);; slash = text.find(u'\\', slash + 1)) {
      // The search starts at 1 to skip the leading backslash. "\Windows\Start Menu\Programs" gives
      // "\Windows", then "\Windows\Start Menu", and when no backslash is left, substr with npos
      // gives the whole path.
      std::u16string part(text.substr(0, slash));
      if (!CreateDirectoryW(part.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return FALSE;
      if (slash == std::u16string_view::npos) break;
    }
    // ERROR_ALREADY_EXISTS was accepted above without knowing what exists, so the last part is
    // checked to be a folder.
    DWORD attributes = GetFileAttributesW(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
      return Fail(ERROR_ALREADY_EXISTS, FALSE);  // a file holds the folder's name
  }
  return TRUE;
}
