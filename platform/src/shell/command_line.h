// Splitting a command line into the program and its parameters, as the phone's shell does.
#pragma once

#include <string>
#include <string_view>

namespace kel {

struct CommandLine {
  std::u16string program;     // without quotes
  std::u16string parameters;  // the rest, leading blanks removed
};

// `"\Program Files\A b\x.exe" -s 1` gives the quoted path and "-s 1"; `appman.exe -s BootApps`
// gives "appman.exe" and "-s BootApps". An unterminated quote takes the rest as the program.
CommandLine SplitCommandLine(std::u16string_view line);

}  // namespace kel
