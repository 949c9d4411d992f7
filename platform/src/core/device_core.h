// Everything a switched-on phone holds. One exists while the phone is on; the platform's API
// functions reach it through Core().
#pragma once

#include <map>
#include <memory>
#include <string>

#include "kernel/objects.h"
#include "kernel/process.h"
#include "kernel/scheduler.h"
#include <kel/device.h>

namespace kel {

class RegistryStore;
class FileSystem;
class ModuleTable;
class TimedStarts;
class NotifyIconTable;
class Gdi;
class WindowManager;
namespace html {
class HtmlControls;
}
class Controls;
class ModuleIcons;
class ShortcutTexts;

struct DeviceCore {
  explicit DeviceCore(Device& device);
  ~DeviceCore();

  Device& device;
  DWORD nextId = 0x100;  // process and thread ids come from one counter
  Scheduler scheduler;
  HandleTable handles;
  ProcessTable processes;
  std::unique_ptr<RegistryStore> registry;
  std::unique_ptr<FileSystem> files;
  std::unique_ptr<ModuleTable> modules;
  std::unique_ptr<TimedStarts> timedStarts;
  std::unique_ptr<NotifyIconTable> notifyIcons;  // the status bar's icons; outlives the windows
  std::unique_ptr<Gdi> gdi;  // the drawing layer; before the windows, which draw through it
  std::unique_ptr<WindowManager> windows;  // windows, messages, the screen and the keypad
  std::unique_ptr<html::HtmlControls> html;  // the pages of the HTML controls, made when first needed
  std::unique_ptr<Controls> controls;  // the control classes, menus, clipboard; after the windows
  std::unique_ptr<ModuleIcons> moduleIcons;  // the shell's icons of module files, made when first needed
  std::unique_ptr<ShortcutTexts> shortcutTexts;  // the shell's reading of shortcut files, likewise
  std::map<std::u16string, std::weak_ptr<Event>> namedEvents;  // by upper-case name
  std::map<DWORD, int> comInits;  // the component runtime's initialisations, by thread id
  DWORD hostLastError = 0;  // GetLastError of the host context
  DWORD waveVolume = 0;        // the sound driver's wave-out volume, once read or set
  bool waveVolumeKnown = false;
  // Blocks of LocalAlloc: the handle is an id, so that it stays 32 bits wide.
  struct LocalBlock {
    void* data;
    size_t size;
    DWORD owner;
  };
  std::map<uint32_t, LocalBlock> localBlocks;
  uint32_t localNext = 0x10000;
  size_t LocalBytesInUse() const;

  // The phone starts writing to its storage or state files (where a test may cut its power).
  void NoteStorageWrite();
  uint64_t storageWrites = 0;
  uint64_t fileStamps = 0;  // files stamped with the phone's time

  // Registers the release of a process's modules at its end, after every other table's.
  void ReleaseModulesLast();

  // The clock: UTC milliseconds since 1601 at tick count 0.
  int64_t utcAtPowerOn = 0;
  int64_t UtcNow() const { return utcAtPowerOn + static_cast<int64_t>(scheduler.Now()); }
  int TimeZoneBias() const { return device.Options().condition.timeZoneBiasMinutes; }
};

// The phone that is on, or null.
DeviceCore* CorePtr();
// The phone that is on; calling this with none on is a fault of the caller.
DeviceCore& Core();

// Upper-case form of a name, for lookups that ignore case.
std::u16string FoldCase(std::u16string_view text);
// The same into text.size() code units at out, for a lookup that allocates nothing.
void FoldCase(std::u16string_view text, char16_t* out);

}  // namespace kel
