// The skin checker of kelvane-sim: a skin file split by the program's own tag splitter, every
// tag's arguments held against what the skin reader takes, its pictures loaded on a phone of
// the screen size the file is named for, and the skin loaded there as the program loads it.
#pragma once

#include <filesystem>
#include <ostream>

namespace kel::sim {

// Prints "OK" or each problem as "Error: MESSAGE on line N" to out (exit status 0 or 1); 2, with
// the reason on err, for a file that cannot be read or a phone that does not start.
int CheckSkin(const std::filesystem::path& file, std::ostream& out, std::ostream& err);

}  // namespace kel::sim
