// Reading scenarios: the command table, texts and their escapes, keys, and the errors.
#include <gtest/gtest.h>

#include <kel/sim/scenario.h>

namespace kel::sim {
namespace {

TEST(ScenarioParser, ReadsCommandsTextsAndComments) {
  Scenario s;
  ScenarioError e;
  ASSERT_TRUE(ParseScenario(
                  "# a phone\n"
                  "profile 176x220\r\n"
                  "\n"
                  "boot   # comments may follow\n"
                  "press SOFT1 hold 500\n"
                  "reg set HKCU \"SOFTWARE\\Orvenna\\Kelvane\" \"skin\" sz \"Blue \"\"Sky\"\"{LF}{U+00E9}\"\n"
                  "expect no journal \"call 112\"\n"
                  "expect window \"MSStart\" \"Start\" visible\n"
                  "expect pixel 10 20 = 00ff7F\n",
                  &s, &e))
      << e.line << ": " << e.message;
  ASSERT_EQ(s.steps.size(), 7u);
  EXPECT_EQ(s.steps[0].command, "profile");
  EXPECT_EQ(s.steps[1].command, "boot");
  EXPECT_EQ(s.steps[1].line, 4);
  // The arguments of "press SOFT1 hold 500" are SOFT1, hold and 500: a fixed word such as hold
  // takes a place of its own, and numbers stay words here.
  EXPECT_EQ(s.steps[2].args[2].word, "500");
  EXPECT_EQ(s.steps[3].command, "reg set");
  EXPECT_EQ(s.steps[3].args[1].text, u"SOFTWARE\\Orvenna\\Kelvane");  // backslashes are literal
  // Inside a text a doubled quote stands for one quote, {LF} for a line feed and {U+00E9} for that
  // character.
  EXPECT_EQ(s.steps[3].args[4].text, u"Blue \"Sky\"\n\u00e9");
  // The command is the longest name that fits, so "no" belongs to it and is not an argument.
  EXPECT_EQ(s.steps[4].command, "expect no journal");
  EXPECT_EQ(s.steps[5].args.size(), 3u);
}

TEST(ScenarioParser, NamesTheLineOfWhatItCannotRead) {
  struct Case {
    const char* source;
    int line;
    const char* words;  // part of the message
  } cases[] = {
      {"boot\nfly away\n", 2, "unknown command"},
      {"press NOKEY\n", 1, "press KEY"},
      {"press 5 hold\n", 1, "press KEY"},
      {"wait soon\n", 1, "wait MS"},
      {"\n\ntype \"open\n", 3, "not closed"},
      {"profile 640x480\n", 1, "profile"},
      {"expect pixel 1 2 = 12345\n", 1, "RRGGBB"},
      {"expect reg HKCU \"K\" \"N\" = dword\n", 1, "expect reg"},
      {"shot picture\n", 1, "NAME.png"},
      {"\"boot\"\n", 1, "unknown command"},
  };
  for (const Case& c : cases) {
    Scenario s;
    ScenarioError e;
    EXPECT_FALSE(ParseScenario(c.source, &s, &e)) << c.source;
    EXPECT_EQ(e.line, c.line) << c.source;
    EXPECT_NE(e.message.find(c.words), std::string::npos) << c.source << " gave: " << e.message;
  }
}

// A digit key's code is its character code. A code in hexadecimal needs two digits and must not be
// zero, names are case sensitive, and "12" is neither a name nor a code.
TEST(ScenarioParser, KeyNamesAndCodes) {
  struct Case {
    const char* name;
    bool ok;
    uint8_t vk;
  } cases[] = {{"SOFT1", true, 0x70}, {"HASH", true, 0x78}, {"7", true, '7'}, {"0x5B", true, 0x5B},
               {"0x00", false, 0},    {"0x5", false, 0},    {"soft1", false, 0}, {"12", false, 0}};
  for (const Case& c : cases) {
    uint8_t vk = 0;
    EXPECT_EQ(ParseKeyName(c.name, &vk), c.ok) << c.name;
    // The code is compared only on success; the 0 in the refused rows is a filler.
    if (c.ok) {
      EXPECT_EQ(vk, c.vk) << c.name;
    }
  }
}

}  // namespace
}  // namespace kel::sim
