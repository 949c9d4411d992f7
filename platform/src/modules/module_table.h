// The modules of a phone: host shared objects stored under their phone file names, the modules
// built into the platform (coredll.dll, aygshell.dll, ...), and the built-in programs of the
// simulator. An image is loaded once per phone; every process that loads it shares it.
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
};

class ModuleTable {
 public:
  explicit ModuleTable(Device& device);
  ~ModuleTable();

  // Registers a built-in program: starting its path runs the entry.
  void AddProgram(std::u16string path, ProgramEntry entry);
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

 private:
  Module* Add(std::unique_ptr<Module> module);
  Module* LoadImage(const std::u16string& phonePath, DWORD* error);

  Device& device_;
  std::vector<std::unique_ptr<Module>> modules_;
  uint32_t nextHandle_ = 0x10000;
};

// The entry points of a built-in module that GetProcAddressW can find, by module file name.
const std::map<std::string, FARPROC>* BuiltinExports(std::u16string_view moduleName);
std::vector<std::u16string> BuiltinModuleNames();

}  // namespace kel
