// The simulated phone as the host sees it: power, virtual time, programs, the journal. Tests,
// the simulator and its front ends drive a phone through this; programs on the phone never see it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <plat/types.h>

struct KelResourceTable;

namespace kel {

struct DeviceCore;

// What differs between handsets.
struct DeviceProfile {
  std::string name = "240x320";
  int screenWidth = 240;
  int screenHeight = 320;
  int smallIcon = 22;
  int largeIcon = 44;
  int statusBarHeight = 26;
  int versionMajor = 5;
  int versionMinor = 2;
  int buildNumber = 1236;

  // "240x320", "176x220" or "320x240"; false for any other name.
  static bool FromName(std::string_view name, DeviceProfile* profile);
  // "5.2" or "4.20"; false for any other version.
  bool SetVersion(std::string_view version);
};

// The handset's changing state, which scenarios and tests set.
struct DeviceCondition {
  int batteryPercent = 100;
  bool charger = false;
  int acLineStatus = -1;  // what the power status reports: -1 follows charger, else as given (2, 255)
  int signalPercent = 80;
  int missedCalls = 0;
  int newMessages = 0;  // unread text messages
  uint32_t totalMemory = 64u << 20;
  uint32_t usedMemory = 23u << 20;
  int timeZoneBiasMinutes = 0;  // UTC = local + bias
};

enum class ClockMode {
  Virtual,   // time stands still while any thread can run, then jumps to the next due event
  RealTime,  // time follows the wall clock
};

struct DeviceOptions {
  std::filesystem::path stateDir;   // holds the registry file and the phone's storage ("root")
  std::filesystem::path moduleDir;  // host folder holding the built modules to install
  DeviceProfile profile;
  DeviceCondition condition;
  ClockMode clock = ClockMode::Virtual;
  // A thread that reads the clock or polls this many times without ever blocking is spinning:
  // it is stopped and reported.
  uint64_t spinPollLimit = 20'000'000;
  // A thread that runs this long in real time without a platform call that blocks is reported
  // and the host process ends (it cannot be stopped safely).
  double spinSeconds = 30.0;
  // For tests of what a power cut leaves: the host process ends at once (exit status
  // kPowerCutStatus, nothing more written) as the phone starts this write to its storage or
  // state files (a file's bytes, a registry save). 0: never.
  uint64_t cutPowerAtWrite = 0;
};

inline constexpr int kPowerCutStatus = 75;

// A program built into the phone (its shell and stock applications): the main thread of a new
// process runs it with the process's command line.
using ProgramEntry = std::function<int(HINSTANCE instance, LPWSTR commandLine)>;

class Device {
 public:
  explicit Device(DeviceOptions options);
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  // The phone that is switched on, or null.
  static Device* Current();

  const DeviceOptions& Options() const { return options_; }
  DeviceOptions& MutableOptions() { return options_; }

  // --- power ---
  // Switches the phone on: reads its registry and storage, lays out a first boot, runs the boot
  // hooks, then runs until idle. False when another phone is on or the state cannot be used
  // (a storage that is no folder, a registry file that is none or cannot be read), with the
  // reason in PowerOnProblem(). A stored clock it cannot use is reported ("clock-damaged WHY"
  // in the journal) and the clock starts at the fixed time of a new phone. A first boot that a
  // power cut interrupted is a first boot again at the next power-on.
  bool PowerOn();
  const std::string& PowerOnProblem() const { return powerOnProblem_; }
  // Ends every process and writes the registry. Safe to call when already off.
  void PowerOff();
  bool Reboot();
  bool IsOn() const { return core_ != nullptr; }
  // What the phone itself asks for (its power calls, the power key held): a restart, or
  // switching off until the host switches it on again. Programs ask on their own threads, so it
  // is done in the host context once no thread of the phone can run, by whichever run call
  // (RunUntilIdle, RunFor, RunUntil, RunOnThread) is driving the phone; a run call that sees
  // the phone switch off returns at once. The journal shows "reboot" or "power-off".
  enum class PowerRequest { None, Reboot, Off };
  void RequestPower(PowerRequest request);

  // --- time ---
  uint64_t Now() const;  // milliseconds since power-on
  // Runs until no thread can run now and nothing is due within the horizon.
  void RunUntilIdle(uint32_t horizonMs = 100);
  // Runs and moves the clock on by exactly ms.
  void RunFor(uint32_t ms);
  // Runs until done() holds (checked whenever no thread can run) or maxMs have passed.
  bool RunUntil(const std::function<bool()>& done, uint32_t maxMs);
  // Sets the local date and time; the tick count goes on.
  void SetClock(const SYSTEMTIME& localTime);
  // Runs fn in the host context (no thread of the phone runs meanwhile) once the clock reaches
  // the given time since power-on.
  void At(uint64_t when, std::function<void()> fn);

  // --- programs ---
  // Registers a built-in program under its phone path (also creates the file in ROM). Its
  // resources (menu bars, strings, ...) are the given table, which must outlive the device.
  void RegisterProgram(std::u16string_view devicePath, ProgramEntry entry,
                       const KelResourceTable* resources = nullptr);
  // Starts a process as the shell would; returns its id, 0 when it could not start.
  DWORD StartProcess(std::u16string_view devicePath, std::u16string_view commandLine);
  // The exit code of a process (STILL_ACTIVE while it runs); false for an unknown id. An ended
  // process is let go once nothing refers to it; the exit codes of the last 64 stay known.
  bool ProcessExitCode(DWORD processId, DWORD* exitCode) const;
  // Runs fn as the only thread of a new process named name, until fn returns; the clock moves
  // as the thread waits. Returns fn's result, or ~0u when it never finished within maxMs.
  DWORD RunOnThread(const std::function<DWORD()>& fn, uint32_t maxMs = 3'600'000,
                    std::u16string_view name = u"\\Windows\\test.exe");
  // Hides an entry point of a built-in module (or the whole module for an empty name), so that
  // GetProcAddressW finds nothing, as on phones without it.
  void HideEntryPoint(std::u16string_view module, std::string_view name);
  bool IsEntryPointHidden(std::u16string_view module, std::string_view name) const;

  // Called at every power-on after the storage is ready; firstBoot is true when the phone's
  // storage was empty, or its first boot did not finish. The simulator lays out its files and
  // starts its shell here; what the hooks write must bear being written again.
  using BootHook = std::function<void(Device& device, bool firstBoot)>;
  void AddBootHook(BootHook hook);

  // --- journal and faults ---
  // One line per notable thing the phone was asked to do: a word naming it, then its details.
  void Journal(std::string line);
  const std::vector<std::string>& JournalLines() const { return journal_; }
  bool JournalContains(std::string_view text) const;
  // Problems the phone noticed in the programs it runs (a spinning thread, a thread that blocks
  // forever in RunOnThread). Tests expect none.
  void Fault(std::string message);
  const std::vector<std::string>& Faults() const { return faults_; }

  // --- storage ---
  std::filesystem::path RootDir() const { return options_.stateDir / "root"; }
  std::filesystem::path RegistryFile() const { return options_.stateDir / "registry.txt"; }

  DeviceCore& Core() { return *core_; }

 private:
  // Carries out a pending power request; true when it was carried out (the core was replaced
  // or is gone).
  bool ServicePowerRequest();

  DeviceOptions options_;
  std::unique_ptr<DeviceCore> core_;
  std::vector<BootHook> bootHooks_;
  struct Program {
    std::u16string path;
    ProgramEntry entry;
    const KelResourceTable* resources;
  };
  std::vector<Program> programs_;
  PowerRequest powerRequest_ = PowerRequest::None;
  std::string powerOnProblem_;
  std::vector<std::pair<std::u16string, std::string>> hidden_;
  std::vector<std::string> journal_;
  std::vector<std::string> faults_;
};

// UTF-16 and UTF-8 for the host side.
std::string ToUtf8(std::u16string_view text);
std::u16string ToUtf16(std::string_view text);

}  // namespace kel
