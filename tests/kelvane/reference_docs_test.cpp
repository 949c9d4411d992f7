// The references for authors (docs/plugins.md, skins.md, languages.md, gadgets.md) held against
// the program: the tables made from its own tables are what those tables give now, the files
// they quote are the files, the names they list are every name the program knows, and every
// example does what the reference says.
//
// The made tables are refreshed with: KEL_REFRESH_REFERENCES=1 build/bin/kelvane_tests
// --gtest_filter='ReferenceDocs*'
#include <gtest/gtest.h>

#include <stddef.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <kel/device.h>

#include "appearance/lang_table.h"
#include "appearance/skin.h"
#include "device_test.h"
#include "kel_gadget.h"
#include "page_recorder.h"
#include "script/expr.h"
#include "script/interpreter.h"
#include "script/script_tags.h"
#include "script/system_values.h"

namespace kel::test {
namespace {

namespace fs = std::filesystem;

// The source tree's root comes from the build, so the documents and the files they quote are found
// whatever directory the tests run in.
const fs::path kSource = KEL_SOURCE_DIR;

// Read as binary, so line endings and UTF-16 bytes arrive unchanged. A file that cannot be opened
// gives an empty string, not an error; the callers notice it by a missing region or a failed
// comparison.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A file as an author reads it: the program's UTF-16 files decoded, every other file as it is.
std::string ReadQuoted(const fs::path& path) {
  const std::string ext = path.extension().string();
  const std::string bytes = ReadFile(path);
  if (ext != ".plug" && ext != ".skin" && ext != ".lang") return bytes;
  std::u16string text;
  // Joins two bytes, low byte first: E9 00 becomes 0x00E9. Without the casts to unsigned char, a
  // byte from 0x80 up could be sign-extended and spoil the upper half. An odd last byte is
  // dropped, and a byte order mark would stay in the text.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
  return ToUtf8(text);
}

// The names of a tag list ":a:b:c:" in order.
std::vector<std::string> ListNames(std::u16string_view list) {
  std::vector<std::string> names;
  // Starting at 1 steps over the leading colon. For ":a:b:" the ends found are 2 and 4, giving "a"
  // and "b"; the search from 5 then finds nothing. A name without a closing colon is not returned.
  for (size_t start = 1, end; (end = list.find(u':', start)) != std::u16string_view::npos; start = end + 1)
    names.push_back(ToUtf8(list.substr(start, end - start)));
  return names;
}

// A table cell without the code marks around it.
std::string Plain(std::string cell) {
  // The length check keeps a cell of one lone backquote as it is, since that one character is both
  // front and back.
  if (cell.size() >= 2 && cell.front() == '`' && cell.back() == '`') cell = cell.substr(1, cell.size() - 2);
  return cell;
}

// The text of a Markdown cell for a text of the program.
std::string Escaped(const std::string& text) {
  std::string s;
  for (char c : text) {
    // A bare pipe would end the cell, and the other marks would format the text. The less-than
    // sign is replaced instead of prefixed, so "a_b<c" becomes "a\_b&lt;c".
    if (c == '\\' || c == '|' || c == '*' || c == '_' || c == '`') s += '\\';
    if (c == '<') s += "&lt;";
    else s += c;
  }
  return s;
}

// Two fields decide how a block is tested: the comment ties it to a quoted file, and the info word
// says whether and how it is built as a script.
struct FencedBlock {
  std::string info;     // what follows the opening ```
  std::string text;     // the lines between the fences, each with its line feed
  std::string comment;  // the HTML comment on the line before, if any
};

// One document, read once when constructed. The usual path is Checked to cut out a named section,
// then Rows or Headings to parse it; Region and Replace serve the tables that can be made again.
class Reference {
 public:
  explicit Reference(const std::string& name) : path_(kSource / "docs" / name), text_(ReadFile(path_)) {}
  const std::string& Text() const { return text_; }
  const fs::path& Path() const { return path_; }

  // What stands between "<!-- checked: NAME -->" and "<!-- end NAME -->".
  std::string Checked(const std::string& name) const {
    // The line feed belongs to the marker, so the section starts on the next line. A missing
    // opening marker gives an empty section, which the callers' comparisons must turn into a
    // failure; a missing end marker lets the section run to the end of the document.
    const std::string open = "<!-- checked: " + name + " -->\n";
    const size_t a = text_.find(open);
    if (a == std::string::npos) return "";
    const size_t b = text_.find("<!-- end " + name + " -->", a);
    return text_.substr(a + open.size(), b == std::string::npos ? std::string::npos : b - a - open.size());
  }

  // The rows of the tables in text, header and rule left out, each as its cells.
  static std::vector<std::vector<std::string>> Rows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    bool header = true;
    for (std::string line; std::getline(in, line);) {
      // A line that is not a table row ends the table, so the next row met is taken as a new
      // header. This lets one section hold several tables.
      if (line.empty() || line[0] != '|') {
        header = true;
        continue;
      }
      if (header) {  // the header row; the rule row follows
        header = false;
        // Reads the rule row and throws it away, so the loop goes on with the first row of data.
        std::getline(in, line);
        continue;
      }
      std::vector<std::string> cells;
      std::string cell;
      // Starts after the row's opening pipe, and each unescaped pipe closes a cell, so "| a | 1 |"
      // gives "a" and "1". Text after the last pipe is dropped.
      for (size_t i = 1; i < line.size(); ++i) {
        // Undoes the escape of a pipe and no other: a backslash before another character stays in
        // the cell.
        if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '|') {
          cell += '|';
          ++i;
        } else if (line[i] == '|') {
          // Trims spaces. A cell of nothing but spaces has no first character to find and becomes
          // an empty string, which the errors table uses for "no example".
          const size_t a = cell.find_first_not_of(' '), b = cell.find_last_not_of(' ');
          cells.push_back(a == std::string::npos ? "" : cell.substr(a, b - a + 1));
          cell.clear();
        } else {
          cell += line[i];
        }
      }
      rows.push_back(cells);
    }
    return rows;
  }

  // The "### `name`" headings of text.
  static std::vector<std::string> Headings(const std::string& text) {
    std::vector<std::string> names;
    std::istringstream in(text);
    // The name starts after the five characters of "### `", and the closing backquote goes too:
    // "### `if`" is 8 long, so 2 characters from position 5 give "if". The length check leaves out
    // a heading with an empty name.
    for (std::string line; std::getline(in, line);)
      if (line.rfind("### `", 0) == 0 && line.size() > 6 && line.back() == '`') names.push_back(line.substr(5, line.size() - 6));
    return names;
  }

  std::vector<FencedBlock> Blocks() const {
    std::vector<FencedBlock> blocks;
    std::istringstream in(text_);
    std::string previous;
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("```", 0) == 0) {
        // The comment counts only if it stands directly above the fence; a blank line between them
        // would have replaced it in previous. The inner loop reads to a line of exactly three
        // backquotes, or to the end of the document if there is none.
        FencedBlock block{line.substr(3), "", previous.rfind("<!--", 0) == 0 ? previous : ""};
        while (std::getline(in, line) && line != "```") block.text += line + "\n";
        blocks.push_back(block);
      }
      previous = line;
    }
    return blocks;
  }

  // The body of "<!-- begin NAME... -->" ... "<!-- end NAME -->", with whether it is there.
  bool Region(const std::string& name, size_t* from, size_t* to) const {
    // The colon after the name is part of the marker, and whatever follows it on that line is free
    // text. The body starts on the next line. If the begin marker is missing, the two offsets are
    // not set.
    const size_t a = text_.find("<!-- begin " + name + ":");
    if (a == std::string::npos) return false;
    *from = text_.find('\n', a) + 1;
    *to = text_.find("<!-- end " + name + " -->", *from);
    return *to != std::string::npos;
  }
  // The offsets must come from Region on this same object. Text and file are changed together, and
  // offsets behind the replaced part are stale afterwards if the length differs.
  void Replace(size_t from, size_t to, const std::string& body) {
    text_.replace(from, to - from, body);
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << text_;
  }

 private:
  // Must stay declared before text_: members are initialised in this order, and text_ is read from
  // path_.
  fs::path path_;
  std::string text_;
};

// The tables made from the program's own tables, by the reference and region that hold them.
std::map<std::pair<std::string, std::string>, std::string> MadeTables() {
  std::map<std::pair<std::string, std::string>, std::string> made;
  // The include turns each LANG_TEXT entry into its name as a string. The loop below indexes these
  // names by id, so the entries must stand in the order of their ids.
  static const char* const kTextNames[LANG_TEXT_COUNT] = {
#define LANG_TEXT(id, name, english) #name,
#include "appearance/lang_texts.h"
#undef LANG_TEXT
  };
  std::string texts = "| Id | English text | Name in the program |\n|---|---|---|\n";
  for (int id = 0; id < LANG_TEXT_COUNT; ++id)
    texts +=
        "| " + std::to_string(id) + " | " + Escaped(ToUtf8(g_langDefaults[id])) + " | `" + kTextNames[id] + "` |\n";
  made[{"languages.md", "text-ids"}] = texts;
  std::string charsets = "| The line | Character set | Its code |\n|---|---|---|\n";
  for (const LangCharset& c : g_langCharsets) {
    const std::string tag = ToUtf8(c.tag);  // "<CHARSET:NAME>"
    // "<CHARSET:" takes 9 characters and the closing bracket one more: "<CHARSET:ABC>" is 13 long,
    // so 3 characters from position 9 give "ABC", shown as ABC_CHARSET.
    charsets += "| `" + tag + "` | " + tag.substr(9, tag.size() - 10) + "_CHARSET | " + std::to_string(c.code) + " |\n";
  }
  made[{"languages.md", "charsets"}] = charsets;
  std::string tags = "| Tag | Arguments |\n|---|---|\n";
  const std::vector<std::string> names = ListNames(SKIN_TAG_LIST);
  // Names and argument counts are matched by position, so the tag list and g_skinTagArgs must keep
  // the same order. The two bounds keep the index inside both.
  for (size_t i = 0; i < names.size() && i < SKIN_TAG_COUNT; ++i) {
    const SkinTagArgs& a = g_skinTagArgs[i];
    tags += "| `" + names[i] + "` | " + std::to_string(a.least) + (a.most == a.least ? "" : " or " + std::to_string(a.most)) + " |\n";
  }
  made[{"skins.md", "skin-tags"}] = tags;
  return made;
}

TEST(ReferenceDocs, TablesMadeFromTheProgramsTablesAreCurrent) {
  // Being set is enough, whatever the value: even "0" makes the tables again.
  const bool refresh = std::getenv("KEL_REFRESH_REFERENCES") != nullptr;
  for (const auto& [where, body] : MadeTables()) {
    // Read anew for every table, because a document can hold several: a refresh of the first
    // region of languages.md moves the second, and its offsets must be found in the new text.
    Reference doc(where.first);
    size_t from = 0, to = 0;
    ASSERT_TRUE(doc.Region(where.second, &from, &to)) << where.first << " has no region " << where.second;
    if (refresh) {
      // A refreshed table is not compared in the same run; a later run without the variable does
      // that.
      doc.Replace(from, to, body);
      continue;
    }
    EXPECT_EQ(doc.Text().substr(from, to - from), body)
        << where.first << ", " << where.second << ": run KEL_REFRESH_REFERENCES=1 build/bin/kelvane_tests "
        << "--gtest_filter='ReferenceDocs*' to make it again";
  }
}

TEST(ReferenceDocs, QuotedFilesAreTheFilesThemselves) {
  int quoted = 0;
  for (const char* name : {"plugins.md", "skins.md", "languages.md", "gadgets.md"}) {
    // Blocks returns its result by value, and the loop keeps it alive. The Reference itself may be
    // gone by then, so the blocks must hold copies and not point into its text.
    for (const FencedBlock& block : Reference(name).Blocks()) {
      const std::string whole = "<!-- the file ", part = "<!-- from ";
      const bool isWhole = block.comment.rfind(whole, 0) == 0, isPart = block.comment.rfind(part, 0) == 0;
      if (!isWhole && !isPart) continue;
      const size_t start = (isWhole ? whole : part).size();
      // The path is what stands between the prefix and " -->", taken from the root of the source
      // tree.
      const fs::path file = kSource / block.comment.substr(start, block.comment.find(" -->") - start);
      ASSERT_TRUE(fs::is_regular_file(file)) << name << " quotes " << file;
      const std::string content = ReadQuoted(file);
      // Each line of a block got a line feed, so a file quoted whole must end in one as well. A
      // partial quote has to be one unbroken run of the file's text.
      if (isWhole) EXPECT_EQ(block.text, content) << name << " quotes " << file;
      else EXPECT_NE(content.find(block.text), std::string::npos) << name << " quotes from " << file << ":\n" << block.text;
      ++quoted;
    }
  }
  // Guards against a pass with nothing compared, for instance after the wording of the marker
  // comments changes.
  EXPECT_GT(quoted, 0);
}

// Each call of Build or Value makes its own RecordedPage on the phone, so every example has to
// stand alone.
class ReferenceDocsPhone : public DeviceTest {
 protected:
  // The error code of a script built as the viewer builds it.
  int Build(const std::u16string& script) {
    // Starts at a value that is neither success, which is 0, nor a listed error code, those being
    // counted from 1.
    int error = -1;
    OnPhone([&] {
      RecordedPage page;
      page.Build(script);
      error = page->errorCode;
    });
    return error;
  }
  // An expression's value, or (system) a system value's.
  std::string Value(const std::string& text, bool system = false) {
    std::string result;
    OnPhone([&] {
      RecordedPage page;
      const std::u16string t = ToUtf16(text);
      ScriptValue out = {};
      const BOOL ok = system ? GetSystemValue(page.get(), t.c_str(), static_cast<int>(t.size()), &out)
                             : EvalExpr(page.get(), t.c_str(), static_cast<int>(t.size()), &out);
      // The text is copied before FreeValue releases it. A failed call and a null text both read
      // "(no value)", which shows plainly in a failed comparison.
      result = ok && out.text ? ToUtf8(std::u16string(out.text, static_cast<size_t>(out.len))) : "(no value)";
      FreeValue(&out);
    });
    return result;
  }
};

TEST_F(ReferenceDocsPhone, ThePluginReferenceNamesEveryTagValueAndErrorAndItsExamplesHold) {
  const Reference doc("plugins.md");
  // The reference takes the tags by topic, the program's list by code.
  const std::vector<std::string> headings = Reference::Headings(doc.Checked("tags")), tags = ListNames(SCRIPT_TAG_LIST);
  // Multisets ignore the order but keep the count, so a tag described twice fails just as a
  // missing one does.
  EXPECT_EQ(std::multiset<std::string>(headings.begin(), headings.end()), std::multiset<std::string>(tags.begin(), tags.end()));

  std::set<std::string> known, listed;
  for (const WCHAR* group : g_systemValueGroups)
    for (const std::string& name : ListNames(group)) known.insert("@" + name);
  for (const std::vector<std::string>& row : Reference::Rows(doc.Checked("system values"))) {
    ASSERT_GE(row.size(), 2u);
    listed.insert(Plain(row[0]));
    // A value written as code is the value itself.
    if (row[1].size() > 2 && row[1].front() == '`') {
      // The table writes the name with its "@", while GetSystemValue is asked without it, hence
      // the substr. Rows whose second cell is not code are descriptions and are checked by name
      // alone.
      EXPECT_EQ(Value(Plain(row[0]).substr(1), true), Plain(row[1])) << row[0];
    }
  }
  EXPECT_EQ(listed, known);

  std::set<int> codes;
  for (const std::vector<std::string>& row : Reference::Rows(doc.Checked("errors"))) {
    ASSERT_EQ(row.size(), 4u);
    const int code = std::stoi(row[0]);
    codes.insert(code);
    EXPECT_EQ(row[1], "\"" + ToUtf8(ScriptErrorMessage(code)) + "\"") << "error " << code;
    // The fourth cell is a script that must fail with exactly this row's code; an empty one means
    // the error has no example.
    if (!row[3].empty()) {
      EXPECT_EQ(Build(InMain(ToUtf16(Plain(row[3])))), code) << row[3];
    }
  }
  std::set<int> programs;
  // Counts up to the first code with an empty message, so the program's codes must run from 1
  // without a gap.
  for (int code = 1; ScriptErrorMessage(code)[0]; ++code) programs.insert(code);
  EXPECT_EQ(codes, programs);

  const auto expressions = Reference::Rows(doc.Checked("expressions"));
  // A missing section would give no rows, and the loop below would then pass without checking an
  // expression.
  EXPECT_FALSE(expressions.empty());
  for (const std::vector<std::string>& row : expressions) {
    ASSERT_EQ(row.size(), 2u);
    EXPECT_EQ(Value(Plain(row[0])), Plain(row[1])) << row[0];
  }

  for (const FencedBlock& block : doc.Blocks()) {
    const std::u16string text = ToUtf16(block.text);
    std::u16string script;
    // The info word says how much of a plugin the block shows: all of it, the content of main, or
    // what stands beside main, which then gets an empty one. Blocks with other info words are not
    // built.
    if (block.info == "kelplugin") script = text;
    else if (block.info == "kelplugin main") script = InMain(text);
    else if (block.info == "kelplugin plugin") script = u"<kelplugin>" + text + u"<main></main></kelplugin>";
    else continue;
    EXPECT_EQ(Build(script), 0) << block.text;
  }
}

TEST(ReferenceDocs, TheSkinReferenceNamesEveryTagColourAndBoxKind) {
  const Reference doc("skins.md");
  // Compared as lists, so here the order counts too, unlike the tags of the plugin reference.
  EXPECT_EQ(Reference::Headings(doc.Checked("tags")), ListNames(SKIN_TAG_LIST));
  std::vector<std::string> colours, kinds;
  for (const auto& row : Reference::Rows(doc.Checked("colours"))) colours.push_back(Plain(row.at(0)));
  for (const auto& row : Reference::Rows(doc.Checked("box kinds"))) kinds.push_back(Plain(row.at(0)));
  std::vector<std::string> programColours, programKinds;
  for (const WCHAR* name : g_skinColorNames) programColours.push_back(ToUtf8(name));
  // Both ends are included, and the kinds must be documented in the order of their numbers.
  for (int k = BOX_START; k <= BOX_MESSAGE; ++k) programKinds.push_back(ToUtf8(g_skinBoxKinds[k]));
  EXPECT_EQ(colours, programColours);
  EXPECT_EQ(kinds, programKinds);
}

TEST(ReferenceDocs, TheGadgetReferenceMatchesTheContractsHeader) {
  const Reference doc("gadgets.md");
  struct Field {
    size_t offset, size;
  };
// Makes one map entry from a member: its name as text, then its offset and size as the compiler
// lays it out. The text must equal the name column of the document.
#define FIELD(record, name) {#name, {offsetof(record, name), sizeof(record::name)}}
  // The members are listed by hand, so one added to a record has to be added here too before the
  // document is held to it.
  const std::map<std::string, Field> info = {FIELD(KelGadgetInfo, key),     FIELD(KelGadgetInfo, icon),
                                             FIELD(KelGadgetInfo, wordA),   FIELD(KelGadgetInfo, wordB),
                                             FIELD(KelGadgetInfo, version), FIELD(KelGadgetInfo, name),
                                             FIELD(KelGadgetInfo, description)};
  const std::map<std::string, Field> size = {FIELD(KelGadgetSize, key), FIELD(KelGadgetSize, width),
                                             FIELD(KelGadgetSize, height)};
#undef FIELD
  for (const auto& [record, fields] : {std::pair{"KelGadgetInfo", info}, std::pair{"KelGadgetSize", size}}) {
    std::set<std::string> listed;
    for (const auto& row : Reference::Rows(doc.Checked(record))) {
      const std::string name = Plain(row.at(2));
      listed.insert(name);
      // Stops the test before the lookups below, where at() would throw for an unknown name.
      ASSERT_TRUE(fields.count(name)) << record << " has no field " << name;
      EXPECT_EQ(std::stoul(row[0]), fields.at(name).offset) << record << "." << name;
      EXPECT_EQ(std::stoul(row[1]), fields.at(name).size) << record << "." << name;
    }
    // Every listed name is known by now and the set drops repeats, so equal counts mean that no
    // field is left out.
    EXPECT_EQ(listed.size(), fields.size()) << record;
  }

  const std::map<std::string, unsigned long> constants = {
      {"WM_KEL_GADGETOPEN", WM_KEL_GADGETOPEN},         {"WM_KEL_GADGETCLOSE", WM_KEL_GADGETCLOSE},
      {"GADGET_INIT_POPUP", GADGET_INIT_POPUP},         {"GADGET_INIT_DONE", GADGET_INIT_DONE},
      {"GADGET_INIT_STARTED", GADGET_INIT_STARTED},     {"GADGET_INIT_STAY", GADGET_INIT_STAY},
      {"GADGET_CLOSE_KEY", GADGET_CLOSE_KEY},           {"GADGET_CLOSE_DONE", GADGET_CLOSE_DONE},
      {"GADGET_CLOSE_STARTED", GADGET_CLOSE_STARTED},   {"GADGET_CLOSE_SEARCHED", GADGET_CLOSE_SEARCHED},
      {"GADGET_ANSWER_CLOSE_BAR", GADGET_ANSWER_CLOSE_BAR}, {"GADGET_ANSWER_STARTED", GADGET_ANSWER_STARTED}};
  std::map<std::string, unsigned long> listed;
  // Base 0 takes the number as written: "0x10" is read as 16 and "16" as 16 too, but a leading
  // zero would mean octal.
  for (const auto& row : Reference::Rows(doc.Checked("constants"))) listed[Plain(row.at(0))] = std::stoul(row.at(1), nullptr, 0);
  EXPECT_EQ(listed, constants);

  std::vector<std::string> exports;
  for (const auto& row : Reference::Rows(doc.Checked("exports"))) exports.push_back(Plain(row.at(0)));
  const std::vector<std::string> named = {ToUtf8(KEL_GADGET_SETINFO), ToUtf8(KEL_GADGET_INIT), ToUtf8(KEL_GADGET_CALLBACK),
                                          ToUtf8(KEL_GADGET_CONFIG)};
  // The exports are compared in order, so the table must keep the sequence given above.
  EXPECT_EQ(exports, named);
}

}  // namespace
}  // namespace kel::test
