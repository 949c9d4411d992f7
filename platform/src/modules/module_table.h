// The modules of a phone: host shared objects stored under their phone file names, the modules
// built into the platform (coredll.dll, aygshell.dll, ...), and the built-in programs of the
// simulator. An image is loaded once for all the processes that hold it at a time, which share
// it (a program's second instance shares the first one's globals); when the last of them lets
// it go, it is unloaded, so that the next load starts afresh, as on the phone.
//
// Only code that can no longer run may go: an image waits while a thread stopped for good
// (TerminateThread, a process ended from outside or by ExitProcess) has not unwound yet, as it
// may have frames in it, and it stays while a window, class or timer of the phone still points
// into it (a library freed too early, which the journal reports as "module-kept NAME").
//
// An image is mapped from a copy of its file taken when it is loaded, never from the phone's
// storage itself: a file whose module no process holds any more may be replaced or deleted, and
// the next load maps the new file. A file whose module a process holds cannot be written or
// deleted.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <kel/device.h>
#include <plat/modules.h>

namespace kel {

struct Process;

struct Module {
  HMODULE handle;
  std::u16string path;  // its phone path ("\Windows\coredll.dll" for built-in ones)
  std::u16string name;  // its file name
  void* image = nullptr;  // the host loader's handle, for modules from the phone's storage
  const KelResourceTable* resources = nullptr;
  const std::map<std::string, FARPROC>* exports = nullptr;  // built-in modules
  ProgramEntry program;  // built-in programs
  int processes = 0;  // how many processes hold it
  bool awaitingUnwind = false;  // held by none, unloaded once the stopped threads have unwound
  bool kept = false;  // still pointed into when its last holder let go: mapped until power-off
  bool forgotten = false;  // its file changed since: lookups no longer find it
  std::filesystem::path copy;  // the file the image is mapped from
};

class ModuleTable {
 public:
  explicit ModuleTable(Device& device);
  ~ModuleTable();

  // Registers a built-in program: starting its path runs the entry; resources may be null.
  void AddProgram(std::u16string path, ProgramEntry entry, const KelResourceTable* resources);
  // Finds (and loads when needed) the module for a name as LoadLibraryW gets it: a built-in name,
  // a full phone path, or a bare file name looked up beside the caller's program and in \Windows.
  // Fails with the platform's error in *error.
  Module* Open(std::u16string_view name, const Process* caller, DWORD* error);
  // The module of a program path, for starting a process.
  Module* OpenProgram(std::u16string_view path, DWORD* error);
  Module* Get(HMODULE handle) const;
  Module* FindLoaded(std::u16string_view name) const;
  FARPROC Export(const Module& module, std::string_view name) const;
  // A process took or dropped a module. The image is unloaded when no process holds it, unless
  // code may still run in it (codeMayRun: a thread of the releasing process was stopped for good
  // or is stopping itself), and then the module is gone: the caller must not keep it.
  void Acquire(Module& module);
  void Release(Module& module, bool codeMayRun = false);
  // Unloads what waited for the stopped threads to unwind.
  void UnloadAwaiting();
  // Images mapped from the phone's storage.
  size_t ImageCount() const;
  // Unloads every image (all processes have ended).
  void UnloadAll();

  // True when a process holds the module loaded from a phone file (canonical path), which may
  // then be neither written nor deleted.
  bool InUse(std::u16string_view phonePath) const;
  // The phone file of a module that no process holds is about to change: the next load maps it
  // anew.
  void Forget(std::u16string_view phonePath);

 private:
  Module* Add(std::unique_ptr<Module> module);
  // True when a window procedure, class or timer of the phone points into the image.
  bool CodeInUse(const Module& module) const;
  // Unloads an image that no process holds, unless the phone still points into it.
  void UnloadUnused(Module& module);
  Module* LoadImage(const std::u16string& phonePath, DWORD* error);
  // Copies a module's file to where its image is mapped from; empty on failure.
  std::filesystem::path CopyForMapping(const std::u16string& phonePath, const std::filesystem::path& file);

  Device& device_;
  std::vector<std::unique_ptr<Module>> modules_;
  uint32_t nextHandle_ = 0x10000;
  std::filesystem::path imageDir_;  // the copies the images are mapped from
  uint32_t nextImage_ = 0;
  std::map<std::u16string, std::filesystem::path> spare_;  // copies of unloaded images, by folded path
};

// The entry points of a built-in module that GetProcAddressW can find, by module file name.
const std::map<std::string, FARPROC>* BuiltinExports(std::u16string_view moduleName);
std::vector<std::u16string> BuiltinModuleNames();

}  // namespace kel
