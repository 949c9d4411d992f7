// The expectations of scenarios, checked against the phone that is on.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <kel/screen.h>
#include <windows.h>

#include "scenario/scenario_internal.h"

namespace kel::sim {

namespace {

std::string Quoted(const std::u16string& text) { return "\"" + ToUtf8(text) + "\""; }

// Ignores case, and is used for window classes and titles only; registry strings and file contents
// below are compared exactly.
bool SameText(const std::u16string& a, const std::u16string& b) { return _wcsicmp(a.c_str(), b.c_str()) == 0; }

std::string Describe(const WindowInfo& w) {
  return Quoted(w.className) + " " + Quoted(w.title) + (w.visible ? " visible" : " hidden");
}

// The title is optional, so the argument count decides the layout: with three arguments a[1] is a
// title, with two it is already the visibility word. That word is last in both forms, hence
// a.back().
Outcome ExpectWindow(Device& device, const std::vector<ScenarioArg>& a) {
  const bool titled = a.size() == 3;
  const std::string want = a.back().word;
  Outcome o{true, "window " + Quoted(a[0].text) + (titled ? " " + Quoted(a[1].text) : "") + " " + want, ""};
  int matches = 0, visible = 0;
  // The loop doesn't stop at the first match, because "hidden" and "absent" are claims about all
  // the windows that match.
  for (const WindowInfo& w : TopLevelWindows(device)) {
    if (!SameText(w.className, a[0].text) || (titled && !SameText(w.title, a[1].text))) continue;
    ++matches;
    visible += w.visible ? 1 : 0;
    if (!o.found.empty()) o.found += ", ";
    o.found += Describe(w);
  }
  // With two matching windows, one shown and one hidden, matches is 2 and visible is 1: "visible"
  // holds, while "hidden" and "absent" fail. "hidden" also fails when nothing matches.
  o.held = want == "absent" ? matches == 0 : want == "visible" ? visible > 0 : matches > 0 && visible == 0;
  if (o.found.empty()) o.found = "no such window";
  return o;
}

// The result starts as failed with "no window" and stays so when the foreground handle is not
// among the top-level windows.
Outcome ExpectForeground(Device& device, const std::vector<ScenarioArg>& a) {
  Outcome o{false, "foreground " + Quoted(a[0].text) + (a.size() == 2 ? " " + Quoted(a[1].text) : ""), "no window"};
  const HWND fg = ForegroundWindow(device);
  for (const WindowInfo& w : TopLevelWindows(device)) {
    if (w.hwnd != fg) continue;
    o.found = Describe(w);
    o.held = SameText(w.className, a[0].text) && (a.size() == 1 || SameText(w.title, a[1].text));
  }
  return o;
}

// Four arguments are the "absent" form; otherwise a[3] is "=", a[4] the type and a[5] the value,
// which sits in text for sz and in word for dword.
Outcome ExpectReg(const std::vector<ScenarioArg>& a) {
  const HKEY root = a[0].word == "HKLM" ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
  const std::string where = a[0].word + " " + Quoted(a[1].text) + " " + Quoted(a[2].text);
  Outcome o{false, where, "no such value"};
  const bool absent = a.size() == 4;
  o.expected += absent ? " absent" : " = " + a[4].word + " " + (a[4].word == "sz" ? Quoted(a[5].text) : a[5].word);
  HKEY key;
  BYTE data[4096] = {};
  // On input size is the room offered to the query, on return the number of bytes stored.
  DWORD type = 0, size = sizeof(data) - sizeof(WCHAR);
  bool present = RegOpenKeyExW(root, a[1].text.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS;
  if (present) {
    present = RegQueryValueExW(key, a[2].text.c_str(), nullptr, &type, data, &size) == ERROR_SUCCESS;
    RegCloseKey(key);
  }
  // A key that can't be opened and a value that can't be read end up here alike, so "absent" holds
  // for both.
  if (!present) {
    o.held = absent;
    return o;
  }
  // A present value never satisfies "absent", whatever its type. Numbers are compared as 32 bits,
  // so "= dword -1" holds for a stored 4294967295, which is also how it is printed.
  if (type == REG_DWORD && size == sizeof(DWORD)) {
    DWORD v;
    std::memcpy(&v, data, sizeof(v));
    o.found = "dword " + std::to_string(v);
    DWORD want = 0;
    o.held = !absent && a[4].word == "dword" && DwordOf(a[5].word, &want) && want == v;
  } else if (type == REG_SZ) {
    // The size counts bytes and may include the terminator: "ab" stored with its null is 6 bytes,
    // giving 3 units, and the loop below trims that to 2 before the comparison.
    std::u16string text(reinterpret_cast<const WCHAR*>(data), size / sizeof(WCHAR));
    while (!text.empty() && text.back() == 0) text.pop_back();
    o.found = "sz " + Quoted(text);
    o.held = !absent && a[4].word == "sz" && text == a[5].text;
  } else {
    // Other types are only reported; held stays false.
    o.found = "a value of type " + std::to_string(type);
  }
  return o;
}

// Holds when both sides agree: the key is there and "exists" was asked, or it is not and "absent"
// was asked.
Outcome ExpectKey(const std::vector<ScenarioArg>& a) {
  const HKEY root = a[0].word == "HKLM" ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
  HKEY key;
  const bool exists = RegOpenKeyExW(root, a[1].text.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS;
  if (exists) RegCloseKey(key);
  return Outcome{exists == (a[2].word == "exists"), "key " + a[0].word + " " + Quoted(a[1].text) + " " + a[2].word,
                 exists ? "it exists" : "no such key"};
}

// The bytes of a phone file; false when it cannot be read.
bool ReadPhoneFile(const std::u16string& path, std::string* bytes) {
  // The bytes are appended, so the caller passes an empty string. Reading stops once 1 MiB is
  // held, which is 256 full chunks of 4096 bytes.
  FILE* f = _wfopen(path.c_str(), u"rb");
  if (!f) return false;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0 && bytes->size() < (1u << 20)) bytes->append(buffer, n);
  std::fclose(f);
  return true;
}

// Low byte first, the same order in which "file put" writes: U+20AC becomes AC 20.
std::string Utf16Bytes(const std::u16string& text) {
  std::string bytes;
  for (char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

Outcome ExpectFile(const std::vector<ScenarioArg>& a) {
  const std::string want = a[1].word;
  Outcome o{false, "file " + Quoted(a[0].text) + " " + (want == "=" ? "= " + Quoted(a[2].text) : want), "no such file"};
  const DWORD attributes = GetFileAttributesW(a[0].text.c_str());
  // A folder at the path does not count as a file, so "absent" holds for it.
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
  if (want == "exists" || want == "absent") {
    o.held = exists == (want == "exists");
    o.found = exists ? "a file" : "no such file";
    return o;
  }
  std::string bytes;
  // For "=" a missing file and an unreadable one both fail with the initial "no such file".
  if (!exists || !ReadPhoneFile(a[0].text, &bytes)) return o;
  // Scenarios write UTF-16LE; the platform's own text files (shortcuts) are UTF-8.
  o.held = bytes == Utf16Bytes(a[2].text) || bytes == ToUtf8(a[2].text);
  // Shown as UTF-16LE when it has zero bytes (text of ours), else as it is.
  if (bytes.size() % 2 == 0 && bytes.find('\0') != std::string::npos) {
    std::u16string shown;
    // Bytes 41 00 42 00 become "AB". The casts to uint8_t keep a byte such as AC from being
    // sign-extended and filling the upper bits.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
      shown += static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
    o.found = Quoted(shown);
  } else {
    o.found = "\"" + bytes + "\"";
  }
  return o;
}

// Serves both commands: JournalContains decides alone, and the lines walked afterwards only fill
// the report.
Outcome ExpectJournal(Device& device, const std::vector<ScenarioArg>& a, bool wanted) {
  const std::string text = ToUtf8(a[0].text);
  Outcome o{device.JournalContains(text) == wanted, (wanted ? "journal " : "no journal ") + Quoted(a[0].text), ""};
  const auto& lines = device.JournalLines();
  if (!wanted) {
    for (const std::string& line : lines) {
      if (line.find(text) != std::string::npos) {
        o.found = "\"" + line + "\"";  // the first line that should not be there
        break;
      }
    }
    return o;
  }
  // The last few lines, which is where the phone's doings were looked for.
  const size_t from = lines.size() > 6 ? lines.size() - 6 : 0;
  for (size_t i = from; i < lines.size(); ++i) o.found += (o.found.empty() ? "\"" : ", \"") + lines[i] + "\"";
  if (o.found.empty()) o.found = "an empty journal";
  return o;
}

Outcome ExpectPixel(Device& device, const std::vector<ScenarioArg>& a) {
  const int x = std::atoi(a[0].word.c_str()), y = std::atoi(a[1].word.c_str());
  // The parser has let through exactly six hex digits, so stoul can't throw here.
  const uint32_t want = static_cast<uint32_t>(std::stoul(a[3].word, nullptr, 16));
  char text[64];
  std::snprintf(text, sizeof text, "pixel %d %d = %06X", x, y, want);
  Outcome o{false, text, "outside the screen"};
  const Surface& screen = Framebuffer(device);
  // Coordinates may be negative or too large in a scenario, so this test has to come before the
  // row is indexed.
  if (!screen.Contains(x, y)) return o;
  // Only the low 24 bits are compared: a stored FF102030 matches 102030.
  const uint32_t got = screen.Row(y)[x] & 0xFFFFFFu;
  std::snprintf(text, sizeof text, "%06X", got);
  o.found = text;
  o.held = got == want;
  return o;
}

}  // namespace

// The functions called here index their arguments without checking counts, relying on the shapes
// the parser enforced for each command. "expect power" is answered by the player, so it has no
// branch here.
Outcome CheckExpectation(Device& device, const ScenarioStep& step) {
  const auto& a = step.args;
  if (step.command == "expect window") return ExpectWindow(device, a);
  if (step.command == "expect foreground") return ExpectForeground(device, a);
  if (step.command == "expect reg") return ExpectReg(a);
  if (step.command == "expect key") return ExpectKey(a);
  if (step.command == "expect file") return ExpectFile(a);
  if (step.command == "expect journal") return ExpectJournal(device, a, true);
  if (step.command == "expect no journal") return ExpectJournal(device, a, false);
  if (step.command == "expect pixel") return ExpectPixel(device, a);
  return Outcome{false, step.command, "a command that is no expectation"};
}

}  // namespace kel::sim
