/*
 * Turns the registry tree into a line-based text and back. Writing walks each root depth first,
 * giving a key line with the full path and then its values; reading handles one line at a time and
 * hangs values on the key line last read. Both directions share the prefixes, the type words and
 * the escaping rules, so a change to one side needs its match on the other. Damage does not stop
 * the reading: a bad line is counted and skipped, and the first one is reported with its reason.
 */
#include "registry/registry_format.h"

#include <algorithm>
#include <optional>

#include "core/device_core.h"
#include <plat/registry.h>

namespace kel {

namespace {

// ParseRegistry compares the first line with this whole text, so files saved with another header
// count as damaged.
constexpr std::string_view kHeader = "kelvane-registry 1";
constexpr std::string_view kEnd = "end";
constexpr std::string_view kKeyPrefix = "key ";
constexpr std::string_view kHexPrefix = "hex:";
constexpr char kHexDigits[] = "0123456789ABCDEF";

struct TypeWord {
  DWORD type;
  std::string_view word;
};
// Used for writing and reading alike: renaming a word makes value lines already saved with it fail
// as "unknown type".
constexpr TypeWord kTypes[] = {{REG_NONE, "none"},     {REG_SZ, "sz"},     {REG_EXPAND_SZ, "expand_sz"},
                               {REG_BINARY, "binary"}, {REG_DWORD, "dword"}, {REG_MULTI_SZ, "multi_sz"}};

bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// --- writing -------------------------------------------------------------------------------

void AppendUtf8(std::string& out, uint32_t cp) {
  // The ranges pick one to four bytes, with six bits in each byte after the first. U+00E9 takes
  // two: 0xC0 | 3 and 0x80 | 0x29, giving C3 A9.
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Printable ASCII that stands for itself.
bool Plain(char16_t c) { return c >= 0x20 && c < 0x7F && c != u'%' && c != u'"'; }

// Writes text so that it holds no raw quote, line feed or other control character; otherwise a
// name or string could end its quotes or its line early. ReadText undoes it unit for unit.
void AppendEscaped(std::string& out, std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (Plain(c)) {
      // A run of them is copied at once.
      size_t end = i + 1;
      while (end < text.size() && Plain(text[end])) ++end;
      const size_t at = out.size();
      out.resize(at + (end - i));
      for (size_t k = i; k < end; ++k) out[at + (k - i)] = static_cast<char>(text[k]);
      // The loop's own increment then lands on the first character after the run.
      i = end - 1;
    } else if (IsHigh(c) && i + 1 < text.size() && IsLow(text[i + 1])) {
      // A surrogate pair becomes one character: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
      // 0x1F600.
      AppendUtf8(out, 0x10000 + ((static_cast<uint32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (IsHigh(c) || IsLow(c)) {
      // Half a pair has no valid UTF-8 form, and ReadUtf8 refuses one, so the unit is spelled out:
      // a lone D800 becomes %uD800.
      out += "%u";
      for (int shift = 12; shift >= 0; shift -= 4) out += kHexDigits[(c >> shift) & 0xF];
    } else if (c < 0x20 || c == 0x7F || c == u'%' || c == u'"') {
      // Two digits are enough, as these are all below 0x80: a line feed becomes %0A and the
      // percent sign %25.
      out += '%';
      out += kHexDigits[c >> 4];
      out += kHexDigits[c & 0xF];
    } else {
      AppendUtf8(out, c);
    }
  }
}

void AppendQuoted(std::string& out, std::u16string_view text) {
  out += '"';
  AppendEscaped(out, text);
  out += '"';
}

// Picks the readable form only when it gives back the same bytes; data that does not fit its type,
// such as a string of odd length or a DWORD of three bytes, goes out as hex.
void AppendData(std::string& out, const RegValue& v) {
  const std::vector<BYTE>& d = v.data;
  bool text = v.type == REG_SZ || v.type == REG_EXPAND_SZ || v.type == REG_MULTI_SZ;
  if (text && d.size() % 2 == 0) {
    std::u16string units(d.size() / 2, u'\0');
    // Units are stored low byte first. The terminator is kept as data: 41 00 00 00 is written as
    // "A%00".
    for (size_t i = 0; i < units.size(); ++i) units[i] = static_cast<char16_t>(d[2 * i] | (d[2 * i + 1] << 8));
    AppendQuoted(out, units);
  } else if (v.type == REG_DWORD && d.size() == 4) {
    // The cast keeps the top byte out of the sign bit and makes the sum unsigned, so four FF bytes
    // print as 4294967295 rather than -1.
    out += std::to_string(d[0] | (d[1] << 8) | (d[2] << 16) | (static_cast<uint32_t>(d[3]) << 24));
  } else {
    out += kHexPrefix;
    for (BYTE b : d) {
      out += kHexDigits[b >> 4];
      out += kHexDigits[b & 0xF];
    }
  }
}

std::string_view TypeName(DWORD type) {
  for (const TypeWord& t : kTypes)
    if (t.type == type) return t.word;
  return "none";  // the store accepts only the types above
}

// Writes a key, its values and then its subkeys. One path buffer serves the whole recursion: each
// subkey appends its escaped name and the buffer is cut back afterwards, so path must hold this
// key's full path on entry.
void AppendKey(std::string& out, const RegKey& key, std::string& path) {
  // A root needs its own line only for values of its own.
  if (key.depth > 0 || !key.values.empty()) out.append(kKeyPrefix).append(path) += '\n';
  for (const RegValue& v : key.values) {
    out += "  ";
    AppendQuoted(out, v.name);
    out.append(" ").append(TypeName(v.type)) += ' ';
    AppendData(out, v);
    out += '\n';
  }
  for (const auto& sub : key.subkeys) {
    size_t mark = path.size();
    path += '\\';
    AppendEscaped(path, sub->name);
    AppendKey(out, *sub, path);
    path.resize(mark);
  }
}

// --- reading -------------------------------------------------------------------------------

template <class T>
T Fail(std::string* reason, const char* why, T result) {
  *reason = why;
  // The result passed in sets the return type, so one statement can record the reason and return
  // false, nullptr or nullopt.
  return result;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads one UTF-8 character; false for a malformed, overlong or surrogate sequence.
bool ReadUtf8(std::string_view s, size_t* pos, uint32_t* cp) {
  // Read as unsigned, since a plain char may be negative from 0x80 up and would spoil the
  // comparisons and shifts.
  auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char lead = b(*pos);
  // The lead byte tells how many bytes follow; 4 marks one that cannot start a character, such as
  // a stray 0x80. The next line also refuses a sequence running past the end.
  size_t extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : 4;
  if (extra == 4 || s.size() - *pos <= extra) return false;
  // Strips the length marker: the mask is 0x1F, 0x0F or 0x07 for one, two or three further bytes.
  uint32_t value = extra == 0 ? lead : lead & (0x3F >> extra);
  for (size_t i = 1; i <= extra; ++i) {
    if ((b(*pos + i) & 0xC0) != 0x80) return false;
    value = (value << 6) | (b(*pos + i) & 0x3F);
  }
  static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  // The minimum for each length rejects overlong forms: C0 80 decodes to 0, below the 0x80 that
  // two bytes must reach.
  if (value < kMin[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
  *pos += extra + 1;
  *cp = value;
  return true;
}

// Decodes escaped text from pos up to a closing '"' (quoted) or the end of s; the reason is set
// when the text cannot be read.
std::optional<std::u16string> ReadText(std::string_view s, size_t* pos, bool quoted, std::string* reason) {
  std::u16string out;
  while (*pos < s.size() && !(quoted && s[*pos] == '"')) {
    if (s[*pos] == '%') {
      size_t p = *pos + 1;
      // The letter u is no hex digit, so the two escape lengths cannot be confused.
      size_t digits = p < s.size() && s[p] == 'u' ? 4 : 2;
      if (digits == 4) ++p;
      uint32_t unit = 0;
      for (size_t i = 0; i < digits; ++i, ++p) {
        int h = p < s.size() ? HexValue(s[p]) : -1;
        if (h < 0) return Fail(reason, "bad escape", std::nullopt);
        unit = unit << 4 | static_cast<uint32_t>(h);
      }
      out += static_cast<char16_t>(unit);
      *pos = p;
      continue;
    }
    uint32_t cp;
    if (!ReadUtf8(s, pos, &cp)) return Fail(reason, "bad UTF-8 text", std::nullopt);
    if (cp >= 0x10000) {
      // Splits the character into a pair again: 0x1F600 less 0x10000 is 0xF600, giving D83D and
      // DE00.
      out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  if (quoted) {
    if (*pos >= s.size()) return Fail(reason, "unterminated text", std::nullopt);
    ++*pos;
  }
  return out;
}

// The first characters decide the form, not the type word: a quote starts text, "hex:" starts
// bytes, and the rest must be a decimal number. On success pos stands just after the data, which
// lets ReadValue detect leftovers.
std::optional<std::vector<BYTE>> ReadData(std::string_view s, size_t* pos, std::string* reason) {
  std::vector<BYTE> data;
  if (*pos < s.size() && s[*pos] == '"') {
    ++*pos;
    auto text = ReadText(s, pos, true, reason);
    if (!text) return std::nullopt;
    for (char16_t c : *text) {
      data.push_back(static_cast<BYTE>(c & 0xFF));
      data.push_back(static_cast<BYTE>(c >> 8));
    }
  } else if (s.substr(*pos).starts_with(kHexPrefix)) {
    *pos += kHexPrefix.size();
    size_t end = s.find(' ', *pos);
    std::string_view hex = s.substr(*pos, end == std::string_view::npos ? std::string_view::npos : end - *pos);
    // An empty run is valid and gives a value without data, matching what AppendData writes for
    // it.
    if (hex.size() % 2 != 0) return Fail(reason, "bad hex data", std::nullopt);
    for (size_t i = 0; i < hex.size(); i += 2) {
      int hi = HexValue(hex[i]), lo = HexValue(hex[i + 1]);
      if (hi < 0 || lo < 0) return Fail(reason, "bad hex data", std::nullopt);
      data.push_back(static_cast<BYTE>(hi << 4 | lo));
    }
    *pos += hex.size();
  } else {
    uint64_t n = 0;
    size_t digits = 0;
    for (; *pos < s.size() && s[*pos] >= '0' && s[*pos] <= '9'; ++*pos, ++digits) {
      n = n * 10 + static_cast<uint64_t>(s[*pos] - '0');
      // Checked after each digit, so n cannot overflow its 64 bits however long the number is.
      if (n > 0xFFFFFFFFu) return Fail(reason, "bad number", std::nullopt);
    }
    if (digits == 0 || (*pos < s.size() && s[*pos] != ' ')) return Fail(reason, "bad number", std::nullopt);
    // Low byte first, as AppendData reads it: 258 becomes 02 01 00 00.
    for (int i = 0; i < 4; ++i) data.push_back(static_cast<BYTE>(n >> (8 * i)));
  }
  if (data.size() > kMaxValueBytes) return Fail(reason, "value too large", std::nullopt);
  return data;
}

// A value line: two spaces, "name", the type word, the data.
bool ReadValue(std::string_view line, RegKey& key, std::string* reason) {
  // ParseRegistry has made sure that the first character after the spaces is a quote.
  size_t pos = line.find_first_not_of(' ') + 1;  // past the opening quote
  auto name = ReadText(line, &pos, true, reason);
  if (!name) return false;
  if (name->size() > kMaxValueNameLength) return Fail(reason, "value name too long", false);
  if (pos >= line.size() || line[pos] != ' ') return Fail(reason, "no type", false);
  size_t typeEnd = line.find(' ', ++pos);
  if (typeEnd == std::string_view::npos) return Fail(reason, "no data", false);
  std::string_view word = line.substr(pos, typeEnd - pos);
  const TypeWord* type = nullptr;
  for (const TypeWord& t : kTypes)
    if (t.word == word) type = &t;
  if (!type) return Fail(reason, "unknown type", false);
  pos = typeEnd + 1;
  auto data = ReadData(line, &pos, reason);
  if (!data) return false;
  if (pos != line.size()) return Fail(reason, "unexpected text after the data", false);
  // Reached only when the whole line was read, so a damaged line leaves the key as it was.
  key.SetValue(*name, type->type, std::move(*data));
  return true;
}

// A key line: "key ", the root's name, then each key name after a backslash.
RegKey* ReadKey(std::string_view path, RegRoots& roots, std::string* reason) {
  size_t end = path.find('\\');
  std::string_view rootName = path.substr(0, end);
  RegKey* key = nullptr;
  for (size_t i = 0; i < roots.keys.size(); ++i) {
    std::string_view known = RegRoots::kNames[i];
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    // Only the file's side is folded, so the names in kNames must be upper case to match.
    if (std::equal(rootName.begin(), rootName.end(), known.begin(), known.end(),
                   [&](char a, char b) { return upper(a) == b; }))
      key = roots.keys[i].get();
  }
  if (!key) return Fail(reason, "unknown root", nullptr);
  while (end != std::string_view::npos) {
    size_t start = end + 1;
    end = path.find('\\', start);
    std::string_view part = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    size_t pos = 0;
    auto name = ReadText(part, &pos, false, reason);
    if (!name) return nullptr;
    if (name->empty()) return Fail(reason, "empty key name", nullptr);
    if (name->size() > kMaxKeyNameLength) return Fail(reason, "key name too long", nullptr);
    // Tested before going one level down, so no key is added below the limit.
    if (key->depth == kMaxKeyDepth) return Fail(reason, "key too deep", nullptr);
    // A path seen before leads to the same key, in whatever case it is written. Missing parents
    // are created on the way, and stay if a later part of the path fails.
    RegKey* sub = key->FindSubkey(FoldCase(*name));
    key = sub ? sub : &key->AddSubkey(std::move(*name));
  }
  return key;
}

}  // namespace

std::string FormatRegistry(const RegRoots& roots) {
  std::string out(kHeader);
  out += '\n';
  for (size_t i = 0; i < roots.keys.size(); ++i) {
    std::string path = RegRoots::kNames[i];
    AppendKey(out, *roots.keys[i], path);
  }
  out.append(kEnd) += '\n';
  return out;
}

// Adds what it can read to roots and reports the rest. The text must end with the end line;
// without it the file counts as truncated, even if each line before it was good.
RegistryReadReport ParseRegistry(std::string_view text, RegRoots& roots) {
  RegistryReadReport report;
  auto damaged = [&report](size_t line, std::string reason) {
    // Each call counts, but only the first keeps its line number and reason.
    if (report.damagedLines++ == 0) report.firstLine = line, report.firstReason = std::move(reason);
  };
  RegKey* key = nullptr;
  bool keyDamaged = false, ended = false, cut = false;
  size_t lineNo = 0;
  for (size_t pos = 0; pos < text.size();) {
    size_t nl = text.find('\n', pos);
    ++lineNo;
    if (nl == std::string_view::npos) {
      // A line without its line feed was cut short: its data cannot be trusted.
      damaged(lineNo, "truncated file");
      cut = true;
      break;
    }
    std::string_view line = text.substr(pos, nl - pos);
    pos = nl + 1;
    if (line.ends_with('\r')) line.remove_suffix(1);
    std::string reason;
    size_t indent = line.find_first_not_of(' ');
    if (lineNo == 1) {
      // A wrong header is counted as damage, yet the lines after it are still read.
      if (line != kHeader) damaged(lineNo, "not a registry file of this version");
    } else if (line.empty() || line.starts_with('#')) {
      // blank lines and comments are allowed
    } else if (ended) {
      damaged(lineNo, "text after the end line");
    } else if (line == kEnd) {
      ended = true;
    } else if (line.starts_with(kKeyPrefix)) {
      // A damaged key line sets key to null, so the values below it are counted as damaged instead
      // of landing in the key before.
      key = ReadKey(line.substr(kKeyPrefix.size()), roots, &reason);
      keyDamaged = !key;
      if (!key) damaged(lineNo, reason);
    } else if (indent != std::string_view::npos && line[indent] == '"') {
      if (!key)
        damaged(lineNo, keyDamaged ? "value of a damaged key" : "value before any key");
      else if (!ReadValue(line, *key, &reason))
        damaged(lineNo, reason);
    } else {
      damaged(lineNo, "unknown line");
    }
  }
  if (!ended && !cut) damaged(lineNo + 1, "truncated file");
  return report;
}

}  // namespace kel
