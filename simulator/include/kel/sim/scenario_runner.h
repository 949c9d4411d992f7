// Playing a scenario on a phone of its own (kelvane-sim --scenario, the built-in demo).
//
// Before the first "boot" the scenario sets the phone up: profile, version, battery, charger,
// signal and clock change the phone to be switched on, "bare" leaves Kelvane off it (its first
// boot does not install the package), and "reg set", "file put" and "file copy" are applied when
// it boots, after its first-boot layout and before any of its programs run.
// "boot" switches the phone on with the handset's programs (a second "boot" restarts it) and
// runs it until idle, as "press" does after the key's release (held 100 ms unless "hold" says
// otherwise); "down", "up" and "wait" never wait for idle. "idle" runs until no thread can run
// and nothing is due within 100 ms. "type" presses the multi-tap keys of its text and waits for
// the last letter to be taken. "install" opens a package file with the phone's package installer
// and runs until idle, as "run" does with the program or document it starts. "file copy" finds a relative host path beside the scenario, else
// among the built modules. A screenshot is named by a plain file name within the output folder.
// Expectations that fail are reported as "NAME:LINE: expected ..., found ..." and the scenario
// goes on; a scenario that cannot be read or makes no sense (a key press before "boot", a bad
// date) is reported with its line and nothing is played.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

#include <kel/device.h>

namespace kel::sim {

struct ScenarioOptions {
  std::string name = "scenario";  // in messages
  std::filesystem::path baseDir;  // relative host paths of "file copy" are looked up here first
  std::filesystem::path outDir;   // screenshots; the current folder when empty
  std::filesystem::path stateDir;  // the phone's state; a temporary folder (removed) when empty
  DeviceProfile profile;           // until the scenario names another
  ClockMode clock = ClockMode::Virtual;
};

// Exit statuses.
inline constexpr int kScenarioPassed = 0;
inline constexpr int kScenarioFailed = 1;
inline constexpr int kScenarioUnreadable = 2;

// Plays source; failures and reading errors go to err. Returns one of the statuses above.
int RunScenario(const std::string& source, const ScenarioOptions& options, std::ostream& err);

// The built-in demo (simulator/scenarios/demo.scn): the home screen and the phone's Start menu.
extern const char kDemoScenario[];

// A new folder for a phone that keeps no state, removed with everything in it; Path() is empty
// when none could be made.
class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace kel::sim
