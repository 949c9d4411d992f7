// The phone's file calls with their errors: open files, folders, copies, moves, deletions, the
// device's own attributes, byte files and the special folders.
#include <cstdio>
#include <functional>

#include <kel/kernel_tables.h>

#include "files_test_support.h"

namespace kel::test {
namespace {

// --- open files ----------------------------------------------------------------------------------

struct DispositionCase {
  // The value is passed to CreateFileW unchanged, so a row can also hold numbers that are no
  // disposition, such as 0 and 6.
  DWORD creation;
  bool exists;
  bool opens;
  // The last error is checked after successes too: CREATE_ALWAYS and OPEN_ALWAYS open an existing
  // file and still report ERROR_ALREADY_EXISTS.
  DWORD error;
  std::optional<std::string> after;  // the file's contents afterwards; none: no file
};

TEST_F(FilesTest, CreationDispositionsAndTheirErrors) {
  // Each valid disposition appears twice, with and without a file. The "after" column tells
  // keeping from emptying: OPEN_ALWAYS leaves "old", while CREATE_ALWAYS and TRUNCATE_EXISTING
  // leave an empty file.
  const std::vector<DispositionCase> cases = {
      {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
      {CREATE_NEW, false, true, ERROR_SUCCESS, ""},
      {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
      {CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
      {OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
      {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, std::nullopt},
      {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
      {OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
      {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
      {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, std::nullopt},
      {0, true, false, ERROR_INVALID_PARAMETER, "old"},
      {6, false, false, ERROR_INVALID_PARAMETER, std::nullopt},
  };
  OnPhone([&] {
    for (const DispositionCase& c : cases) {
      SCOPED_TRACE("disposition " + std::to_string(c.creation) + (c.exists ? " on a file" : " on nothing"));
      // Clears what the previous row left. The result is ignored because there may be no file to
      // delete.
      DeleteFileW(u"\\Temp\\d.txt");
      if (c.exists) {
        ASSERT_TRUE(PutText(u"\\Temp\\d.txt", "old"));
      }
      // A marker no row expects, so a row with ERROR_SUCCESS passes only if the call itself resets
      // the last error.
      SetLastError(12345);
      HANDLE h = CreateFileW(u"\\Temp\\d.txt", GENERIC_READ | GENERIC_WRITE, 0, nullptr, c.creation, FILE_ATTRIBUTE_NORMAL, HANDLE());
      EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens);
      EXPECT_EQ(GetLastError(), c.error);
      if (h != INVALID_HANDLE_VALUE) {
        EXPECT_TRUE(CloseHandle(h));
      }
      EXPECT_EQ(GetText(u"\\Temp\\d.txt"), c.after);
      // In a folder that does not exist every disposition finds no path.
      if (c.creation >= CREATE_NEW && c.creation <= TRUNCATE_EXISTING) {
        // Rows 0 and 6 skip this check, since it is about valid dispositions meeting a missing
        // folder. Even those that create files do not create the folder.
        EXPECT_TRUE(CreateFileW(u"\\Temp\\nowhere\\d.txt", GENERIC_WRITE, 0, nullptr, c.creation, 0, HANDLE()) ==
                    INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), DWORD{ERROR_PATH_NOT_FOUND});
      }
    }
    EXPECT_TRUE(CreateFileW(u"\\Temp", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, HANDLE()) == INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_ACCESS_DENIED}) << "a folder is not a file";
    EXPECT_TRUE(CreateFileW(nullptr, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, HANDLE()) == INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
  });
}

TEST_F(FilesTest, ReadWriteSeekAndTruncate) {
  OnPhone([] {
    HANDLE h = CreateFileW(u"\\Temp\\rw.bin", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, HANDLE());
    ASSERT_TRUE(h != INVALID_HANDLE_VALUE);
    DWORD n = 0;
    ASSERT_TRUE(WriteFile(h, "hello world", 11, &n, nullptr));
    EXPECT_EQ(n, 11u);
    // The file has 11 bytes, so 5 back from the end is position 6, the "w" of "world".
    EXPECT_EQ(SetFilePointer(h, -5, nullptr, FILE_END), 6u);
    char buffer[16] = {};
    // Asks for 16 bytes with only 5 left. The call succeeds and n, not the requested size, says
    // how much arrived.
    ASSERT_TRUE(ReadFile(h, buffer, sizeof buffer, &n, nullptr));
    EXPECT_EQ(std::string(buffer, n), "world");
    ASSERT_TRUE(ReadFile(h, buffer, sizeof buffer, &n, nullptr)) << "reading at the end succeeds";
    EXPECT_EQ(n, 0u);

    SetLastError(0);
    // The position is 11 here, so the target would be 11 - 100 = -89, before the start of the
    // file.
    EXPECT_EQ(SetFilePointer(h, -100, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_NEGATIVE_SEEK});
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_CURRENT), 11u) << "a refused seek leaves the position";
    // 7 is not one of the three move methods, which gives a different error from a bad distance.
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, 7), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});

    // Writing past the end fills the gap with zeros; the end can be set anywhere.
    EXPECT_EQ(SetFilePointer(h, 20, nullptr, FILE_BEGIN), 20u);
    // The file ended at 11, so bytes 11 to 19 become the gap, the "!" lands at 20 and the size is
    // 21.
    ASSERT_TRUE(WriteFile(h, "!", 1, &n, nullptr));
    // Starts at a nonzero value so that the check below shows GetFileSize really writes the high
    // half.
    DWORD high = 7;
    EXPECT_EQ(GetFileSize(h, &high), 21u);
    EXPECT_EQ(high, 0u);
    LONG distanceHigh = 0;
    // With a high half supplied the distance is a 64-bit value. The position set here is also
    // where SetEndOfFile cuts, leaving the 5 bytes of "hello".
    EXPECT_EQ(SetFilePointer(h, 5, &distanceHigh, FILE_BEGIN), 5u);
    ASSERT_TRUE(SetEndOfFile(h));
    EXPECT_EQ(GetFileSize(h, nullptr), 5u);
    EXPECT_TRUE(FlushFileBuffers(h));
    FILETIME created{}, written{};
    EXPECT_TRUE(GetFileTime(h, &created, nullptr, &written));
    EXPECT_NE(written.dwHighDateTime, 0u);
    EXPECT_TRUE(CloseHandle(h));
    EXPECT_EQ(GetText(u"\\Temp\\rw.bin"), "hello");

    // A handle opened for reading only neither writes nor truncates.
    h = CreateFileW(u"\\Temp\\rw.bin", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, HANDLE());
    ASSERT_TRUE(h != INVALID_HANDLE_VALUE);
    EXPECT_FALSE(WriteFile(h, "x", 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_ACCESS_DENIED});
    // Cutting the file counts as writing, so it needs write access as WriteFile does. The contents
    // were already verified, and this handle must not change them.
    EXPECT_FALSE(SetEndOfFile(h));
    EXPECT_TRUE(CloseHandle(h));
    // Stale handles and handles of the wrong kind are refused.
    EXPECT_FALSE(ReadFile(h, buffer, 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});
    WIN32_FIND_DATAW data;
    // This handle is open and valid, but for a search, so the refusal has to come from its kind
    // and not from its being unknown.
    HANDLE search = FindFirstFileW(u"\\*", &data);
    EXPECT_FALSE(ReadFile(search, buffer, 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});
    FindClose(search);
  });
}

TEST_F(FilesTest, TwoWriteHandlesOnOneFileAreFine) {
  OnPhone([] {
    HANDLE a = CreateFileW(u"\\Temp\\two.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, HANDLE());
    // Opens although both handles ask for a share mode of 0. OPEN_EXISTING matters too, as it does
    // not empty the file that the first handle made.
    HANDLE b = CreateFileW(u"\\Temp\\two.txt", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, HANDLE());
    ASSERT_TRUE(a != INVALID_HANDLE_VALUE && b != INVALID_HANDLE_VALUE);
    DWORD n = 0;
    EXPECT_TRUE(WriteFile(a, "aaaa", 4, &n, nullptr));
    EXPECT_TRUE(WriteFile(b, "bb", 2, &n, nullptr));
    CloseHandle(a);
    CloseHandle(b);
    // Each handle has its own position starting at 0: "aaaa" is written first, then "bb" covers
    // its first two bytes.
    EXPECT_EQ(GetText(u"\\Temp\\two.txt"), "bbaa");
  });
}

TEST_F(FilesTest, HandlesCloseWhenTheirProcessEnds) {
  // Declared outside so that the handle values outlive the process that opened them.
  HANDLE file, search;
  OnPhone([&] {
    file = CreateFileW(u"\\Temp\\left.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, HANDLE());
    WIN32_FIND_DATAW data;
    search = FindFirstFileW(u"\\*", &data);
    ASSERT_TRUE(file != INVALID_HANDLE_VALUE && search != INVALID_HANDLE_VALUE);
  });
  // The program run by OnPhone has ended by now without closing either handle, so both numbers
  // must already be refused.
  EXPECT_EQ(GetFileSize(file, nullptr), INVALID_FILE_SIZE);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});
  WIN32_FIND_DATAW data;
  EXPECT_FALSE(FindNextFileW(search, &data));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});
}

// A file open through a handle or a stream is neither renamed nor deleted, nor is the folder
// holding it moved, as the phone refuses; a stream its process left open closes with it.
TEST_F(FilesTest, AnOpenFileStaysWhereItIsUntilItCloses) {
  using Open = std::function<std::function<void()>(const char16_t*)>;
  const Open byHandle = [](const char16_t* path) -> std::function<void()> {
    HANDLE h = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, HANDLE());
    // Captured by value, because the local variable is gone by the time the closer is called.
    return [h] { CloseHandle(h); };
  };
  const Open byStream = [](const char16_t* path) -> std::function<void()> {
    FILE* f = _wfopen(path, u"rb");
    return [f] { std::fclose(f); };
  };
  for (const Open& open : {byHandle, byStream}) {
    OnPhone([&] {
      CreateDirectoryW(u"\\Temp\\held", nullptr);
      ASSERT_TRUE(PutText(u"\\Temp\\held\\a.txt", "kept"));
      const std::function<void()> close = open(u"\\Temp\\held\\a.txt");
      // Sharing does not help here: the handle variant was opened with FILE_SHARE_READ, and
      // deleting is refused all the same.
      EXPECT_FALSE(DeleteFileW(u"\\Temp\\held\\a.txt"));
      EXPECT_EQ(GetLastError(), DWORD{ERROR_SHARING_VIOLATION});
      EXPECT_FALSE(MoveFileW(u"\\Temp\\held\\a.txt", u"\\Temp\\held\\b.txt"));
      EXPECT_EQ(GetLastError(), DWORD{ERROR_SHARING_VIOLATION});
      // The folder itself is not open. The file held inside it is what blocks the move, since its
      // path would change.
      EXPECT_FALSE(MoveFileW(u"\\Temp\\held", u"\\Temp\\moved"));
      EXPECT_EQ(GetLastError(), DWORD{ERROR_SHARING_VIOLATION});
      EXPECT_EQ(GetText(u"\\Temp\\held\\a.txt"), "kept");
      close();
      // The same move that was refused now succeeds, so the open file was the only obstacle. The
      // deletions after it leave nothing behind for the second variant, which uses the same names.
      EXPECT_TRUE(MoveFileW(u"\\Temp\\held\\a.txt", u"\\Temp\\held\\b.txt"));
      EXPECT_TRUE(DeleteFileW(u"\\Temp\\held\\b.txt"));
      EXPECT_TRUE(RemoveDirectoryW(u"\\Temp\\held"));
    });
  }
  OnPhone([] {
    ASSERT_TRUE(PutText(u"\\Temp\\left.txt", "left"));
    ASSERT_NE(_wfopen(u"\\Temp\\left.txt", u"rb"), nullptr);  // never closed by its program
  });
  // Read after the program has ended, so a stream it left open must already be gone from the
  // kernel's table. The deletion below confirms it from a new program.
  EXPECT_EQ(KernelTableSizes(Phone()).openFiles, 0u);
  OnPhone([] { EXPECT_TRUE(DeleteFileW(u"\\Temp\\left.txt")); });
}

// --- folders, copies, moves and deletions ----------------------------------------------------------

TEST_F(FilesTest, FoldersAreCreatedAndRemovedWithThePlatformsErrors) {
  OnPhone([] {
    EXPECT_TRUE(CreateDirectoryW(u"\\Temp\\box", nullptr));
    // Names are compared without regard to case, so this is the folder just made.
    EXPECT_FALSE(CreateDirectoryW(u"\\TEMP\\BOX", nullptr));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_ALREADY_EXISTS});
    EXPECT_FALSE(CreateDirectoryW(u"\\", nullptr));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_ALREADY_EXISTS});
    // Only the last part of a path is created; a missing parent is an error.
    EXPECT_FALSE(CreateDirectoryW(u"\\Temp\\none\\box", nullptr));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_PATH_NOT_FOUND});

    ASSERT_TRUE(PutText(u"\\Temp\\box\\f.txt", "x"));
    // RemoveDirectoryW does not delete contents, so the file has to go first.
    EXPECT_FALSE(RemoveDirectoryW(u"\\Temp\\box"));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_DIR_NOT_EMPTY});
    EXPECT_FALSE(DeleteFileW(u"\\Temp\\box"));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_ACCESS_DENIED}) << "folders are not deleted as files";
    EXPECT_FALSE(RemoveDirectoryW(u"\\Temp\\box\\f.txt"));
    EXPECT_TRUE(DeleteFileW(u"\\Temp\\box\\F.TXT"));
    EXPECT_FALSE(DeleteFileW(u"\\Temp\\box\\f.txt"));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_FILE_NOT_FOUND});
    EXPECT_TRUE(RemoveDirectoryW(u"\\Temp\\Box"));
    // A folder that is missing gives ERROR_FILE_NOT_FOUND, while a missing parent gives
    // ERROR_PATH_NOT_FOUND as in the creation above.
    EXPECT_FALSE(RemoveDirectoryW(u"\\Temp\\box"));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_FILE_NOT_FOUND});
    EXPECT_FALSE(RemoveDirectoryW(u"\\"));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_ACCESS_DENIED});
  });
}

TEST_F(FilesTest, CopyFileFailsWith183OnAnExistingTargetWhenAsked) {
  OnPhone([] {
    ASSERT_TRUE(PutText(u"\\My Documents\\a.txt", "new"));
    ASSERT_TRUE(PutText(u"\\Temp\\a.txt", "old"));
    SetLastError(0);
    // TRUE asks the copy to fail if the target exists, and the other case of the name still counts
    // as the same target. The error is 183, ERROR_ALREADY_EXISTS, whereas CREATE_NEW reports
    // ERROR_FILE_EXISTS for a similar refusal.
    EXPECT_FALSE(CopyFileW(u"\\My Documents\\a.txt", u"\\Temp\\A.TXT", TRUE));
    EXPECT_EQ(GetLastError(), 183u);
    EXPECT_EQ(GetText(u"\\Temp\\a.txt"), "old") << "never overwritten without being asked";
    EXPECT_TRUE(CopyFileW(u"\\My Documents\\a.txt", u"\\Temp\\a.txt", FALSE));
    EXPECT_EQ(GetText(u"\\Temp\\a.txt"), "new");
    EXPECT_EQ(GetText(u"\\My Documents\\a.txt"), "new");

    // The two paths differ only in case. Emptying the target before reading the source would lose
    // the contents, which the next line checks.
    EXPECT_FALSE(CopyFileW(u"\\Temp\\a.txt", u"\\temp\\A.txt", FALSE)) << "a file is not copied onto itself";
    EXPECT_EQ(GetText(u"\\Temp\\a.txt"), "new");
    EXPECT_FALSE(CopyFileW(u"\\Temp\\missing.txt", u"\\Temp\\b.txt", FALSE));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_FILE_NOT_FOUND});
    EXPECT_FALSE(CopyFileW(u"\\Temp\\a.txt", u"\\Temp\\none\\b.txt", FALSE));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_PATH_NOT_FOUND});
    EXPECT_FALSE(CopyFileW(u"\\Temp", u"\\Temp2", FALSE));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_ACCESS_DENIED}) << "folders are not copied";
  });
}

TEST_F(FilesTest, MoveFileMovesFilesAndFolders) {
  OnPhone([] {
    ASSERT_TRUE(PutText(u"\\My Documents\\m.txt", "moving"));
    ASSERT_TRUE(PutText(u"\\Temp\\taken.txt", "here"));
    // A move has no option to overwrite, so a taken name is refused and the source stays for the
    // next move.
    EXPECT_FALSE(MoveFileW(u"\\My Documents\\m.txt", u"\\Temp\\TAKEN.txt"));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_ALREADY_EXISTS});
    EXPECT_TRUE(MoveFileW(u"\\My Documents\\m.txt", u"\\Temp\\m2.txt"));
    EXPECT_EQ(GetFileAttributesW(u"\\My Documents\\m.txt"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetText(u"\\Temp\\m2.txt"), "moving");
    EXPECT_FALSE(MoveFileW(u"\\My Documents\\m.txt", u"\\Temp\\m3.txt"));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_FILE_NOT_FOUND});
    EXPECT_FALSE(MoveFileW(u"\\Temp\\m2.txt", u"\\none\\m2.txt"));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_PATH_NOT_FOUND});

    // A new spelling of its own name.
    EXPECT_TRUE(MoveFileW(u"\\Temp\\m2.txt", u"\\Temp\\M2.TXT"));
    // The search returns the stored spelling, so this shows that the rename took effect, and that
    // a file does not collide with its own name.
    EXPECT_EQ(FindAll(u"\\Temp\\m2*").names, std::vector<std::string>{"M2.TXT"});

    ASSERT_TRUE(CreateDirectoryW(u"\\Temp\\dir", nullptr));
    ASSERT_TRUE(CreateDirectoryW(u"\\Temp\\dir\\sub", nullptr));
    ASSERT_TRUE(PutText(u"\\Temp\\dir\\sub\\deep.txt", "deep"));
    // The target lies under the source only when case is ignored, so the check has to compare
    // \Temp\DIR with \Temp\dir as equal.
    EXPECT_FALSE(MoveFileW(u"\\Temp\\dir", u"\\Temp\\DIR\\sub\\dir"));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_ACCESS_DENIED}) << "not into its own subfolder";
    EXPECT_TRUE(MoveFileW(u"\\Temp\\dir", u"\\My Documents\\dir2"));
    // The whole tree came along, down to a file two levels below the moved folder.
    EXPECT_EQ(GetText(u"\\My Documents\\dir2\\sub\\deep.txt"), "deep");
    EXPECT_FALSE(MoveFileW(u"\\", u"\\elsewhere"));
  });
}

// --- attributes ----------------------------------------------------------------------------------

TEST_F(FilesTest, RomFilesAndTheStorageCardCarryTheDevicesAttributes) {
  OnPhone([] {
    auto card = FindOne(u"\\*", "Storage Card");
    ASSERT_TRUE(card);
    // Compared as a whole value, so an additional bit on the card's folder fails too.
    EXPECT_EQ(card->dwFileAttributes, 0x110u);

    const char16_t* rom = u"\\Windows\\coredll.dll";
    DWORD a = GetFileAttributesW(rom);
    ASSERT_NE(a, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(a & FILE_ATTRIBUTE_INROM);
    EXPECT_FALSE(a & FILE_ATTRIBUTE_NORMAL);
    // A search must report the ROM attribute just as GetFileAttributesW does, so programs see the
    // same through either.
    auto found = FindOne(u"\\Windows\\*.dll", "coredll.dll");
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->dwFileAttributes & FILE_ATTRIBUTE_INROM);

    // In ROM: read, never written, replaced, moved or deleted.
    HANDLE h = CreateFileW(rom, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, HANDLE());
    EXPECT_TRUE(h != INVALID_HANDLE_VALUE);
    CloseHandle(h);
    ASSERT_TRUE(PutText(u"\\Temp\\other.dll", "other"));
    // The failing call runs while the arguments are evaluated, so GetLastError still holds its
    // error here. Nothing that could change the last error may come before that check. Each caller
    // passes a condition that is true when the call was refused.
    auto denied = [](bool failed, const char* call) {
      EXPECT_TRUE(failed) << call;
      EXPECT_EQ(GetLastError(), DWORD{ERROR_ACCESS_DENIED}) << call;
    };
    denied(CreateFileW(rom, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, HANDLE()) == INVALID_HANDLE_VALUE, "write");
    // Asks only for reading, yet CREATE_ALWAYS would empty the file, so the disposition must be
    // checked as well as the access.
    denied(CreateFileW(rom, GENERIC_READ, 0, nullptr, CREATE_ALWAYS, 0, HANDLE()) == INVALID_HANDLE_VALUE, "replace");
    denied(_wfopen(rom, u"ab") == nullptr, "_wfopen");
    denied(!DeleteFileW(rom), "delete");
    denied(!CopyFileW(u"\\Temp\\other.dll", rom, FALSE), "copy onto");
    denied(!MoveFileW(rom, u"\\Temp\\stolen.dll"), "move");
    // Moving the folder would move the ROM file with it, so the refusal extends to folders that
    // hold one.
    denied(!MoveFileW(u"\\Windows", u"\\Windows2"), "move the folder holding it");
    // A copy is the user's own.
    EXPECT_TRUE(CopyFileW(rom, u"\\Temp\\copy.dll", FALSE));
    EXPECT_FALSE(GetFileAttributesW(u"\\Temp\\copy.dll") & FILE_ATTRIBUTE_INROM);
    EXPECT_TRUE(DeleteFileW(u"\\Temp\\copy.dll"));
  });
}

TEST_F(FilesTest, SetFileAttributesKeepsHiddenAndReadOnly) {
  OnPhone([] {
    ASSERT_TRUE(PutText(u"\\Temp\\h.txt", "x"));
    ASSERT_TRUE(SetFileAttributesW(u"\\Temp\\h.txt", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(GetFileAttributesW(u"\\TEMP\\H.TXT"), DWORD{FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY});
    // Read-only blocks deletion and opening for writing, while the read a few lines below still
    // works.
    EXPECT_FALSE(DeleteFileW(u"\\Temp\\h.txt"));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_ACCESS_DENIED});
    EXPECT_TRUE(CreateFileW(u"\\Temp\\h.txt", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, HANDLE()) == INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_ACCESS_DENIED});
    EXPECT_EQ(GetText(u"\\Temp\\h.txt"), "x");
    ASSERT_TRUE(SetFileAttributesW(u"\\Temp\\h.txt", FILE_ATTRIBUTE_NORMAL));
    // With the other attributes cleared the value reported is FILE_ATTRIBUTE_NORMAL, not 0. The
    // deletion refused before now succeeds.
    EXPECT_EQ(GetFileAttributesW(u"\\Temp\\h.txt"), DWORD{FILE_ATTRIBUTE_NORMAL});
    EXPECT_TRUE(DeleteFileW(u"\\Temp\\h.txt"));
    // Attributes given when the file is made.
    ASSERT_TRUE(PutText(u"\\Temp\\s.txt", "x", FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE));
    EXPECT_EQ(GetFileAttributesW(u"\\Temp\\s.txt"), DWORD{FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE});
    EXPECT_FALSE(SetFileAttributesW(u"\\Temp\\none.txt", FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_FILE_NOT_FOUND});
  });
}

TEST_F(FilesTest, AttributesFollowMovesAndSurviveAReboot) {
  OnPhone([] {
    ASSERT_TRUE(PutText(u"\\My Documents\\secret.txt", "s"));
    ASSERT_TRUE(SetFileAttributesW(u"\\My Documents\\secret.txt", FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(CreateDirectoryW(u"\\My Documents\\box", nullptr));
    ASSERT_TRUE(PutText(u"\\My Documents\\box\\in.txt", "i", FILE_ATTRIBUTE_HIDDEN));
    // Attributes are recorded by path, so a move has to carry the record to the new name. Moving
    // the folder on the next line must do the same for the hidden file inside it.
    ASSERT_TRUE(MoveFileW(u"\\My Documents\\secret.txt", u"\\Temp\\Secret2.txt"));
    ASSERT_TRUE(MoveFileW(u"\\My Documents\\box", u"\\Temp\\Box2"));
    EXPECT_EQ(GetFileAttributesW(u"\\Temp\\secret2.txt"), DWORD{FILE_ATTRIBUTE_HIDDEN});
    EXPECT_EQ(GetFileAttributesW(u"\\Temp\\box2\\in.txt"), DWORD{FILE_ATTRIBUTE_HIDDEN});
    // A new file where the old one was is not hidden.
    ASSERT_TRUE(PutText(u"\\My Documents\\secret.txt", "new"));
    EXPECT_EQ(GetFileAttributesW(u"\\My Documents\\secret.txt"), DWORD{FILE_ATTRIBUTE_NORMAL});
    ASSERT_TRUE(PutText(u"\\My Documents\\gone.txt", "g", FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(DeleteFileW(u"\\My Documents\\gone.txt"));
    ASSERT_TRUE(PutText(u"\\Temp\\behind.txt", "b", FILE_ATTRIBUTE_HIDDEN));
  });
  // A file the host removed behind the phone's back leaves nothing to a new one of its name.
  fs::remove(Root() / "Temp" / "behind.txt");
  OnPhone([] {
    ASSERT_TRUE(PutText(u"\\Temp\\behind.txt", "new"));
    EXPECT_EQ(GetFileAttributesW(u"\\Temp\\behind.txt"), DWORD{FILE_ATTRIBUTE_NORMAL});
  });
  // From here on the attributes can come only from what the device saved.
  Reboot();
  OnPhone([] {
    EXPECT_EQ(GetFileAttributesW(u"\\Temp\\secret2.txt"), DWORD{FILE_ATTRIBUTE_HIDDEN});
    EXPECT_EQ(GetFileAttributesW(u"\\Temp\\box2\\in.txt"), DWORD{FILE_ATTRIBUTE_HIDDEN});
    EXPECT_EQ(GetFileAttributesW(u"\\Storage Card"), 0x110u);
    EXPECT_TRUE(GetFileAttributesW(u"\\Windows\\coredll.dll") & FILE_ATTRIBUTE_INROM);
    // Its hidden predecessor was deleted before the reboot, so a record wrongly kept on disk would
    // show up here.
    ASSERT_TRUE(PutText(u"\\My Documents\\gone.txt", "g"));
    EXPECT_EQ(GetFileAttributesW(u"\\My Documents\\gone.txt"), DWORD{FILE_ATTRIBUTE_NORMAL});
  });
  // The device keeps them in a readable text file of its state folder, outside the root.
  std::string text = HostText(StateDir() / "attributes.txt");
  // A line is eight hexadecimal digits, a space and the path as it was spelled. 00000002 is
  // FILE_ATTRIBUTE_HIDDEN.
  EXPECT_NE(text.find("00000002 \\Temp\\Secret2.txt\n"), std::string::npos) << text;
  EXPECT_NE(text.find("00000002 \\Temp\\Box2\\in.txt\n"), std::string::npos) << text;
  // The search is case-sensitive and "Secret2.txt" does not contain "secret.txt", so only a
  // leftover of the old path would match.
  EXPECT_EQ(text.find("secret.txt"), std::string::npos) << text;
  EXPECT_EQ(text.find("gone.txt"), std::string::npos) << text;
  // No temporary file is left beside the saved one.
  EXPECT_FALSE(fs::exists(StateDir() / "attributes.txt.tmp"));
}

TEST_F(FilesTest, ADamagedAttributeFileKeepsItsGoodLines) {
  OnPhone([] { ASSERT_TRUE(PutText(u"\\Temp\\ok.txt", "x")); });
  // The file is replaced while the phone is off, because the device must read it on its next start
  // and not write its own over it.
  Phone().PowerOff();
  PutHostText(StateDir() / "attributes.txt",
              "# a comment\n"
              "zz \\Temp\\ok.txt\n"
              "00000002\n"
              "00000002 C:\\Temp\\ok.txt\n"
              "00000002 \\..\\outside\n" +
                  std::string(5000, 'x') +
                  "\n"
                  "000000002 \\Temp\\ok.txt\n"
                  "00000002 \\Temp\\OK.TXT\n"
                  "00000004 \\Temp\\ok.txt");  // the last line has no line feed and wins
  ASSERT_TRUE(Phone().PowerOn());
  EXPECT_TRUE(Phone().JournalContains("attributes-damaged 2 "));
  EXPECT_TRUE(Phone().JournalContains("attributes-damaged 6 line too long"));
  // The value is 4 alone, not 2 and 4 combined, so a later line for the same path replaces the
  // earlier one.
  OnPhone([] { EXPECT_EQ(GetFileAttributesW(u"\\Temp\\ok.txt"), DWORD{FILE_ATTRIBUTE_SYSTEM}); });
}

// --- byte files and special folders --------------------------------------------------------------

TEST_F(FilesTest, WfopenReadsAndWritesPhoneFiles) {
  OnPhone([] {
    FILE* f = _wfopen(u"\\My Documents\\c.bin", u"wb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::fwrite("hello", 1, 5, f), 5u);
    std::fclose(f);
    f = _wfopen(u"\\MY DOCUMENTS\\C.BIN", u"ab");
    ASSERT_NE(f, nullptr);
    std::fwrite(" world", 1, 6, f);
    std::fclose(f);
    // Opens without emptying the file and starts at position 0, so the "H" replaces the first
    // letter of "hello world" and the length stays 11.
    f = _wfopen(u"\\My Documents\\c.bin", u"r+b");
    ASSERT_NE(f, nullptr);
    std::fwrite("H", 1, 1, f);
    std::fclose(f);
    f = _wfopen(u"\\My Documents\\c.bin", u"rb");
    ASSERT_NE(f, nullptr);
    // Filled with zeros so that the 11 bytes read are followed by a terminator, which the
    // comparison as a string needs.
    char buffer[32] = {};
    EXPECT_EQ(std::fread(buffer, 1, sizeof buffer, f), 11u);
    std::fclose(f);
    EXPECT_EQ(std::string(buffer), "Hello world");

    // The modes are checked strictly: a repeated or misplaced sign, a space, text mode "t" and a
    // mode without its leading letter are each refused, although the file exists.
    for (const char16_t* mode : {u"", u"x", u"rw", u"r++", u"rbb", u"wt", u"b", u"+r", u"r b"}) {
      SetLastError(0);
      EXPECT_EQ(_wfopen(u"\\My Documents\\c.bin", mode), nullptr) << Narrow(mode);
      EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER}) << Narrow(mode);
    }
    EXPECT_EQ(_wfopen(u"\\My Documents\\c.bin", nullptr), nullptr);
    EXPECT_EQ(_wfopen(u"\\My Documents\\none.bin", u"rb"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_FILE_NOT_FOUND});
    // r+b can write but does not create, so a missing file is an error just as for rb.
    EXPECT_EQ(_wfopen(u"\\My Documents\\none.bin", u"r+b"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_FILE_NOT_FOUND});
    EXPECT_EQ(_wfopen(u"\\none\\c.bin", u"wb"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_PATH_NOT_FOUND});
    EXPECT_EQ(_wfopen(u"\\My Documents", u"rb"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_ACCESS_DENIED});
  });
  // Read through the host, which shows that the streams worked on the real file under the root and
  // that everything was flushed on closing.
  EXPECT_EQ(HostText(Root() / "My Documents" / "c.bin"), "Hello world");
}

TEST_F(FilesTest, SpecialFoldersAreThePlatformsAndCanBeCreated) {
  const std::vector<std::pair<int, std::u16string>> folders = {
      {CSIDL_PERSONAL, u"\\My Documents"},
      {CSIDL_WINDOWS, u"\\Windows"},
      {CSIDL_STARTUP, u"\\Windows\\StartUp"},
      {CSIDL_STARTMENU, u"\\Windows\\Start Menu"},
      {CSIDL_PROGRAMS, u"\\Windows\\Start Menu\\Programs"},
      {CSIDL_PROGRAM_FILES, u"\\Program Files"},
  };
  OnPhone([&] {
    for (const auto& [id, expected] : folders) {
      WCHAR path[MAX_PATH] = {};
      // FALSE means the folder is not to be created, only named.
      EXPECT_TRUE(SHGetSpecialFolderPath(HWND(), path, id, FALSE)) << id;
      EXPECT_EQ(std::u16string(path), expected) << id;
    }
    // The inner folder goes first, since a folder that is not empty cannot be removed.
    ASSERT_TRUE(RemoveDirectoryW(u"\\Windows\\Start Menu\\Programs"));
    ASSERT_TRUE(RemoveDirectoryW(u"\\Windows\\Start Menu"));
    WCHAR path[MAX_PATH] = {};
    EXPECT_TRUE(SHGetSpecialFolderPath(HWND(), path, CSIDL_PROGRAMS, FALSE));
    EXPECT_EQ(GetFileAttributesW(path), INVALID_FILE_ATTRIBUTES) << "only asked for the name";
    // Both Start Menu and Programs are missing now, so creating the folder has to make its parent
    // too, which CreateDirectoryW alone would refuse.
    EXPECT_TRUE(SHGetSpecialFolderPath(HWND(), path, CSIDL_PROGRAMS, TRUE));
    EXPECT_EQ(GetFileAttributesW(path), DWORD{FILE_ATTRIBUTE_DIRECTORY});

    // An identifier outside the known folders and a null buffer both make the call return FALSE.
    EXPECT_FALSE(SHGetSpecialFolderPath(HWND(), path, 0x99, FALSE));
    EXPECT_FALSE(SHGetSpecialFolderPath(HWND(), nullptr, CSIDL_PERSONAL, FALSE));
  });
}

}  // namespace
}  // namespace kel::test
