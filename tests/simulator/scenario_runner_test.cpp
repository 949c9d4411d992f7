// Playing scenarios: exit statuses and what failures and unreadable lines print, the set-up
// before the first boot, the phone's state folder kept between runs, screenshots, and the key
// presses that type a text.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <kel/sim/install.h>
#include <kel/sim/scenario_runner.h>

#include "device_test.h"
#include "scenario/scenario_internal.h"

namespace kel::sim {
namespace {

// What one run gave back: the exit status and the whole of what it wrote to its error stream.
struct Played {
  int status;
  std::string err;
};

// Runs the scenario inside the test process. The fixed name is what messages start with, as in
// "t.scn:2:", and the options are a copy, so a caller can use the same ones for a second run.
Played Play(const std::string& source, ScenarioOptions options = {}) {
  options.name = "t.scn";
  std::ostringstream err;
  const int status = RunScenario(source, options, err);
  return {status, err.str()};
}

TEST(ScenarioRunner, ExitStatusesTellPassedFailedAndUnreadable) {
  // A failed expectation and a line that cannot be read have different statuses, and both name the
  // line, counted from 1 with blank lines included: in "boot\n\npress NOKEY" the bad line is 3.
  // Some lines are well formed but out of range, such as 99999999999, which is above the 32-bit
  // limit of 4294967295.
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
    // Looks for a part of the message only, so a case can leave out text that is of no interest to
    // it.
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
  // The registry value set before "boot" puts notes.exe in the place of :MSStart, so SOFT1 opens
  // Notes instead of the Start menu. Pixel 175 219 is the bottom right corner of a 176x220 screen.
  // The last lines set values on the running phone; dword -1 is kept as its 32 bits and reads back
  // as 4294967295.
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
  // The "out" folder does not exist yet; the run has to make it before it can save the screenshot.
  options.outDir = shots.Path() / "out";
  Played p = Play("boot\nreg set HKCU \"ControlPanel\\Owner\" \"Name\" sz \"Kim\"\nshot home.png\n", options);
  ASSERT_EQ(p.status, kScenarioPassed) << p.err;
  std::ifstream png(options.outDir / "home.png", std::ios::binary);
  char magic[4] = {};
  png.read(magic, 4);
  // A PNG file starts with one byte that is not text, followed by the letters "PNG", so the
  // comparison skips the first byte. If the file could not be read, the zeros in the array would
  // not match.
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  // The second run boots the same phone: no first boot, the owner stays.
  p = Play("boot\nexpect reg HKCU \"ControlPanel\\Owner\" \"Name\" = sz \"Kim\"\n", options);
  EXPECT_EQ(p.status, kScenarioPassed) << p.err;
}

// "file copy" takes regular files only, up to a limit, and says on which line what it found
// instead; a relative host path is looked for beside the scenario, then among the built modules.
TEST(ScenarioRunner, FileCopyTakesRegularFilesAndSaysWhatItFoundInstead) {
  test::TempDir dir;
  const std::filesystem::path folder = dir.Path() / "scenarios";
  std::filesystem::create_directories(folder / "a folder");
  std::ofstream(folder / "note.txt") << "beside";
  // Opening a pipe for reading waits for a writer, and there is none here, so a runner that opened
  // it without looking at its type first would hang the test.
  ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
  // The file has to exist before resize_file can stretch it; one byte past the limit is the
  // smallest size to be refused.
  std::ofstream(folder / "huge.bin").close();
  std::filesystem::resize_file(folder / "huge.bin", kMaxHostFileBytes + 1);  // sparse: costs nothing
  struct Case {
    std::string line;
    std::string err;
  } cases[] = {
      {"file copy \"a folder\" \"\\Temp\\a\"", "t.scn:2: expected host file a folder to be copied, found "},
      {"file copy pipe \"\\Temp\\a\"", "pipe: it is not a regular file (a device or a pipe)"},
      {"file copy /dev/zero \"\\Temp\\a\"", "/dev/zero: it is not a regular file (a device or a pipe)"},
      {"file copy huge.bin \"\\Temp\\a\"", "huge.bin: it is larger than 64 MB"},
      {"file copy nowhere.txt \"\\Temp\\a\"", "no such file beside the scenario (" + (folder / "nowhere.txt").string() +
                                                 ") or among the built modules"},
  };
  ScenarioOptions options;
  options.baseDir = folder;
  for (const Case& c : cases) {
    const Played p = Play("boot\n" + c.line + "\nexpect file \"\\Temp\\a\" absent\n", options);
    EXPECT_EQ(p.status, kScenarioFailed) << c.line;
    EXPECT_NE(p.err.find(c.err), std::string::npos) << c.line << "\nerr: " << p.err;
    EXPECT_EQ(p.err.find("t.scn:3"), std::string::npos) << p.err;
  }
  // One file from each place: note.txt lies beside the scenario, while testlib.dll is not in that
  // folder and has to come from the built modules.
  const Played found = Play(
      "boot\nfile copy note.txt \"\\Temp\\beside.txt\"\nfile copy testlib.dll \"\\Temp\\built.dll\"\n"
      "expect file \"\\Temp\\built.dll\" exists\n",
      options);
  EXPECT_EQ(found.status, kScenarioPassed) << found.err;
}

// Played from its own folder by a relative path, a scenario still finds its files beside it
// first, even one named as a built module.
TEST(ScenarioRunner, ARelativeScenarioPathFindsItsFilesBesideIt) {
  test::TempDir dir;
  // The word is written as UTF-16 little-endian, 6 letters in 12 bytes. The length is given
  // because a plain string would end at the first zero byte. Had the built module been copied
  // instead, the scenario's last line would fail.
  std::ofstream(dir.Path() / "testlib.dll", std::ios::binary).write("b\0e\0s\0i\0d\0e\0", 12);
  std::ofstream(dir.Path() / "copy.scn") << "bare\nboot\nfile copy testlib.dll \"\\Temp\\x\"\n"
                                            "expect file \"\\Temp\\x\" = \"beside\"\n";
  // This runs the real program from a shell, since the current folder and a path without any
  // folder part are what is being tested.
  const std::string command =
      "cd '" + dir.Path().string() + "' && '" + KEL_SIM_PATH + "' --scenario copy.scn >/dev/null 2>&1";
  // The result is a wait status, not the exit status itself, so it needs the macros below; they
  // also tell an ordinary exit from an end by a signal.
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kScenarioPassed) << status;
}

// State that cannot be used stops the scenario at its boot with exit status 2; a clock out of
// range is reported and set back.
TEST(ScenarioRunner, StateThatCannotBeUsedStopsWithStatusTwo) {
  test::TempDir state;
  ScenarioOptions options;
  options.stateDir = state.Path();
  // A plain file stands where the phone keeps its storage folder, so the state cannot be opened.
  // The scenario text is readable, yet the status is the one for unreadable scenarios.
  std::ofstream(state.Path() / "root") << "not a folder";
  Played p = Play("boot\nexpect foreground \"HomeScreen\"\n", options);
  EXPECT_EQ(p.status, kScenarioUnreadable);
  EXPECT_NE(p.err.find("t.scn:1: the phone did not switch on: the phone's state cannot be used: "), std::string::npos)
      << p.err;
  EXPECT_NE(p.err.find("root is not a folder"), std::string::npos) << p.err;
  // With the obstacle gone the same state folder can boot, which leaves the clock as the one thing
  // wrong with it.
  std::filesystem::remove(state.Path() / "root");
  // This is the largest signed 64-bit number: it can be read as a number but is no usable time.
  std::ofstream(state.Path() / "clock.txt") << "9223372036854775807\n";
  p = Play("bare\nboot\nexpect journal \"clock-damaged 9223372036854775807 is out of range\"\n", options);
  EXPECT_EQ(p.status, kScenarioPassed) << p.err;
}

TEST(ScenarioRunner, TheDemoPlays) {
  test::TempDir shots;
  ScenarioOptions options;
  options.outDir = shots.Path();
  // Besides passing, the demo has to leave its two screenshots under these names, so renaming a
  // shot in the demo means changing the checks below.
  const Played p = Play(kDemoScenario, options);
  EXPECT_EQ(p.status, kScenarioPassed) << p.err;
  EXPECT_TRUE(std::filesystem::exists(shots.Path() / "home_screen.png"));
  EXPECT_TRUE(std::filesystem::exists(shots.Path() / "start_menu.png"));
}

TEST(MultiTap, TextBecomesKeyPresses) {
  struct Case {
    std::u16string text;
    // Letters take as many presses as their place on the key, and a pause is needed only when the
    // same key comes again: "cab" is 222, a pause, 2, a pause, 22. In "hi 2" the space is 0 and
    // the digit 2 comes after a, b and c, as the fourth press.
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
      // The pause belongs to the press that follows it, so the dot goes in front of that press.
      if (t.pauseBefore) keys += '.';
      // Digit keys have the code of their own character and can be printed directly; 0x77 is the
      // STAR key and is shown as '*'.
      keys += t.vk == 0x77 ? '*' : static_cast<char>(t.vk);
    }
    EXPECT_EQ(keys, c.keys) << ToUtf8(c.text);
  }
  std::vector<Tap> taps;
  std::string error;
  // Being a digit is not enough: 2 and 9 can be typed after the letters on their keys, but 1 is
  // refused, as is an accented letter.
  EXPECT_FALSE(MultiTapKeys(u"1", &taps, &error));
  EXPECT_FALSE(MultiTapKeys(u"\u00e9", &taps, &error));
}

}  // namespace
}  // namespace kel::sim
