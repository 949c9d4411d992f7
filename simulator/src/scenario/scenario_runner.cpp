/*
 * Plays a scenario against a simulated phone and turns the outcome into an exit code. RunScenario
 * parses and checks the text first; Player then makes one Device and carries out the steps in
 * order on it. A step that fails is written to the error stream and counted, and playing goes on;
 * only a phone that cannot switch on ends the run early. Registry and file steps given while the
 * phone is off are queued, and a boot hook applies them. Several steps ignore the result of
 * converting their arguments, so the check has to come before playing.
 */
#include <kel/sim/scenario_runner.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <system_error>

#include <kel/keypad.h>
#include <kel/screen.h>
#include <kel/screenshot.h>
#include <kel/sim/handset.h>
#include <kel/sim/install.h>
#include <windows.h>

#include "scenario/scenario_internal.h"

namespace kel::sim {

namespace {

uint8_t KeyOf(const ScenarioArg& a) {
  uint8_t vk = 0;
  ParseKeyName(a.word, &vk);
  return vk;
}

// Negative numbers arrive wrapped: "-1" becomes 0xFFFFFFFF, and the casts to int in Step turn that
// back into -1.
DWORD NumberOf(const ScenarioArg& a) {
  DWORD v = 0;
  DwordOf(a.word, &v);
  return v;
}

// Plays one scenario on one Device. It keeps references to the options and the stream, so both
// must outlive it.
class Player {
 public:
  Player(const ScenarioOptions& options, std::ostream& err) : options_(options), err_(err) {}

  int Play(const Scenario& scenario) {
    DeviceOptions o;
    if (options_.stateDir.empty()) temporary_ = std::make_unique<TemporaryFolder>();
    o.stateDir = temporary_ ? temporary_->Path() : options_.stateDir;
    std::error_code ec;
    if (!o.stateDir.empty()) std::filesystem::create_directories(o.stateDir, ec);  // "clock" writes there
    // Catches both failures: a temporary folder that was not made leaves the path empty, and a
    // folder that could not be created sets ec.
    if (o.stateDir.empty() || ec) {
      err_ << options_.name << ": no folder could be made for the phone's state\n";
      return kScenarioUnreadable;
    }
    o.moduleDir = KEL_MODULE_DIR;
    o.profile = options_.profile;
    o.clock = options_.clock;
    device_ = std::make_unique<Device>(o);
    for (const ScenarioStep& step : scenario.steps) {
      Step(step);
      // Leaves before the power-off and the fault report below, and the result is "unreadable"
      // even if earlier steps had already failed.
      if (unusableState_) return kScenarioUnreadable;
    }
    if (device_->IsOn()) device_->PowerOff();
    // A fault fails the scenario even when every expectation held.
    for (const std::string& fault : device_->Faults()) {
      err_ << options_.name << ": the phone reported a fault: " << fault << "\n";
      ++failures_;
    }
    return failures_ ? kScenarioFailed : kScenarioPassed;
  }

 private:
  // Records a failure without stopping. Play looks at the count only at the end, so one run can
  // report several failed steps.
  void Fail(const ScenarioStep& step, const std::string& expected, const std::string& found) {
    err_ << options_.name << ":" << step.line << ": expected " << expected << ", found " << found << "\n";
    ++failures_;
  }

  void Step(const ScenarioStep& step) {
    Device& d = *device_;
    const auto& a = step.args;
    const std::string& c = step.command;
    // The phone may have switched itself off (its power key, a program): what needs it fails,
    // while its journal can still be read.
    const bool readsJournal = c == "expect journal" || c == "expect no journal";
    if (!d.IsOn() && NeedsPhoneOn(c) && !readsJournal) {
      Fail(step, "the phone to be on for \"" + c + "\"", "it is off");
      return;
    }
    if (c == "profile") {
      DeviceProfile& p = d.MutableOptions().profile;
      // The Device already exists by now, so its options are changed in place.
      DeviceProfile::FromName(a[0].word, &p);
    } else if (c == "version") {
      d.MutableOptions().profile.SetVersion(a[0].word);
    } else if (c == "battery" || c == "charger" || c == "signal" || c == "missed" || c == "messages") {
      DeviceCondition& condition = d.MutableOptions().condition;
      if (c == "battery") condition.batteryPercent = static_cast<int>(NumberOf(a[0]));
      // Any word other than "on" means unplugged.
      if (c == "charger") condition.charger = a[0].word == "on";
      if (c == "signal") condition.signalPercent = static_cast<int>(NumberOf(a[0]));
      if (c == "missed") condition.missedCalls = static_cast<int>(NumberOf(a[0]));
      if (c == "messages") condition.newMessages = static_cast<int>(NumberOf(a[0]));
      ConditionChanged(d);
    } else if (c == "clock") {
      SYSTEMTIME t;
      // t starts with no value, so this relies on CheckScenario having refused a bad date
      // beforehand.
      ParseClock(a[0].word, a[1].word, &t);
      d.SetClock(t);
      ConditionChanged(d);
    } else if (c == "reg set" || c == "file put" || c == "file copy") {
      // The registry and file calls in Apply need a running phone. Until then the step waits in
      // beforeBoot_, in scenario order.
      if (d.IsOn())
        Apply(step);
      else
        beforeBoot_.push_back(&step);
    } else if (c == "bare") {
      // Handed over by SetUpPhone at the first boot, so it has to be chosen before that.
      handset_.installKelvane = false;
    } else if (c == "boot") {
      if (!handsetSetUp_) SetUpPhone();
      const bool on = d.IsOn() ? d.Reboot() : d.PowerOn();
      if (!on) {
        // State that cannot be used at all ends the scenario: nothing after it could mean anything.
        err_ << options_.name << ":" << step.line << ": the phone did not switch on: " << d.PowerOnProblem() << "\n";
        unusableState_ = true;
      }
    } else if (c == "press") {
      // A third argument is the hold time in milliseconds; without it the press lasts kTapMs.
      PressAndRelease(d, KeyOf(a[0]), a.size() == 3 ? NumberOf(a[2]) : kTapMs);
    } else if (c == "down" || c == "up") {
      (c == "down" ? PressKeyDown : PressKeyUp)(d, KeyOf(a[0]));
      // Nothing is released here: a key put down stays down over the following steps until an "up"
      // for it.
      d.RunFor(0);
    } else if (c == "wait") {
      d.RunFor(NumberOf(a[0]));
    } else if (c == "idle") {
      d.RunUntilIdle();
    } else if (c == "rotate") {
      RotateScreen(d);
      d.RunUntilIdle();
    } else if (c == "run") {
      Run(step.args[0].text, step.args.size() == 2 ? step.args[1].text : u"", step);
    } else if (c == "install") {
      // The quotes keep a path with blanks together as one parameter.
      Run(kInstallerProgram, u"\"" + step.args[0].text + u"\"", step);
    } else if (c == "type") {
      Type(a[0].text);
    } else if (c == "shot") {
      Shot(step);
    } else if (c == "expect power") {
      const bool on = a[0].word == "on";
      if (d.IsOn() != on) Fail(step, "the phone " + a[0].word, d.IsOn() ? "it on" : "it off");
    } else {
      // Every command without a branch above lands here as an expectation, so a new command needs
      // its own branch.
      Outcome o = CheckExpectation(d, step);
      if (!o.held) Fail(step, o.expected, o.found);
    }
  }

  // The handset's programs, as the scenario chose them before the first boot.
  void SetUpPhone() {
    SetUpHandset(*device_, handset_);
    // What the scenario set up before the first boot goes in before any program runs.
    device_->AddBootHook([this](Device&, bool) {
      for (const ScenarioStep* step : beforeBoot_) Apply(*step);
      // Emptied so that a later boot does not write the same steps again over what programs have
      // changed since.
      beforeBoot_.clear();
    });
    handsetSetUp_ = true;
  }

  // reg set, file put, file copy on a phone that is on.
  void Apply(const ScenarioStep& step) {
    const auto& a = step.args;
    if (step.command == "reg set") {
      HKEY key;
      const HKEY root = a[0].word == "HKLM" ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
      if (RegCreateKeyExW(root, a[1].text.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
          ERROR_SUCCESS) {
        Fail(step, "the key to be made", "an error");
        return;
      }
      LONG r;
      if (a[3].word == "dword") {
        const DWORD v = NumberOf(a[4]);
        r = RegSetValueExW(key, a[2].text.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof(v));
      } else {
        std::u16string data;
        // Each string gets its own terminator, and a multi-string one more to end the list: "a"
        // and "b" become a, 0, b, 0, 0, which is 5 units or 10 bytes.
        for (size_t i = 4; i < a.size(); ++i) data += a[i].text + u'\0';
        if (a[3].word == "multi") data += u'\0';
        r = RegSetValueExW(key, a[2].text.c_str(), 0, a[3].word == "multi" ? REG_MULTI_SZ : REG_SZ,
                           reinterpret_cast<const BYTE*>(data.data()), static_cast<DWORD>(data.size() * sizeof(WCHAR)));
      }
      RegCloseKey(key);
      if (r != ERROR_SUCCESS) Fail(step, "the value to be written", "error " + std::to_string(r));
    } else if (step.command == "file put") {
      std::string bytes;
      // Written as UTF-16, low byte first, with no byte order mark added: "A" gives the bytes 41
      // 00.
      for (char16_t ch : a[1].text) {
        bytes += static_cast<char>(ch & 0xFF);
        bytes += static_cast<char>(ch >> 8);
      }
      if (!PutFile(*device_, a[0].text, bytes)) Fail(step, "the file to be written", "an error");
    } else {
      // A host path with blanks is quoted.
      const std::string named = a[0].quoted ? ToUtf8(a[0].text) : a[0].word;
      const std::string expected = "host file " + named + " to be copied";
      std::filesystem::path host = named;
      if (host.is_relative()) {
        // Beside the scenario, then among the built modules.
        const std::filesystem::path beside = (options_.baseDir.empty() ? "." : options_.baseDir) / host;
        const std::filesystem::path built = device_->Options().moduleDir / host;
        std::error_code ec;
        // The scenario's own folder wins when both have the file. An empty path marks that neither
        // does.
        host = std::filesystem::exists(beside, ec) ? beside : std::filesystem::exists(built, ec) ? built : "";
        if (host.empty()) {
          Fail(step, expected, "no such file beside the scenario (" + beside.string() + ") or among the built modules (" +
                                   built.string() + ")");
          return;
        }
      }
      std::string why;
      if (!InstallFile(*device_, host, a[1].text, &why)) Fail(step, expected, host.string() + ": " + why);
    }
  }

  void Run(const std::u16string& file, const std::u16string& parameters, const ScenarioStep& step) {
    DWORD error = 0;
    // The launch runs on a thread of the phone, and GetLastError is read there, right after the
    // call. The result is 1 only when the program started.
    const DWORD started = device_->RunOnThread(
        [&] {
          SHELLEXECUTEINFO info{};
          info.cbSize = sizeof(info);
          // A failed start shows no message box on the phone; it is reported through Fail instead.
          info.fMask = SEE_MASK_FLAG_NO_UI;
          info.lpFile = file.c_str();
          info.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
          info.nShow = SW_SHOW;
          const BOOL ok = ShellExecuteEx(&info);
          error = ok ? 0 : GetLastError();
          return DWORD(ok ? 1 : 0);
        },
        60'000, u"\\Windows\\scenario.exe");
    if (started != 1) Fail(step, "\"" + ToUtf8(file) + "\" to start", "error " + std::to_string(error));
    device_->RunUntilIdle();
  }

  // Each tap takes 50 ms down and 50 ms up, well inside the multi-tap timeout, so repeated taps
  // step through one key's letters. "c" is three taps of key 2: 300 ms, then the closing 1200 ms
  // pause.
  void Type(const std::u16string& text) {
    std::vector<Tap> taps;
    std::string why;
    MultiTapKeys(text, &taps, &why);
    Device& d = *device_;
    for (const Tap& t : taps) {
      if (t.pauseBefore) d.RunFor(t.pauseBefore);
      PressKeyDown(d, t.vk);
      d.RunFor(kTapHoldMs);
      PressKeyUp(d, t.vk);
      d.RunFor(kTapGapMs);
    }
    d.RunFor(kLetterPauseMs);  // the last letter is taken
    d.RunUntilIdle();
  }

  void Shot(const ScenarioStep& step) {
    const std::filesystem::path folder = options_.outDir.empty() ? std::filesystem::path(".") : options_.outDir;
    std::error_code ec;
    // An error here is not reported by itself; it shows up when the screenshot cannot be saved.
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = folder / step.args[0].word;
    if (!SaveScreenshot(Framebuffer(*device_), file)) Fail(step, "screenshot " + file.string() + " written", "an error");
  }

  const ScenarioOptions& options_;
  std::ostream& err_;
  // Declared before device_, so it is destroyed after it: the Device is gone before its state
  // folder is deleted.
  std::unique_ptr<TemporaryFolder> temporary_;  // when the scenario keeps no state
  std::unique_ptr<Device> device_;
  HandsetOptions handset_;
  bool handsetSetUp_ = false;
  // Points into the steps of the scenario being played, which must stay unchanged until the hook
  // has run.
  std::vector<const ScenarioStep*> beforeBoot_;
  int failures_ = 0;
  bool unusableState_ = false;
};

}  // namespace

// mkdtemp replaces the X's in pattern itself. path_ is set only on success, so an empty path is
// how Play learns of a failure.
TemporaryFolder::TemporaryFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kelvane-sim-XXXXXX").string();
  if (mkdtemp(pattern.data())) path_ = pattern;
}

// Removes the folder with all its contents. Errors are dropped, as a destructor has no way to
// report them.
TemporaryFolder::~TemporaryFolder() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

// The check runs only on text that parsed, and whichever of the two fails fills in error. No phone
// is made for a scenario refused here.
int RunScenario(const std::string& source, const ScenarioOptions& options, std::ostream& err) {
  Scenario scenario;
  ScenarioError error;
  if (!ParseScenario(source, &scenario, &error) || !CheckScenario(scenario, &error)) {
    err << options.name << ":" << error.line << ": " << error.message << "\n";
    return kScenarioUnreadable;
  }
  Player player(options, err);
  return player.Play(scenario);
}

}  // namespace kel::sim
