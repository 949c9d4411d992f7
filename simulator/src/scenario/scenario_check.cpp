/*
 * Checks a parsed scenario without running any of its steps, and reports the line and reason of
 * the first step that cannot work. CheckScenario walks the steps in order and carries one piece of
 * state, whether a "boot" has gone by, because some commands need the phone on and others must
 * come before it. CheckStep judges one step with that flag and leaves numbers, dates and typed
 * text to DwordOf, ParseClock and MultiTapKeys. These three also stand on their own, handing back
 * the converted value or key taps.
 */
#include <cctype>
#include <cstdio>
#include <set>
#include <string>

#include "scenario/scenario_internal.h"

namespace kel::sim {

namespace {

// Commands that need the phone switched on.
const std::set<std::string>& PhoneCommands() {
  // Two-word commands are matched as one string with a single space. A command missing from this
  // set passes the check before "boot" as well.
  static const std::set<std::string> commands = {
      "press", "down", "up", "wait", "idle", "run", "install", "type", "shot", "expect window", "expect foreground",
      "expect reg", "expect key", "expect file", "expect journal", "expect no journal", "expect pixel"};
  return commands;
}

bool Percent(const ScenarioArg& a) {
  DWORD v;
  // DwordOf comes first since it refuses an empty word, which makes word[0] valid. Negative
  // numbers wrap to 2147483648 or more, so the sign test matters only for "-0".
  return DwordOf(a.word, &v) && a.word[0] != '-' && v <= 100;
}

// A screenshot's file name stays inside the output folder.
bool SafeFileName(const std::string& name) {
  // Refusing a leading dot rules out "." and ".."; the loop below refuses both kinds of slash.
  if (name.empty() || name[0] == '.') return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) return false;
  return true;
}

// Returns an empty string when the step is good, otherwise the reason. Arguments are indexed
// mostly without looking at their count, so a step must arrive with all those its command
// requires; only optional ones are guarded by a.size().
std::string CheckStep(const ScenarioStep& s, bool booted) {
  const auto& a = s.args;
  if (!booted && PhoneCommands().count(s.command)) return "\"" + s.command + "\" needs the phone on: \"boot\" first";
  if (booted && (s.command == "profile" || s.command == "version" || s.command == "bare"))
    return "\"" + s.command + "\" must come before the first \"boot\"";
  if (s.command == "clock") {
    SYSTEMTIME t;
    if (!ParseClock(a[0].word, a[1].word, &t)) return "not a date and time: " + a[0].word + " " + a[1].word;
  }
  if ((s.command == "battery" || s.command == "signal") && !Percent(a[0])) return "a percentage is 0 to 100";
  if (s.command == "missed" || s.command == "messages") {
    DWORD v;
    if (!DwordOf(a[0].word, &v) || a[0].word[0] == '-' || v > 9999) return "a count is 0 to 9999";
  }
  if (s.command == "reg set" && a[3].word == "dword") {
    DWORD v;
    if (!DwordOf(a[4].word, &v)) return "the number does not fit 32 bits: " + a[4].word;
  }
  if (s.command == "expect reg" && a.size() == 6 && a[4].word == "dword") {
    DWORD v;
    if (!DwordOf(a[5].word, &v)) return "the number does not fit 32 bits: " + a[5].word;
  }
  if ((s.command == "reg set" || s.command == "expect reg" || s.command == "expect key") && a[1].text.empty())
    return "a key is named";
  if ((s.command == "file put" || s.command == "file copy" || s.command == "expect file" || s.command == "run" ||
       s.command == "install") &&
      a[s.command == "file copy" ? 1 : 0].text.empty())
    return "a phone path is named";
  if (s.command == "file copy" && a[0].word.empty() && a[0].text.empty()) return "a host file is named";
  if (s.command == "shot" && !SafeFileName(a[0].word)) return "a screenshot is a plain file name: " + a[0].word;
  if (s.command == "type") {
    std::vector<Tap> taps;
    std::string why;
    // The taps are thrown away here; only whether every character can be typed counts.
    if (!MultiTapKeys(a[0].text, &taps, &why)) return why;
  }
  if (s.command == "press" && a.size() == 3) {
    DWORD v;
    if (!DwordOf(a[2].word, &v) || a[2].word[0] == '-' || v > 3'600'000) return "a hold is 0 to 3600000 ms";
  }
  if (s.command == "wait") {
    DWORD v;
    if (!DwordOf(a[0].word, &v) || a[0].word[0] == '-' || v > 86'400'000) return "a wait is 0 to 86400000 ms";
  }
  return {};
}

}  // namespace

bool NeedsPhoneOn(const std::string& command) { return PhoneCommands().count(command) != 0; }

bool DwordOf(const std::string& word, DWORD* value) {
  // Eleven characters are enough for the longest value accepted, "-2147483648".
  if (word.empty() || word.size() > 11) return false;
  long long v = 0;
  try {
    size_t used = 0;
    v = std::stoll(word, &used, 10);
    if (used != word.size()) return false;
  } catch (...) {
    return false;
  }
  // Signed and unsigned 32-bit values are both taken, a negative one as its two's complement: "-1"
  // gives 0xFFFFFFFF. Callers that want a plain count must refuse the sign themselves.
  if (v < -2147483648LL || v > 4294967295LL) return false;
  *value = static_cast<DWORD>(v);
  return true;
}

bool ParseClock(const std::string& date, const std::string& time, SYSTEMTIME* out) {
  unsigned y, mo, d, h, mi, s;
  char tail;
  // The trailing %c must find nothing: a result of 4 instead of 3 means text was left over.
  if (date.size() != 10 || time.size() != 8 || std::sscanf(date.c_str(), "%4u-%2u-%2u%c", &y, &mo, &d, &tail) != 3 ||
      std::sscanf(time.c_str(), "%2u:%2u:%2u%c", &h, &mi, &s, &tail) != 3)
    return false;
  static const unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  // The month is tested before it indexes kDays. February gets its extra day in 2000 but not in
  // 1900.
  if (y < 1601 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > kDays[mo - 1] + (mo == 2 && leap ? 1 : 0) ||
      h > 23 || mi > 59 || s > 59)
    return false;
  *out = SYSTEMTIME{static_cast<WORD>(y), static_cast<WORD>(mo), 0, static_cast<WORD>(d),
                    static_cast<WORD>(h), static_cast<WORD>(mi), static_cast<WORD>(s), 0};
  return true;
}

bool MultiTapKeys(std::u16string_view text, std::vector<Tap>* taps, std::string* error) {
  static const char* const kLetters[10] = {"", "", "abc", "def", "ghi", "jkl", "mno", "pqrs", "tuv", "wxyz"};
  taps->clear();
  uint8_t lastKey = 0;  // the key of the letter before, while no other key came between
  for (char16_t c : text) {
    uint8_t key = 0;
    int presses = 0;
    bool isUpper = false;
    if (c == u' ') {
      key = '0', presses = 1;
    } else if (c >= u'2' && c <= u'9') {
      // A digit comes after all the letters of its key: '7' takes five presses, past "pqrs".
      key = static_cast<uint8_t>(c), presses = static_cast<int>(std::string(kLetters[c - u'0']).size()) + 1;
    } else {
      const char16_t lower = (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
      isUpper = lower != c;
      for (int k = 2; k <= 9 && !key; ++k) {
        const std::string letters = kLetters[k];
        const size_t at = lower < 0x80 ? letters.find(static_cast<char>(lower)) : std::string::npos;
        if (at != std::string::npos) key = static_cast<uint8_t>('0' + k), presses = static_cast<int>(at) + 1;
      }
      if (!key) {
        if (c < 0x80) {
          error->assign("cannot type '");
          error->push_back(static_cast<char>(c));
          error->append("' by multi-tap");
        } else {
          error->assign("cannot type that character by multi-tap");
        }
        return false;
      }
      // Star makes the next letter a capital, and only that one.
      if (isUpper) {
        taps->push_back({0x77 /* STAR */, 0});
        lastKey = 0;
      }
    }
    // Only a letter's first tap can carry the pause, and only after the same key: "ab" gives key 2
    // with 0, then with kLetterPauseMs, then with 0. In "aB" the star comes between, so no pause
    // is needed.
    for (int i = 0; i < presses; ++i) taps->push_back({key, i == 0 && key == lastKey ? kLetterPauseMs : 0});
    lastKey = key;
  }
  return true;
}

bool CheckScenario(const Scenario& scenario, ScenarioError* error) {
  bool booted = false;
  for (const ScenarioStep& s : scenario.steps) {
    std::string why = CheckStep(s, booted);
    if (!why.empty()) {
      *error = {s.line, why};
      return false;
    }
    // Set after the check, so the first "boot" is itself judged with the phone off; no later step
    // clears it.
    booted = booted || s.command == "boot";
  }
  return true;
}

}  // namespace kel::sim
