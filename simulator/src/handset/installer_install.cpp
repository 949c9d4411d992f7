// Installing a package: read and check all of it, ask, load its setup library, then
// Install_Init, the record of what it is about to make, the files and shortcuts, Install_Exit and
// the finished record. Whatever fails or is cancelled on the way is taken back.
#include <algorithm>

#include <ce_setup.h>
#include <package_format.h>

#include "handset/handset_internal.h"
#include "handset/installer.h"

namespace kel::sim {

namespace {

// What an installation has put in place so far, to take it back.
struct Placed {
  // Each path is added only once its file is completely written, so nothing listed here is half
  // made.
  std::vector<std::u16string> files;
  std::vector<std::u16string> folders;  // made by the installation, deepest first
  std::vector<std::u16string> shortcuts;

  // Files and shortcuts go before the folders, since RemoveDirectoryW removes only empty ones;
  // deepest first empties each parent in turn. A folder that holds anything else therefore stays.
  void TakeBack() const {
    for (const std::u16string& f : files) DeleteFileW(f.c_str());
    for (const std::u16string& s : shortcuts) DeleteFileW(s.c_str());
    for (const std::u16string& d : folders) RemoveDirectoryW(d.c_str());
  }
};

// Without a backslash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is
// returned.
std::u16string FileNameOf(const std::u16string& path) { return path.substr(path.find_last_of(u'\\') + 1); }

// The whole file, or false when it cannot be read or is larger than any package may be.
bool ReadPhoneFile(const std::u16string& path, std::string* bytes, bool* tooLarge) {
  *tooLarge = false;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, HANDLE());
  if (!file || file == INVALID_HANDLE_VALUE) return false;
  const DWORD size = GetFileSize(file, nullptr);
  bool ok = size != INVALID_FILE_SIZE;
  // The size is checked before the buffer grows, so an oversized file is never read into memory.
  // The flag lets InstallPackage give that reason instead of "cannot be read".
  if (ok && size > package::kMaxPackageSize) *tooLarge = true;
  if (ok && !*tooLarge) {
    bytes->resize(size);
    DWORD read = 0;
    // An empty file counts as read; a read that returns fewer bytes than the size fails.
    ok = size == 0 || (ReadFile(file, bytes->data(), size, &read, nullptr) && read == size);
  }
  CloseHandle(file);
  return ok && !*tooLarge;
}

// Makes every missing folder of path's folder, noting those it made (deepest first).
bool MakeFolders(const std::u16string& path, std::vector<std::u16string>* made) {
  std::vector<std::u16string> created;
  // The search starts at 1 to pass over the leading backslash. For "\Apps\Chess\chess.exe" it
  // visits "\Apps" and then "\Apps\Chess"; the file name has no backslash after it and is never
  // made a folder.
  for (size_t slash = path.find(u'\\', 1); slash != std::u16string::npos; slash = path.find(u'\\', slash + 1)) {
    const std::u16string folder = path.substr(0, slash);
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
      // A plain file where a folder is needed fails the installation; it is not replaced.
      if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
      continue;
    }
    if (!CreateDirectoryW(folder.c_str(), nullptr)) return false;
    created.push_back(folder);
  }
  // Folders are created parent first, so they are reversed and put ahead of those from earlier
  // files. With "\A" noted already, making "\A\B" and "\A\B\C" gives "\A\B\C", "\A\B", "\A", the
  // order TakeBack and the record rely on.
  made->insert(made->begin(), created.rbegin(), created.rend());
  return true;
}

// A file of that name goes first; one that a running program holds cannot, and fails the
// installation.
bool WriteNewFile(const std::u16string& path, std::string_view bytes) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  // CREATE_NEW below fails if the name still exists, so the old file has to be gone by then. A
  // folder of that name is left alone and counts as failure.
  if (attributes != INVALID_FILE_ATTRIBUTES && ((attributes & FILE_ATTRIBUTE_DIRECTORY) || !DeleteFileW(path.c_str())))
    return false;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, HANDLE());
  if (!file || file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = bytes.empty() || (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                                    written == bytes.size());
  CloseHandle(file);
  // The caller has not listed this file yet, so TakeBack would miss a partly written one.
  if (!ok) DeleteFileW(path.c_str());
  return ok;
}

// The folders are noted before the file is written, so if the write fails TakeBack still removes
// them.
bool Place(const std::u16string& path, std::string_view bytes, Placed* placed) {
  if (!MakeFolders(path, &placed->folders) || !WriteNewFile(path, bytes)) return false;
  placed->files.push_back(path);
  return true;
}

bool Ask(HWND parent, const std::u16string& text, const char16_t* caption) {
  return MessageBoxW(parent, text.c_str(), caption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void Refuse(HWND parent, const std::u16string& packagePath, const std::u16string& why) {
  JournalLine("install-refused " + Utf8(packagePath.c_str()) + ": " + Utf8(why.c_str()));
  const std::u16string text = u"\"" + FileNameOf(packagePath) + u"\" cannot be installed: " + why + u".";
  MessageBoxW(parent, text.c_str(), u"Installation", MB_OK | MB_ICONERROR);
}

// Where a shortcut of the package goes; false when its special folder cannot be had.
bool ShortcutPath(const package::Shortcut& s, std::u16string* link) {
  WCHAR special[MAX_PATH] = {};
  if (!SHGetSpecialFolderPath(HWND(), special, s.folder, TRUE)) return false;
  *link = std::u16string(special) + u"\\" + s.name;
  return link->size() < MAX_PATH;
}

bool MakeShortcut(const package::Shortcut& s, const std::u16string& folder, Placed* placed) {
  std::u16string link;
  std::u16string target = u"\"" + folder + u"\\" + s.target + u"\"";
  if (!s.parameters.empty()) target += u" " + s.parameters;
  if (!ShortcutPath(s, &link) || !SHCreateShortcut(link.data(), target.data())) return false;
  placed->shortcuts.push_back(link);
  return true;
}

// The folders that placing the files will make, deepest first, as Place notes them.
std::vector<std::u16string> FoldersToMake(const std::vector<std::u16string>& files) {
  std::vector<std::u16string> made;
  for (const std::u16string& path : files)
    for (size_t slash = path.find(u'\\', 1); slash != std::u16string::npos; slash = path.find(u'\\', slash + 1)) {
      const std::u16string folder = path.substr(0, slash);
      if (GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES &&
          std::find(made.begin(), made.end(), folder) == made.end())
        made.push_back(folder);
    }
  return {made.rbegin(), made.rend()};
}

// The record of everything the installation is about to make, on the storage before it makes
// any of it.
bool RecordPlan(const package::Package& p, InstalledProgram* record) {
  record->underWay = true;
  for (const package::Package::File& f : p.files) record->files.push_back(p.folder + u"\\" + f.path);
  record->folders = FoldersToMake(record->files);
  for (const package::Shortcut& s : p.shortcuts) {
    std::u16string link;
    if (ShortcutPath(s, &link)) record->shortcuts.push_back(link);
  }
  return WriteInstalledProgram(*record) && FlushInstalledPrograms();
}

}  // namespace

bool InstallPackage(HWND parent, const std::u16string& packagePath) {
  std::string bytes;
  bool tooLarge = false;
  if (!ReadPhoneFile(packagePath, &bytes, &tooLarge)) {
    Refuse(parent, packagePath, tooLarge ? package::ErrorText(package::Error::TooLarge) : u"the file cannot be read");
    return false;
  }
  package::Package p;
  if (const package::Error e = package::ReadPackage(bytes, &p); e != package::Error::None) {
    Refuse(parent, packagePath, package::ErrorText(e));
    return false;
  }
  if (!Ask(parent, u"Install \"" + p.name + u"\" in " + p.folder + u"?", u"Install")) return false;
  InstalledProgram earlier;
  const bool previouslyInstalled = ReadInstalledProgram(p.name, &earlier);
  if (previouslyInstalled) {
    if (!Ask(parent, u"\"" + p.name + u"\" is installed already. Remove it and install this package?", u"Install") ||
        !RemoveProgram(parent, p.name))
      return false;
  }

  // Install_Init comes before any file of the package is in place.
  SetupLibrary setup;
  const package::Package::File* setupFile = nullptr;
  for (const package::Package::File& f : p.files)
    if (!p.setup.empty() && _wcsicmp(f.path.c_str(), p.setup.c_str()) == 0) setupFile = &f;
  if (setupFile && !setup.LoadBytes(setupFile->bytes)) {
    Refuse(parent, packagePath, u"its setup library cannot be loaded");
    return false;
  }
  if (auto init = setup.Find<KelInstallInitProc>(u"Install_Init");
      init && init(parent, TRUE, previouslyInstalled, p.folder.c_str()) != codeINSTALL_INIT_CONTINUE)
    return false;

  InstalledProgram record;
  record.name = p.name;
  record.folder = p.folder;
  if (setupFile) record.setup = p.folder + u"\\" + setupFile->path;
  Placed placed;
  const auto takeBack = [&] {
    placed.TakeBack();
    DeleteInstalledProgram(record.name);
    FlushInstalledPrograms();
  };
  const auto fail = [&](const std::u16string& path) {
    takeBack();
    MessageBoxW(parent, (u"\"" + p.name + u"\" could not be installed: " + path + u" could not be written.").c_str(),
                u"Installation", MB_OK | MB_ICONERROR);
    return false;
  };
  if (!RecordPlan(p, &record)) return fail(u"its record");
  for (const package::Package::File& f : p.files) {
    const std::u16string path = p.folder + u"\\" + f.path;
    if (!Place(path, f.bytes, &placed)) return fail(path);
  }
  for (const package::Shortcut& s : p.shortcuts)
    if (!MakeShortcut(s, p.folder, &placed)) return fail(s.name);
  JournalLine("install " + Utf8(p.name.c_str()) + " " + Utf8(p.folder.c_str()));
  if (auto exit = setup.Find<KelInstallExitProc>(u"Install_Exit");
      exit && exit(parent, p.folder.c_str(), 0, 0, 0, 0, 0) == codeINSTALL_EXIT_UNINSTALL) {
    takeBack();
    JournalLine("uninstall " + Utf8(p.name.c_str()));
    return false;
  }
  // Finished: the record names what was made, and the next start leaves it alone.
  record.files = placed.files;
  record.shortcuts = placed.shortcuts;
  record.folders = placed.folders;
  record.underWay = false;
  if (!WriteInstalledProgram(record) || !FlushInstalledPrograms()) return fail(u"its record");
  return true;
}

}  // namespace kel::sim
