// kel-rc: compiles a module's resource script into a C++ source holding its resource table.
//
//   kel-rc SCRIPT OUT.cpp DEPFILE
//
// The script has one statement per line; '#' starts a comment outside quotes:
//   string <id> "<text>"          UTF-16LE text, type 6
//   icon <id> "<file>"            the file's bytes, type 3
//   bitmap <id> "<file>"          the file's bytes, type 2
//   data <type> <name> "<file>"   the file's bytes under any type and name
//   text <type> <name> "<text>"   a literal as UTF-16LE under any type and name
// Ids are 1..65535, decimal or 0x hex; a type or name is such a number or a word. Texts take
// the escapes \" \\ \n \t \uXXXX. Files are found beside the script. Any error is reported as
// SCRIPT:LINE: message, and then nothing is written.
#include <algorithm>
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

namespace fs = std::filesystem;

namespace {

constexpr uintmax_t kMaxFileSize = 64u << 20;  // far above any picture a phone module carries
constexpr size_t kLiteralColumns = 100;

struct ScriptError {
  std::string message;
};

struct Token {
  bool quoted = false;
  std::string word;     // an unquoted token as written
  std::u16string text;  // a quoted token, escapes resolved
};

// A resource type or name: a number, or a word when id is 0.
struct Key {
  uint32_t id = 0;
  std::string name;
};

struct Resource {
  Key type;
  Key name;
  std::vector<uint8_t> data;
  std::string keyword;
  int line = 0;
};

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

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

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

class Compiler {
 public:
  Compiler(std::string scriptArg, fs::path folder) : scriptArg_(std::move(scriptArg)), folder_(std::move(folder)) {}

  uint32_t Id(const Token& t) const {
    if (t.word.empty() || t.word[0] < '0' || t.word[0] > '9')
      throw ScriptError{"expected a number, not '" + t.word + "'"};
    bool hex = t.word.size() > 2 && t.word[0] == '0' && (t.word[1] == 'x' || t.word[1] == 'X');
    uint64_t v = 0;
    for (size_t i = hex ? 2 : 0; i < t.word.size(); ++i) {
      int d = HexValue(t.word[i]);
      if (d < 0 || (!hex && d > 9)) throw ScriptError{"bad number '" + t.word + "'"};
      v = v * (hex ? 16 : 10) + static_cast<uint64_t>(d);
      if (v > 0xFFFF) break;
    }
    if (v < 1 || v > 0xFFFF) throw ScriptError{"'" + t.word + "' is out of range 1..65535"};
    return static_cast<uint32_t>(v);
  }

  Key TypeOrName(const Token& t) const {
    if (!t.word.empty() && t.word[0] >= '0' && t.word[0] <= '9') return Key{Id(t), {}};
    bool ok = !t.word.empty();
    for (char c : t.word)
      ok = ok && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_');
    if (!ok) throw ScriptError{"bad name '" + t.word + "' (letters, digits and _ only)"};
    return Key{0, t.word};
  }

  std::vector<uint8_t> File(const Token& t) {
    if (t.text.empty()) throw ScriptError{"empty file name"};
    fs::path path;
    try {
      path = fs::path(t.text);
    } catch (const fs::filesystem_error&) {
      throw ScriptError{"a file name cannot hold half a surrogate pair"};
    }
    std::string name = path.string();
    path = (folder_ / path).lexically_normal();
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) throw ScriptError{"cannot find file '" + name + "'"};
    if (fs::file_size(path, ec) > kMaxFileSize || ec) throw ScriptError{"file '" + name + "' is too large"};
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) throw ScriptError{"cannot read file '" + name + "'"};
    deps_.push_back(fs::absolute(path, ec).string());
    return bytes;
  }

  void Add(Key type, Key name, std::vector<uint8_t> data) {
    // The platform finds named resources regardless of case, so names that differ only in case
    // would hide one another.
    std::string key = Fold(type) + " " + Fold(name);
    auto [it, added] = seen_.emplace(key, line_);
    if (!added)
      throw ScriptError{"duplicate resource " + Show(type) + " " + Show(name) + " (first at line " +
                        std::to_string(it->second) + ")"};
    resources_.push_back(Resource{std::move(type), std::move(name), std::move(data), keyword_, line_});
  }

  bool Compile(const std::string& source);
  std::string Generate() const;
  std::string DepFile(const std::string& out) const;

 private:
  static std::string Fold(const Key& k) {
    if (k.id) return "#" + std::to_string(k.id);
    std::string s = k.name;
    for (char& c : s) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    return s;
  }
  static std::string Show(const Key& k) { return k.id ? std::to_string(k.id) : k.name; }

  std::string scriptArg_;
  fs::path folder_;
  std::vector<Resource> resources_;
  std::vector<std::string> deps_;
  std::map<std::string, int> seen_;
  std::vector<std::string> lines_;
  size_t next_ = 0;  // the next line to compile
  std::string keyword_;
  int line_ = 0;  // the line being compiled, from 1
};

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
    line_ = static_cast<int>(next_);
    try {
      std::vector<Token> tokens = Tokenize(line);
      if (tokens.empty()) continue;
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
      std::fprintf(stderr, "%s:%d: %s\n", scriptArg_.c_str(), line_, e.message.c_str());
      ok = false;
    }
  }
  return ok;
}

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

std::string Compiler::Generate() const {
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
  out += "\n}  // namespace\n\nKEL_EXPORT const KelResourceTable* KelModuleResources() { return &kTable; }\n";
  return out;
}

std::string EscapeDep(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == ' ' || c == '#' || c == '\\') out += '\\';
    if (c == '$') out += '$';
    out += c;
  }
  return out;
}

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

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: kel-rc SCRIPT OUT.cpp DEPFILE\n");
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
  if (!WriteFile(argv[2], compiler.Generate()) || !WriteFile(argv[3], compiler.DepFile(argv[2]))) {
    std::fprintf(stderr, "%s: cannot write %s or %s\n", script.c_str(), argv[2], argv[3]);
    return 1;
  }
  return 0;
}
