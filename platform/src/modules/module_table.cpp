/*
 * Finds, loads, shares and unloads the modules that phone programs use. Open and OpenProgram turn
 * a name into a phone path and search modules_ first; failing that, LoadImage copies the file,
 * maps the copy with dlopen and adds a Module with no holders. Acquire and Release then count
 * holders, and the last Release either unloads the image or leaves it for UnloadAwaiting.
 * Unloading destroys the Module, so pointers to it must not outlive the caller's hold. The copy of
 * an unloaded image may wait in spare_ for the next load of the same path.
 */
#include "modules/module_table.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include "core/device_core.h"
#include "files/file_system.h"
#include "kernel/process.h"
#include "user/window_manager.h"
#include <plat/kernel.h>

namespace kel {

namespace {

std::u16string FileNameOf(std::u16string_view path) {
  size_t slash = path.find_last_of(u'\\');
  return std::u16string(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
}

// "\Windows\gx.dll" gives "\Windows". A file in the root gives an empty text, so adding "\" and a
// name still makes a correct path.
std::u16string FolderOf(std::u16string_view path) {
  size_t slash = path.find_last_of(u'\\');
  return slash == std::u16string_view::npos ? std::u16string() : std::u16string(path.substr(0, slash));
}

bool SameName(std::u16string_view a, std::u16string_view b) { return FoldCase(a) == FoldCase(b); }

// Whether two files hold the same bytes: the module's file and a copy of it.
bool SameBytes(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  // A failed file_size returns the largest value: one failure makes the sizes differ, and two
  // leave ec set.
  if (std::filesystem::file_size(a, ec) != std::filesystem::file_size(b, ec) || ec) return false;
  const auto read = [](const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return in ? bytes.str() : std::string();
  };
  return read(a) == read(b);
}

// The addresses an image's segments occupy.
struct AddressRange {
  // Half open: end is the first address past the image. An end of 0 means the image was not found,
  // and such a range holds nothing.
  uintptr_t first = 0, end = 0;
  bool Holds(const void* p) const {
    const auto a = reinterpret_cast<uintptr_t>(p);
    return a >= first && a < end;
  }
};

AddressRange RangeOf(void* image) {
  link_map* map = nullptr;
  AddressRange range;
  if (dlinfo(image, RTLD_DI_LINKMAP, &map) != 0 || !map) return range;
  struct Search {
    const link_map* map;
    AddressRange* range;
  } search{map, &range};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* s = static_cast<Search*>(data);
        // Returning 0 continues the walk over the loaded images; the 1 below stops it at the
        // match.
        if (info->dlpi_addr != s->map->l_addr || std::strcmp(info->dlpi_name, s->map->l_name) != 0) return 0;
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& segment = info->dlpi_phdr[i];
          if (segment.p_type != PT_LOAD) continue;
          const uintptr_t first = info->dlpi_addr + segment.p_vaddr;
          // An end of 0 marks that no segment was seen yet. For a load address of 0x1000 and
          // segments at 0 (size 0x500) and 0x2000 (size 0x300), the range becomes 0x1000 to
          // 0x3300, gap included.
          if (!s->range->end || first < s->range->first) s->range->first = first;
          s->range->end = std::max<uintptr_t>(s->range->end, first + segment.p_memsz);
        }
        return 1;
      },
      &search);
  return range;
}

}  // namespace

ModuleTable::ModuleTable(Device& device) : device_(device), imageDir_(device.Options().stateDir / "images") {
  // Copies left by a phone that did not switch off cleanly.
  std::error_code ec;
  std::filesystem::remove_all(imageDir_, ec);
  for (const std::u16string& name : BuiltinModuleNames()) {
    auto m = std::make_unique<Module>();
    m->name = name;
    m->path = u"\\Windows\\" + name;
    m->exports = BuiltinExports(name);
    Add(std::move(m));
  }
}

ModuleTable::~ModuleTable() { UnloadAll(); }

// Handles count upward instead of being reused, so a stale one does not find a newer module.
// Modules are held by pointer, so the result stays valid while the vector grows.
Module* ModuleTable::Add(std::unique_ptr<Module> module) {
  module->handle = HMODULE(nextHandle_);
  nextHandle_ += 0x1000;
  modules_.push_back(std::move(module));
  return modules_.back().get();
}

void ModuleTable::AddProgram(std::u16string path, ProgramEntry entry, const KelResourceTable* resources) {
  auto m = std::make_unique<Module>();
  // The name must be taken before path is moved from on the next line.
  m->name = FileNameOf(path);
  m->path = std::move(path);
  m->program = std::move(entry);
  m->resources = resources;
  Add(std::move(m));
}

Module* ModuleTable::Get(HMODULE handle) const {
  for (const auto& m : modules_)
    if (m->handle == handle) return m.get();
  return nullptr;
}

// A backslash in the name decides whether whole paths or only file names are compared.
Module* ModuleTable::FindLoaded(std::u16string_view name) const {
  bool byPath = name.find(u'\\') != std::u16string_view::npos;
  for (const auto& m : modules_) {
    if (m->forgotten) continue;
    if (byPath ? SameName(m->path, name) : SameName(m->name, name)) return m.get();
  }
  return nullptr;
}

Module* ModuleTable::LoadImage(const std::u16string& phonePath, DWORD* error) {
  if (Module* loaded = FindLoaded(phonePath)) return loaded;
  std::filesystem::path host;
  DeviceCore& core = Core();
  if (!core.files->HostPath(phonePath, &host, error)) return nullptr;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(host, ec)) {
    *error = ERROR_MOD_NOT_FOUND;
    return nullptr;
  }
  const std::filesystem::path copy = CopyForMapping(phonePath, host);
  if (copy.empty()) {
    *error = ERROR_NOT_ENOUGH_MEMORY;
    return nullptr;
  }
  // RTLD_NOW makes an unresolved symbol fail here and not in the middle of a call; RTLD_LOCAL
  // keeps the image's symbols from satisfying those of other images.
  void* image = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!image) {
    // No Module will own this copy, so it is removed here.
    std::filesystem::remove(copy, ec);
    *error = ERROR_BAD_EXE_FORMAT;
    return nullptr;
  }
  auto m = std::make_unique<Module>();
  m->path = phonePath;
  m->name = FileNameOf(phonePath);
  m->image = image;
  m->copy = copy;
  if (auto table = reinterpret_cast<KelModuleResourcesProc>(dlsym(image, "KelModuleResources")))
    m->resources = table();
  return Add(std::move(m));
}

Module* ModuleTable::Open(std::u16string_view name, const Process* caller, DWORD* error) {
  *error = ERROR_SUCCESS;
  if (name.empty()) {
    *error = ERROR_INVALID_PARAMETER;
    return nullptr;
  }
  // A name with a folder is tried at that path alone, without the search below.
  if (name.find(u'\\') != std::u16string_view::npos) {
    std::u16string path;
    if (!FileSystem::Normalize(name, &path)) {
      *error = ERROR_INVALID_NAME;
      return nullptr;
    }
    if (Module* m = FindLoaded(path)) return m;
    return LoadImage(path, error);
  }
  // A bare name: a module built into the platform, then beside the caller's program, then in
  // the Windows folder.
  for (const auto& m : modules_) {
    // Built-in programs have neither exports nor image, so a library lookup passes over them.
    if (!(m->exports || m->image) || m->forgotten || !SameName(m->name, name)) continue;
    if (m->exports && device_.IsEntryPointHidden(m->name, "")) {  // a phone without it
      *error = ERROR_MOD_NOT_FOUND;
      return nullptr;
    }
    return m.get();
  }
  std::vector<std::u16string> candidates;
  if (caller && !caller->modulePath.empty()) candidates.push_back(FolderOf(caller->modulePath) + u"\\" + std::u16string(name));
  candidates.push_back(u"\\Windows\\" + std::u16string(name));
  for (const auto& path : candidates) {
    DWORD e = ERROR_SUCCESS;
    if (Module* m = LoadImage(path, &e)) return m;
    // Only a missing file moves the search on. A file that exists but fails to load ends it with
    // its own error, so the Windows folder does not mask a broken library beside the program.
    if (e != ERROR_MOD_NOT_FOUND && e != ERROR_PATH_NOT_FOUND && e != ERROR_FILE_NOT_FOUND) {
      *error = e;
      return nullptr;
    }
  }
  *error = ERROR_MOD_NOT_FOUND;
  return nullptr;
}

Module* ModuleTable::OpenProgram(std::u16string_view path, DWORD* error) {
  *error = ERROR_SUCCESS;
  std::u16string canonical;
  if (!FileSystem::Normalize(path, &canonical)) {
    *error = ERROR_INVALID_NAME;
    return nullptr;
  }
  for (const auto& m : modules_)
    if (m->program && SameName(m->path, canonical)) return m.get();
  Module* m = LoadImage(canonical, error);
  // LoadImage may return a library already loaded under this path, so the WinMain test covers that
  // case as well.
  if (m && !m->program && !Export(*m, "WinMain")) {
    *error = ERROR_BAD_EXE_FORMAT;
    return nullptr;
  }
  return m;
}

FARPROC ModuleTable::Export(const Module& module, std::string_view name) const {
  // dlsym needs a terminated string, which a string_view does not promise.
  std::string symbol(name);
  if (module.exports) {
    if (device_.IsEntryPointHidden(module.name, symbol)) return nullptr;
    auto it = module.exports->find(symbol);
    return it == module.exports->end() ? nullptr : it->second;
  }
  if (!module.image) return nullptr;
  return reinterpret_cast<FARPROC>(dlsym(module.image, symbol.c_str()));
}

void ModuleTable::Acquire(Module& module) {
  ++module.processes;
  module.awaitingUnwind = false;
}

// Only the last holder's release goes further, and only for a mapped image not already marked
// kept. While any stopped thread has yet to unwind, the unload is put off, whichever module that
// thread ran in.
void ModuleTable::Release(Module& module, bool codeMayRun) {
  if (module.processes > 0) --module.processes;
  if (module.processes > 0 || !module.image || module.kept) return;
  if (codeMayRun || Core().scheduler.UnwindPending()) {
    module.awaitingUnwind = true;
    return;
  }
  UnloadUnused(module);
}

void ModuleTable::UnloadAwaiting() {
  // Collected first because UnloadUnused erases from modules_, which would upset a loop over it.
  // Each unload destroys only its own Module, so the other pointers stay good.
  std::vector<Module*> awaiting;
  for (const auto& m : modules_)
    if (m->awaitingUnwind && m->processes == 0) awaiting.push_back(m.get());
  for (Module* m : awaiting) {
    m->awaitingUnwind = false;
    UnloadUnused(*m);
  }
}

void ModuleTable::UnloadUnused(Module& module) {
  if (CodeInUse(module)) {
    // Unloading would leave the phone calling into nothing; the library's author hears of it.
    device_.Journal("module-kept " + ToUtf8(module.path));
    // From now on Release returns early for this module, so the check is not repeated.
    module.kept = true;
    return;
  }
  dlclose(module.image);
  // The copy maps the same file again next time, unless the host loader keeps the image for good
  // (a library it may not unload), which a new copy of its own then starts afresh.
  if (void* still = dlopen(module.copy.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
    // RTLD_NOLOAD succeeds only for an image still mapped, and then adds a reference that must be
    // given back.
    dlclose(still);
  } else if (!module.forgotten) {
    spare_[FoldCase(module.path)] = module.copy;
    // Emptied so that the removal below spares the file, which now belongs to spare_.
    module.copy.clear();
  }
  std::error_code ec;
  if (!module.copy.empty()) std::filesystem::remove(module.copy, ec);
  // Destroys the Module, so the reference is dead after this line.
  std::erase_if(modules_, [&module](const std::unique_ptr<Module>& m) { return m.get() == &module; });
}

bool ModuleTable::CodeInUse(const Module& module) const {
  const AddressRange range = RangeOf(module.image);
  if (!range.end) return true;  // not known: kept, to be safe
  const WindowManager* windows = Core().windows.get();
  return windows && windows->UsesCode([&range](const void* p) { return range.Holds(p); });
}

// Includes images that no process holds but that are kept or await unwinding.
size_t ModuleTable::ImageCount() const {
  return static_cast<size_t>(std::count_if(modules_.begin(), modules_.end(), [](const auto& m) { return m->image; }));
}

void ModuleTable::UnloadAll() {
  for (auto& m : modules_) {
    if (m->image) dlclose(m->image);
    m->image = nullptr;
  }
  modules_.clear();
  std::error_code ec;
  std::filesystem::remove_all(imageDir_, ec);
}

bool ModuleTable::InUse(std::u16string_view phonePath) const {
  for (const auto& m : modules_)
    if (m->image && !m->forgotten && m->processes > 0 && SameName(m->path, phonePath)) return true;
  return false;
}

// Marks the module without unloading it, since its code may still be needed. Lookups by name then
// skip it, and the next load maps the new file beside the old image.
void ModuleTable::Forget(std::u16string_view phonePath) {
  for (auto& m : modules_)
    if (m->image && m->processes == 0 && SameName(m->path, phonePath)) m->forgotten = true;
}

std::filesystem::path ModuleTable::CopyForMapping(const std::u16string& phonePath, const std::filesystem::path& file) {
  std::error_code ec;
  // A copy left by the last load of the same file serves again while the file is as it was.
  if (auto spare = spare_.extract(FoldCase(phonePath))) {
    const std::filesystem::path& copy = spare.mapped();
    if (SameBytes(file, copy)) return copy;
    std::filesystem::remove(copy, ec);
  }
  std::filesystem::create_directories(imageDir_, ec);
  // The running number gives every copy its own path, such as "0-a.dll" and then "1-a.dll", so a
  // new load does not overwrite a file that is still mapped.
  const std::filesystem::path copy = imageDir_ / (std::to_string(nextImage_++) + "-" + file.filename().string());
  if (ec || !std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing, ec) || ec) {
    std::filesystem::remove(copy, ec);
    return {};
  }
  return copy;
}

}  // namespace kel
