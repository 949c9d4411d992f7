// kel-rc's shared pieces: the script's tokens, the resources it makes, and the compiler that
// the statements fill. kel_rc.cpp holds the one-line statements and the output, rc_blocks.cpp
// the block statements (menubar, dialog).
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace kelrc {

namespace fs = std::filesystem;

inline constexpr uintmax_t kMaxFileSize = 64u << 20;  // far above any picture a phone module carries

struct ScriptError {
  std::string message;
  int line = 0;  // where to report it; 0: the line being read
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

int HexValue(char c);
std::vector<Token> Tokenize(const std::string& line);
std::vector<uint8_t> Utf16Le(const std::u16string& s);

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
    auto [it, added] = seen_.emplace(key, statementLine_);
    if (!added)
      throw ScriptError{
          "duplicate resource " + Show(type) + " " + Show(name) + " (first at line " + std::to_string(it->second) + ")",
          statementLine_};
    resources_.push_back(Resource{std::move(type), std::move(name), std::move(data), keyword_, statementLine_});
  }

  // A number of any size the caller allows: decimal or 0x hex, with a minus sign when min < 0.
  int64_t Number(const Token& t, int64_t min, int64_t max) const;

  // For block statements: the tokens that follow, over as many lines as the block takes.
  // Next throws at the end of the script; Expect also checks the token.
  Token Next();
  void Expect(const char* word);
  bool AtWord(const char* word);  // the next token is that word (on any line)
  // Ends a block whose closing brace came: nothing else may follow it on its line.
  void EndBlock();

  bool Compile(const std::string& source);
  // The C++ source of the table: reached through the module's exported KelModuleResources, or,
  // given a name, through a plain function of that name (for programs built into the phone).
  std::string Generate(const std::string& tableFunction = std::string()) const;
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
  int line_ = 0;           // the line being compiled, from 1
  int statementLine_ = 0;  // where the statement being compiled starts
  // A block statement's tokens still to take, of line_; and how deep its braces are.
  std::vector<Token> pending_;
  size_t taken_ = 0;
  int depth_ = 0;

  void SkipBlock();
};

// The block statements: "menubar <id> {" and "dialog <id> ... {", given the tokens after the
// keyword on their first line.
void CompileMenuBar(Compiler& c);
void CompileDialog(Compiler& c);

}  // namespace kelrc
