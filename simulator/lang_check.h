// The language-file checker of kelvane-sim: a translation read line by line by the program's own
// reader and held against the English texts it replaces.
#pragma once

#include <filesystem>
#include <ostream>

namespace kel::sim {

// Prints "OK" or each problem as "Error: MESSAGE on line N" to out (exit status 0 or 1); 2, with
// the reason on err, for a file that cannot be read.
int CheckLang(const std::filesystem::path& file, std::ostream& out, std::ostream& err);

}  // namespace kel::sim
