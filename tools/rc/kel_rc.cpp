// kel-rc: compiles a module's resource script into a C++ source holding its resource table.
//
//   kel-rc SCRIPT OUT.cpp DEPFILE [FUNCTION]
//
// Without FUNCTION the table is the module's exported KelModuleResources; with it, a plain
// function of that name returns the table (a program built into the phone carries it so).
//
// The script has one statement per line; '#' starts a comment outside quotes:
//   string <id> "<text>"          UTF-16LE text, type 6
//   icon <id> "<file>"            the file's bytes, type 3
//   bitmap <id> "<file>"          the file's bytes, type 2
//   data <type> <name> "<file>"   the file's bytes under any type and name
//   text <type> <name> "<text>"   a literal as UTF-16LE under any type and name
// and two block statements whose body runs over the following lines up to the matching '}'
// (rc_blocks.cpp describes them):
//   menubar <id> { ... }          a soft-key bar's buttons and menus, type "MENUBAR"
//   dialog <id> "<caption>" [style <n>] [exstyle <n>] <x> <y> <w> <h> { ... }   type 5
// Ids are 1..65535, decimal or 0x hex; a type or name is such a number or a word. Texts take
// the escapes \" \\ \n \t \uXXXX. Files are found beside the script. Any error is reported as
// SCRIPT:LINE: message, and then nothing is written.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "rc_script.h"

namespace kelrc {

namespace {

constexpr size_t kLiteralColumns = 100;

// --- text ---

// Strict UTF-8: a script with broken text is a mistake worth reporting, not guessing at.
std::u16string DecodeUtf8(const std::string& s) {
  std::u16string out;
  for (size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    int follow = b < 0x80                 ? 0
                 : b >= 0xC2 && b <= 0xDF ? 1
                 : b >= 0xE0 && b <= 0xEF ? 2
                 : b >= 0xF0 && b <= 0xF4 ? 3
                                          : -1;
    if (follow < 0 || (follow > 0 && i + static_cast<size_t>(follow) >= s.size()))
      throw ScriptError{"invalid UTF-8 text"};
    char32_t cp = follow == 0 ? b : b & (0x3F >> follow);
    for (int k = 1; k <= follow; ++k) {
      auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((c & 0xC0) != 0x80) throw ScriptError{"invalid UTF-8 text"};
      cp = (cp << 6) | (c & 0x3F);
    }
    static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMinimum[follow] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
      throw ScriptError{"invalid UTF-8 text"};
    i += static_cast<size_t>(follow) + 1;
    if (cp >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

}  // namespace

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

namespace {

// Reads a quoted text starting after its opening quote; i ends after the closing quote.
std::u16string ReadQuoted(const std::string& line, size_t& i) {
  std::u16string out;
  std::string run;  // plain bytes since the last escape, decoded together
  for (;;) {
    if (i >= line.size()) throw ScriptError{"unterminated quote"};
    char c = line[i++];
    if (c == '"') break;
    if (c != '\\') {
      run += c;
      continue;
    }
    out += DecodeUtf8(run);
    run.clear();
    char e = i < line.size() ? line[i++] : '\0';
    if (e == '"' || e == '\\') {
      out += static_cast<char16_t>(e);
    } else if (e == 'n') {
      out += u'\n';
    } else if (e == 't') {
      out += u'\t';
    } else if (e == 'u') {
      int v = 0;
      for (int k = 0; k < 4; ++k) {
        int h = i < line.size() ? HexValue(line[i]) : -1;
        if (h < 0) throw ScriptError{"\\u needs four hex digits"};
        v = v * 16 + h;
        ++i;
      }
      out += static_cast<char16_t>(v);
    } else {
      throw ScriptError{e ? std::string("unknown escape \\") + e : "unterminated quote"};
    }
  }
  return out + DecodeUtf8(run);
}

}  // namespace

std::vector<Token> Tokenize(const std::string& line) {
  std::vector<Token> tokens;
  size_t i = 0;
  for (;;) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size() || line[i] == '#') break;
    Token t;
    if (line[i] == '"') {
      ++i;
      t.quoted = true;
      t.text = ReadQuoted(line, i);
      if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '#')
        throw ScriptError{"expected a space after a quoted text"};
    } else {
      size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '#' && line[i] != '"') ++i;
      t.word = line.substr(start, i - start);
    }
    tokens.push_back(std::move(t));
  }
  return tokens;
}

std::vector<uint8_t> Utf16Le(const std::u16string& s) {
  std::vector<uint8_t> out;
  out.reserve(s.size() * 2);
  for (char16_t c : s) {
    out.push_back(static_cast<uint8_t>(c & 0xFF));
    out.push_back(static_cast<uint8_t>(c >> 8));
  }
  return out;
}

// --- the compiler ---

namespace {

// One row per statement. The argument pattern has 'w' for a number or word and 'q' for a quoted
// text.
using Args = std::vector<Token>;
struct Statement {
  const char* keyword;
  const char* pattern;
  const char* usage;
  void (*compile)(Compiler& c, const Args& a);
};

constexpr uint32_t kString = 6, kIcon = 3, kBitmap = 2;

const Statement kStatements[] = {
    {"string", "wq", "string <id> \"<text>\"",
     [](Compiler& c, const Args& a) { c.Add({kString, {}}, {c.Id(a[0]), {}}, Utf16Le(a[1].text)); }},
    {"icon", "wq", "icon <id> \"<file>\"",
     [](Compiler& c, const Args& a) { c.Add({kIcon, {}}, {c.Id(a[0]), {}}, c.File(a[1])); }},
    {"bitmap", "wq", "bitmap <id> \"<file>\"",
     [](Compiler& c, const Args& a) { c.Add({kBitmap, {}}, {c.Id(a[0]), {}}, c.File(a[1])); }},
    {"data", "wwq", "data <type> <name> \"<file>\"",
     [](Compiler& c, const Args& a) { c.Add(c.TypeOrName(a[0]), c.TypeOrName(a[1]), c.File(a[2])); }},
    {"text", "wwq", "text <type> <name> \"<text>\"",
     [](Compiler& c, const Args& a) { c.Add(c.TypeOrName(a[0]), c.TypeOrName(a[1]), Utf16Le(a[2].text)); }},
};

// Block statements take their own tokens, over as many lines as they need.
struct Block {
  const char* keyword;
  void (*compile)(Compiler& c);
};

const Block kBlocks[] = {{"menubar", &CompileMenuBar}, {"dialog", &CompileDialog}};

}  // namespace

int64_t Compiler::Number(const Token& t, int64_t min, int64_t max) const {
  const std::string& w = t.word;
  const bool negative = !w.empty() && w[0] == '-';
  const size_t from = negative ? 1 : 0;
  if (t.quoted || w.size() <= from || w[from] < '0' || w[from] > '9')
    throw ScriptError{"expected a number, not '" + (t.quoted ? std::string("\"...\"") : w) + "'"};
  const bool hex = w.size() > from + 2 && w[from] == '0' && (w[from + 1] == 'x' || w[from + 1] == 'X');
  int64_t v = 0;
  for (size_t i = from + (hex ? 2 : 0); i < w.size(); ++i) {
    const int d = HexValue(w[i]);
    if (d < 0 || (!hex && d > 9)) throw ScriptError{"bad number '" + w + "'"};
    v = v * (hex ? 16 : 10) + d;
    if (v > (int64_t{1} << 40)) break;
  }
  if (negative) v = -v;
  if (v < min || v > max)
    throw ScriptError{"'" + w + "' is out of range " + std::to_string(min) + ".." + std::to_string(max)};
  return v;
}

Token Compiler::Next() {
  while (taken_ >= pending_.size()) {
    if (next_ >= lines_.size()) throw ScriptError{"the block has no closing '}'"};
    pending_ = Tokenize(lines_[next_++]);
    taken_ = 0;
    line_ = static_cast<int>(next_);
  }
  Token t = pending_[taken_++];
  if (!t.quoted && t.word == "{") ++depth_;
  if (!t.quoted && t.word == "}") --depth_;
  return t;
}

void Compiler::Expect(const char* word) {
  const Token t = Next();
  if (t.quoted || t.word != word)
    throw ScriptError{std::string("expected '") + word + "', not '" + (t.quoted ? "\"...\"" : t.word) + "'"};
}

bool Compiler::AtWord(const char* word) {
  while (taken_ >= pending_.size()) {
    if (next_ >= lines_.size()) return false;
    pending_ = Tokenize(lines_[next_++]);
    taken_ = 0;
    line_ = static_cast<int>(next_);
  }
  return !pending_[taken_].quoted && pending_[taken_].word == word;
}

void Compiler::EndBlock() {
  if (taken_ < pending_.size()) throw ScriptError{"nothing may follow a block's closing '}' on its line"};
}

// After an error in a block: past the rest of its line and, when its body had begun, past its end.
void Compiler::SkipBlock() {
  bool opened = depth_ > 0;
  while (taken_ < pending_.size()) {
    const Token& t = pending_[taken_++];
    if (!t.quoted && t.word == "{") {
      ++depth_;
      opened = true;
    }
    if (!t.quoted && t.word == "}") --depth_;
  }
  try {
    while (opened && depth_ > 0) Next();
  } catch (const ScriptError&) {
    // the end of the script, which ends the block too
  }
  pending_.clear();
  taken_ = 0;
  depth_ = 0;
}

bool Compiler::Compile(const std::string& source) {
  std::istringstream in(source);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines_.push_back(std::move(line));
  }
  if (!lines_.empty() && lines_[0].rfind("\xEF\xBB\xBF", 0) == 0) lines_[0].erase(0, 3);
  bool ok = true;
  // The lines are kept whole, so a block statement can take its body by moving next_ on.
  while (next_ < lines_.size()) {
    const std::string& line = lines_[next_++];
    line_ = statementLine_ = static_cast<int>(next_);
    try {
      std::vector<Token> tokens = Tokenize(line);
      if (tokens.empty()) continue;
      const Block* block = nullptr;
      for (const Block& b : kBlocks)
        if (!tokens[0].quoted && tokens[0].word == b.keyword) block = &b;
      if (block) {
        keyword_ = block->keyword;
        pending_.assign(tokens.begin() + 1, tokens.end());
        taken_ = 0;
        depth_ = 0;
        try {
          block->compile(*this);
        } catch (const ScriptError& e) {
          std::fprintf(stderr, "%s:%d: %s\n", scriptArg_.c_str(), e.line ? e.line : line_, e.message.c_str());
          ok = false;
          SkipBlock();
        }
        continue;
      }
      const Statement* st = nullptr;
      for (const Statement& s : kStatements)
        if (!tokens[0].quoted && tokens[0].word == s.keyword) st = &s;
      if (!st)
        throw ScriptError{tokens[0].quoted ? "a statement starts with a word"
                                           : "unknown statement '" + tokens[0].word + "'"};
      Args args(tokens.begin() + 1, tokens.end());
      std::string pattern = st->pattern;
      bool fits = args.size() == pattern.size();
      for (size_t i = 0; fits && i < args.size(); ++i) fits = args[i].quoted == (pattern[i] == 'q');
      if (!fits) throw ScriptError{std::string("expected ") + st->usage};
      keyword_ = st->keyword;
      st->compile(*this, args);
    } catch (const ScriptError& e) {
      std::fprintf(stderr, "%s:%d: %s\n", scriptArg_.c_str(), e.line ? e.line : line_, e.message.c_str());
      ok = false;
    }
  }
  return ok;
}

namespace {

// Bytes as one string literal: compilers take megabytes of those in an instant, unlike long
// initializer lists. Octal escapes are cut short unless a digit follows.
void EmitBytes(std::string& out, const std::vector<uint8_t>& data) {
  out += "    \"";
  size_t column = 5;
  for (size_t i = 0; i < data.size(); ++i) {
    uint8_t b = data[i];
    char piece[8];
    if (b == '"' || b == '\\' || b == '?') {
      piece[0] = '\\', piece[1] = static_cast<char>(b), piece[2] = 0;
    } else if (b >= 0x20 && b < 0x7F) {
      piece[0] = static_cast<char>(b), piece[1] = 0;
    } else {
      bool digitFollows = i + 1 < data.size() && data[i + 1] >= '0' && data[i + 1] <= '7';
      std::snprintf(piece, sizeof piece, digitFollows ? "\\%03o" : "\\%o", b);
    }
    std::string_view p(piece);
    if (column + p.size() > kLiteralColumns) {
      out += "\"\n    \"";
      column = 5;
    }
    out += p;
    column += p.size();
  }
  out += "\"";
}

std::string KeyField(const Key& k) { return k.id ? std::to_string(k.id) + ", nullptr" : "0, u\"" + k.name + "\""; }

}  // namespace

std::string Compiler::Generate(const std::string& tableFunction) const {
  std::string out = "// Generated by kel-rc from " + fs::path(scriptArg_).filename().string() +
                    ": edit the script, not this file.\n#include <plat/modules.h>\n\nnamespace {\n\n";
  for (size_t i = 0; i < resources_.size(); ++i) {
    const Resource& r = resources_[i];
    out += "// line " + std::to_string(r.line) + ": " + r.keyword + ", type " + Show(r.type) + ", name " +
           Show(r.name) + "\n";
    // Aligned so that text resources can be read in place as UTF-16.
    out += "alignas(4) const uint8_t kRes" + std::to_string(i) + "[" + std::to_string(r.data.size() + 1) + "] =\n";
    EmitBytes(out, r.data);
    out += ";\n\n";
  }
  if (resources_.empty()) {
    out += "const KelResourceTable kTable = {0, nullptr};\n";
  } else {
    out += "const KelResource kEntries[] = {\n";
    for (size_t i = 0; i < resources_.size(); ++i) {
      const Resource& r = resources_[i];
      out += "    {" + KeyField(r.type) + ", " + KeyField(r.name) + ", kRes" + std::to_string(i) + ", " +
             std::to_string(r.data.size()) + "},\n";
    }
    out += "};\nconst KelResourceTable kTable = {" + std::to_string(resources_.size()) + ", kEntries};\n";
  }
  out += "\n}  // namespace\n\n";
  if (tableFunction.empty())
    out += "KEL_EXPORT const KelResourceTable* KelModuleResources() { return &kTable; }\n";
  else
    out += "const KelResourceTable* " + tableFunction + "() { return &kTable; }\n";
  return out;
}

namespace {

std::string EscapeDep(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == ' ' || c == '#' || c == '\\') out += '\\';
    if (c == '$') out += '$';
    out += c;
  }
  return out;
}

}  // namespace

std::string Compiler::DepFile(const std::string& out) const {
  std::error_code ec;
  std::string text = EscapeDep(out) + ": " + EscapeDep(fs::absolute(scriptArg_, ec).lexically_normal().string());
  std::vector<std::string> listed;
  for (const std::string& d : deps_) {
    if (std::find(listed.begin(), listed.end(), d) != listed.end()) continue;
    listed.push_back(d);
    text += " \\\n  " + EscapeDep(d);
  }
  return text + "\n";
}

namespace {

// Written beside the target and renamed over it, so a failed run leaves no half file. A file
// that would not change is left alone, so what is built from it is not rebuilt.
bool WriteFile(const fs::path& path, const std::string& text) {
  std::ifstream old(path, std::ios::binary);
  if (old && std::string(std::istreambuf_iterator<char>(old), std::istreambuf_iterator<char>()) == text) return true;
  fs::path tmp = path;
  tmp += ".tmp";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    f << text;
    if (!f.flush()) return false;
  }
  std::error_code ec;
  fs::rename(tmp, path, ec);
  if (ec) fs::remove(tmp, ec);
  return !ec;
}

}  // namespace

}  // namespace kelrc

int main(int argc, char** argv) {
  using kelrc::Compiler;
  using kelrc::WriteFile;
  namespace fs = std::filesystem;
  const std::string function = argc == 5 ? argv[4] : "";
  const bool identifier = !function.empty() && (std::isalpha(static_cast<unsigned char>(function[0])) || function[0] == '_') &&
                          std::all_of(function.begin(), function.end(), [](char c) {
                            return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
                          });
  if ((argc != 4 && argc != 5) || (argc == 5 && !identifier)) {
    std::fprintf(stderr, "usage: kel-rc SCRIPT OUT.cpp DEPFILE [FUNCTION]\n");
    return 1;
  }
  std::string script = argv[1];
  std::ifstream in(script, std::ios::binary);
  std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::error_code ec;
  if (!in.good() && !in.eof()) {
    std::fprintf(stderr, "%s: cannot read the script\n", script.c_str());
    return 1;
  }
  Compiler compiler(script, fs::absolute(script, ec).parent_path());
  if (!compiler.Compile(source)) return 1;
  if (!WriteFile(argv[2], compiler.Generate(function)) || !WriteFile(argv[3], compiler.DepFile(argv[2]))) {
    std::fprintf(stderr, "%s: cannot write %s or %s\n", script.c_str(), argv[2], argv[3]);
    return 1;
  }
  return 0;
}
