// kelvane-sim --check-skin and --check-lang, run as an author runs them: on every file the
// package ships and the examples hold, and on broken copies written to a temporary folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <kel/device.h>

#include "device_test.h"
#include "sim_command.h"

namespace kel::test {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

const fs::path kDeploy = fs::path(KEL_SOURCE_DIR) / "deploy";

// The files of an extension that the package installs and that the examples for authors hold.
std::vector<fs::path> Shipped(const std::string& extension) {
  std::vector<fs::path> files;
  for (const fs::path& folder : {kDeploy, fs::path(KEL_SOURCE_DIR) / "examples"})
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      if (entry.is_regular_file() && entry.path().extension() == extension) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// A plain 24-bit BMP picture of w x h grey pixels.
void WriteBmp(const fs::path& path, int w, int h) {
  const int row = (w * 3 + 3) / 4 * 4;
  const int size = 54 + row * h;
  std::string b(static_cast<size_t>(size), '\x80');
  auto put = [&](size_t at, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  put(0, 'B' | 'M' << 8, 2);
  put(2, static_cast<uint32_t>(size), 4);
  put(6, 0, 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, static_cast<uint32_t>(w), 4);
  put(22, static_cast<uint32_t>(h), 4);
  put(26, 1 | 24 << 16, 4);
  for (size_t at = 30; at < 54; at += 4) put(at, 0, 4);
  std::ofstream(path, std::ios::binary) << b;
}

class AuthorCheckTest : public ::testing::Test {
 protected:
  // A skin folder of its own with Ember's pictures, a picture that is none, and the skin file.
  fs::path Skin(const std::string& fileName, const std::u16string& text) {
    const fs::path folder = dir_.Path() / "Mine";
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(kDeploy / "skins" / "Ember"))
      if (entry.path().extension() == ".png") fs::copy_file(entry.path(), folder / entry.path().filename(), fs::copy_options::overwrite_existing);
    WriteUtf16(folder / "bad.png", u"not a picture");
    WriteBmp(folder / "wide.bmp", 100, 30);
    WriteUtf16(folder / fileName, text);
    return folder / fileName;
  }
  TempDir dir_;
};

TEST_F(AuthorCheckTest, EveryShippedAndExampleFileIsOk) {
  const std::vector<fs::path> skins = Shipped(".skin");
  const std::vector<fs::path> langs = Shipped(".lang");
  const std::vector<fs::path> plugins = Shipped(".plug");
  ASSERT_FALSE(skins.empty() || langs.empty() || plugins.empty());
  for (const fs::path& f : skins) EXPECT_EQ(RunSim("--check-skin " + Quote(f)).out, "OK\n") << f;
  for (const fs::path& f : langs) EXPECT_EQ(RunSim("--check-lang " + Quote(f)).out, "OK\n") << f;
  for (const fs::path& f : plugins) EXPECT_EQ(RunSim("--check-plugin " + Quote(f)).out, "OK\n") << f;
  const SimOutcome ok = RunSim("--check-skin " + Quote(skins.front()));
  EXPECT_EQ(ok.status, 0);
}

TEST_F(AuthorCheckTest, SkinProblemsAreToldWithTheirLines) {
  const fs::path file = Skin("240x320.skin",
                             u"<! every line below has something wrong >\n"
                             u"<color:base, 300, -5, x>\n"
                             u"<color:bas, 1, 2, 3>\n"
                             u"<bar:bar26.png, 0, 0, rite, bottom>\n"
                             u"<bar:missing.png, 0, 0, right, bottom><bar:bad.png, 0, 0>\n"
                             u"<bar:line.png, 300, 0, 0, 0>\n"
                             u"<bar:line.png, 10, 0, 5, 0>\n"
                             u"<box:line.png, 0, 0, 0, 0, plugin>\n"
                             u"<box:bad.png, 0, 0, 0, 0><box:../Mine/line.png, 0, 0, 0, 0>\n"
                             u"<startui:\"start26.png\">\n"
                             u"<startui:stripes26.png, wide.bmp>\n");
  const SimOutcome o = RunSim("--check-skin " + Quote(file));
  EXPECT_EQ(o.out,
            "Error: the red part 300 is outside 0 to 255; the program takes 255 on line 2\n"
            "Error: the green part -5 is outside 0 to 255; the program takes 0 on line 2\n"
            "Error: the blue part \"x\" is not a whole number on line 2\n"
            "Error: the colour \"bas\" is not base, highlight, highlight_text, bar_text or box_text; the program ignores "
            "this tag on line 3\n"
            "Error: right \"rite\" is neither \"right\" nor a whole number on line 4\n"
            "Error: the picture \"missing.png\" is not in the skin's folder on line 5\n"
            "Error: bar takes 5 arguments, not 3; the program ignores this tag on line 5\n"
            "Error: the picture \"line.png\" is placed from (300, 0) to (301, 1), outside the 240x26 bar on line 6\n"
            "Error: the picture \"line.png\" is placed from (10, 0) to (5, 1), which is no area; the program draws "
            "nothing on line 7\n"
            "Error: the box kind \"plugin\" is not start, plugins or message; the program puts the picture on every box "
            "on line 8\n"
            "Error: the picture \"bad.png\" cannot be read as a picture (PNG, BMP, GIF or JPEG) on line 9\n"
            "Error: the picture \"../Mine/line.png\" is not in the skin's folder on line 9\n"
            "Error: the picture \"\"start26.png\"\" is not in the skin's folder (picture names are written without "
            "quotes) on line 10\n"
            "Error: the Start button picture \"wide.bmp\" is 100x30, larger than the 80x26 button; the program cuts "
            "off what lies outside on line 11\n");
  EXPECT_EQ(o.status, 1);
}

TEST_F(AuthorCheckTest, ASkinIsCheckedForTheScreenItsNameGives) {
  // The same picture fits the 240-pixel bar and lies beyond the 176-pixel one.
  const std::u16string text = u"<bar:line.png, 200, 0, 0, 0>";
  EXPECT_EQ(RunSim("--check-skin " + Quote(Skin("240x320.skin", text))).out, "OK\n");
  EXPECT_EQ(RunSim("--check-skin " + Quote(Skin("176x220.skin", text))).out,
            "Error: the picture \"line.png\" is placed from (200, 0) to (201, 1), outside the 176x20 bar on line 1\n");
  EXPECT_EQ(RunSim("--check-skin " + Quote(Skin("Ember.skin", text))).out,
            "Error: the file name \"Ember.skin\" names no screen size; the program reads the file named for its "
            "screen: 176x220.skin, 240x320.skin or 320x240.skin (checked here as 240x320.skin) on line 1\n");
  // What stops the program reading the file at all.
  EXPECT_EQ(RunSim("--check-skin " + Quote(Skin("240x320.skin", u"\n<color:base,1,2,3>\n<Bar:line.png,0,0,0,0>"))).out,
            "Error: a tag that is not startui, bar, box or color (names are written exactly so); the program loads no "
            "skin on line 3\n");
  EXPECT_EQ(RunSim("--check-skin " + Quote(Skin("240x320.skin", u"<color:base,1,2,3 #1>"))).out,
            "Error: a tag that does not end, whose parentheses do not pair, or that holds one of # ' ; ? [ \\ ] ` { } ~ "
            "outside double quotes; the program loads no skin on line 1\n");
  EXPECT_EQ(RunSim("--check-skin " + Quote(Skin("240x320.skin", u"base 1 2 3"))).out,
            "Error: the file holds no tag; the program loads no skin on line 1\n");
}

TEST_F(AuthorCheckTest, LanguageProblemsAreToldWithTheirLines) {
  struct Case {
    std::u16string text;
    std::string out;
  };
  const std::u16string manyLines = [] {
    std::u16string s = u"<CHARSET:DEFAULT>\n";
    for (int i = 0; i < 199; ++i) s += u"a\n";
    return s;
  }();
  const Case cases[] = {
      {u"<charset:russian>\r\n; a comment\r\n  Start\r\n", "OK\n"},
      {u"\nStart\nAufgabe", "OK\n"},
      {u"<CHARSET:GREK>\n; a comment\nStart\n\n%s Aufgabe\nAlle && Programme\nTasten&sperre\n" + std::u16string(200, u'x'),
       "Error: the first line \"<CHARSET:GREK>\" is no character-set tag such as <CHARSET:DEFAULT> (leave it empty for "
       "none); the program never shows it on line 1\n"
       "Error: text 1 (\"Task\") is empty on line 4\n"
       "Error: text 2 (\"Plugins\") has the conversions %s where the English text has none on line 5\n"
       "Error: text 4 (\"Lock Keypad\") has 1 \"&\" marker where the English text has none on line 7\n"
       "Error: text 5 (\"Reboot\") is longer than 149 characters; the program keeps the first 149 on line 8\n"},
      {u"\xFEFF<CHARSET:DEFAULT>\nStart",
       "Error: the file begins with a byte-order mark, which the program reads as part of the first line on line 1\n"},
      {manyLines,
       "Error: a line beyond the last text (id 196), which the program ignores, as every line after it on line 199\n"},
      {u"", "Error: the file holds no character-set line and no text on line 1\n"},
      {u"\nSt\0art\nMore"s, "Error: a zero code unit, after which the program reads nothing on line 2\n"},
      {u"\nSt\xD800" u"art", "Error: half of a UTF-16 surrogate pair, which is no character on line 2\n"},
      {u"\x3C00\x4300\x4800", "Error: the file is UTF-16 big-endian text; the program reads UTF-16 little-endian on line 1\n"},
  };
  for (const Case& c : cases) {
    const fs::path file = dir_.Path() / "Test.lang";
    WriteUtf16(file, c.text);
    const SimOutcome o = RunSim("--check-lang " + Quote(file));
    EXPECT_EQ(o.out, c.out) << ToUtf8(c.text.substr(0, 40));
    EXPECT_EQ(o.status, c.out == "OK\n" ? 0 : 1) << ToUtf8(c.text.substr(0, 40));
  }
  // 8-bit text, and a last byte that is half a character.
  const fs::path eight = dir_.Path() / "Eight.lang";
  std::ofstream(eight, std::ios::binary) << "<CHARSET:DEFAULT>\nStart\n";
  EXPECT_EQ(RunSim("--check-lang " + Quote(eight)).out,
            "Error: the file is 8-bit text (such as ASCII or UTF-8); the program reads UTF-16 little-endian on line 1\n");
  const fs::path odd = dir_.Path() / "Odd.lang";
  WriteUtf16(odd, u"\nStart\n");
  std::ofstream(odd, std::ios::binary | std::ios::app) << 'x';
  EXPECT_EQ(RunSim("--check-lang " + Quote(odd)).out, "Error: the file ends in half a character (an odd number of bytes) on line 3\n");
}

TEST_F(AuthorCheckTest, UnreadableFilesAndBadArgumentsExitWithTwo) {
  for (const std::string option : {"--check-skin", "--check-lang"}) {
    EXPECT_EQ(RunSim(option + " " + Quote(dir_.Path() / "absent")).status, 2) << option;
    EXPECT_EQ(RunSim(option + " " + Quote(dir_.Path())).status, 2) << option;  // a folder
    EXPECT_EQ(RunSim(option).status, 2) << option;
    EXPECT_EQ(RunSim(option + " a --profile 176x220").status, 2) << option;
  }
}

// An option given an empty value names nothing: a usage error, never the window or the demo
// that the option left unset would fall through to.
TEST_F(AuthorCheckTest, AnOptionGivenAnEmptyValueIsAUsageError) {
  const fs::path played = dir_.Path() / "a.scn";
  std::ofstream(played) << "clock 2026-12-18 11:20:00\n";
  ASSERT_EQ(RunSim("--scenario " + Quote(played)).status, 0);
  const std::string scenario = Quote(played), page = Quote(dir_.Path() / "page.html");
  for (const std::string& args : std::vector<std::string>{
           "--check-plugin ''", "--render-plugin '' --out " + page, "--scenario ''", "--check-skin ''",
           "--check-lang ''", "--out ''", "--state ''", "--record ''", "--profile ''", "--version ''", "--zoom ''",
           "--scenario " + scenario + " --out ''", "--scenario " + scenario + " --state ''"}) {
    const SimOutcome o = RunSim(args);
    EXPECT_EQ(o.status, 2) << args;
    EXPECT_EQ(o.out, "") << args;
  }
}

}  // namespace
}  // namespace kel::test
