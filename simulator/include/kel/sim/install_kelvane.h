// Kelvane on a simulated phone, until its package installs it: at the phone's first boot the
// program folder gets Kelvane.exe and the files of deploy/, and the StartUp folder a shortcut
// that starts the program with the word "StartUp" at every boot.
#pragma once

#include <filesystem>

#include <kel/device.h>

namespace kel::sim {

inline constexpr char16_t kKelvaneFolder[] = u"\\Program Files\\Kelvane";
inline constexpr char16_t kKelvaneProgram[] = u"\\Program Files\\Kelvane\\Kelvane.exe";
inline constexpr char16_t kKelvaneStartUpLink[] = u"\\Windows\\StartUp\\Kelvane StartUP.lnk";

// Installs from the device's module folder and the deploy folder given (by default the one of
// the source tree). False, with nothing installed, when the module folder has no Kelvane.exe.
bool InstallKelvane(Device& device, const std::filesystem::path& deployDir = KEL_DEPLOY_DIR);

}  // namespace kel::sim
