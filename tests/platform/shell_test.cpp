// The shell's services: starting programs, shortcuts, shell commands, documents, timed starts.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <kel/sim/install.h>

#include "device_test.h"
#include "shell/command_line.h"
#include "shell/shortcut_file.h"
#include "storage_full.h"
#include <windows.h>
#include "test_modules.h"

namespace kel::test {
namespace {

TEST(CommandLines, SplitIntoProgramAndParameters) {
  // The program is what stands before the first blank or tab, or between quotes, which are
  // dropped. A missing closing quote takes the rest of the line. The parameters are passed on as
  // written, with their own quotes: -to "1" stays as it is.
  struct Case {
    std::u16string line, program, parameters;
  } cases[] = {
      {u"appman.exe -s BootApps :MSStart tpcutil.dll AMStart", u"appman.exe", u"-s BootApps :MSStart tpcutil.dll AMStart"},
      {u"\"\\Program Files\\Kelvane\\Kelvane.exe\" StartUp", u"\\Program Files\\Kelvane\\Kelvane.exe", u"StartUp"},
      {u"  \"\\a b\\c.exe\"", u"\\a b\\c.exe", u""},
      {u"\"\\unterminated quote", u"\\unterminated quote", u""},
      {u"tmail.exe\t-to \"1\"", u"tmail.exe", u"-to \"1\""},
      {u"", u"", u""},
  };
  for (const Case& c : cases) {
    CommandLine split = SplitCommandLine(c.line);
    EXPECT_EQ(split.program, c.program) << ToUtf8(c.line);
    EXPECT_EQ(split.parameters, c.parameters) << ToUtf8(c.line);
  }
}

TEST(Shortcuts, ParseTheLengthAndTarget) {
  // The number before # counts UTF-16 units of the target, not bytes: the emoji is four bytes in
  // the file but two units, so a count of 2 keeps it and 1 gives nothing. In the second case the
  // count of 9 is one more than the target's eight characters, yet the line end is not taken in.
  struct Case {
    const char* bytes;
    bool ok;
    std::u16string target;
  } cases[] = {
      {"23#\"\\Windows\\tmail.exe\" -x", true, u"\"\\Windows\\tmail.exe\" -x"},
      {"9#\"\\a.exe\"\r\n", true, u"\"\\a.exe\""},
      {"4#abcdefgh", true, u"abcd"},  // the count cuts
      {"40#short", true, u"short"},    // a count beyond the line takes the line
      {"1#\xF0\x9F\x98\x80", true, u""},  // a count inside a pair drops the pair
      {"2#\xF0\x9F\x98\x80", true, u"\U0001F600"},
      {"#abc", false, u""},
      {"x4#abcd", false, u""},
      {"12345678#a", false, u""},
      {"no hash at all", false, u""},
      {"", false, u""},
  };
  for (const Case& c : cases) {
    std::u16string target;
    EXPECT_EQ(ParseShortcut(c.bytes, &target), c.ok) << c.bytes;
    // What the target holds after a failed parse is left open; only a successful one is compared.
    if (c.ok) {
      EXPECT_EQ(target, c.target) << c.bytes;
    }
  }
}


class ShellTest : public DeviceTest {
 protected:
  void SetUp() override {
    // The base class has to set up the phone first, because the program is installed on it.
    DeviceTest::SetUp();
    ASSERT_TRUE(sim::InstallFile(Phone(), "testprog.exe", kTestProgram));
  }
  // Runs a file through the shell and, if asked, waits for its exit code. It is static so that
  // lambdas without a capture can call it inside OnPhone.
  static BOOL Execute(LPCWSTR file, LPCWSTR parameters, DWORD* exitCode = nullptr) {
    SHELLEXECUTEINFO info{};
    info.cbSize = sizeof(info);
    // The first flag makes the shell hand back a process handle, without which there is nothing to
    // wait on; the second keeps a failed start from showing a message.
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.lpFile = file;
    info.lpParameters = parameters;
    info.nShow = SW_SHOW;
    BOOL ok = ShellExecuteEx(&info);
    if (ok && exitCode) {
      // The exit code is final only once the process has ended; asked earlier, it would say that
      // the program is still active.
      WaitForSingleObject(info.hProcess, INFINITE);
      GetExitCodeProcess(info.hProcess, exitCode);
    }
    // The record starts zeroed, so after a failed start the handle is normally null and no close
    // call comes between the failure and the caller's GetLastError.
    if (info.hProcess) CloseHandle(info.hProcess);
    return ok;
  }
  // A null name sets the key's default value, where file types and their commands are looked up.
  // The size leaves out the terminator, so the shell must cope with text stored without one.
  static void SetText(HKEY root, LPCWSTR key, LPCWSTR name, const std::u16string& text) {
    HKEY k;
    RegCreateKeyExW(root, key, 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr);
    RegSetValueExW(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>(text.size() * 2));
    RegCloseKey(k);
  }
};

TEST_F(ShellTest, ProgramsShortcutsCommandsAndDocumentsStart) {
  SetText(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Shell\\Rai\\:MSTest", u"1",
          u"\"\\Program Files\\Test\\testprog.exe\" 7");
  SetText(HKEY_CLASSES_ROOT, u".tst", nullptr, u"tstfile");
  SetText(HKEY_CLASSES_ROOT, u"tstfile\\Shell\\Open\\Command", nullptr, u"\"\\Program Files\\Test\\testprog.exe\" %1");
  OnPhone([] {
    DWORD code = 0;
    EXPECT_TRUE(Execute(kTestProgram, u"42", &code));
    // The test program returns the number in its parameters as its exit code, which is how these
    // checks see what it was given.
    EXPECT_EQ(code, 42u);

    std::u16string target = u"\"\\Program Files\\Test\\testprog.exe\" 5";
    ASSERT_TRUE(SHCreateShortcut(const_cast<LPWSTR>(u"\\My Documents\\five.lnk"), target.data()));
    WCHAR read[MAX_PATH];
    ASSERT_TRUE(SHGetShortcutTarget(u"\\My Documents\\five.lnk", read, MAX_PATH));
    EXPECT_EQ(std::u16string(read), target);
    // The 5 comes from the shortcut's target, as no parameters are passed here.
    EXPECT_TRUE(Execute(u"\\My Documents\\five.lnk", nullptr, &code));
    EXPECT_EQ(code, 5u);

    // The caller's parameters go after those stored in the command, giving "7 more".
    EXPECT_TRUE(Execute(u":MSTest", u"more", &code));
    EXPECT_EQ(code, 7u);  // "7 more" reads as 7

    // An empty file is enough, since only its name is used. The blank and the & show that the path
    // reaches the program as one quoted parameter in place of %1.
    HANDLE f = CreateFileW(u"\\My Documents\\a b&c.tst", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, HANDLE());
    CloseHandle(f);
    EXPECT_TRUE(Execute(u"\\My Documents\\a b&c.tst", nullptr));
  });
  EXPECT_TRUE(Phone().JournalContains("start \\Program Files\\Test\\testprog.exe 42"));
  EXPECT_TRUE(Phone().JournalContains("start \\Program Files\\Test\\testprog.exe 7 more"));
  EXPECT_TRUE(Phone().JournalContains("start \\Program Files\\Test\\testprog.exe \"\\My Documents\\a b&c.tst\""));
}

// The shell reads a shortcut once while its file stays as it was; one written again, by the phone
// or by the host, or replaced or removed, gives what it holds then. (The file is first left for
// a tick of the host's clock: the text of a file changed within that is not kept.)
TEST_F(ShellTest, AShortcutReadBeforeFollowsItsFile) {
  // The host's path to the same file that the phone knows as \My Documents\two.lnk.
  const std::filesystem::path file = Phone().RootDir() / "My Documents" / "two.lnk";
  auto age = [] { std::this_thread::sleep_for(std::chrono::milliseconds(60)); };
  // Gives "none" when the target cannot be read, so a removed shortcut can be compared like any
  // other.
  auto target = [] {
    WCHAR read[MAX_PATH] = {};
    return SHGetShortcutTarget(u"\\My Documents\\two.lnk", read, MAX_PATH) ? std::u16string(read) : u"none";
  };
  auto hostWrite = [&](const std::filesystem::path& path, const char* text) { std::ofstream(path, std::ios::binary) << text; };
  OnPhone([] { ASSERT_TRUE(SHCreateShortcut(const_cast<LPWSTR>(u"\\My Documents\\two.lnk"), const_cast<LPWSTR>(u"\\A.exe"))); });
  age();
  OnPhone([&] {
    EXPECT_EQ(target(), u"\\A.exe");
    EXPECT_EQ(target(), u"\\A.exe");
    // All targets in this test are six characters long, so the file's size stays the same and
    // cannot be what reveals a change.
    ASSERT_TRUE(SHCreateShortcut(const_cast<LPWSTR>(u"\\My Documents\\two.lnk"), const_cast<LPWSTR>(u"\\B.exe")));
    EXPECT_EQ(target(), u"\\B.exe") << "written again by the phone";
  });
  age();
  // Read again after the wait, so that the shell may keep this text; the host's write that follows
  // then has to displace it.
  OnPhone([&] { EXPECT_EQ(target(), u"\\B.exe"); });
  hostWrite(file, "6#\\C.exe");
  OnPhone([&] { EXPECT_EQ(target(), u"\\C.exe") << "written again by the host"; });
  age();
  OnPhone([&] { EXPECT_EQ(target(), u"\\C.exe"); });
  hostWrite(file.parent_path() / "other.lnk", "6#\\D.exe");
  // The rename puts a different file under the old name, so nothing has been written to the file
  // the shell read before.
  std::filesystem::rename(file.parent_path() / "other.lnk", file);
  OnPhone([&] { EXPECT_EQ(target(), u"\\D.exe") << "replaced"; });
  age();
  OnPhone([&] { EXPECT_EQ(target(), u"\\D.exe"); });
  std::filesystem::remove(file);
  OnPhone([&] { EXPECT_EQ(target(), u"none") << "removed"; });
}

// A shortcut the storage has no room for is not made, and that is said: none is left behind, torn
// or empty, whether it was new or replaced one.
TEST_F(ShellTest, AShortcutThatCannotBeWrittenWholeIsNotMade) {
  OnPhone([] {
    std::u16string target = u"\"\\Program Files\\Test\\testprog.exe\" 5";
    const struct {
      const char16_t* name;
      bool existed;
    } cases[] = {{u"\\My Documents\\new.lnk", false}, {u"\\My Documents\\old.lnk", true}};
    for (const auto& c : cases) {
      std::u16string link = c.name;
      if (c.existed) {
        ASSERT_TRUE(SHCreateShortcut(link.data(), target.data()));
      }
      BOOL made;
      {
        // The storage is full only while this object lives. The inner block ends that before the
        // checks, and before the attempt with room again.
        StorageFull full(4);
        made = SHCreateShortcut(link.data(), target.data());
      }
      EXPECT_FALSE(made) << ToUtf8(link);
      // The end of the full-storage block lies between the failed call and this line, so it must
      // leave the last error as it was.
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL)) << ToUtf8(link);
      // This holds for the shortcut that existed before as well: after a failed replacement the
      // old one is gone too.
      EXPECT_EQ(GetFileAttributesW(link.c_str()), INVALID_FILE_ATTRIBUTES) << ToUtf8(link);
      EXPECT_TRUE(SHCreateShortcut(link.data(), target.data())) << "with room again";
      WCHAR read[MAX_PATH];
      ASSERT_TRUE(SHGetShortcutTarget(link.c_str(), read, MAX_PATH));
      EXPECT_EQ(std::u16string(read), target);
    }
  });
}

TEST_F(ShellTest, WhatCannotStartFailsCleanly) {
  OnPhone([] {
    EXPECT_FALSE(Execute(u"\\Windows\\nothere.exe", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(Execute(u":NoSuchCommand", nullptr));
    EXPECT_FALSE(Execute(u"", nullptr));
    // A shortcut that points at itself ends after a few steps.
    std::u16string self = u"\\My Documents\\loop.lnk";
    // The shortcut's target is its own path, so following it would go on without end if the shell
    // set no limit.
    ASSERT_TRUE(SHCreateShortcut(self.data(), self.data()));
    EXPECT_FALSE(Execute(self.c_str(), nullptr));
    HANDLE f = CreateFileW(u"\\My Documents\\x.unknown", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, HANDLE());
    CloseHandle(f);
    EXPECT_FALSE(Execute(u"\\My Documents\\x.unknown", nullptr));
    // The file exists, so the error must tell a missing association apart from a missing file.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_ASSOCIATION));
    SHELLEXECUTEINFO small{};
    small.cbSize = 60;  // the phone's 32-bit size is not this record's
    small.lpFile = kTestProgram;
    EXPECT_FALSE(ShellExecuteEx(&small));
  });
}

TEST_F(ShellTest, ATimedStartRunsTheProgramOnceAtItsTime) {
  // The fields are year, month, day of the week, day, then the time: 18 December 2026, 08:00:00.
  // The day of the week is left at 0 and does not match the date, so the start time must not
  // depend on it.
  SYSTEMTIME now = {2026, 12, 0, 18, 8, 0, 0, 0};
  Phone().SetClock(now);
  OnPhone([] {
    SYSTEMTIME at = {2026, 12, 0, 18, 8, 1, 30, 0};
    EXPECT_TRUE(CeRunAppAtTime(kTestProgram, &at));
  });
  EXPECT_TRUE(Phone().JournalContains("timed-start \\Program Files\\Test\\testprog.exe 2026-12-18 08:01:30"));
  // The start is due 90 seconds after the clock was set. After 89 it must not have happened; the
  // one second more below reaches it.
  Phone().RunFor(89'000);
  EXPECT_FALSE(Phone().JournalContains("AppRunAtTime"));
  Phone().RunFor(1'000);
  EXPECT_TRUE(Phone().JournalContains("start \\Program Files\\Test\\testprog.exe AppRunAtTime"));
}

TEST_F(ShellTest, TimedStartsAreOnePerProgramSurviveARebootAndCanBeCancelled) {
  SYSTEMTIME now = {2026, 12, 0, 18, 8, 0, 0, 0};
  Phone().SetClock(now);
  OnPhone([] {
    SYSTEMTIME first = {2026, 12, 0, 18, 8, 10, 0, 0}, second = {2026, 12, 0, 18, 8, 5, 0, 0};
    CeRunAppAtTime(kTestProgram, &first);
    // One program holds one registration, so 08:05 takes the place of 08:10.
    CeRunAppAtTime(kTestProgram, &second);  // replaces the first
    CeRunAppAtTime(u"\\Windows\\other.exe", &first);
    // A null time cancels the program's registration.
    CeRunAppAtTime(u"\\Windows\\other.exe", nullptr);
  });
  EXPECT_TRUE(Phone().JournalContains("timed-start-cancel \\Windows\\other.exe"));
  Reboot();
  // Stops near 08:04, a minute before the start is due, to show that the reboot itself did not set
  // it off. The 61 seconds after that carry the clock past 08:05.
  Phone().RunFor(4 * 60'000);
  EXPECT_FALSE(Phone().JournalContains("AppRunAtTime"));
  Phone().RunFor(61'000);
  int starts = 0;
  for (const auto& line : Phone().JournalLines()) starts += line.find("AppRunAtTime") != std::string::npos;
  EXPECT_EQ(starts, 1);
  // Runs on past 08:10, the time of both the replaced and the cancelled registration, so either
  // would be counted if it were still there.
  Phone().RunFor(10 * 60'000);
  starts = 0;
  for (const auto& line : Phone().JournalLines()) starts += line.find("AppRunAtTime") != std::string::npos;
  EXPECT_EQ(starts, 1);  // the replaced registration never fires
}

}  // namespace
}  // namespace kel::test
