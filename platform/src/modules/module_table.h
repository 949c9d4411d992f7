// The modules of a phone: host shared objects stored under their phone file names, the modules
// built into the platform (coredll.dll, aygshell.dll, ...), and the built-in programs of the
// simulator. An image is loaded once per phone; every process that loads it shares it.
//
// An image is mapped from a copy of its file taken when it is loaded, never from the phone's
// storage itself: a file whose module no process holds any more may be replaced or deleted, and
// the next load maps the new file, while the old image stays mapped for the threads that may
// still have frames in it. A file whose module a process holds cannot be written or deleted.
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
  bool forgotten = false;  // its file changed since: lookups no longer find it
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
  // A process took or dropped a module; the image is unloaded when no process holds it.
  void Acquire(Module& module);
  void Release(Module& module);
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
  Module* LoadImage(const std::u16string& phonePath, DWORD* error);
  // Copies a module's file to where its image is mapped from; empty on failure.
  std::filesystem::path CopyForMapping(const std::filesystem::path& file);

  Device& device_;
  std::vector<std::unique_ptr<Module>> modules_;
  uint32_t nextHandle_ = 0x10000;
  std::filesystem::path imageDir_;  // the copies the images are mapped from
  uint32_t nextImage_ = 0;
};

// The entry points of a built-in module that GetProcAddressW can find, by module file name.
const std::map<std::string, FARPROC>* BuiltinExports(std::u16string_view moduleName);
std::vector<std::u16string> BuiltinModuleNames();

}  // namespace kel
