// Scenarios: plain-text scripts that drive a phone (keys, waits, checks, screenshots) in virtual
// time. One command per line; '#' starts a comment; texts in double quotes are literal, with ""
// for a quote and {LF}, {CR}, {TAB}, {U+XXXX} for those characters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kel::sim {

// One parsed line: the command word(s) and its arguments, each either a word or a text.
struct ScenarioArg {
  std::string word;     // as written (for texts: empty)
  std::u16string text;  // for quoted texts
  bool quoted = false;
};

struct ScenarioStep {
  int line = 0;
  std::string command;  // "press", "expect window", "reg set", "file put", ...
  std::vector<ScenarioArg> args;
};

struct Scenario {
  std::vector<ScenarioStep> steps;
};

struct ScenarioError {
  int line = 0;
  std::string message;
};

// Splits and checks a scenario. False with the first error's line and message when it cannot
// be read (an unknown command, a bad key, an unterminated text, a missing argument).
bool ParseScenario(const std::string& source, Scenario* scenario, ScenarioError* error);

// The key names of scenarios ("SOFT1", "HASH", "0x5B", "7", ...) and their virtual-key codes;
// false for a name that is no key.
bool ParseKeyName(const std::string& name, uint8_t* vk);
// The scenario name of a key ("SOFT1", "5"), or "0xNN" for a key without one; the journal names
// keys so too.
std::string KeyNameOf(uint8_t vk);

}  // namespace kel::sim
