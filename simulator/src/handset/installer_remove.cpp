// Removing an installed program: Uninstall_Init, then its files, shortcuts, folders and record,
// then Uninstall_Exit.
#include <ce_setup.h>

#include "handset/handset_internal.h"
#include "handset/installer.h"

namespace kel::sim {

namespace {

// Deletes what a list names; what cannot be deleted because a program holds it is kept in the
// list, anything else that fails (already gone) is dropped.
void DeleteFiles(std::vector<std::u16string>* paths) {
  std::vector<std::u16string> held;
  for (const std::u16string& path : *paths)
    if (!DeleteFileW(path.c_str()) && GetLastError() == ERROR_SHARING_VIOLATION) held.push_back(path);
  *paths = std::move(held);
}

}  // namespace

bool RemoveProgram(HWND parent, const std::u16string& name) {
  InstalledProgram p;
  if (!ReadInstalledProgram(name, &p)) {
    MessageBoxW(parent, (u"\"" + name + u"\" cannot be removed: its installation record is missing or damaged.").c_str(),
                u"Remove Programs", MB_OK | MB_ICONERROR);
    return false;
  }
  // A setup library that cannot be loaded any more leaves the removal without its hooks.
  SetupLibrary setup;
  if (!p.setup.empty()) setup.LoadCopyOf(p.setup);
  if (auto init = setup.Find<KelUninstallInitProc>(u"Uninstall_Init");
      init && init(parent, p.folder.c_str()) != codeUNINSTALL_INIT_CONTINUE)
    return false;
  DeleteFiles(&p.files);
  DeleteFiles(&p.shortcuts);
  // Folders that hold files of the user's own, or files that stayed, stay.
  std::vector<std::u16string> folders;
  for (const std::u16string& folder : p.folders)
    if (!RemoveDirectoryW(folder.c_str()) && GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES)
      folders.push_back(folder);
  if (!p.files.empty() || !p.shortcuts.empty()) {
    // Removing it again finishes the work; the hooks have done theirs.
    p.folders = std::move(folders);
    p.setup.clear();
    WriteInstalledProgram(p);
    JournalLine("uninstall-incomplete " + Utf8(p.name.c_str()));
    const std::u16string& held = p.files.empty() ? p.shortcuts.front() : p.files.front();
    MessageBoxW(parent,
                (u"\"" + p.name + u"\" was not removed completely: a running program holds " + held +
                 u". Remove it again once the program has ended.")
                    .c_str(),
                u"Remove Programs", MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  DeleteInstalledProgram(p.name);
  JournalLine("uninstall " + Utf8(p.name.c_str()));
  if (auto exit = setup.Find<KelUninstallExitProc>(u"Uninstall_Exit")) exit(parent);
  return true;
}

}  // namespace kel::sim
