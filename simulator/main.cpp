// kelvane-sim: the simulated phone.
//
//   kelvane-sim [--profile NAME] [--version V] [--state DIR] [--out DIR] [--zoom N] [--quiet]
//              [--record FILE.scn]
//       a window with the phone running in real time when the host has a display, its screen
//       enlarged N times (1 to 4, 2 unless told), the phone's journal on standard output unless
//       --quiet; --record writes what the user does as a scenario (a fresh phone, so no --state)
//       when the window closes, and the screen then as FILE.scn.end.png. Without a display, the
//       built-in demo played headless, its screenshots written to --out (./screenshots)
//   kelvane-sim --scenario FILE [--out DIR] [--state DIR] [--profile NAME] [--version V]
//       plays a scenario in test mode: exit status 0 when every expectation held, 1 when one
//       failed, 2 when it cannot be read
//   kelvane-sim --check-plugin FILE [--profile NAME] [--version V]
//       builds a plugin script on a phone in test mode as the program's viewer does and prints
//       "OK" (exit status 0) or "Error CODE: MESSAGE on line LINE" (1); 2 when it cannot be read
//   kelvane-sim --render-plugin FILE --out PAGE.html [--profile NAME] [--version V]
//       the same, and writes the page the viewer would show (the error page for an error)
//   kelvane-sim --check-skin FILE | --check-lang FILE
//       checks a skin file (for the screen its name gives, with its pictures) or a language
//       file and prints "OK" (0) or each problem as "Error: MESSAGE on line N" (1); 2 when the
//       file cannot be read
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include <kel/sim/handset.h>
#include <kel/sim/recorder.h>
#include <kel/sim/scenario_runner.h>
#include <kel/sim/sdl_window.h>

#include "lang_check.h"
#include "plugin_check.h"
#include "skin_check.h"

namespace {

constexpr int kUsageError = 2;

int Usage(const std::string& problem) {
  std::cerr << "kelvane-sim: " << problem << "\n"
            << "usage: kelvane-sim [--profile 240x320|176x220|320x240] [--version 5.2|4.20] [--state DIR] [--out DIR]\n"
            << "                   [--zoom 1|2|3|4] [--quiet] [--record FILE.scn]\n"
            << "       kelvane-sim --scenario FILE [--out DIR] [--state DIR] [--profile NAME] [--version V]\n"
            << "       kelvane-sim --check-plugin FILE [--profile NAME] [--version V]\n"
            << "       kelvane-sim --render-plugin FILE --out PAGE.html [--profile NAME] [--version V]\n"
            << "       kelvane-sim --check-skin FILE | --check-lang FILE\n";
  return kUsageError;
}

struct Arguments {
  std::string scenario, out, state;
  std::string plugin;   // --check-plugin or --render-plugin
  bool render = false;  // --render-plugin: --out names the page file
  std::optional<std::string> skin, lang;  // --check-skin, --check-lang
  kel::DeviceProfile profile;
  int zoom = 2;
  bool quiet = false;
  std::string record;
};

// False (after the usage text) for an argument it does not know or an option without its value.
bool Parse(int argc, char** argv, Arguments* args, int* status) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // An empty value ('') names nothing: taken as given it would leave the option unset and
    // fall through to the window or the demo.
    const bool hasValue = i + 1 < argc && argv[i + 1][0] != '\0';
    if ((a == "--scenario" || a == "--out" || a == "--state" || a == "--profile" || a == "--version" ||
         a == "--check-plugin" || a == "--render-plugin" || a == "--zoom" || a == "--record" || a == "--check-skin" ||
         a == "--check-lang") &&
        !hasValue) {
      *status = Usage(a + " needs a value");
      return false;
    }
    if (a == "--scenario") {
      args->scenario = argv[++i];
    } else if (a == "--check-plugin" || a == "--render-plugin") {
      args->plugin = argv[++i];
      args->render = a == "--render-plugin";
    } else if (a == "--check-skin") {
      args->skin = argv[++i];
    } else if (a == "--check-lang") {
      args->lang = argv[++i];
    } else if (a == "--out") {
      args->out = argv[++i];
    } else if (a == "--state") {
      args->state = argv[++i];
    } else if (a == "--zoom") {
      const std::string n = argv[++i];
      if (n.size() != 1 || n[0] < '0' + kel::sim::SdlWindowOptions::kMinZoom ||
          n[0] > '0' + kel::sim::SdlWindowOptions::kMaxZoom) {
        *status = Usage("the zoom is 1, 2, 3 or 4, not " + n);
        return false;
      }
      args->zoom = n[0] - '0';
    } else if (a == "--quiet") {
      args->quiet = true;
    } else if (a == "--record") {
      args->record = argv[++i];
    } else if (a == "--profile") {
      if (!kel::DeviceProfile::FromName(argv[++i], &args->profile)) {
        *status = Usage(std::string("no profile ") + argv[i]);
        return false;
      }
    } else if (a == "--version") {
      if (!args->profile.SetVersion(argv[++i])) {
        *status = Usage(std::string("no version ") + argv[i]);
        return false;
      }
    } else {
      *status = Usage("unknown argument " + a);
      return false;
    }
  }
  if (!args->record.empty() && (!args->state.empty() || !args->scenario.empty() || !args->plugin.empty())) {
    *status = Usage("--record starts a fresh phone in the window, as its playback does");
    return false;
  }
  if (!args->plugin.empty() && (!args->scenario.empty() || (args->render && args->out.empty()))) {
    *status = Usage(args->render ? "--render-plugin needs --out PAGE.html" : "--check-plugin stands alone");
    return false;
  }
  if ((args->skin || args->lang) && argc != 3) {
    *status = Usage(args->skin ? "--check-skin stands alone" : "--check-lang stands alone");
    return false;
  }
  return true;
}

int CheckPlugin(const Arguments& args) {
  kel::sim::PluginCheckOptions options;
  options.file = args.plugin;
  if (args.render) options.pageFile = args.out;
  options.profile = args.profile;
  return kel::sim::CheckPlugin(options, std::cout, std::cerr);
}

int PlayScenario(const Arguments& args) {
  std::ifstream in(args.scenario, std::ios::binary);
  std::stringstream text;
  if (!in || !(text << in.rdbuf())) {
    std::cerr << args.scenario << ": cannot be read\n";
    return kel::sim::kScenarioUnreadable;
  }
  kel::sim::ScenarioOptions options;
  options.name = args.scenario;
  std::error_code ec;
  options.baseDir = std::filesystem::absolute(args.scenario, ec).parent_path();
  options.outDir = args.out;
  options.stateDir = args.state;
  options.profile = args.profile;
  return kel::sim::RunScenario(text.str(), options, std::cerr);
}

int PlayDemo(const Arguments& args) {
  kel::sim::ScenarioOptions options;
  options.name = "demo";
  options.outDir = args.out.empty() ? "screenshots" : args.out;
  options.stateDir = args.state;
  options.profile = args.profile;
  const int status = kel::sim::RunScenario(kel::sim::kDemoScenario, options, std::cerr);
  if (status == kel::sim::kScenarioPassed) std::cout << "kelvane-sim: no display; the demo's screenshots are in " << options.outDir.string() << "/\n";
  return status;
}

int OpenWindow(const Arguments& args) {
  kel::DeviceOptions options;
  std::unique_ptr<kel::sim::TemporaryFolder> temporary;
  if (args.state.empty()) temporary = std::make_unique<kel::sim::TemporaryFolder>();
  options.stateDir = temporary ? temporary->Path() : std::filesystem::path(args.state);
  options.moduleDir = KEL_MODULE_DIR;
  options.profile = args.profile;
  options.clock = kel::ClockMode::RealTime;
  kel::Device phone(options);
  kel::sim::SetUpHandset(phone);
  std::unique_ptr<kel::sim::SessionRecorder> recorder;
  if (!args.record.empty()) {
    recorder = std::make_unique<kel::sim::SessionRecorder>(args.record);
    recorder->Start(phone, kel::sim::HostClock(options.condition));
  }
  if (!phone.PowerOn()) {
    std::cerr << "kelvane-sim: the phone did not switch on: " << phone.PowerOnProblem() << "\n";
    return kUsageError;
  }
  if (recorder) recorder->Booted(phone);
  kel::sim::SdlWindow window;
  kel::sim::SdlWindowOptions shown;
  shown.zoom = args.zoom;
  shown.journal = args.quiet ? nullptr : &std::cout;
  shown.recorder = recorder.get();
  std::string error;
  if (!window.Open(phone, &error, shown)) {
    std::cerr << "kelvane-sim: no window: " << error << "\n";
    return 1;
  }
  window.Run();
  if (recorder && !recorder->Finish(phone, &error)) {
    std::cerr << "kelvane-sim: " << error << "\n";
    return 1;
  }
  if (recorder) std::cout << "kelvane-sim: recorded " << recorder->File().string() << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  int status = 0;
  if (!Parse(argc, argv, &args, &status)) return status;
  if (!args.plugin.empty()) return CheckPlugin(args);
  if (args.skin) return kel::sim::CheckSkin(*args.skin, std::cout, std::cerr);
  if (args.lang) return kel::sim::CheckLang(*args.lang, std::cout, std::cerr);
  if (!args.scenario.empty()) return PlayScenario(args);
  if (kel::sim::DisplayAvailable()) return OpenWindow(args);
  if (!args.record.empty()) {
    std::cerr << "kelvane-sim: --record needs a display\n";
    return kUsageError;
  }
  return PlayDemo(args);
}
