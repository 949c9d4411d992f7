/*
 * Cuts a command line in two, at the closing quote if it starts with one and otherwise at the
 * first blank. Both halves are copied, so the result does not depend on the caller's text.
 */
#include "shell/command_line.h"

namespace kel {

namespace {
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string_view TrimStart(std::u16string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  return s;
}
}  // namespace

CommandLine SplitCommandLine(std::u16string_view line) {
  CommandLine result;
  line = TrimStart(line);
  if (line.empty()) return result;
  if (line.front() == u'"') {
    size_t close = line.find(u'"', 1);
    if (close == std::u16string_view::npos) {
      result.program = std::u16string(line.substr(1));
      return result;
    }
    result.program = std::u16string(line.substr(1, close - 1));
    result.parameters = std::u16string(TrimStart(line.substr(close + 1)));
    return result;
  }
  // Quotes after the first character have no effect here: a"b c" gives the program a"b and the
  // parameters c".
  size_t blank = 0;
  while (blank < line.size() && !IsBlank(line[blank])) ++blank;
  result.program = std::u16string(line.substr(0, blank));
  result.parameters = std::u16string(TrimStart(line.substr(blank)));
  return result;
}

}  // namespace kel
