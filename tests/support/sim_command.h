// Runs kelvane-sim as an author runs it, for the tests of its checkers: the arguments on a shell
// command line, what it prints on standard output and its exit status.
#pragma once

#include <stdio.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace kel::test {

struct SimOutcome {
  int status = -1;
  std::string out;  // standard output
};

// KEL_SIM_PATH is the built kelvane-sim; args are shell words (quote paths with ').
inline SimOutcome RunSim(const std::string& args) {
  SimOutcome o;
  const std::string command = std::string("'") + KEL_SIM_PATH + "' " + args + " 2>/dev/null";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return o;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, p)) o.out += buffer;
  int status = pclose(p);
  o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return o;
}

// "'path'" for a shell command line.
inline std::string Quote(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// A text file as the program reads it: UTF-16 little-endian, no byte-order mark.
inline void WriteUtf16(const std::filesystem::path& path, const std::u16string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  for (char16_t c : text) f.put(static_cast<char>(c & 0xFF)).put(static_cast<char>(c >> 8));
}

}  // namespace kel::test
