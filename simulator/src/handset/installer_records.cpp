// The installer's records of what it installed, and the checks that keep a changed record from
// making a removal delete anything the installation did not make.
#include <algorithm>

#include <package_format.h>

#include "handset/installer.h"

namespace kel::sim {

namespace {

// A record's lists are small; anything far beyond what a package can hold is not a record.
constexpr DWORD kMaxListBytes = 1u << 20;

// The name becomes one key under Apps: "Chess" gives "SOFTWARE\Apps\Chess". ReadInstalledProgram
// passes the name through IsPhoneName before it gets here.
std::u16string KeyOf(const std::u16string& name) { return std::u16string(kAppsKey) + u"\\" + name; }

// Asks for the size first, then for the data. The caller's text is changed only on success.
bool ReadText(HKEY key, const char16_t* name, std::u16string* text) {
  DWORD type = 0, size = 0;
  // The size is checked before the buffer is made, so an oversized value costs no memory.
  if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ ||
      size > kMaxListBytes)
    return false;
  // The extra zero ends the text even when the value was stored without a terminator, and gives
  // room for an odd byte count: 7 bytes get 4 characters.
  std::u16string buffer(size / sizeof(WCHAR) + 1, u'\0');
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(buffer.data()), &size) != ERROR_SUCCESS)
    return false;
  // Drops the stored terminator and whatever follows it: "Ab" is stored in 6 bytes, read into 4
  // characters and cut to 2.
  buffer.resize(wcsnlen(buffer.c_str(), size / sizeof(WCHAR)));
  *text = std::move(buffer);
  return true;
}

// A missing list is an empty one.
bool ReadList(HKEY key, const char16_t* name, std::vector<std::u16string>* list) {
  list->clear();
  DWORD type = 0, size = 0;
  const LSTATUS found = RegQueryValueExW(key, name, nullptr, &type, nullptr, &size);
  // Only a missing value counts as empty. One of the wrong type or size fails the whole record, so
  // a damaged list is not mistaken for nothing to remove.
  if (found == ERROR_FILE_NOT_FOUND) return true;
  if (found != ERROR_SUCCESS || type != REG_MULTI_SZ || size > kMaxListBytes) return false;
  std::u16string buffer(size / sizeof(WCHAR) + 1, u'\0');
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(buffer.data()), &size) != ERROR_SUCCESS)
    return false;
  const size_t count = size / sizeof(WCHAR);
  // An empty string ends the list, and count bounds it when that final null is missing. For a, 0,
  // b, c, 0, 0 the items start at 0 and 2, and the null at 5 stops the loop.
  for (size_t i = 0; i < count && buffer[i];) {
    const size_t length = wcsnlen(buffer.c_str() + i, count - i);
    list->emplace_back(buffer.substr(i, length));
    i += length + 1;
  }
  return true;
}

void WriteText(HKEY key, const char16_t* name, const std::u16string& text) {
  RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                 static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
}

// Each item carries its own null and one more closes the list, so "a" and "bc" take 6 characters.
// An empty list is a single null, which ReadList reads back as empty. An empty item would end the
// list early on reading.
void WriteList(HKEY key, const char16_t* name, const std::vector<std::u16string>& list) {
  std::u16string data;
  for (const std::u16string& item : list) data += item + u'\0';
  data += u'\0';
  RegSetValueExW(key, name, 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(data.data()),
                 static_cast<DWORD>(data.size() * sizeof(WCHAR)));
}

// True only for something below the folder, not the folder itself. The length test comes first
// because it makes the index of the separator valid. The separator keeps "\Apps\Chess2\a" from
// passing as part of "\Apps\Chess".
bool Inside(const std::u16string& folder, const std::u16string& path) {
  return path.size() > folder.size() + 1 && _wcsnicmp(path.c_str(), folder.c_str(), folder.size()) == 0 &&
         path[folder.size()] == u'\\' && package::IsRelativePath(std::u16string_view(path).substr(folder.size() + 1));
}

// A shortcut file directly in one of the special folders a package may put shortcuts in.
bool IsShortcutPath(const std::u16string& path) {
  for (int folder : {package::kFolderPrograms, package::kFolderStartUp, package::kFolderStartMenu}) {
    WCHAR special[MAX_PATH] = {};
    // FALSE asks for the folder without creating it, since a check should change nothing; one that
    // cannot be had matches no path.
    if (!SHGetSpecialFolderPath(HWND(), special, folder, FALSE)) continue;
    const std::u16string base = special;
    // No further backslash may follow the base, so a link in a subfolder is refused. The length
    // test keeps the subtraction for the ending in range.
    if (Inside(base, path) && path.find(u'\\', base.size() + 1) == std::u16string::npos && path.size() > 4 &&
        _wcsicmp(path.c_str() + path.size() - 4, u".lnk") == 0)
      return true;
  }
  return false;
}

// One path out of place rejects the whole record, so a removal never works from part of it.
bool Plausible(const InstalledProgram& p) {
  if (!package::IsPhoneName(p.name) || !package::IsInstallFolder(p.folder)) return false;
  if (!p.setup.empty() && !Inside(p.folder, p.setup)) return false;
  const auto inFolder = [&p](const std::u16string& path) { return Inside(p.folder, path); };
  return std::all_of(p.files.begin(), p.files.end(), inFolder) &&
         std::all_of(p.shortcuts.begin(), p.shortcuts.end(), IsShortcutPath) &&
         std::all_of(p.folders.begin(), p.folders.end(), [&](const std::u16string& f) {
           // Inside refuses the install folder itself, yet the installation may have made it, so
           // it is allowed here by name.
           return _wcsicmp(f.c_str(), p.folder.c_str()) == 0 || inFolder(f);
         });
}

}  // namespace

// All names are gathered before returning, so a caller may delete records while walking the
// result. Names are listed without reading their records, so one that ReadInstalledProgram rejects
// can appear too.
std::vector<std::u16string> InstalledProgramNames() {
  std::vector<std::u16string> names;
  HKEY apps;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kAppsKey, 0, KEY_READ, &apps) != ERROR_SUCCESS) return names;
  for (DWORD i = 0;; ++i) {
    WCHAR name[MAX_PATH];
    // Set again on each pass, because RegEnumKeyExW replaces it with the length of the name it
    // returned.
    DWORD size = MAX_PATH;
    if (RegEnumKeyExW(apps, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.emplace_back(name);
  }
  RegCloseKey(apps);
  std::sort(names.begin(), names.end(),
            [](const std::u16string& a, const std::u16string& b) { return _wcsicmp(a.c_str(), b.c_str()) < 0; });
  return names;
}

// Fills a local record and hands it over only after Plausible accepts it, so on false the caller's
// program is untouched.
bool ReadInstalledProgram(const std::u16string& name, InstalledProgram* program) {
  if (!package::IsPhoneName(name)) return false;
  HKEY key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, KeyOf(name).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  InstalledProgram p;
  p.name = name;
  bool ok = ReadText(key, u"InstallDir", &p.folder) && ReadList(key, u"Files", &p.files) &&
            ReadList(key, u"Shortcuts", &p.shortcuts) && ReadList(key, u"Folders", &p.folders);
  // Setup is optional, unlike InstallDir: without it the program counts as having no setup
  // library.
  if (ok && !ReadText(key, u"Setup", &p.setup)) p.setup.clear();
  DWORD underWay = 0, type = 0, size = sizeof(underWay);
  // A missing, zero or wrongly typed value reads as a finished installation.
  p.underWay = RegQueryValueExW(key, u"Installing", nullptr, &type, reinterpret_cast<LPBYTE>(&underWay), &size) ==
                   ERROR_SUCCESS &&
               type == REG_DWORD && underWay != 0;
  RegCloseKey(key);
  if (!ok || !Plausible(p)) return false;
  *program = std::move(p);
  return true;
}

// Writes over an existing record, so Setup and Installing are deleted when they no longer apply.
// That is how the second write in InstallPackage turns the plan into a finished record.
// FlushInstalledPrograms must follow for it to survive a power cut.
bool WriteInstalledProgram(const InstalledProgram& program) {
  HKEY key;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, KeyOf(program.name).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return false;
  WriteText(key, u"InstallDir", program.folder);
  if (program.setup.empty())
    RegDeleteValueW(key, u"Setup");
  else
    WriteText(key, u"Setup", program.setup);
  WriteList(key, u"Files", program.files);
  WriteList(key, u"Shortcuts", program.shortcuts);
  WriteList(key, u"Folders", program.folders);
  const DWORD underWay = 1;
  if (program.underWay)
    RegSetValueExW(key, u"Installing", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&underWay), sizeof(underWay));
  else
    RegDeleteValueW(key, u"Installing");
  RegCloseKey(key);
  return true;
}

bool FlushInstalledPrograms() { return RegFlushKey(HKEY_LOCAL_MACHINE) == ERROR_SUCCESS; }

void DeleteInstalledProgram(const std::u16string& name) {
  HKEY apps;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kAppsKey, 0, KEY_WRITE, &apps) != ERROR_SUCCESS) return;
  RegDeleteKeyW(apps, name.c_str());
  RegCloseKey(apps);
}

}  // namespace kel::sim
