// The plugin checker of kelvane-sim: a plugin script built on a simulated phone exactly as the
// program's viewer builds it, reported as "OK" or as the error its error page names, and
// optionally written out as the page the viewer would show.
#pragma once

#include <filesystem>
#include <ostream>

#include <kel/device.h>

namespace kel::sim {

inline constexpr int kPluginOk = 0;
inline constexpr int kPluginError = 1;       // the page is the error page
inline constexpr int kPluginUnreadable = 2;  // the file, the phone or the page file failed

struct PluginCheckOptions {
  std::filesystem::path file;      // the script (UTF-16 little-endian, as a plugin's index.plug)
  std::filesystem::path pageFile;  // when set, the produced page is written there as HTML
  DeviceProfile profile;
};

// Prints "OK" or "Error CODE: MESSAGE on line LINE" to out, problems with the files to err.
int CheckPlugin(const PluginCheckOptions& options, std::ostream& out, std::ostream& err);

}  // namespace kel::sim
