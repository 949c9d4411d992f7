// The file explorer's folder listing and its file commands on a phone in virtual time: the
// order of a folder, the file clipboard (copy, cut, paste, paste shortcut) and delete, with the
// questions they ask answered by keys pressed at set moments or left to their default.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <kel/keypad.h>

#include "launcher/launcher.h"
#include "look_test.h"

namespace kel::test {
namespace {

// Legal on the phone, special to a host shell or a format string.
const std::u16string kOddName = u"Budget 100% & 'Q' %s.txt";

class ExplorerTest : public LookTest {
 protected:
  void SetUp() override {
    LookTest::SetUp();
    InstallProgram();
  }

  void Put(const std::u16string& path, const std::string& bytes = "x") { PutFile(path, bytes); }

  // On the phone: one file command on the item named name of folder, as the option menu runs it,
  // with the look set up for the boxes it may show. events run on the host at their time after
  // the call starts (keys answering a box).
  int Command(int command, const std::u16string& folder, const std::u16string& name,
              std::vector<std::pair<uint32_t, std::function<void()>>> events = {}) {
    uint64_t t0 = Phone().Now();
    for (auto& [at, fn] : events) Phone().At(t0 + at, fn);
    int result = 0;
    OnPhone([&] {
      SetUpLook();
      MenuItem item = {};
      item.value = item.text = name.c_str();
      MenuList list = {};
      list.items = &item;
      list.count = name.empty() ? 0 : 1;
      GetAppState()->runningList = &list;
      WCHAR path[MAX_PATH] = {};
      int keepLoop = 1;
      FileCommand(command, folder.c_str(), path, name.empty() ? -1 : 0, &result, &keepLoop);
      GetAppState()->runningList = nullptr;
      TearDownLook();
    });
    return result;
  }
  std::function<void()> Tap(BYTE vk) {
    return [this, vk] {
      PressKeyDown(Phone(), vk);
      Phone().At(Phone().Now() + 100, [this, vk] { PressKeyUp(Phone(), vk); });
    };
  }
  bool Exists(const std::u16string& path) {
    bool exists = false;
    OnPhone([&] { exists = GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; });
    return exists;
  }
  std::string Content(const std::u16string& path) {
    std::string bytes;
    OnPhone([&] {
      HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, HANDLE());
      if (f == INVALID_HANDLE_VALUE) return;
      char buffer[256];
      DWORD read = 0;
      if (ReadFile(f, buffer, sizeof buffer, &read, nullptr)) bytes.assign(buffer, read);
      CloseHandle(f);
    });
    return bytes;
  }
  std::u16string Clipboard() { return GetAppState()->fileClipboard; }
  int ClipboardMode() { return GetAppState()->fileClipboardMode; }
};

TEST_F(ExplorerTest, FoldersComeFirstThenFilesEachByTextIgnoringCase) {
  Put(u"\\Sort\\b.txt");
  Put(u"\\Sort\\A.txt");
  Put(u"\\Sort\\z\\inner.txt");
  Put(u"\\Sort\\M\\inner.txt");
  Put(u"\\Sort\\" + kOddName);
  Put(u"\\Sort\\secret.txt");
  std::vector<std::u16string> texts;
  std::vector<int> arrows;
  OnPhone([&] {
    SetFileAttributesW(u"\\Sort\\secret.txt", FILE_ATTRIBUTE_HIDDEN);
    MenuList list = {};
    ListFolder(&list, u"\\Sort");
    for (int i = 0; i < list.count; ++i) {
      texts.push_back(list.items[i].text);
      arrows.push_back(list.items[i].hasArrow);
    }
    FreeMenuItems(&list);
  });
  // The shell's display names; the hidden file is not listed.
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"M", u"z", u"A.txt", u"b.txt", kOddName}));
  EXPECT_EQ(arrows, (std::vector<int>{1, 1, 0, 0, 0}));
}

TEST_F(ExplorerTest, AFolderThatCannotBeListedIsEmpty) {
  int count = -1;
  OnPhone([&] {
    MenuList list = {};
    ListFolder(&list, u"\\No such folder");
    count = list.count;
    FreeMenuItems(&list);
  });
  EXPECT_EQ(count, 0);
}

TEST_F(ExplorerTest, CutAndPasteMovesTheFileAndEmptiesTheClipboard) {
  Put(u"\\From\\" + kOddName, "moved");
  Put(u"\\To\\other.txt");
  EXPECT_EQ(Command(FILE_CUT, u"\\From", kOddName), 0);
  EXPECT_EQ(Clipboard(), u"\\From\\" + kOddName);
  EXPECT_EQ(ClipboardMode(), 2);
  EXPECT_TRUE(Exists(u"\\From\\" + kOddName)) << "cutting alone moves nothing";

  EXPECT_EQ(Command(FILE_PASTE, u"\\To", u"other.txt"), FOLDER_RELOAD);
  EXPECT_FALSE(Exists(u"\\From\\" + kOddName));
  EXPECT_EQ(Content(u"\\To\\" + kOddName), "moved");
  EXPECT_EQ(ClipboardMode(), 0);
  EXPECT_EQ(Clipboard(), u"");
}

TEST_F(ExplorerTest, CopyOntoAnExistingFileAsksAndNoKeepsEverything) {
  Put(u"\\A\\same.txt", "new");
  Put(u"\\B\\same.txt", "old");
  Command(FILE_COPY, u"\\A", u"same.txt");
  // Left alone, the question answers its default, No, after its count-down.
  uint64_t before = Phone().Now();
  EXPECT_EQ(Command(FILE_PASTE, u"\\B", u"same.txt"), FOLDER_RELOAD);
  EXPECT_GE(Phone().Now() - before, 10000u) << "the question was not asked";
  EXPECT_EQ(Content(u"\\B\\same.txt"), "old");
  EXPECT_EQ(Content(u"\\A\\same.txt"), "new");
  EXPECT_EQ(ClipboardMode(), 1);
  EXPECT_EQ(Clipboard(), u"\\A\\same.txt");

  // Yes (the left soft key) overwrites and empties the clipboard.
  Command(FILE_PASTE, u"\\B", u"same.txt", {{1000, Tap(VK_TSOFT1)}});
  EXPECT_EQ(Content(u"\\B\\same.txt"), "new");
  EXPECT_EQ(ClipboardMode(), 0);
}

TEST_F(ExplorerTest, CopyIntoItsOwnFolderNeverDestroysTheFile) {
  Put(u"\\A\\same.txt", "keep");
  Command(FILE_COPY, u"\\A", u"same.txt");
  Command(FILE_PASTE, u"\\A", u"same.txt", {{1000, Tap(VK_TSOFT1)}});
  EXPECT_EQ(Content(u"\\A\\same.txt"), "keep");
  EXPECT_EQ(ClipboardMode(), 1) << "a failed paste keeps the clipboard";
}

TEST_F(ExplorerTest, PasteShortcutMakesALinkToTheQuotedPath) {
  Put(u"\\Docs\\" + kOddName);
  Put(u"\\Temp\\x.txt");
  Command(FILE_COPY, u"\\Docs", kOddName);
  EXPECT_EQ(Command(FILE_PASTE_SHORTCUT, u"\\Temp", u"x.txt"), FOLDER_RELOAD);
  std::u16string target;
  OnPhone([&] {
    WCHAR found[MAX_PATH] = {};
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(u"\\Temp\\*.lnk", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    FindClose(find);
    std::u16string link = std::u16string(u"\\Temp\\") + data.cFileName;
    EXPECT_TRUE(link == u"\\Temp\\" + kOddName + u".lnk" || link == u"\\Temp\\Budget 100% & 'Q' %s.lnk") << ToUtf8(link);
    ASSERT_TRUE(SHGetShortcutTarget(link.c_str(), found, MAX_PATH));
    target = found;
  });
  EXPECT_EQ(target, u"\"\\Docs\\" + kOddName + u"\"");
  EXPECT_EQ(ClipboardMode(), 0);
}

// A folder so deep that a pasted file's path would not fit: each paste fails with its box and
// makes nothing, neither at the cut path nor elsewhere; the file and the clipboard stay.
TEST_F(ExplorerTest, APasteWhosePathDoesNotFitFailsWithItsBoxAndMakesNoFile) {
  const std::u16string deep = u"\\" + std::u16string(250, u'd');
  Put(u"\\Docs\\report.txt", "kept");
  OnPhone([&] { CreateDirectoryW(deep.c_str(), nullptr); });
  for (int command : {FILE_COPY, FILE_CUT}) {
    Command(command, u"\\Docs", u"report.txt");
    for (int paste : {FILE_PASTE, FILE_PASTE_SHORTCUT}) {
      uint64_t before = Phone().Now();
      EXPECT_EQ(Command(paste, deep, u""), FOLDER_RELOAD);
      EXPECT_GE(Phone().Now() - before, 10000u) << "the failure was not told";
    }
    EXPECT_EQ(Content(u"\\Docs\\report.txt"), "kept");
    EXPECT_EQ(ClipboardMode(), command == FILE_COPY ? 1 : 2) << "a failed paste keeps the clipboard";
  }
  int made = 0;
  OnPhone([&] {
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((deep + u"\\*").c_str(), &found);
    for (BOOL more = find != INVALID_HANDLE_VALUE; more; more = FindNextFileW(find, &found)) ++made;
    if (find != INVALID_HANDLE_VALUE) FindClose(find);
  });
  EXPECT_EQ(made, 0);
}

TEST_F(ExplorerTest, DeleteAsksFirst) {
  Put(u"\\Del\\" + kOddName);
  uint64_t before = Phone().Now();
  EXPECT_EQ(Command(FILE_DELETE, u"\\Del", kOddName), 0) << "left alone the answer is No";
  EXPECT_GE(Phone().Now() - before, 10000u);
  EXPECT_TRUE(Exists(u"\\Del\\" + kOddName));

  EXPECT_EQ(Command(FILE_DELETE, u"\\Del", kOddName, {{1000, Tap(VK_TSOFT1)}}), FOLDER_RELOAD);
  EXPECT_FALSE(Exists(u"\\Del\\" + kOddName));
}

TEST_F(ExplorerTest, CommandsWithoutASelectedItemDoNothing) {
  EXPECT_EQ(Command(FILE_COPY, u"\\Empty", u""), 0);
  EXPECT_EQ(ClipboardMode(), 0);
  EXPECT_EQ(Command(FILE_PASTE, u"\\Empty", u""), 0) << "nothing to paste";
  EXPECT_EQ(Command(FILE_DELETE, u"\\Empty", u""), 0);
}

}  // namespace
}  // namespace kel::test
