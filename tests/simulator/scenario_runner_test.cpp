// Playing scenarios: exit statuses and what failures and unreadable lines print, the set-up
// before the first boot, the phone's state folder kept between runs, screenshots, and the key
// presses that type a text.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <kel/sim/scenario_runner.h>

#include "device_test.h"
#include "scenario/scenario_internal.h"

namespace kel::sim {
namespace {

struct Played {
  int status;
  std::string err;
};

Played Play(const std::string& source, ScenarioOptions options = {}) {
  options.name = "t.scn";
  std::ostringstream err;
  const int status = RunScenario(source, options, err);
  return {status, err.str()};
}

TEST(ScenarioRunner, ExitStatusesTellPassedFailedAndUnreadable) {
  struct Case {
    const char* source;
    int status;
    const char* err;  // part of what standard error shows
  } cases[] = {
      {"bare\nboot\nexpect foreground \"HomeScreen\"\nexpect pixel 0 0 = 1C2430\n", kScenarioPassed, ""},
      {"boot\nexpect foreground \"MSStart\"\nexpect window \"Tray\" \"Tray\" visible\n", kScenarioFailed,
       "t.scn:2: expected foreground \"MSStart\", found \"HomeScreen\" \"Home\" visible"},
      {"boot\nexpect journal \"call 112\"\n", kScenarioFailed, "t.scn:2: expected journal \"call 112\", found "},
      {"boot\nexpect no journal \"start\"\n", kScenarioFailed, "found \"start \\Windows\\shell32.exe\""},
      {"boot\nexpect reg HKCU \"ControlPanel\\Owner\" \"Name\" = sz \"Kim\"\n", kScenarioFailed,
       "found sz \"Phone Owner\""},
      {"boot\nexpect pixel 999 0 = 000000\n", kScenarioFailed, "found outside the screen"},
      {"boot\nrun \"\\Windows\\none.exe\"\n", kScenarioFailed, "t.scn:2: expected \"\\Windows\\none.exe\" to start"},
      {"boot\n\npress NOKEY\n", kScenarioUnreadable, "t.scn:3: expected: press KEY"},
      {"press SOFT1\nboot\n", kScenarioUnreadable, "t.scn:1: \"press\" needs the phone on"},
      {"boot\nprofile 176x220\n", kScenarioUnreadable, "t.scn:2: \"profile\" must come before the first \"boot\""},
      {"clock 2026-02-30 10:00:00\n", kScenarioUnreadable, "t.scn:1: not a date and time"},
      {"battery 101\n", kScenarioUnreadable, "t.scn:1: a percentage is 0 to 100"},
      {"boot\nshot ../x.png\n", kScenarioUnreadable, "t.scn:2: a screenshot is a plain file name"},
      {"boot\ntype \"a!\"\n", kScenarioUnreadable, "t.scn:2: cannot type '!'"},
      {"reg set HKCU \"K\" \"V\" dword 99999999999\n", kScenarioUnreadable, "does not fit 32 bits"},
  };
  for (const Case& c : cases) {
    const Played p = Play(c.source);
    EXPECT_EQ(p.status, c.status) << c.source << p.err;
    EXPECT_NE(p.err.find(c.err), std::string::npos) << c.source << "\nerr: " << p.err;
  }
}

TEST(ScenarioRunner, FailuresAreCountedAndTheScenarioGoesOn) {
  const Played p = Play(
      "bare\n"  // the phone's own Start key
      "boot\n"
      "expect window \"MSStart\" visible\n"
      "press SOFT1\n"
      "expect window \"MSStart\" \"Start\" visible\n"
      "expect window \"Nothing\" hidden\n");
  EXPECT_EQ(p.status, kScenarioFailed);
  EXPECT_NE(p.err.find("t.scn:3:"), std::string::npos);
  EXPECT_EQ(p.err.find("t.scn:5:"), std::string::npos) << p.err;
  EXPECT_NE(p.err.find("t.scn:6: expected window \"Nothing\" hidden, found no such window"), std::string::npos);
}

TEST(ScenarioRunner, WhatIsSetBeforeBootIsThereBeforeAnyProgramRuns) {
  const Played p = Play(
      "profile 176x220\n"
      "bare\n"
      "clock 2027-01-02 03:04:05\n"
      "signal 0\n"
      "reg set HKLM \"SOFTWARE\\Microsoft\\Shell\\Rai\\:MSStart\" \"1\" sz \"notes.exe StartMenu\"\n"
      "reg set HKCU \"Test\" \"List\" multi \"a\" \"b\"\n"
      "file put \"\\My Documents\\note.txt\" \"h\u00e9{LF}\"\n"
      "boot\n"
      "expect reg HKLM \"\\System\\State\\Phone\" \"Signal Strength\" = dword 0\n"
      "expect file \"\\My Documents\\note.txt\" = \"h\u00e9{LF}\"\n"
      "expect file \"\\My Documents\\other.txt\" absent\n"
      "press SOFT1\n"
      "expect journal \"app notes.exe StartMenu\"\n"
      "expect foreground \"Notes\" \"Notes\"\n"
      "expect pixel 175 219 = 14559F\n"  // the editor's soft-key bar
      "battery 5\n"
      "reg set HKCU \"Test\" \"N\" dword -1\n"
      "expect reg HKCU \"Test\" \"N\" = dword 4294967295\n"
      "expect reg HKCU \"Test\" \"Gone\" absent\n");
  EXPECT_EQ(p.status, kScenarioPassed) << p.err;
}

TEST(ScenarioRunner, AStateFolderCarriesThePhoneIntoTheNextRun) {
  test::TempDir state, shots;
  ScenarioOptions options;
  options.stateDir = state.Path();
  options.outDir = shots.Path() / "out";
  Played p = Play("boot\nreg set HKCU \"ControlPanel\\Owner\" \"Name\" sz \"Kim\"\nshot home.png\n", options);
  ASSERT_EQ(p.status, kScenarioPassed) << p.err;
  std::ifstream png(options.outDir / "home.png", std::ios::binary);
  char magic[4] = {};
  png.read(magic, 4);
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  // The second run boots the same phone: no first boot, the owner stays.
  p = Play("boot\nexpect reg HKCU \"ControlPanel\\Owner\" \"Name\" = sz \"Kim\"\n", options);
  EXPECT_EQ(p.status, kScenarioPassed) << p.err;
}

TEST(ScenarioRunner, TheDemoPlays) {
  test::TempDir shots;
  ScenarioOptions options;
  options.outDir = shots.Path();
  const Played p = Play(kDemoScenario, options);
  EXPECT_EQ(p.status, kScenarioPassed) << p.err;
  EXPECT_TRUE(std::filesystem::exists(shots.Path() / "home_screen.png"));
  EXPECT_TRUE(std::filesystem::exists(shots.Path() / "start_menu.png"));
}

TEST(MultiTap, TextBecomesKeyPresses) {
  struct Case {
    std::u16string text;
    std::string keys;  // each press, '.' before one that waits for the letter before
  } cases[] = {
      {u"cab", "222.2.22"},
      {u"hi 2", "44.44402222"},
      {u"aA", "2*2"},            // STAR makes the next letter a capital
      {u"ABc", "*2*22.222"},     // and only that one; the same key again waits
      {u"  ", "0.0"},
      {u"sz9", "77779999.99999"},  // a digit after its letters
  };
  for (const Case& c : cases) {
    std::vector<Tap> taps;
    std::string error;
    ASSERT_TRUE(MultiTapKeys(c.text, &taps, &error)) << error;
    std::string keys;
    for (const Tap& t : taps) {
      if (t.pauseBefore) keys += '.';
      keys += t.vk == 0x77 ? '*' : static_cast<char>(t.vk);
    }
    EXPECT_EQ(keys, c.keys) << ToUtf8(c.text);
  }
  std::vector<Tap> taps;
  std::string error;
  EXPECT_FALSE(MultiTapKeys(u"1", &taps, &error));
  EXPECT_FALSE(MultiTapKeys(u"\u00e9", &taps, &error));
}

}  // namespace
}  // namespace kel::sim
