/*
 * Switches a simulated phone on and off and drives its virtual time. PowerOn puts a new DeviceCore
 * behind g_current, builds its tables in order of dependence, runs the boot hooks and lets the
 * threads run until idle; PowerOff stops the threads, saves and drops the core. Platform calls
 * reach that core through Core(). The run loops alternate between running ready threads and
 * advancing the scheduler to the next due time, and between those steps they carry out a power
 * request left in powerRequest_. Programs, hooks, journal and faults belong to Device and so
 * outlive a restart.
 */
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>

#include "controls/controls.h"
#include "core/device_core.h"
#include "core/state_folder.h"
#include "files/file_system.h"
#include "gdi/gdi_state.h"
#include "html/html_controls.h"
#include "kernel/clock.h"
#include "modules/module_table.h"
#include "registry/registry_store.h"
#include "shell/module_icons.h"
#include "shell/notify_icons.h"
#include "shell/shortcut_file.h"
#include "shell/timed_starts.h"
#include "user/window_manager.h"
#include <plat/kernel.h>
#include <plat/text.h>

namespace kel {

namespace {
Device* g_current = nullptr;  // the phone that is on: the one global of the platform

// The clock of a phone that has never been set.
constexpr SYSTEMTIME kFirstClock = {2026, 12, 5, 18, 8, 0, 0, 0};
}  // namespace

// --- profiles ------------------------------------------------------------------------------------

bool DeviceProfile::FromName(std::string_view name, DeviceProfile* profile) {
  DeviceProfile p;
  if (name == "240x320") {
    // the defaults
  } else if (name == "176x220") {
    p.screenWidth = 176, p.screenHeight = 220, p.smallIcon = 16, p.largeIcon = 32, p.statusBarHeight = 20;
  } else if (name == "320x240") {
    p.screenWidth = 320, p.screenHeight = 240;
  } else {
    return false;
  }
  p.name = std::string(name);
  // The version stays as SetVersion left it, so choosing another screen does not undo it. A null
  // profile turns the call into a check of the name.
  if (profile) {
    p.versionMajor = profile->versionMajor;
    p.versionMinor = profile->versionMinor;
    p.buildNumber = profile->buildNumber;
    *profile = p;
  }
  return true;
}

// An unknown version leaves the three numbers as they were and gives false.
bool DeviceProfile::SetVersion(std::string_view version) {
  if (version == "5.2") {
    versionMajor = 5, versionMinor = 2, buildNumber = 1236;
  } else if (version == "4.20") {
    versionMajor = 4, versionMinor = 20, buildNumber = 1081;
  } else {
    return false;
  }
  return true;
}

// --- the core ------------------------------------------------------------------------------------

DeviceCore::DeviceCore(Device& d)
    : device(d),
      scheduler(d, d.Options().clock, d.Options().spinPollLimit, d.Options().spinSeconds),
      processes(scheduler, nextId) {
  scheduler.OnThreadEnd([this](SimThread& t) {
    comInits.erase(t.id);  // a thread that never uninitialised leaves nothing
    processes.ThreadEnded(t);
  });
  processes.OnProcessEnd([this](Process& p) {
    // Erasing gives the next iterator, so the loop advances by hand only past blocks of other
    // processes.
    for (auto it = localBlocks.begin(); it != localBlocks.end();) {
      if (it->second.owner == p.id) {
        std::free(it->second.data);
        it = localBlocks.erase(it);
      } else {
        ++it;
      }
    }
    p.localBytes = 0;
    handles.CloseAllOf(p.id);
    registry->CloseHandlesOf(p.id);
    files->Open().CloseStreamsOf(p.id);
  });
}

// Called before a write begins. The count is raised before it is compared, so a cutPowerAtWrite of
// 1 ends the host program ahead of the first write and 0 matches none. _Exit runs no destructors
// and flushes no streams, which leaves the files as a sudden loss of power would.
void DeviceCore::NoteStorageWrite() {
  ++storageWrites;
  if (storageWrites == device.Options().cutPowerAtWrite) std::_Exit(kPowerCutStatus);
}

// PowerOn calls this once the drawing, window and control tables exist, so that their own
// process-end callbacks are already registered.
void DeviceCore::ReleaseModulesLast() {
  // After every other table has let go of the process (its windows, classes and drawing
  // objects may point into its modules), its modules go.
  processes.OnProcessEnd([this](Process& p) {
    // A thread that has not finished was stopped for good, or is stopping itself now
    // (ExitProcess): until it has unwound it may have frames in the code.
    bool codeMayRun = false;
    // A thread whose weak pointer no longer locks is gone and cannot be running code.
    for (const auto& weak : p.threads)
      if (auto t = weak.lock(); t && t->state != ThreadState::Finished) codeMayRun = true;
    // Gives back the hold that StartProcess took with Acquire.
    if (Module* m = modules->Get(p.instance)) modules->Release(*m, codeMayRun);
    for (auto& [library, count] : p.libraries) modules->Release(*library, codeMayRun);
    p.libraries.clear();
  });
  // Modules kept back because code might still run in them are unloaded when a thread has unwound.
  scheduler.OnUnwound([this] { modules->UnloadAwaiting(); });
}

// The threads are stopped while the members still exist, because unwinding may use them. Blocks
// whose owner never came to a process end are freed here.
DeviceCore::~DeviceCore() {
  scheduler.Shutdown();
  for (auto& [id, block] : localBlocks) std::free(block.data);
}

size_t DeviceCore::LocalBytesInUse() const {
  size_t total = 0;
  for (const auto& [id, block] : localBlocks) total += block.size;
  return total;
}

// PowerOn sets g_current before it makes the DeviceCore, so a pointer that is set is not enough
// and IsOn() is asked too.
DeviceCore* CorePtr() { return g_current && g_current->IsOn() ? &g_current->Core() : nullptr; }

// Never returns without a core: the host program is aborted instead, so callers need no null
// check. Code that may run with the phone off uses CorePtr().
DeviceCore& Core() {
  DeviceCore* core = CorePtr();
  if (!core) {
    std::fprintf(stderr, "kelvane: a platform call was made while no phone is on\n");
    std::abort();
  }
  return *core;
}

namespace {

// ASCII is folded without a call: 'a' (0x61) less 32 is 'A' (0x41). One code unit always gives
// one, so folded text keeps its length, which the buffer form of FoldCase and AttributeStore::Move
// rely on.
char16_t FoldChar(char16_t c) { return c < 0x80 ? (c >= u'a' && c <= u'z' ? c - 32 : c) : KelToUpper(c); }

}  // namespace

std::u16string FoldCase(std::u16string_view text) {
  std::u16string folded(text);
  for (char16_t& c : folded) c = FoldChar(c);
  return folded;
}

// Writes no terminator; the caller knows the length from text.size().
void FoldCase(std::u16string_view text, char16_t* out) {
  for (char16_t c : text) *out++ = FoldChar(c);
}

// --- the device ----------------------------------------------------------------------------------

Device::Device(DeviceOptions options) : options_(std::move(options)) {}

// Destroying a phone that is on saves its registry and clock as any power-off does.
Device::~Device() { PowerOff(); }

Device* Device::Current() { return g_current; }

// False leaves the reason in powerOnProblem_ and no phone on. True means that the phone started:
// the final run until idle may already have carried out a program's request to switch off.
bool Device::PowerOn() {
  powerOnProblem_.clear();
  // Holds for a second Device as well as for this one being on already.
  if (g_current || core_) {
    powerOnProblem_ = "another phone is on";
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(options_.stateDir, ec);
  // A reason from UnusableState is preferred to the system's error text, since it names the entry
  // that is of the wrong kind.
  if (std::string why = UnusableState(options_.stateDir, RegistryFile()); !why.empty() || ec) {
    powerOnProblem_ = "the phone's state cannot be used: " + (why.empty() ? options_.stateDir.string() + ": " + ec.message() : why);
    return false;
  }
  // Set before the parts are made, so that code they call can already find the phone through
  // Core().
  g_current = this;
  powerRequest_ = PowerRequest::None;
  core_ = std::make_unique<DeviceCore>(*this);
  DeviceCore& core = *core_;

  // The clock runs on while the phone is off; a phone never set starts at a fixed time.
  int64_t utc = 0;
  std::string clockProblem;
  if (options_.clock == ClockMode::RealTime) {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    int64_t unixMs = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    // Moves the epoch from 1970 back to 1601, which lie 11,644,473,600 seconds apart.
    utc = unixMs + 11'644'473'600'000LL;
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // tm_gmtoff counts seconds east of UTC, while the bias is the minutes to add to local time to
    // get UTC. Two hours east is 7200 seconds and gives -120.
    options_.condition.timeZoneBiasMinutes = static_cast<int>(-local.tm_gmtoff / 60);
  } else if (!ReadStoredClock(options_.stateDir / kClockFile, &utc, &clockProblem)) {
    SystemTimeToMs(kFirstClock, &utc);
    // The first clock is a local time: with a bias of -60, 08:00 on the phone is 07:00 UTC.
    utc += options_.condition.timeZoneBiasMinutes * 60'000LL;
    if (!clockProblem.empty()) {
      std::fprintf(stderr, "kelvane: the stored clock %s: %s; the clock starts at 2026-12-18 08:00:00\n",
                   (options_.stateDir / kClockFile).c_str(), clockProblem.c_str());
      Journal("clock-damaged " + clockProblem);
    }
  }
  core.utcAtPowerOn = utc;

  core.files = std::make_unique<FileSystem>(*this, RootDir(), options_.stateDir / kAttributeFile);
  // A first boot is marked before it writes anything, and a power cut before its end leaves the
  // mark: the next power-on lays the phone out again and runs the first boot's hooks again.
  const bool firstBoot = core.files->FirstBoot() || FirstBootUnderWay(options_.stateDir);
  if (firstBoot) MarkFirstBoot(options_.stateDir, true);
  core.registry = std::make_unique<RegistryStore>(*this, RegistryFile());
  if (!core.registry->Load()) {
    powerOnProblem_ = "the phone's state cannot be used: " + RegistryFile().string() + " cannot be read";
    // The core is dropped without PowerOff, so neither the registry nor the clock is saved over
    // what is on the disk. A first-boot mark set above stays for the next attempt.
    core_.reset();
    g_current = nullptr;
    return false;
  }
  core.modules = std::make_unique<ModuleTable>(*this);
  // The windows draw through the drawing layer and the controls build on the windows, so these are
  // made in this order.
  core.gdi = std::make_unique<Gdi>(core);
  core.windows = std::make_unique<WindowManager>(core);
  core.notifyIcons = std::make_unique<NotifyIconTable>(core);
  core.controls = std::make_unique<Controls>(core);
  core.ReleaseModulesLast();
  if (firstBoot) core.files->LayOutStandardFolders();
  for (const std::u16string& name : BuiltinModuleNames())
    core.files->PutFile(u"\\Windows\\" + name, "", 0, 0x40 /* in ROM */);
  // The module table is new at each power-on, so programs registered earlier are added to it
  // again.
  for (const Program& p : programs_) {
    core.modules->AddProgram(p.path, p.entry, p.resources);
    core.files->PutFile(p.path, "", 0, 0x40);
  }
  core.timedStarts = std::make_unique<TimedStarts>(*this);
  // Hooks run at every boot, in the order they were added, and learn from firstBoot whether to do
  // their one-time work.
  for (const BootHook& hook : bootHooks_) hook(*this, firstBoot);
  // What the first boot laid out is on the storage before the mark goes; what its programs do
  // next (an installation) resumes by records of its own.
  if (firstBoot && core.registry->Save()) MarkFirstBoot(options_.stateDir, false);
  // After this the reference core may be stale, because a power request can replace or remove the
  // DeviceCore.
  RunUntilIdle();
  return true;
}

// The order matters: threads stop first so that nothing changes the registry after it is saved,
// and the clock is read from the core before the core goes. With the phone off it just clears a
// pending request.
void Device::PowerOff() {
  powerRequest_ = PowerRequest::None;
  if (!core_) return;
  DeviceCore& core = *core_;
  core.scheduler.Shutdown();
  core.registry->SaveIfDirty();
  WriteStoredClock(options_.stateDir / kClockFile, core.UtcNow());
  core_.reset();
  g_current = nullptr;
}

// Options, programs, hooks and journal carry over, while the DeviceCore is made anew. False means
// that the phone stayed off.
bool Device::Reboot() {
  Journal("reboot");
  PowerOff();
  return PowerOn();
}

uint64_t Device::Now() const { return core_ ? core_->scheduler.Now() : 0; }

// After the phone's threads have run, whatever they changed in the registry is written.
static void Settle(DeviceCore& core) { core.registry->SaveIfDirty(); }

// Idle means that no thread is ready and nothing falls due within horizonMs. With a horizon of
// 1000, a timer 5000 ms away is left waiting and the call returns.
void Device::RunUntilIdle(uint32_t horizonMs) {
  while (core_) {
    // Taken afresh in each round, since a restart replaces the core and its scheduler.
    Scheduler& s = core_->scheduler;
    // A phone whose threads keep each other busy forever is not idle; give up after a virtual hour.
    const Time limit = s.Now() + 3'600'000;
    for (;;) {
      s.RunReady();
      if (powerRequest_ != PowerRequest::None) break;
      Time due = s.NextDue();
      if (due == kNever || due > s.Now() + horizonMs || due > limit) break;
      s.AdvanceTo(due);
    }
    // After a restart the new phone runs until idle as well.
    if (!ServicePowerRequest()) {
      Settle(*core_);
      return;
    }
  }
}

// Virtual time jumps from one due time to the next, while real time is slept through. What falls
// due exactly at the target still runs.
void Device::RunFor(uint32_t ms) {
  uint64_t left = ms;
  while (core_) {
    Scheduler& s = core_->scheduler;
    const Time target = s.Now() + left;
    bool asked = false;
    if (s.Mode() == ClockMode::RealTime) {
      for (;;) {
        // Makes whatever the real clock has reached ready before threads run.
        s.AdvanceTo(s.Now());
        s.RunReady();
        if ((asked = powerRequest_ != PowerRequest::None)) break;
        Time now = s.Now();
        if (now >= target) break;
        Time wake = std::min(s.NextDue(), target);
        // Sleeps at most 10 ms at a time, so the due times are looked at again soon even when the
        // next one is far off.
        if (wake > now) std::this_thread::sleep_for(std::chrono::milliseconds(std::min<Time>(wake - now, 10)));
      }
    } else {
      for (;;) {
        s.RunReady();
        if ((asked = powerRequest_ != PowerRequest::None)) break;
        Time due = s.NextDue();
        if (due > target) break;
        s.AdvanceTo(due);
      }
      if (!asked) {
        // Nothing more is due before the target, but time must still reach it, so that Now() has
        // moved on by the full amount.
        s.AdvanceTo(target);
        s.RunReady();
        asked = powerRequest_ != PowerRequest::None;
      }
    }
    // A restart in the middle: the new phone runs for the rest of the time.
    left = target > s.Now() ? target - s.Now() : 0;
    if (!asked || !ServicePowerRequest()) {
      if (core_) Settle(*core_);
      return;
    }
  }
}

// Asks done() whenever the ready threads have run, before time moves on. It is called on the
// host's side and must be able to run repeatedly.
bool Device::RunUntil(const std::function<bool()>& done, uint32_t maxMs) {
  uint64_t left = maxMs;
  while (core_) {
    Scheduler& s = core_->scheduler;
    const Time limit = s.Now() + left;
    bool asked = false;
    for (;;) {
      s.RunReady();
      // A pending power request goes before done(), so the condition is judged on the restarted
      // phone.
      if ((asked = powerRequest_ != PowerRequest::None)) break;
      if (done()) break;
      Time due = s.NextDue();
      if (due > limit) {
        // At the limit the threads get one last run, and the closing call of done() decides the
        // result.
        s.AdvanceTo(limit);
        s.RunReady();
        asked = powerRequest_ != PowerRequest::None;
        break;
      }
      s.AdvanceTo(due);
    }
    left = limit > s.Now() ? limit - s.Now() : 0;
    if (!asked || !ServicePowerRequest()) break;
  }
  if (!core_) return false;  // switched off: done() may ask the phone, which is gone
  Settle(*core_);
  return done();
}

// Just notes the request, since it may come from a thread of the phone whose core cannot be
// destroyed beneath it. The run loops carry it out once the threads have returned to them. A later
// request replaces an earlier one, and None does not withdraw it.
void Device::RequestPower(PowerRequest request) {
  if (core_ && request != PowerRequest::None) powerRequest_ = request;
}

// True tells the caller that the core it was using is gone, so references to it or its scheduler
// must not be touched again. This holds even when the restart failed.
bool Device::ServicePowerRequest() {
  const PowerRequest request = powerRequest_;
  powerRequest_ = PowerRequest::None;
  if (!core_ || request == PowerRequest::None) return false;
  if (request == PowerRequest::Reboot) {
    Reboot();
  } else {
    Journal("power-off");
    PowerOff();
  }
  return true;
}

void Device::SetClock(const SYSTEMTIME& localTime) {
  int64_t ms;
  // A time that cannot be converted is ignored and the clock stays as it was.
  if (!SystemTimeToMs(localTime, &ms)) return;
  // With the phone off, the time goes to the clock file. The next power-on reads it unless the
  // phone follows the host's real time.
  if (!core_) {
    std::error_code ec;
    std::filesystem::create_directories(options_.stateDir, ec);
    WriteStoredClock(options_.stateDir / kClockFile, ms + options_.condition.timeZoneBiasMinutes * 60'000LL);
    return;
  }
  // The tick count never jumps; the offset takes up the change. At tick 5000 the offset is the new
  // UTC time less 5000, so UtcNow() gives the new time at once.
  core_->utcAtPowerOn = ms + options_.condition.timeZoneBiasMinutes * 60'000LL -
                        static_cast<int64_t>(core_->scheduler.Now());
  // Must follow the new offset, so that rearming sees the changed clock.
  core_->timedStarts->Rearm();
}

// The time is a tick count as given by Now(). With the phone off the function is dropped.
void Device::At(uint64_t when, std::function<void()> fn) {
  if (core_) core_->scheduler.At(when, std::move(fn));
}

// A path that cannot be normalised is ignored. The entry is kept for later power-ons and takes
// effect at once if the phone is on. The resource table is held by pointer and must outlive its
// use by this Device.
void Device::RegisterProgram(std::u16string_view devicePath, ProgramEntry entry, const KelResourceTable* resources) {
  std::u16string path;
  if (!FileSystem::Normalize(devicePath, &path)) return;
  programs_.push_back(Program{path, entry, resources});
  if (core_) {
    core_->modules->AddProgram(path, entry, resources);
    core_->files->PutFile(path, "", 0, 0x40);
  }
}

// Returns the process id, or 0 when the phone is off, the module cannot be opened or no thread can
// be made. The program itself runs when the scheduler next runs its ready threads.
DWORD Device::StartProcess(std::u16string_view devicePath, std::u16string_view commandLine) {
  if (!core_) return 0;
  DeviceCore& core = *core_;
  DWORD error = 0;
  Module* m = core.modules->OpenProgram(devicePath, &error);
  if (!m) return 0;
  ProgramEntry entry = m->program;
  // A module without a registered entry function is started through its exported WinMain.
  if (!entry) {
    auto winMain = reinterpret_cast<KelWinMainProc>(core.modules->Export(*m, "WinMain"));
    entry = [winMain](HINSTANCE instance, LPWSTR commandLine) { return winMain(instance, HINSTANCE(), commandLine, 5); };
  }
  auto p = core.processes.Create(m->path, std::u16string(commandLine));
  p->instance = m->handle;
  core.modules->Acquire(*m);
  Process* raw = p.get();
  // The program is given the process's own copy of the command line, since the caller's view may
  // be gone by the time the thread runs.
  auto t = core.processes.StartThread(
      *p, ToUtf8(m->name), [raw, entry] { return static_cast<DWORD>(entry(raw->instance, raw->commandLine.data())); },
      3, true);
  if (!t) {
    core.processes.Terminate(*p, ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  // Set before Resume, so the program never runs in a process that lacks its main thread id.
  p->mainThread = t->id;
  core.scheduler.Resume(t.get());
  std::string line = "start " + ToUtf8(m->path);
  if (!commandLine.empty()) line.append(" ").append(ToUtf8(commandLine));
  Journal(std::move(line));
  return p->id;
}

bool Device::ProcessExitCode(DWORD processId, DWORD* exitCode) const {
  return core_ && core_->processes.ExitCode(processId, exitCode);
}

// Runs fn in a process of its own and drives the phone until it ends. The result ~0u stands for
// failure. A thread that exceeds maxMs is not stopped here, so what fn refers to must stay valid
// while that thread can still run.
DWORD Device::RunOnThread(const std::function<DWORD()>& fn, uint32_t maxMs, std::u16string_view name) {
  if (!core_) return ~0u;
  DeviceCore& core = *core_;
  auto p = core.processes.Create(std::u16string(name), u"");
  auto t = core.processes.StartThread(*p, "test", fn, 3, true);
  if (!t) {
    Fault("RunOnThread: the host could not make another thread");
    return ~0u;
  }
  p->mainThread = t->id;
  core.scheduler.Resume(t.get());
  auto finished = [&t] { return t->state == ThreadState::Finished || t->state == ThreadState::Parked; };
  Scheduler& s = core.scheduler;
  const Time limit = s.Now() + maxMs;
  for (;;) {
    s.RunReady();
    // The phone restarting or switching off ends the thread with everything else.
    if (powerRequest_ != PowerRequest::None) {
      // Returns at once, because core and s belong to the phone that has just gone.
      ServicePowerRequest();
      return ~0u;
    }
    if (finished()) break;
    Time due = s.NextDue();
    // No thread is ready and no time is due, so nothing inside the phone could wake the thread.
    if (due == kNever) {
      Fault("the thread run by RunOnThread blocks forever: nothing it waits for can happen");
      break;
    }
    if (due > limit) {
      Fault("the thread run by RunOnThread did not finish within " + std::to_string(maxMs) + " ms");
      break;
    }
    s.AdvanceTo(due);
  }
  Settle(core);
  return finished() ? t->exitCode : ~0u;
}

void Device::HideEntryPoint(std::u16string_view module, std::string_view name) {
  hidden_.emplace_back(FoldCase(module), std::string(name));
}

// Module names ignore case and entry names do not. An empty name stored by HideEntryPoint hides
// the whole module.
bool Device::IsEntryPointHidden(std::u16string_view module, std::string_view name) const {
  std::u16string folded = FoldCase(module);
  for (const auto& [m, n] : hidden_)
    if (m == folded && (n.empty() || n == name)) return true;
  return false;
}

void Device::AddBootHook(BootHook hook) { bootHooks_.push_back(std::move(hook)); }

void Device::Journal(std::string line) { journal_.push_back(std::move(line)); }

bool Device::JournalContains(std::string_view text) const {
  for (const auto& line : journal_)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

void Device::Fault(std::string message) {
  std::fprintf(stderr, "kelvane: %s\n", message.c_str());
  faults_.push_back(std::move(message));
}

// --- UTF-8 for the host --------------------------------------------------------------------------

std::string ToUtf8(std::u16string_view text) {
  // Plain ASCII, which most texts are, is its own UTF-8.
  if (std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; })) return std::string(text.begin(), text.end());
  // The first call just measures. The length is passed explicitly, so no terminator is counted,
  // and a result of 0 or less gives an empty string.
  int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(std::max(n, 0)), '\0');
  if (n > 0)
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

// Measures and then converts, as ToUtf8 does; a failed conversion gives an empty string.
std::u16string ToUtf16(std::string_view text) {
  int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::u16string out(static_cast<size_t>(std::max(n, 0)), u'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

}  // namespace kel
