/*
 * Turns the text of a scenario into a list of steps, each with its line number, command and
 * arguments, and stops at the first line it can't accept. Each line is cut into tokens, the
 * leading words are matched against a table of commands, and that command's predicate then checks
 * the number, kind and order of what follows. Later code relies on this and indexes arguments
 * without testing them again. Only the form is checked here: whether a date exists or a number
 * fits is left to others. Key names are translated in both directions from one shared table.
 */
#include <kel/sim/scenario.h>

#include <cctype>
#include <functional>
#include <map>
#include <sstream>

#include <kel/device.h>

namespace kel::sim {

namespace {

struct KeyName {
  const char* name;
  uint8_t vk;
};

// ParseKeyName and KeyNameOf both search this table before trying digits and hex. Each code
// appears once and none is a digit's code, which is what lets a name survive the trip to a code
// and back.
const KeyName kKeys[] = {
    {"SOFT1", 0x70}, {"SOFT2", 0x71}, {"TALK", 0x72},  {"END", 0x73},   {"BACK", 0x1B},   {"HOME", 0x5B},
    {"ACTION", 0x0D}, {"UP", 0x26},   {"DOWN", 0x28},  {"LEFT", 0x25},  {"RIGHT", 0x27},  {"STAR", 0x77},
    {"HASH", 0x78},  {"VOLUP", 0x75}, {"VOLDOWN", 0x76}, {"RECORD", 0x79}, {"LOCK", 0xC6}, {"POWER", 0xDF},
};

// Accepts an optional minus and at least one digit, so "-" alone fails. Eleven characters leave
// room for "-2147483648"; "99999999999" passes too, because the range is not judged here but in
// DwordOf.
bool IsNumber(const std::string& w) {
  if (w.empty()) return false;
  size_t i = w[0] == '-' ? 1 : 0;
  if (i == w.size()) return false;
  for (; i < w.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(w[i]))) return false;
  return w.size() <= 11;
}

// The exact length matters as much as the digits: callers hand the word to stoul afterwards, which
// would throw on an empty one and quietly ignore trailing junk.
bool IsHex(const std::string& w, size_t digits) {
  if (w.size() != digits) return false;
  for (char c : w)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// Reads one token at pos: a word up to the next blank, or a quoted text. False with a message
// for an unterminated text or an unknown {NAME}.
bool NextToken(const std::string& line, size_t* pos, ScenarioArg* arg, std::string* error) {
  // The caller has skipped blanks and made sure that pos lies inside the line, so line[i] is
  // valid.
  size_t i = *pos;
  // An unquoted word runs to the next space or tab whatever it contains, so a "#" or a quote in
  // its middle belongs to it.
  if (line[i] != '"') {
    size_t end = line.find_first_of(" \t", i);
    if (end == std::string::npos) end = line.size();
    arg->word = line.substr(i, end - i);
    *pos = end;
    return true;
  }
  // A quoted token fills text and leaves word empty; the flag is how the predicates below tell
  // "on" in quotes from the bare word on.
  arg->quoted = true;
  std::string utf8;
  // Plain bytes are collected and converted in runs, since a character of several UTF-8 bytes must
  // be converted whole. Flushing before a special character is appended keeps the order of the
  // text.
  auto flush = [&] {
    arg->text += ToUtf16(utf8);
    utf8.clear();
  };
  for (++i; i < line.size(); ++i) {
    char c = line[i];
    if (c == '"') {
      // A doubled quote stands for one quote and does not end the text: "a""b" reads as a"b.
      if (i + 1 < line.size() && line[i + 1] == '"') {
        utf8 += '"';
        ++i;
        continue;
      }
      // The position moves just past the closing quote, so the next token may follow without a
      // blank.
      flush();
      *pos = i + 1;
      return true;
    }
    if (c == '{') {
      size_t close = line.find('}', i);
      // Without a closing brace the name is empty and matches nothing below.
      std::string name = close == std::string::npos ? "" : line.substr(i + 1, close - i - 1);
      char16_t special = 0;
      // {U+20AC} has a six-character name, and its four hex digits give the single unit 20AC. A
      // name that isn't recognised leaves special at 0, and the brace is then kept as ordinary
      // text.
      if (name == "LF") special = u'\n';
      else if (name == "CR") special = u'\r';
      else if (name == "TAB") special = u'\t';
      else if (name.size() == 6 && name.compare(0, 2, "U+") == 0 && IsHex(name.substr(2), 4))
        special = static_cast<char16_t>(std::stoul(name.substr(2), nullptr, 16));
      if (special) {
        flush();
        arg->text += special;
        // Lands on the closing brace; the loop's own increment steps past it.
        i = close;
        continue;
      }
    }
    utf8 += c;
  }
  *error = "a text in double quotes is not closed";
  return false;
}

using Args = std::vector<ScenarioArg>;

// An index past the end is simply false, so predicates can probe positions without looking at the
// size first. They still have to compare the size themselves to refuse surplus arguments.
bool Word(const Args& a, size_t i, std::initializer_list<const char*> choices) {
  if (i >= a.size() || a[i].quoted) return false;
  for (const char* c : choices)
    if (a[i].word == c) return true;
  return false;
}
bool Number(const Args& a, size_t i) { return i < a.size() && !a[i].quoted && IsNumber(a[i].word); }
bool Text(const Args& a, size_t i) { return i < a.size() && a[i].quoted; }
bool Key(const Args& a, size_t i) {
  uint8_t vk;
  return i < a.size() && !a[i].quoted && ParseKeyName(a[i].word, &vk);
}

// A registry value as written after the name: dword N | sz "TEXT" | multi "A" "B" ...
bool RegValue(const Args& a, size_t i) {
  // Here i is the position of the type word, and the value must end the list: for "reg set" i is
  // 3, so a dword needs exactly 5 arguments.
  if (Word(a, i, {"dword"})) return Number(a, i + 1) && a.size() == i + 2;
  if (Word(a, i, {"sz"})) return Text(a, i + 1) && a.size() == i + 2;
  if (Word(a, i, {"multi"})) {
    // At least one text is required after "multi"; the loop alone would accept none.
    if (a.size() == i + 1) return false;
    for (size_t k = i + 1; k < a.size(); ++k)
      if (!a[k].quoted) return false;
    return true;
  }
  return false;
}

// Insists on being the last argument, which lets "expect window" try position 1 for a class alone
// and position 2 for a class with a title.
bool Visibility(const Args& a, size_t i) { return Word(a, i, {"visible", "hidden", "absent"}) && a.size() == i + 1; }

// Each command and the shape of its arguments; the usage text is shown when they do not fit.
struct CommandShape {
  std::function<bool(const Args&)> fits;
  const char* usage;
};

// Built on the first call and kept. The keys are whole commands, spaces included, and argument
// positions in the predicates count from the first token after the command. A command of more than
// three words would also need a higher limit in ParseScenario.
const std::map<std::string, CommandShape>& Commands() {
  static const std::map<std::string, CommandShape> commands = {
      {"profile", {[](const Args& a) { return a.size() == 1 && Word(a, 0, {"240x320", "176x220", "320x240"}); },
                   "profile 240x320|176x220|320x240"}},
      {"version", {[](const Args& a) { return a.size() == 1 && Word(a, 0, {"5.2", "4.20"}); }, "version 5.2|4.20"}},
      {"clock", {[](const Args& a) { return a.size() == 2 && !a[0].quoted && !a[1].quoted; },
                 "clock YYYY-MM-DD HH:MM:SS"}},
      {"battery", {[](const Args& a) { return a.size() == 1 && Number(a, 0); }, "battery PERCENT"}},
      {"charger", {[](const Args& a) { return a.size() == 1 && Word(a, 0, {"on", "off"}); }, "charger on|off"}},
      {"signal", {[](const Args& a) { return a.size() == 1 && Number(a, 0); }, "signal PERCENT"}},
      {"missed", {[](const Args& a) { return a.size() == 1 && Number(a, 0); }, "missed COUNT"}},
      {"messages", {[](const Args& a) { return a.size() == 1 && Number(a, 0); }, "messages COUNT"}},
      {"reg set", {[](const Args& a) { return Word(a, 0, {"HKCU", "HKLM"}) && Text(a, 1) && Text(a, 2) && RegValue(a, 3); },
                   "reg set HKCU|HKLM \"KEY\" \"NAME\" dword N | sz \"TEXT\" | multi \"A\" ..."}},
      {"file put", {[](const Args& a) { return a.size() == 2 && Text(a, 0) && Text(a, 1); },
                    "file put \"DEVICE PATH\" \"TEXT\""}},
      {"file copy", {[](const Args& a) { return a.size() == 2 && Text(a, 1); }, "file copy HOSTPATH \"DEVICE PATH\""}},
      {"bare", {[](const Args& a) { return a.empty(); }, "bare"}},
      {"boot", {[](const Args& a) { return a.empty(); }, "boot"}},
      {"install", {[](const Args& a) { return a.size() == 1 && Text(a, 0); }, "install \"DEVICE PATH\""}},
      {"press", {[](const Args& a) {
                   // "hold" and its number come together or not at all; the player recognises the
                   // long form by its three arguments.
                   return (a.size() == 1 && Key(a, 0)) || (a.size() == 3 && Key(a, 0) && Word(a, 1, {"hold"}) && Number(a, 2));
                 },
                 "press KEY [hold MS]"}},
      {"down", {[](const Args& a) { return a.size() == 1 && Key(a, 0); }, "down KEY"}},
      {"up", {[](const Args& a) { return a.size() == 1 && Key(a, 0); }, "up KEY"}},
      {"wait", {[](const Args& a) { return a.size() == 1 && Number(a, 0); }, "wait MS"}},
      {"idle", {[](const Args& a) { return a.empty(); }, "idle"}},
      {"rotate", {[](const Args& a) { return a.empty(); }, "rotate"}},
      {"run", {[](const Args& a) { return (a.size() == 1 || a.size() == 2) && Text(a, 0) && (a.size() == 1 || Text(a, 1)); },
               "run \"DEVICE PATH\" [\"ARGS\"]"}},
      {"type", {[](const Args& a) { return a.size() == 1 && Text(a, 0); }, "type \"TEXT\""}},
      {"shot", {[](const Args& a) { return a.size() == 1 && !a[0].quoted && a[0].word.size() > 4 &&
                                           a[0].word.compare(a[0].word.size() - 4, 4, ".png") == 0; },
                "shot NAME.png"}},
      {"expect window", {[](const Args& a) { return Text(a, 0) && (Visibility(a, 1) || (Text(a, 1) && Visibility(a, 2))); },
                         "expect window \"CLASS\" [\"TITLE\"] visible|hidden|absent"}},
      {"expect foreground", {[](const Args& a) { return (a.size() == 1 || a.size() == 2) && Text(a, 0) && (a.size() == 1 || Text(a, 1)); },
                             "expect foreground \"CLASS\" [\"TITLE\"]"}},
      {"expect reg", {[](const Args& a) {
                        // The two forms differ in length, 4 arguments for "absent" and 6 for a
                        // value, and ExpectReg tells them apart by that count.
                        return Word(a, 0, {"HKCU", "HKLM"}) && Text(a, 1) && Text(a, 2) &&
                               ((a.size() == 4 && Word(a, 3, {"absent"})) ||
                                (Word(a, 3, {"="}) && ((Word(a, 4, {"dword"}) && Number(a, 5) && a.size() == 6) ||
                                                       (Word(a, 4, {"sz"}) && Text(a, 5) && a.size() == 6))));
                      },
                      "expect reg HKCU|HKLM \"KEY\" \"NAME\" = dword N | sz \"TEXT\" | absent"}},
      {"expect file", {[](const Args& a) {
                         // The middle argument decides: "exists" and "absent" end the line, "="
                         // needs a text after it.
                         return Text(a, 0) && ((a.size() == 2 && Word(a, 1, {"exists", "absent"})) ||
                                               (a.size() == 3 && Word(a, 1, {"="}) && Text(a, 2)));
                       },
                       "expect file \"DEVICE PATH\" exists|absent | = \"TEXT\""}},
      {"expect key", {[](const Args& a) { return a.size() == 3 && Word(a, 0, {"HKCU", "HKLM"}) && Text(a, 1) &&
                                                Word(a, 2, {"exists", "absent"}); },
                      "expect key HKCU|HKLM \"KEY\" exists|absent"}},
      {"expect power", {[](const Args& a) { return a.size() == 1 && Word(a, 0, {"on", "off"}); }, "expect power on|off"}},
      {"expect journal", {[](const Args& a) { return a.size() == 1 && Text(a, 0); }, "expect journal \"TEXT\""}},
      {"expect no journal", {[](const Args& a) { return a.size() == 1 && Text(a, 0); }, "expect no journal \"TEXT\""}},
      {"expect pixel", {[](const Args& a) {
                          // Coordinates may be negative at this point; ExpectPixel answers those
                          // as outside the screen.
                          return a.size() == 4 && Number(a, 0) && Number(a, 1) && Word(a, 2, {"="}) && !a[3].quoted &&
                                 IsHex(a[3].word, 6);
                        },
                        "expect pixel X Y = RRGGBB"}},
  };
  return commands;
}

}  // namespace

// Tries the names first, then a single digit, then 0xNN. "5" gives 0x35, the code of the character
// itself, and so does "0x35". Names are case-sensitive.
bool ParseKeyName(const std::string& name, uint8_t* vk) {
  for (const KeyName& k : kKeys) {
    if (name == k.name) {
      *vk = k.vk;
      return true;
    }
  }
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
    *vk = static_cast<uint8_t>(name[0]);
    return true;
  }
  if (name.size() == 4 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X') && IsHex(name.substr(2), 2)) {
    *vk = static_cast<uint8_t>(std::stoul(name.substr(2), nullptr, 16));
    // Code 0 is refused, so "0x00" is no key even though its form is right.
    return *vk != 0;
  }
  return false;
}

// Gives the friendliest spelling that ParseKeyName reads back to the same code, for each code
// except 0: 0x1B becomes BACK, 0x35 becomes 5, 0x41 stays 0x41.
std::string KeyNameOf(uint8_t vk) {
  for (const KeyName& k : kKeys)
    if (k.vk == vk) return k.name;
  if (vk >= '0' && vk <= '9') return std::string(1, static_cast<char>(vk));
  static const char kHex[] = "0123456789ABCDEF";
  return std::string("0x") + kHex[vk >> 4] + kHex[vk & 15];
}

// Old steps are dropped first. After a failure the steps before the bad line are still in the
// scenario, so only a true result makes it usable.
bool ParseScenario(const std::string& source, Scenario* scenario, ScenarioError* error) {
  std::istringstream in(source);
  std::string line;
  int number = 0;
  scenario->steps.clear();
  while (std::getline(in, line)) {
    // Blank and comment lines are counted too, so that reported numbers match the source.
    ++number;
    // getline leaves the carriage return of a CRLF ending, which would otherwise stick to the last
    // word.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    Args tokens;
    size_t pos = 0;
    std::string message;
    for (;;) {
      while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
      // "#" opens a comment only where a token would start; inside a quoted text NextToken has
      // already consumed it.
      if (pos >= line.size() || line[pos] == '#') break;
      ScenarioArg arg;
      if (!NextToken(line, &pos, &arg, &message)) {
        *error = {number, message};
        return false;
      }
      tokens.push_back(std::move(arg));
    }
    if (tokens.empty()) continue;
    // The command is the longest run of leading words that names one.
    const auto& commands = Commands();
    ScenarioStep step;
    step.line = number;
    size_t words = 0;
    std::string name;
    // The search goes on after a miss: for "expect no journal" neither "expect" nor "expect no" is
    // a command, but the third try is. A later hit replaces a shorter one, and a quoted token ends
    // the run because it can't be part of a command.
    for (size_t n = 1; n <= 3 && n <= tokens.size() && !tokens[n - 1].quoted; ++n) {
      std::string candidate;
      for (size_t k = 0; k < n; ++k) candidate += (k ? " " : "") + tokens[k].word;
      if (commands.count(candidate)) {
        name = candidate;
        words = n;
      }
    }
    if (name.empty()) {
      *error = {number, "unknown command \"" + (tokens[0].quoted ? ToUtf8(tokens[0].text) : tokens[0].word) + "\""};
      return false;
    }
    step.command = name;
    // Only the words after the command are kept: "reg set HKCU ..." has HKCU as args[0].
    step.args.assign(tokens.begin() + static_cast<long>(words), tokens.end());
    const CommandShape& shape = commands.at(name);
    if (!shape.fits(step.args)) {
      *error = {number, std::string("expected: ") + shape.usage};
      return false;
    }
    scenario->steps.push_back(std::move(step));
  }
  return true;
}

}  // namespace kel::sim
