// Kelvane on a simulated phone: at the phone's first boot its package (Kelvane.kpk, beside the
// built modules) goes to "\Windows\Kelvane.kpk" and the shell installs it before it runs the
// StartUp folder, through the phone's package installer answering the installation's questions
// with "Yes": the setup's offer to start Kelvane too. The package also makes the StartUp shortcut,
// which the shell then runs (the second instance it starts hands its word "StartUp" over and
// ends) and which starts the program at every later boot.
#pragma once

#include <kel/device.h>

namespace kel::sim {

inline constexpr char16_t kKelvaneFolder[] = u"\\Program Files\\Kelvane";
inline constexpr char16_t kKelvaneProgram[] = u"\\Program Files\\Kelvane\\Kelvane.exe";
inline constexpr char16_t kKelvaneStartUpLink[] = u"\\Windows\\StartUp\\Kelvane StartUP.lnk";
inline constexpr char16_t kKelvanePackage[] = u"\\Windows\\Kelvane.kpk";
// The name the package installs it under, and the record of its installation.
inline constexpr char16_t kKelvaneAppName[] = u"Orvenna Kelvane";

// Puts the package on the phone and has its installation wait for the shell; run in the host
// context of a boot hook. False, with nothing done, when the module folder has no package.
bool InstallKelvane(Device& device);

}  // namespace kel::sim
