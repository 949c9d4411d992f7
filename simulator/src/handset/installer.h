// The phone's package installer, shared by wceload.exe (which opens a package) and the Settings
// program's Remove Programs (which removes what it installed). Every question and refusal is a
// message box owned by the window given; the package's setup library is called in the
// platform's order (ce_setup.h).
//
// An installation is recorded under HKEY_LOCAL_MACHINE "SOFTWARE\Apps\<name>":
//   "InstallDir"  REG_SZ        the folder
//   "Setup"       REG_SZ        the setup library's path (absent when the package has none)
//   "Files"       REG_MULTI_SZ  every file put in the folder
//   "Shortcuts"   REG_MULTI_SZ  every shortcut made in a special folder
//   "Folders"     REG_MULTI_SZ  the folders the installation made, deepest first
//   "Installing"  REG_DWORD 1   while the installation is under way (absent once it finished)
//
// The record is on the storage before the first file is written, naming every file, shortcut and
// folder the installation is about to make, and it loses "Installing" only when Install_Exit
// has returned. An installation cut short by a power cut leaves a record that still has it: the
// next start of the phone's shell, or of the installer, rolls that installation back, so that no
// file stays without an owner (the first boot's installation then runs again).
//
// What the installer writes in the phone's journal:
//   install NAME FOLDER          a package was installed
//   install-refused PATH: WHY    a package was refused; nothing was installed
//   uninstall NAME               an installed program was removed
//   uninstall-incomplete NAME    a removal left files that a running program holds
//   install-rolled-back NAME     an installation cut short was taken back
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

namespace kel::sim {

inline constexpr char16_t kAppsKey[] = u"SOFTWARE\\Apps";

struct InstalledProgram {
  std::u16string name;
  std::u16string folder;
  std::u16string setup;
  std::vector<std::u16string> files;
  std::vector<std::u16string> shortcuts;
  std::vector<std::u16string> folders;
  bool underWay = false;  // "Installing": the lists name what the installation is about to make
};

// The names of the installed programs, in name order.
std::vector<std::u16string> InstalledProgramNames();
// A program's record; false when there is none, or when it names anything the installation
// cannot have made (a file outside its folder, a shortcut elsewhere than a special folder).
bool ReadInstalledProgram(const std::u16string& name, InstalledProgram* program);
bool WriteInstalledProgram(const InstalledProgram& program);
void DeleteInstalledProgram(const std::u16string& name);
// Puts the records on the storage now.
bool FlushInstalledPrograms();
// Takes back every installation that a power cut interrupted: its files, shortcuts, folders
// and record.
void RollBackInterruptedInstalls();

// A setup library, loaded for as long as an installation or removal needs its hooks. It is
// loaded from a copy of its own in "\Temp", so that the files of the installation (its own
// among them) can be put in place or deleted while it is loaded; the copy goes with it.
class SetupLibrary {
 public:
  SetupLibrary() = default;
  SetupLibrary(const SetupLibrary&) = delete;
  SetupLibrary& operator=(const SetupLibrary&) = delete;
  ~SetupLibrary();

  // From a package's bytes, or from an installed file; false when it cannot be loaded.
  bool LoadBytes(std::string_view bytes);
  bool LoadCopyOf(const std::u16string& path);
  // A hook, null when the library is not loaded or lacks it.
  template <class Proc>
  Proc Find(const char16_t* name) const {
    return module_ ? reinterpret_cast<Proc>(GetProcAddressW(module_, name)) : nullptr;
  }

 private:
  bool LoadCopy();

  std::u16string copy_;
  HMODULE module_{};
};

// Installs the package file at a phone path: checks the whole package, asks where to install,
// removes an earlier installation of the same program (after asking), then puts the files in
// place with the setup library's hooks around them. A package that is refused, or an
// installation that fails or is cancelled, leaves nothing behind. True when it was installed.
bool InstallPackage(HWND parent, const std::u16string& packagePath);
// Removes an installed program: the setup library's Uninstall_Init, its files, shortcuts,
// folders and record, then Uninstall_Exit. A file that a running program holds stays, and so
// does the record of what stayed, so that removing it again once the program has ended finishes
// the work; the user is told. True when everything was removed.
bool RemoveProgram(HWND parent, const std::u16string& name);

}  // namespace kel::sim
