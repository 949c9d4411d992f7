// kelvane-sim --check-plugin and --render-plugin, run as a plugin author runs them: on small
// scripts written to a temporary folder, reading what the program prints and its exit status.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <kel/device.h>

#include "device_test.h"
#include "sim_command.h"

namespace kel::test {
namespace {

// Write puts a script in the temporary folder, Sim runs the program on it and gives back its
// output and exit status, and Read fetches a page the run wrote. GoogleTest builds a new fixture
// for each test, so no test finds another's scripts.
class PluginCheckTest : public ::testing::Test {
 protected:
  // A script written as the program reads it: UTF-16 little-endian.
  std::string Write(const std::string& name, const std::u16string& text) {
    // The name may carry a folder, as in "other/bad.plug"; that folder matters, because the error
    // page shows it as part of the plugin's place on the phone.
    const std::filesystem::path path = dir_.Path() / name;
    WriteUtf16(path, text);
    return path.string();
  }
  SimOutcome Sim(const std::string& args) { return RunSim(args); }
  std::string Read(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as the program wrote them. A file that cannot be opened reads as
    // an empty string, so a missing page fails the checks on its text.
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  TempDir dir_;
};

TEST_F(PluginCheckTest, ReportsOkOrTheErrorPagesCodeMessageAndLine) {
  // The output is compared whole, so the texts must stay exactly as the program prints them, final
  // newline included.
  struct Case {
    std::u16string script;
    std::string out;
    int status;
  };
  const Case cases[] = {
      {u"<kelplugin>\n<main><echo:\"Battery \".@BatteryLifePercent></main>\n</kelplugin>", "OK\n", 0},
      {u"<kelplugin>\n<main>\n\n<set:$a></main></kelplugin>", "Error 7: Invalid number of arguments on line 4\n", 1},
      {u"<kelplugin><main>\n<nope></main></kelplugin>", "Error 2: Undefine tag name on line 2\n", 1},
      {u"", "Error 9: Unexpected end on line 1\n", 1},
      {std::u16string(70000, u' '), "Error 15: File too large on line 1\n", 1},
      // A script holds at most 65535 code units.
      {std::u16string(65536, u' '), "Error 15: File too large on line 1\n", 1},
      {u"<kelplugin><main></main></kelplugin>" + std::u16string(65535 - 36, u' '), "OK\n", 0},
  };
  for (const Case& c : cases) {
    const std::string file = Write("myplugin/index.plug", c.script);
    SimOutcome o = Sim("--check-plugin '" + file + "'");
    // The script is cut to 60 units in the message, or a failure of the largest cases would print
    // some 65000 spaces.
    EXPECT_EQ(o.out, c.out) << ToUtf8(c.script.substr(0, 60));
    EXPECT_EQ(o.status, c.status) << ToUtf8(c.script.substr(0, 60));
  }
}

TEST_F(PluginCheckTest, RendersThePageTheViewerShows) {
  const std::string file = Write("myplugin/index.plug",
                                 u"<kelplugin><header:title,\"Mine\"><main><b><echo:\"a<b & \".@APP_NAME></b>"
                                 u"<br><draw:valuebar,50></main></kelplugin>");
  const std::filesystem::path page = dir_.Path() / "page.html";
  SimOutcome o = Sim("--render-plugin '" + file + "' --out '" + page.string() + "'");
  EXPECT_EQ(o.out, "OK\n");
  EXPECT_EQ(o.status, 0);
  const std::string html = Read(page);
  // Searching backwards from position 0 can match only at the very start, so this checks how the
  // page begins.
  EXPECT_EQ(html.rfind("<html><head><meta charset=\"utf-8\"><style>body{font-size:", 0), 0u) << html.substr(0, 200);
  EXPECT_NE(html.find("a:focus{color:#"), std::string::npos);
  // The text and the variable are joined first and escaped in the page: < becomes &lt; and &
  // becomes &amp;, while the script's own <b> stays a tag.
  EXPECT_NE(html.find("<b>a&lt;b &amp; Kelvane</b><br />"), std::string::npos) << html;
  EXPECT_NE(html.find("<div class=\"vbari\" style=\"width:50%\">"), std::string::npos) << html;
  // The closing tags are 27 characters long (7 + 6 + 7 + 7); the number has to change with the
  // text.
  EXPECT_EQ(html.substr(html.size() - 27), "</span></div></body></html>");

  // The error page names the plugin by its place on the phone.
  const std::string bad = Write("other/bad.plug", u"<kelplugin>\n<main><echo:#1></main></kelplugin>");
  // This goes to the same page file as the good script, so what is read below also shows that a
  // failed render replaces the page, though it exits with 1.
  o = Sim("--render-plugin '" + bad + "' --out '" + page.string() + "'");
  EXPECT_EQ(o.out, "Error 1: Sintax error on line 2\n");
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(Read(page).find("Script error <b>\\Program Files\\<wbr>Kelvane\\<wbr>plugins\\<wbr>other\\<wbr>bad.<wbr>plug</b> on line <b>2</b>"),
            std::string::npos)
      << Read(page);
}

// Status 2 keeps a run that could not be carried out apart from status 1, which means that the
// script was read and has an error.
TEST_F(PluginCheckTest, BadArgumentsAndUnreadableFilesExitWithTwo) {
  EXPECT_EQ(Sim("--check-plugin '" + (dir_.Path() / "absent.plug").string() + "'").status, 2);
  EXPECT_EQ(Sim("--check-plugin '" + dir_.Path().string() + "'").status, 2);  // a folder
  EXPECT_EQ(Sim("--check-plugin").status, 2);
  const std::string file = Write("p/index.plug", u"<kelplugin><main></main></kelplugin>");
  EXPECT_EQ(Sim("--render-plugin '" + file + "'").status, 2);  // no --out
  // The folders on the way to the page do not exist, and the program is expected to refuse rather
  // than succeed.
  EXPECT_EQ(Sim("--render-plugin '" + file + "' --out '" + (dir_.Path() / "no" / "such" / "x.html").string() + "'").status, 2);
  EXPECT_EQ(Sim("--check-plugin '" + file + "' --profile 176x220").out, "OK\n");
}

}  // namespace
}  // namespace kel::test
