// The resource compiler: runs the built kel-rc on small scripts and reads back what it wrote.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "device_test.h"

namespace {

namespace fs = std::filesystem;

// Binary mode brings carriage returns and zero bytes through unchanged. A file that cannot be
// opened gives an empty string, so a missing output shows up as a failed comparison in the test.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Makes missing directories first, so a test can write "my pics/logo.png" in one call. The stream
// is a temporary: its file is flushed and closed when the statement ends, before kel-rc is started
// on it.
void WriteAll(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// The bytes of the string literal that initializes kRes<index> in generated source.
std::string LiteralBytes(const std::string& source, size_t index) {
  // The bracket is part of the search so that kRes1 does not match kRes10.
  size_t at = source.find("kRes" + std::to_string(index) + "[");
  EXPECT_NE(at, std::string::npos) << "no array kRes" << index;
  // EXPECT_NE records the failure but does not return, so the missing array has to be handled
  // here.
  if (at == std::string::npos) return {};
  std::string out;
  // Walks from the '=' to the ';' that ends the array. Quoted pieces in between are joined, as a
  // C++ compiler joins adjacent literals; a ';' inside quotes is consumed by the inner loop and
  // does not end the walk.
  for (size_t i = source.find('=', at) + 1; i < source.size() && source[i] != ';'; ++i) {
    if (source[i] != '"') continue;
    for (++i; source[i] != '"'; ++i) {
      if (source[i] != '\\') {
        out += source[i];
        continue;
      }
      char e = source[++i];
      if (e < '0' || e > '7') {
        out += e;  // \" \\ \?
        continue;
      }
      int v = 0;
      // An octal escape takes at most three digits, as in C++: \0007 is the byte 0 followed by the
      // character 7.
      for (int n = 0; n < 3 && source[i] >= '0' && source[i] <= '7'; ++n) v = v * 8 + (source[i++] - '0');
      // The loop above has already moved past the last digit, and the ++i of the enclosing loop
      // would skip one character more.
      --i;
      out += static_cast<char>(v);
    }
  }
  return out;
}

// Runs kel-rc as a separate process in a temporary directory that belongs to one test. Run writes
// the script and starts the compiler, after which a test reads Out and Dep with ReadAll and the
// messages with Errors. Several runs in one test share the directory, and Run does not clear
// earlier outputs.
class ResourceCompiler : public ::testing::Test {
 protected:
  fs::path Dir() const { return dir_.Path(); }
  fs::path Out() const { return Dir() / "out.cpp"; }
  fs::path Dep() const { return Dir() / "out.d"; }

  // Runs kel-rc on the script; returns its exit code and keeps what it printed.
  int Run(const std::string& script) {
    WriteAll(Dir() / "res.krc", script);
    // The script is passed by its bare name from inside its own directory, so messages begin with
    // "res.krc:" wherever the directory lies. The quotes carry paths with spaces through the
    // shell, and err.txt catches the error stream.
    std::string command = std::string("cd '") + Dir().string() + "' && '" KEL_RC_PATH "' res.krc '" + Out().string() +
                          "' '" + Dep().string() + "' 2> err.txt";
    int status = std::system(command.c_str());
    errors_ = ReadAll(Dir() / "err.txt");
    // A process ended by a signal has no exit code; -1 keeps that apart from the 0 and 1 the tests
    // expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  const std::string& Errors() const { return errors_; }

 private:
  kel::test::TempDir dir_;
  std::string errors_;
};

TEST_F(ResourceCompiler, CompilesEveryStatement) {
  // Every byte value, each followed by an octal digit, to catch escapes that run into the next byte.
  std::string picture;
  // Makes 512 bytes. The byte 1 before a '7', for example, must not be written as \17, which would
  // be read back as the single byte 15.
  for (int b = 0; b < 256; ++b) picture += {static_cast<char>(b), '7'};
  WriteAll(Dir() / "my pics" / "logo.png", picture);
  // The length is given because the text holds a zero byte, at which the string would otherwise
  // end after "BM".
  WriteAll(Dir() / "b.bmp", std::string("BM\0\x01", 4));
  // The script mixes decimal and hex ids, escapes, raw UTF-8, a CRLF line end, an empty line,
  // comments after statements and a # inside quotes that has to stay text.
  ASSERT_EQ(Run("# the module's resources\n"
                "string 1 \"Hi \\\"you\\\"\\n\\u0416\"   # a comment\n"
                "string 0x10 \"\xF0\x9F\x98\x80\"\r\n"
                "\n"
                "icon 2 \"my pics/logo.png\"\n"
                "bitmap 3 \"b.bmp\"\n"
                "data IMG LOGO \"my pics/logo.png\"\n"
                "text 10 Sample \"x#y\"\n"),
            0)
      << Errors();
  std::string source = ReadAll(Out());
  EXPECT_NE(source.find("#include <plat/modules.h>"), std::string::npos);
  EXPECT_NE(source.find("KEL_EXPORT const KelResourceTable* KelModuleResources()"), std::string::npos);
  EXPECT_NE(source.find("kTable = {6, kEntries}"), std::string::npos);

  std::vector<std::string> rows;
  // Group 1 takes the first four fields: type number, type name, resource number and resource
  // name. Group 2 is the index of the data array and group 3 the byte count written beside it.
  std::regex row(R"(\{(\d+, (?:nullptr|u"\w+"), \d+, (?:nullptr|u"\w+")), kRes(\d+), (\d+)\})");
  for (std::sregex_iterator it(source.begin(), source.end(), row), end; it != end; ++it) {
    rows.push_back((*it)[1]);
    // The count in the row must equal the bytes the literal spells out, without the zero that C++
    // adds at the end.
    EXPECT_EQ(std::to_string(LiteralBytes(source, std::stoul((*it)[2])).size()), (*it)[3].str()) << (*it)[1];
  }
  // Rows keep the script's order. A numbered type or resource has nullptr for its name, and a
  // named one has 0 for its number: string 0x10 becomes 6, nullptr, 16, nullptr, and data IMG LOGO
  // becomes 0, u"IMG", 0, u"LOGO".
  const std::vector<std::string> expectedRows = {
      "6, nullptr, 1, nullptr", "6, nullptr, 16, nullptr",   "3, nullptr, 2, nullptr",
      "2, nullptr, 3, nullptr", "0, u\"IMG\", 0, u\"LOGO\"", "10, nullptr, 0, u\"Sample\"",
  };
  EXPECT_EQ(rows, expectedRows);
  // Text is stored as UTF-16 with the low byte first and no terminator: 10 code units make 20
  // bytes, and U+0416 ends them as 16 04.
  EXPECT_EQ(LiteralBytes(source, 0), std::string("H\0i\0 \0\"\0y\0o\0u\0\"\0\n\0\x16\x04", 20));
  // U+1F600 becomes the units D83D and DE00, each with its low byte first.
  EXPECT_EQ(LiteralBytes(source, 1), std::string("\x3D\xD8\x00\xDE", 4));  // a surrogate pair
  EXPECT_EQ(LiteralBytes(source, 2), picture);
  EXPECT_EQ(LiteralBytes(source, 3), std::string("BM\0\x01", 4));
  EXPECT_EQ(LiteralBytes(source, 4), picture);
  EXPECT_EQ(LiteralBytes(source, 5), std::string("x\0#\0y\0", 6));

  // The dependency file names the script and each picture once, spaces escaped.
  std::string dep = ReadAll(Dep());
  // rfind with position 0 can match only at the very start, so the output's path and the colon
  // must open the file.
  EXPECT_EQ(dep.rfind(Out().string() + ": ", 0), 0u) << dep;
  EXPECT_NE(dep.find((Dir() / "res.krc").string()), std::string::npos) << dep;
  std::string logo = (Dir() / "my\\ pics" / "logo.png").string();
  EXPECT_NE(dep.find(logo), std::string::npos) << dep;
  // The first and the last match are the same one, so the picture is listed once although two
  // statements use it.
  EXPECT_EQ(dep.find(logo), dep.rfind(logo)) << dep;
  EXPECT_NE(dep.find((Dir() / "b.bmp").string()), std::string::npos) << dep;
}

TEST_F(ResourceCompiler, EmptyScriptGivesAnEmptyTable) {
  ASSERT_EQ(Run("# nothing yet\n"), 0) << Errors();
  // C++ has no arrays of length zero, so an empty table points to nullptr instead of an array.
  EXPECT_NE(ReadAll(Out()).find("kTable = {0, nullptr}"), std::string::npos);
}

TEST_F(ResourceCompiler, ErrorsNameTheLineAndWriteNothing) {
  WriteAll(Dir() / "b.bmp", "BM");
  struct Case {
    const char* script;
    const char* message;
  };
  // The ranges are tried just outside both ends, at 0 and 65536, and with a hex number too large
  // for 64 bits, which must be refused and not wrap round. Names count as duplicates without
  // regard to case: IMG Logo and img LOGO clash.
  const Case cases[] = {
      {"string 1 \"a\"\nstrng 2 \"b\"\n", "res.krc:2: unknown statement 'strng'"},
      {"string 12a \"x\"\n", "res.krc:1: bad number '12a'"},
      {"string 0 \"x\"\n", "res.krc:1: '0' is out of range 1..65535"},
      {"string 65536 \"x\"\n", "res.krc:1: '65536' is out of range 1..65535"},
      {"string 0x1FFFFFFFFFFFFFFFFFFFF \"x\"\n", "res.krc:1: '0x1FFFFFFFFFFFFFFFFFFFF' is out of range 1..65535"},
      {"\n\nstring 1 \"abc\n", "res.krc:3: unterminated quote"},
      {"string 1 \"a\\q\"\n", "res.krc:1: unknown escape \\q"},
      {"string 1 \"\\u12G4\"\n", "res.krc:1: \\u needs four hex digits"},
      {"string 1 \"\xC3\"\n", "res.krc:1: invalid UTF-8 text"},
      {"icon 3 \"missing.png\"\n", "res.krc:1: cannot find file 'missing.png'"},
      {"icon 3 \"\"\n", "res.krc:1: empty file name"},
      {"text IMG Logo \"a\"\ndata img LOGO \"b.bmp\"\n", "res.krc:2: duplicate resource img LOGO (first at line 1)"},
      {"string 7 \"a\"\nstring 7 \"b\"\n", "res.krc:2: duplicate resource 6 7 (first at line 1)"},
      {"string 4\n", "res.krc:1: expected string <id> \"<text>\""},
      {"data IMG \"b.bmp\" x\n", "res.krc:1: expected data <type> <name> \"<file>\""},
      {"data IM-G x \"b.bmp\"\n", "res.krc:1: bad name 'IM-G'"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.script), 1) << c.script;
    EXPECT_NE(Errors().find(c.message), std::string::npos) << "printed: " << Errors();
    // This can be checked after each case because the directory starts without outputs and no run
    // in this test succeeds.
    EXPECT_FALSE(fs::exists(Out()) || fs::exists(Dep())) << c.script;
  }
  // Every faulty line is reported, not only the first.
  EXPECT_EQ(Run("foo\nstring 1 \"ok\"\nbar\n"), 1);
  EXPECT_EQ(Errors(), "res.krc:1: unknown statement 'foo'\nres.krc:3: unknown statement 'bar'\n");
}

// The words of a compiled resource, little-endian.
std::vector<uint16_t> Words(const std::string& bytes) {
  std::vector<uint16_t> words;
  // An odd last byte is left out, and i + 1 < size holds for no i when the input is empty. The
  // casts to uint8_t matter where char is signed: a byte FE would otherwise widen to FFFE and
  // spoil the high half of the word.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    words.push_back(static_cast<uint16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8)));
  return words;
}

// Gives no terminator; where the format has one, the caller adds the zero.
std::vector<uint16_t> Chars(const std::u16string& s) { return std::vector<uint16_t>(s.begin(), s.end()); }

TEST_F(ResourceCompiler, BlocksCompileMenuBarsAndDialogsOverSeveralLines) {
  ASSERT_EQ(Run("menubar 30023 {   # the option menu\n"
                "  button 30011 \"Done\"\n"
                "  menu 0x753C \"Opts\" {\n"
                "    item 30022 \"x\"\n"
                "    separator\n"
                "    popup \"More\" { item 9 \"y\" }\n"
                "  }\n"
                "}\n"
                "dialog 125 \"Open\" style 0x80000800 exstyle 8 -2 26 240 268 {\n"
                "  control \"ListBox\" 1010 \"\" style 0x10010000 0 0 240 242\n"
                "  control \"KEL_OWN\" -1 \"label\" 0 242 240 26\n"
                "}\n"),
            0)
      << Errors();
  const std::string source = ReadAll(Out());
  EXPECT_NE(source.find("{0, u\"MENUBAR\", 30023, nullptr, kRes0,"), std::string::npos);
  EXPECT_NE(source.find("{5, nullptr, 125, nullptr, kRes1,"), std::string::npos);

  // Texts in a menu bar come after their length and have no terminator: the 4 here counts the
  // letters of "Done", and the 2 the entries of the bar.
  std::vector<uint16_t> bar = {1, 2, 30011, 0, 4};
  for (uint16_t c : Chars(u"Done")) bar.push_back(c);
  // 30012 is the script's 0x753C in decimal.
  for (uint16_t w : {30012, 1, 4}) bar.push_back(w);
  for (uint16_t c : Chars(u"Opts")) bar.push_back(c);
  // The menu "Opts" has 3 entries. Each starts with its kind: 0 is an item with id, length and
  // text, 1 a separator with nothing after it, and 2 a popup, whose text is followed by its own
  // entry count and entries.
  for (uint16_t w : {3, 0, 30022, 1, 0x78 /* x */, 1, 2, 4}) bar.push_back(w);
  for (uint16_t c : Chars(u"More")) bar.push_back(c);
  for (uint16_t w : {1, 0, 9, 1, 0x79 /* y */}) bar.push_back(w);
  EXPECT_EQ(Words(LiteralBytes(source, 0)), bar);

  const std::vector<uint16_t> dialog = Words(LiteralBytes(source, 1));
  // 32-bit fields are stored low word first, so the style 0x80000800 gives 0x0800, 0x8000. Then
  // come the extended style, 2 controls, the position with -2 as 0xFFFE, the size, two zeros for
  // no menu and no class, and the title with its terminator.
  const std::vector<uint16_t> header = {0x0800, 0x8000, 8, 0, 2, 0xFFFE, 26, 240, 268, 0, 0, u'O', u'p', u'e', u'n', 0};
  ASSERT_GE(dialog.size(), header.size());
  EXPECT_EQ(std::vector<uint16_t>(dialog.begin(), dialog.begin() + static_cast<long>(header.size())), header);
  // The first control, DWORD-aligned: WS_CHILD added, the list box by its ordinal.
  const std::vector<uint16_t> first = {0x0000, 0x5001, 0, 0, 0, 0, 240, 242, 1010, 0xFFFF, 0x0083, 0, 0};
  EXPECT_EQ(std::vector<uint16_t>(dialog.begin() + 16, dialog.begin() + 16 + static_cast<long>(first.size())), first);
  // The second: a class by name, id -1 as 0xFFFF.
  const std::vector<uint16_t> second = {0x0000, 0x4000, 0, 0, 0, 242, 240, 26, 0xFFFF};
  // The header's 16 words and the first control's 13 end at word 29. Controls start on a DWORD
  // boundary, so one word of padding follows and the second begins at 30.
  ASSERT_GE(dialog.size(), 30 + second.size());
  EXPECT_EQ(std::vector<uint16_t>(dialog.begin() + 30, dialog.begin() + 30 + static_cast<long>(second.size())), second);
  // Compared from the end: class name and label each close with a zero, and a last zero word says
  // that no creation data follows.
  std::vector<uint16_t> tail = Chars(u"KEL_OWN");
  tail.push_back(0);
  for (uint16_t c : Chars(u"label")) tail.push_back(c);
  tail.insert(tail.end(), {0, 0});
  EXPECT_EQ(std::vector<uint16_t>(dialog.end() - static_cast<long>(tail.size()), dialog.end()), tail);
}

TEST_F(ResourceCompiler, BlockErrorsNameTheirLineAndSkipTheRestOfTheBlock) {
  struct Case {
    const char* script;
    const char* message;
  };
  // The line reported is the one where the fault is noticed: a block that never closes is reported
  // at the last line read. In the nesting case the menu m counts as a level, so popups a to h make
  // nine.
  const Case cases[] = {
      {"menubar 1 {\n button 1 \"a\"\n button 2 \"b\"\n button 3 \"c\"\n}\n", "res.krc:4: a menubar has at most two buttons"},
      {"menubar 1 {\n button 1 \"a\"\n", "res.krc:2: the block has no closing '}'"},
      {"menubar 1\n", "res.krc:1: the block has no closing '}'"},
      {"menubar 1 [\n}\n", "res.krc:1: expected '{', not '['"},
      {"menubar 1 {\n lever 1 \"a\"\n}\n", "res.krc:2: expected button, menu or '}', not 'lever'"},
      {"menubar 1 {\n button 1 a\n}\n", "res.krc:2: expected the button's text in quotes, not 'a'"},
      {"menubar 1 {\n button 1 \"0123456789012345678901234567890123456789012345678901234567890123\"\n}\n",
       "res.krc:2: the button's text is longer than 63 characters"},
      {"menubar 1 {\n menu 1 \"m\" { popup \"a\" { popup \"b\" { popup \"c\" { popup \"d\" { popup \"e\" { popup \"f\" {"
       " popup \"g\" { popup \"h\" { } } } } } } } } }\n}\n",
       "res.krc:2: menus nest at most 8 deep"},
      {"menubar 1 {\n}  string 2 \"x\"\n", "res.krc:2: nothing may follow a block's closing '}' on its line"},
      {"dialog 1 \"d\" 0 0 10 {\n}\n", "res.krc:1: expected a number, not '{'"},
      {"dialog 1 \"d\" 0 0 10 -5 {\n}\n", "res.krc:1: '-5' is out of range 0..32767"},
      {"dialog 1 \"d\" style 0x40 0 0 1 1 {\n}\n", "res.krc:1: a dialog's style cannot have DS_SETFONT (0x40)"},
      {"dialog 1 \"d\" 0 0 1 1 {\n control \"\" 1 \"\" 0 0 1 1\n}\n", "res.krc:2: a control needs a class"},
      {"dialog 1 \"d\" 0 0 1 1 {\n button 1 \"\" 0 0 1 1\n}\n", "res.krc:2: expected control or '}', not 'button'"},
      {"dialog 1 \"d\" 0 0 1 1 {\n control \"Edit\" 70000 \"\" 0 0 1 1\n}\n", "res.krc:2: '70000' is out of range -1..65535"},
      {"menubar 1 {\n}\nmenubar 1 {\n}\n", "res.krc:3: duplicate resource MENUBAR 1 (first at line 1)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.script), 1) << c.script;
    EXPECT_NE(Errors().find(c.message), std::string::npos) << c.script << "printed: " << Errors();
  }
  // After a faulty block the script goes on where the block ended: one report each.
  EXPECT_EQ(Run("dialog 1 \"d\" 0 0 1 1 {\n control \"Edit\" 1 \"\" 0 0 1\n}\nmenubar 2 { lever }\nfoo\n"), 1);
  EXPECT_EQ(Errors(),
            "res.krc:3: expected a number, not '}'\nres.krc:4: expected button, menu or '}', not 'lever'\n"
            "res.krc:5: unknown statement 'foo'\n");
}

}  // namespace
