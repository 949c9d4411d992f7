// The phone's file system: paths that must stay inside the device root, names that match
// without regard to case, and searches.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>

#include "core/device_core.h"
#include "files/file_system.h"
#include "files_test_support.h"

namespace kel::test {
namespace {

// --- the device root -----------------------------------------------------------------------------

TEST_F(FilesTest, FirstBootLaysOutTheStandardFolders) {
  // Looks at the folders twice, through the phone's calls here and on the host below, so that what
  // the phone reports and what lies on disk must agree.
  OnPhone([] {
    for (const char16_t* folder : {u"\\Windows", u"\\Windows\\StartUp", u"\\Windows\\Start Menu",
                                   u"\\Windows\\Start Menu\\Programs", u"\\My Documents", u"\\Program Files",
                                   u"\\Storage Card", u"\\Temp"}) {
      DWORD a = GetFileAttributesW(folder);
      // Must come before the directory test: INVALID_FILE_ATTRIBUTES has all bits set, so a
      // missing folder would pass the bit test on the next line by itself.
      EXPECT_NE(a, INVALID_FILE_ATTRIBUTES) << Narrow(folder);
      EXPECT_TRUE(a & FILE_ATTRIBUTE_DIRECTORY) << Narrow(folder);
    }
    // Compared whole instead of by one bit: the root carries the directory attribute and no other.
    EXPECT_EQ(GetFileAttributesW(u"\\"), DWORD{FILE_ATTRIBUTE_DIRECTORY});
  });
  // The host path is spelled with the same case, so on a host that tells case apart the folders
  // must have been made with exactly these names.
  EXPECT_TRUE(fs::is_directory(Root() / "Windows" / "Start Menu" / "Programs"));
}

// A path's canonical form: one leading backslash, single backslashes, no trailing one, no "."
// parts; a path in that form already is its own.
TEST(PhonePaths, CanonicalForms) {
  struct Case {
    std::u16string path;
    const char16_t* canonical;  // null: no phone path
  };
  const Case cases[] = {
      {u"\\", u"\\"},
      {u"\\My Documents\\a.txt", u"\\My Documents\\a.txt"},
      {u"My Documents\\a.txt", u"\\My Documents\\a.txt"},
      {u"\\My Documents\\\\a.txt\\", u"\\My Documents\\a.txt"},
      {u"\\.\\My Documents\\.\\a.txt", u"\\My Documents\\a.txt"},
      {u"\\.", u"\\"},
      {u"", u"\\"},
      {u"\\a\\..", nullptr},
      {u"\\a\\...", nullptr},
      {u"\\a*", nullptr},
  };
  // One backslash and MAX_PATH - 2 letters make MAX_PATH - 1 units, which leaves room for the
  // closing NUL. With MAX_PATH at 260 that is 1 + 258 = 259, the longest path accepted.
  const std::u16string longest = u"\\" + std::u16string(MAX_PATH - 2, u'a');
  for (const Case& c : cases) {
    // Filled with a text that no row expects, so a Normalize that reports success but writes
    // nothing fails the comparison below.
    std::u16string canonical = u"unchanged";
    const bool ok = FileSystem::Normalize(c.path, &canonical);
    EXPECT_EQ(ok, c.canonical != nullptr) << Narrow(c.path);
    // Both conditions are needed: when a path that should be refused is accepted, the check above
    // has failed already, and comparing with the null canonical would read through a null pointer.
    if (ok && c.canonical) {
      EXPECT_EQ(canonical, c.canonical) << Narrow(c.path);
    }
  }
  std::u16string canonical;
  EXPECT_TRUE(FileSystem::Normalize(longest, &canonical));
  EXPECT_EQ(canonical, longest);
  EXPECT_FALSE(FileSystem::Normalize(longest + u"a", &canonical)) << "MAX_PATH code units";
  // The doubled backslash may be folded into one, but that does not save the path: "\x" and the
  // longest path still make 2 + 259 = 261 units.
  EXPECT_FALSE(FileSystem::Normalize(u"\\x\\" + longest, &canonical));
}

// One path that has to be refused by a whole series of calls. The exact error is required of
// GetFileAttributesW; the others must fail and leave a last error other than zero.
struct EscapeCase {
  std::u16string path;
  DWORD error;  // what GetFileAttributesW reports
  // Also tried with calls that write, move or delete: only where an escape would still land in
  // the test's own state folder, so that even a broken build harms nothing of the host.
  bool destructive;
};

// No call reaches outside the device root: not by "..", drive letters, host paths, links planted
// in the root, very long paths or characters the phone forbids.
TEST_F(FilesTest, NoPathReachesOutsideTheDeviceRoot) {
  // Lies in the state folder but apart from the root, so the snapshot that leaves the root out
  // still covers it and shows a file added, changed or removed there.
  const fs::path outside = StateDir() / "outside";
  fs::create_directories(outside);
  PutHostText(outside / "victim.txt", "precious");
  // Made on the host before the snapshots are taken, so the links belong to the expected state.
  // Snapshot notes a link by its target and does not walk into it, so a link that a call deleted
  // or replaced shows up as a difference.
  fs::create_directory_symlink(outside, Root() / "link");
  fs::create_symlink(outside / "victim.txt", Root() / "filelink");
  fs::create_directory_symlink(outside, Root() / "My Documents" / "deeplink");
  fs::create_directory_symlink(Root() / "Temp", Root() / "innerlink");  // even one that stays inside
  const std::u16string hostPath = ToUtf16((outside / "victim.txt").string());

  // Two kinds of refusal: ERROR_INVALID_NAME for a path whose form alone rules it out, whether or
  // not anything exists there, and ERROR_ACCESS_DENIED for a well-formed path that meets a link on
  // its way or at its end.
  std::vector<EscapeCase> cases = {
      {u"..\\outside\\victim.txt", ERROR_INVALID_NAME, true},
      {u"\\..\\outside\\victim.txt", ERROR_INVALID_NAME, true},
      {u"\\..\\..", ERROR_INVALID_NAME, false},
      {u"\\a\\..\\..\\outside\\victim.txt", ERROR_INVALID_NAME, true},
      {u"\\My Documents\\..\\..\\outside", ERROR_INVALID_NAME, true},
      {u"\\...\\outside", ERROR_INVALID_NAME, true},
      {u"C:\\x", ERROR_INVALID_NAME, true},
      {u"C:victim.txt", ERROR_INVALID_NAME, true},
      {u"/etc/passwd", ERROR_INVALID_NAME, false},
      {hostPath, ERROR_INVALID_NAME, true},
      {u"\\link\\victim.txt", ERROR_ACCESS_DENIED, true},
      {u"\\LINK\\VICTIM.TXT", ERROR_ACCESS_DENIED, true},
      {u"\\link", ERROR_ACCESS_DENIED, true},
      {u"\\filelink", ERROR_ACCESS_DENIED, true},
      {u"\\My Documents\\DeepLink\\victim.txt", ERROR_ACCESS_DENIED, true},
      {u"\\innerlink\\x.txt", ERROR_ACCESS_DENIED, true},
      {u"\\" + std::u16string(300, u'a'), ERROR_INVALID_NAME, true},
      {[] {
         std::u16string deep;
         // 130 parts of two units make 260, one more than the 259 that Normalize accepts. Each
         // part is a single letter, so it is the length of the whole path that counts here, unlike
         // the row above with its one long name.
         for (int i = 0; i < 130; ++i) deep += u"\\a";
         return deep;
       }(),
       ERROR_INVALID_NAME, true},
      {u"\\victim.txt:stream", ERROR_INVALID_NAME, true},
      {u"\\a*b", ERROR_INVALID_NAME, true},
      {u"\\a?b", ERROR_INVALID_NAME, true},
      {u"\\a\"b", ERROR_INVALID_NAME, true},
      {u"\\a<b", ERROR_INVALID_NAME, true},
      {u"\\a>b", ERROR_INVALID_NAME, true},
      {u"\\a|b", ERROR_INVALID_NAME, true},
      {u"\\a/..\\..\\b", ERROR_INVALID_NAME, false},
      {u"\\a\x01" u"b", ERROR_INVALID_NAME, true},
      {u"\\a\tb", ERROR_INVALID_NAME, true},
      {std::u16string(u"\\a") + char16_t(0xD800) + u"b", ERROR_INVALID_NAME, true},  // half a surrogate pair
  };

  OnPhone([] {
    // With "\a" present, the rows that climb out through it cannot fail merely because their first
    // folder is missing.
    ASSERT_TRUE(CreateDirectoryW(u"\\a", nullptr));
    // The source for the copy and move calls below: it has to exist, or they would fail for want
    // of a source and prove nothing about the target path.
    ASSERT_TRUE(PutText(u"\\inside.txt", "mine"));
  });
  // Taken after all the setup and before the first refused call, so any difference later comes
  // from the calls under test.
  const auto before = Snapshot(StateDir(), Root());
  // The excluded name does not exist in the root, so this snapshot covers the whole of it.
  // Together the two snapshots cover the state folder inside and outside the root.
  const auto rootBefore = Snapshot(Root(), Root() / "none");

  OnPhone([&] {
    for (const EscapeCase& c : cases) {
      const char16_t* p = c.path.c_str();
      SCOPED_TRACE(Narrow(c.path));
      // Cleared so that an error left by the previous path cannot pass for this one's.
      SetLastError(0);
      EXPECT_EQ(GetFileAttributesW(p), INVALID_FILE_ATTRIBUTES);
      EXPECT_EQ(GetLastError(), c.error);
      // The call under test is written as the argument, so it has finished before the body reads
      // the last error.
      auto expectFailed = [](bool failed, const char* call) {
        EXPECT_TRUE(failed) << call;
        EXPECT_NE(GetLastError(), DWORD{0}) << call;
      };
      SetLastError(0);
      expectFailed(CreateFileW(p, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, HANDLE()) == INVALID_HANDLE_VALUE, "open");
      WIN32_FIND_DATAW data;
      expectFailed(FindFirstFileW(p, &data) == INVALID_HANDLE_VALUE, "find");
      // The same path used as a folder to list: a link to a folder must not give away its contents
      // either.
      expectFailed(FindFirstFileW((c.path + u"\\*").c_str(), &data) == INVALID_HANDLE_VALUE, "find inside");
      expectFailed(_wfopen(p, u"rb") == nullptr, "_wfopen rb");
      // FALSE allows overwriting, so an existing target is no reason to fail. A copy that went
      // through would leave "\stolen.txt" behind and show in the root's snapshot.
      expectFailed(!CopyFileW(p, u"\\stolen.txt", FALSE), "copy out of it");
      if (!c.destructive) continue;
      // OPEN_ALWAYS would make a file that is missing and TRUNCATE_EXISTING would empty one that
      // is there, so the two calls cover both kinds of target.
      expectFailed(CreateFileW(p, GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, HANDLE()) == INVALID_HANDLE_VALUE, "create");
      expectFailed(CreateFileW(p, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, 0, HANDLE()) == INVALID_HANDLE_VALUE, "truncate");
      expectFailed(_wfopen(p, u"ab") == nullptr, "_wfopen ab");
      expectFailed(!SetFileAttributesW(p, FILE_ATTRIBUTE_READONLY), "set attributes");
      expectFailed(!CreateDirectoryW(p, nullptr), "create folder");
      expectFailed(!CreateDirectoryW((c.path + u"\\new").c_str(), nullptr), "create folder inside");
      expectFailed(!DeleteFileW(p), "delete");
      expectFailed(!RemoveDirectoryW(p), "remove folder");
      // Overwriting is allowed here too, so the refusal has to come from the target path and not
      // from a file already in its place.
      expectFailed(!CopyFileW(u"\\inside.txt", p, FALSE), "copy onto it");
      expectFailed(!MoveFileW(p, u"\\moved"), "move it away");
      // If this move went through, "\inside.txt" would be gone, and the snapshot of the root would
      // show it.
      expectFailed(!MoveFileW(u"\\inside.txt", p), "move onto it");
    }
  });

  EXPECT_EQ(Snapshot(StateDir(), Root()), before) << "something outside the device root changed";
  EXPECT_EQ(Snapshot(Root(), Root() / "none"), rootBefore) << "a refused call changed the device root";
  // Read directly, so that this does not depend on Snapshot having walked the folder.
  EXPECT_EQ(HostText(outside / "victim.txt"), "precious");
}

TEST_F(FilesTest, LinksInTheRootAreNotListedAndANulEndsThePath) {
  fs::create_directory_symlink(StateDir(), Root() / "link");
  OnPhone([] {
    Found root = FindAll(u"\\*");
    EXPECT_EQ(std::count(root.names.begin(), root.names.end(), "link"), 0);
    // Shows that the search did list the root; an empty listing would satisfy the count of zero
    // above as well.
    EXPECT_EQ(std::count(root.names.begin(), root.names.end(), "Windows"), 1);
    // What follows a NUL is never read: this names "\nul" and nothing else.
    const char16_t withNul[] = u"\\nul\0\\..\\..\\escaped.txt";
    // CREATE_NEW fails on a file that exists already, so success means that "\nul" was newly made
    // by this call.
    HANDLE h = CreateFileW(withNul, GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, HANDLE());
    ASSERT_TRUE(h != INVALID_HANDLE_VALUE);
    CloseHandle(h);
  });
  EXPECT_TRUE(fs::is_regular_file(Root() / "nul"));
  // Had the text after the NUL been followed, its two steps upward could have ended in the state
  // folder or in its parent, so both are looked at.
  EXPECT_FALSE(fs::exists(StateDir() / "escaped.txt"));
  EXPECT_FALSE(fs::exists(StateDir().parent_path() / "escaped.txt"));
}

// --- names -----------------------------------------------------------------------------------------

TEST_F(FilesTest, NamesMatchWithoutRegardToCase) {
  // Written by the host, so the phone has to find a spelling it did not create itself, and the
  // listing must return the host's spelling and not the one searched for.
  PutHostText(Root() / "My Documents" / "MiXeD.txt", "from the host");
  OnPhone([] {
    EXPECT_EQ(GetText(u"\\MY DOCUMENTS\\mixed.TXT"), "from the host");
    EXPECT_EQ(FindAll(u"\\my documents\\MIXED.*").names, std::vector<std::string>{"MiXeD.txt"});

    ASSERT_TRUE(PutText(u"\\My Documents\\Report.txt", "first"));
    SetLastError(0);
    // A name that differs only in case counts as taken, so CREATE_NEW has to refuse it instead of
    // putting a second file beside the first.
    EXPECT_TRUE(CreateFileW(u"\\my documents\\REPORT.TXT", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, HANDLE()) ==
                INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_FILE_EXISTS});
    // PutText opens with CREATE_ALWAYS, which empties the existing file. The new spelling must
    // reach that same file, as the next two checks show by its text and by the single entry.
    ASSERT_TRUE(PutText(u"\\MY DOCUMENTS\\report.TXT", "second"));
    EXPECT_EQ(GetText(u"\\My Documents\\Report.txt"), "second");
    EXPECT_EQ(FindAll(u"\\My Documents\\report*").names, std::vector<std::string>{"Report.txt"})
        << "the name keeps the case it was created with";

    // Case beyond ASCII: Cyrillic and Greek names, kept in UTF-8 on the host.
    ASSERT_TRUE(PutText(u"\\My Documents\\Привет Ωμεγα.txt", "unicode"));
    EXPECT_EQ(GetText(u"\\MY DOCUMENTS\\ПРИВЕТ ΩΜΕΓΑ.TXT"), "unicode");
    EXPECT_NE(GetFileAttributesW(u"\\my documents\\привет ωμεγα.txt"), INVALID_FILE_ATTRIBUTES);
  });
  EXPECT_EQ(HostText(Root() / "My Documents" / "Привет Ωμεγα.txt"), "unicode");
}

// Host names that differ only in case are one name on the phone: always the same one of them.
TEST_F(FilesTest, HostNamesDifferingOnlyInCaseResolveToOneOfThemAlways) {
  // Whatever order the host lists them in, the lowest in byte order wins.
  for (const char* spelling : {"dup.txt", "dUp.txt", "duP.TXT", "Dup.txt", "DUP.TXT", "DuP.tXt", "dup.TXT", "DUp.Txt"})
    PutHostText(Root() / "Temp" / spelling, spelling);
  // Each file holds its own spelling, so the text read tells which one was chosen. Capitals come
  // before small letters in byte order: "DUP.TXT" beats "DUp.Txt" at the third letter, whichever
  // spelling the phone asks for.
  OnPhone([] {
    for (const char16_t* spelling : {u"\\Temp\\dup.txt", u"\\Temp\\DUP.TXT", u"\\temp\\Dup.Txt"})
      EXPECT_EQ(GetText(spelling), "DUP.TXT") << Narrow(spelling);
    // The listing has to agree with opening by name: one entry, under the same spelling.
    EXPECT_EQ(FindAll(u"\\Temp\\dup*").names, std::vector<std::string>{"DUP.TXT"});
  });
}

// A path the phone has resolved is kept with the folders on its way; every change the host makes
// there is seen at the next look. The folders carry an old time first, so that a change moves it
// even within one tick of the host's clock.
TEST_F(FilesTest, APathResolvedBeforeFollowsEveryChangeOnItsWay) {
  // One change made on the host between two looks of the phone; an empty expected value means that
  // the file can no longer be opened.
  struct Case {
    const char* what;
    std::function<void(const fs::path& deep)> change;
    std::optional<std::string> expected;  // what \Temp\deep\inner\note.txt reads after it
  };
  const std::vector<Case> cases = {
      {"the file written", [](const fs::path& d) { PutHostText(d / "inner" / "note.txt", "written"); }, "written"},
      {"the file removed", [](const fs::path& d) { fs::remove(d / "inner" / "note.txt"); }, std::nullopt},
      {"a lower spelling beside the file",
       [](const fs::path& d) { PutHostText(d / "inner" / "NOTE.TXT", "lower spelling"); }, "lower spelling"},
      {"the folder replaced",
       [](const fs::path& d) {
         // The former folder stays beside the new one with its "before" text, so a lookup still
         // holding on to it would read "before" and fail.
         fs::rename(d / "inner", d / "old");
         fs::create_directory(d / "inner");
         PutHostText(d / "inner" / "note.txt", "new folder");
       },
       "new folder"},
      {"a lower spelling beside the folder",
       [](const fs::path& d) {
         // "INNER" comes before "inner" in byte order and wins, although the folder resolved
         // earlier is still there unchanged.
         fs::create_directory(d / "INNER");
         PutHostText(d / "INNER" / "note.txt", "lower folder");
       },
       "lower folder"},
      {"the folder made a link",
       [](const fs::path& d) {
         // The link leads to the renamed folder, where note.txt still exists inside the root. The
         // path must fail all the same, because links are refused wherever they lead.
         fs::rename(d / "inner", d / "old");
         fs::create_directory_symlink(d / "old", d / "inner");
       },
       std::nullopt},
      {"the folder removed", [](const fs::path& d) { fs::remove_all(d / "inner"); }, std::nullopt},
  };
  const fs::path deep = Root() / "Temp" / "deep";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts afresh: folders such as "old" or "INNER" left by the one before would
    // change which name is found.
    fs::remove_all(deep);
    fs::create_directories(deep / "inner");
    PutHostText(deep / "inner" / "note.txt", "before");
    const auto old = fs::last_write_time(deep) - std::chrono::hours(24);
    // Has to follow all the writing above, since adding an entry to a folder gives it a new time.
    // Only the two folders are set back a day; the file keeps its own time.
    for (const fs::path& folder : {deep / "inner", deep}) fs::last_write_time(folder, old);
    OnPhone([] {
      // Two looks, so that the path is also read once after it has been resolved, before the host
      // changes anything.
      for (int look = 0; look < 2; ++look) EXPECT_EQ(GetText(u"\\Temp\\deep\\inner\\note.txt"), "before");
    });
    c.change(deep);
    OnPhone([&] { EXPECT_EQ(GetText(u"\\Temp\\deep\\inner\\note.txt"), c.expected); });
  }
}

// Filling a folder costs the same for every file: the phone notes what it adds to a folder it
// has just looked in, and reads the whole folder again only for changes it did not make.
TEST_F(FilesTest, FillingAFolderReadsItOnlyForChangesFromOutside) {
  // The counter is compared as a difference, so reads made before this point do not count.
  const size_t before = Phone().Core().files->FolderReads();
  OnPhone([] {
    CreateDirectoryW(u"\\Temp\\many", nullptr);
    for (int i = 0; i < 2000; ++i) {
      const std::u16string path = u"\\Temp\\many\\note " + ToUtf16(std::to_string(i)) + u".txt";
      ASSERT_TRUE(PutText(path, "x"));
    }
  });
  // A fixed allowance that does not grow with the number of files: reading the folder again for
  // each one would take at least 2000 reads.
  EXPECT_LT(Phone().Core().files->FolderReads() - before, 20u);
  // A file the host puts there is found all the same.
  PutHostText(Root() / "Temp" / "many" / "HOST.TXT", "host");
  OnPhone([] { EXPECT_EQ(GetText(u"\\Temp\\many\\host.txt"), "host"); });
}

// Characters that mean something to a host shell are plain characters of a name.
TEST_F(FilesTest, NamesWithShellCharactersArePlainNames) {
  const std::u16string name = u"50% off & 'more' $HOME `x`; (1) [2] {3} ~!#@=+,.txt";
  OnPhone([&] {
    const std::u16string path = u"\\My Documents\\" + name;
    ASSERT_TRUE(PutText(path, "plain"));
    // Only the "*" at the end is a wildcard here; the percent sign stands for itself, and the
    // brackets, quotes and dollar sign come back in the listing unchanged.
    EXPECT_EQ(FindAll(u"\\My Documents\\50%*").names, std::vector<std::string>{Narrow(name)});
    // TRUE refuses to overwrite, so the copy must make a new file. Copy, move and delete each get
    // a name with such characters, and the host checks below confirm where the files ended up.
    ASSERT_TRUE(CopyFileW(path.c_str(), (u"\\Temp\\" + name).c_str(), TRUE));
    ASSERT_TRUE(MoveFileW((u"\\Temp\\" + name).c_str(), u"\\Temp\\a & b"));
    EXPECT_EQ(GetText(u"\\Temp\\A & B"), "plain");
    EXPECT_TRUE(DeleteFileW(path.c_str()));
  });
  EXPECT_TRUE(fs::is_regular_file(Root() / "Temp" / "a & b"));
  EXPECT_FALSE(fs::exists(Root() / "My Documents" / Narrow(name)));
}

// --- searches ------------------------------------------------------------------------------------

TEST_F(FilesTest, PatternsMatchWithoutRegardToCaseInSortedOrder) {
  OnPhone([] {
    ASSERT_TRUE(CreateDirectoryW(u"\\Temp\\pat", nullptr));
    for (const char16_t* file : {u"xyz.dat", u"abc", u"ABD.TXT", u"a.c", u"noext", u"abc.txt"})
      ASSERT_TRUE(PutText(std::u16string(u"\\Temp\\pat\\") + file, "12345"));
    ASSERT_TRUE(CreateDirectoryW(u"\\Temp\\pat\\sub", nullptr));
  });
  // Sorted without regard to case: "abc.txt" stands before "ABD.TXT", while plain byte order would
  // put the capitals first. The files were created in another order, and the folder "sub" is
  // sorted in among them.
  const std::vector<std::string> all = {"a.c", "abc", "abc.txt", "ABD.TXT", "noext", "sub", "xyz.dat"};
  // "*.*" also finds names without a dot, and "noext.*" finds "noext". A "?" stands for exactly
  // one character, which may be the dot, as "a?c*" shows with "a.c"; so "abc.txt?" finds nothing,
  // and neither does "?", as no name has a single letter.
  const std::vector<std::pair<std::u16string, std::vector<std::string>>> cases = {
      {u"*", all},
      {u"*.*", all},
      {u"*.txt", {"abc.txt", "ABD.TXT"}},
      {u"*.TXT", {"abc.txt", "ABD.TXT"}},
      {u"a?c*", {"a.c", "abc", "abc.txt"}},
      {u"ab?.txt", {"abc.txt", "ABD.TXT"}},
      {u"*c", {"a.c", "abc"}},
      {u"noext.*", {"noext"}},
      {u"SUB", {"sub"}},
      {u"*z*", {"xyz.dat"}},
      {u"?", {}},
      {u"abc.txt?", {}},
  };
  OnPhone([&] {
    for (const auto& [pattern, expected] : cases) {
      // The folders are written in another case as well, so the match without regard to case
      // covers the whole path and not just the pattern.
      Found found = FindAll(u"\\temp\\PAT\\" + pattern);
      EXPECT_EQ(found.names, expected) << Narrow(pattern);
      if (expected.empty()) {
        EXPECT_EQ(found.error, DWORD{ERROR_FILE_NOT_FOUND}) << Narrow(pattern);
      }
    }
    // A missing folder is told apart from a folder without a match: ERROR_PATH_NOT_FOUND here,
    // ERROR_FILE_NOT_FOUND for the empty rows above.
    Found missing = FindAll(u"\\Temp\\nowhere\\*");
    EXPECT_EQ(missing.error, DWORD{ERROR_PATH_NOT_FOUND});
    WIN32_FIND_DATAW data;
    SetLastError(0);
    EXPECT_TRUE(FindFirstFileW(u"\\Te*\\pat\\*", &data) == INVALID_HANDLE_VALUE) << "wildcards only in the last part";
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_NAME});
  });
}

// What the phone writes carries the phone's clock as its last write, through a handle, a
// stream or its own files; a copy keeps its source's time.
TEST_F(FilesTest, FindDataCarriesAttributesSizesAndTheTimeOfThePhone) {
  // The third field is the day of the week and the fourth the day of the month, so this is
  // 2031-05-06 07:08:09.
  SYSTEMTIME set{2031, 5, 0, 6, 7, 8, 9, 0};
  Phone().SetClock(set);
  OnPhone([] {
    // Cuts the time to whole seconds, so the milliseconds that pass between two calls do not
    // matter unless they carry into the next second.
    const auto writtenAt = [](const FILETIME& time) {
      SYSTEMTIME t{};
      FileTimeToSystemTime(&time, &t);
      char text[48];
      std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                    t.wSecond);
      return std::string(text);
    };
    ASSERT_TRUE(PutText(u"\\Temp\\five.txt", "12345"));
    ASSERT_TRUE(CreateDirectoryW(u"\\Temp\\folder", nullptr));
    auto file = FindOne(u"\\Temp\\*", "five.txt");
    ASSERT_TRUE(file);
    // Equality, not a bit test: a plain file reports FILE_ATTRIBUTE_NORMAL and nothing beside it.
    EXPECT_EQ(file->dwFileAttributes, DWORD{FILE_ATTRIBUTE_NORMAL});
    EXPECT_EQ(file->nFileSizeLow, 5u);
    EXPECT_EQ(file->nFileSizeHigh, 0u);
    EXPECT_EQ(writtenAt(file->ftLastWriteTime), "2031-05-06 07:08:09");
    EXPECT_EQ(writtenAt(file->ftLastAccessTime), "2031-05-06 07:08:09");
    // Moves the phone's clock on by 61 seconds, from 07:08:09 to 07:09:10, so that second, minute
    // and the files written before and after can be told apart.
    Sleep(61'000);
    FILE* stream = _wfopen(u"\\Temp\\stream.bin", u"wb");
    ASSERT_NE(stream, nullptr);
    std::fwrite("abc", 1, 3, stream);
    // The stream may hold its bytes back until it is closed, so it is closed before the file's
    // time is read.
    std::fclose(stream);
    // Copied after the sleep: a copy stamped with the moment of copying would read 07:09:10
    // instead of its source's 07:08:09.
    ASSERT_TRUE(CopyFileW(u"\\Temp\\five.txt", u"\\Temp\\copy.txt", TRUE));
    HANDLE h = CreateFileW(u"\\Temp\\stream.bin", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, HANDLE());
    FILETIME created{}, accessed{}, written{};
    ASSERT_TRUE(GetFileTime(h, &created, &accessed, &written));
    CloseHandle(h);
    EXPECT_EQ(writtenAt(written), "2031-05-06 07:09:10");
    EXPECT_EQ(writtenAt(FindOne(u"\\Temp\\*", "copy.txt")->ftLastWriteTime), "2031-05-06 07:08:09");
    auto folder = FindOne(u"\\Temp\\*", "folder");
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->dwFileAttributes, DWORD{FILE_ATTRIBUTE_DIRECTORY});
    Found all = FindAll(u"\\Temp\\*");
    // The phone's listings leave out the entries for the folder itself and its parent.
    EXPECT_EQ(std::count(all.names.begin(), all.names.end(), "."), 0);
    EXPECT_EQ(std::count(all.names.begin(), all.names.end(), ".."), 0);
  });
}

// The attributes the device keeps (hidden, in ROM, ...) show in a listing as they change, and
// only on their own entry.
TEST_F(FilesTest, FindDataCarriesTheAttributesTheDeviceKeeps) {
  OnPhone([] {
    ASSERT_TRUE(PutText(u"\\Temp\\a.txt", "a"));
    ASSERT_TRUE(PutText(u"\\Temp\\b.txt", "b"));
    ASSERT_TRUE(CreateDirectoryW(u"\\Temp\\inner", nullptr));
    ASSERT_TRUE(PutText(u"\\Temp\\inner\\c.txt", "c"));
    // Runs a new search at each call, so every check sees the attributes as they are at that
    // moment.
    const auto attributesOf = [](const char* name) { return FindOne(u"\\Temp\\*", name)->dwFileAttributes; };
    EXPECT_EQ(attributesOf("a.txt"), DWORD{FILE_ATTRIBUTE_NORMAL});
    // Changes a file one folder down, so the checks that follow can show that neither a file in
    // the folder above nor the containing folder takes on its attribute.
    ASSERT_TRUE(SetFileAttributesW(u"\\Temp\\inner\\c.txt", FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(attributesOf("a.txt"), DWORD{FILE_ATTRIBUTE_NORMAL});
    EXPECT_EQ(attributesOf("inner"), DWORD{FILE_ATTRIBUTE_DIRECTORY});
    EXPECT_EQ(FindOne(u"\\Temp\\inner\\*", "c.txt")->dwFileAttributes, DWORD{FILE_ATTRIBUTE_HIDDEN});
    // Two attributes at once: the listing must show both, and without FILE_ATTRIBUTE_NORMAL, as
    // the comparison is exact.
    ASSERT_TRUE(SetFileAttributesW(u"\\Temp\\b.txt", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(attributesOf("b.txt"), DWORD{FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY});
    EXPECT_EQ(attributesOf("a.txt"), DWORD{FILE_ATTRIBUTE_NORMAL});
    // Setting FILE_ATTRIBUTE_NORMAL takes back the attributes set before. It has to work on a file
    // that is read-only at this point, and the listing must not keep the old values.
    ASSERT_TRUE(SetFileAttributesW(u"\\Temp\\b.txt", FILE_ATTRIBUTE_NORMAL));
    ASSERT_TRUE(SetFileAttributesW(u"\\Temp\\inner\\c.txt", FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(attributesOf("b.txt"), DWORD{FILE_ATTRIBUTE_NORMAL});
    EXPECT_EQ(FindOne(u"\\Temp\\inner\\*", "c.txt")->dwFileAttributes, DWORD{FILE_ATTRIBUTE_NORMAL});
  });
}

}  // namespace
}  // namespace kel::test
