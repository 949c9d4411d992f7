// The phone's package installer: the setup library's hooks in the platform's order around the
// files, the record it keeps and the removal it allows, what a refused, cancelled or failed
// installation leaves (nothing), and Kelvane's own package as the build makes it.
#include <algorithm>
#include <fstream>
#include <iterator>

#include <ce_setup.h>
#include <kel/sim/handset.h>
#include <kel/sim/install.h>
#include <kel/sim/install_kelvane.h>
#include <package_format.h>

#include "handset/installer.h"
#include "key_taps.h"
#include "phone_test.h"

namespace kel::test {
namespace {

// The package name, which is also the key for the installed record: ReadInstalledProgram and
// RemoveProgram are called with it.
constexpr char16_t kName[] = u"Test Program";
constexpr char16_t kFolder[] = u"\\Program Files\\Test";
constexpr char16_t kPackagePath[] = u"\\My Documents\\test.kpk";

// Reads the whole file as raw bytes. A file that can't be opened gives an empty string and no
// error. SetUp uses this to notice a missing library, and a phone file that isn't there simply
// compares as "".
std::string HostFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

package::Contents TestContents() {
  package::Contents c;
  c.name = kName;
  c.folder = kFolder;
  c.setup = u"testsetup.dll";
  // The order matters to the tests. SetUp looks at files[0], the refused package rewrites
  // files[1], and the record rebuilt in ARecordThatNamesOtherFilesRemovesNothing lists the same
  // three files.
  c.files = {{u"testsetup.dll", HostFile(std::filesystem::path(KEL_MODULE_DIR) / "testsetup.dll")},
             {u"data.txt", "the program's data"},
             {u"skins\\Blue\\bar20.png", "a picture"}};
  // Folder, link name, target and parameters. The target is given relative to the package's
  // folder, and the installed link holds the full path.
  c.shortcuts = {{package::kFolderStartUp, u"Test StartUP.lnk", u"data.txt", u"StartUp"}};
  return c;
}

// Drives the installer as a user would: PutPackage writes the package to the phone, Open starts
// the installer on it, and Answer checks which message box is up before pressing its key. The
// outcome is then read from three places: the phone's files, the installed-program record and the
// journal. The journal keeps growing through a test, so Steps returns everything since its start.
class InstallerTest : public PhoneTest {
 protected:
  void SetUp() override {
    PhoneTest::SetUp();
    // A fatal failure here keeps the test body from running, so an unbuilt library is reported
    // once and not as a string of odd installation results.
    ASSERT_FALSE(TestContents().files[0].bytes.empty()) << "testsetup.dll is not built";
  }

  // The path is the same each time, so a later package replaces the earlier one.
  void PutPackage(const std::string& bytes) { ASSERT_TRUE(sim::PutFile(Phone(), kPackagePath, bytes)); }
  // Opens the package as the shell does and runs until the installer waits for an answer or ends.
  void Open(const std::u16string& options = u"") {
    // Options stand in front of the path and must bring their own trailing space, as "/yes " does.
    // The path is quoted because "My Documents" contains a space.
    Phone().StartProcess(sim::kInstallerProgram, options + u"\"" + kPackagePath + u"\"");
    Phone().RunUntilIdle();
  }
  // The caption of the message box in front, empty when there is none.
  std::u16string Question() {
    // Looks at visibility as well as class, so a hidden dialog does not count as a question.
    for (const WindowInfo& w : TopLevelWindows(Phone()))
      if (w.className == u"Dialog" && w.visible) return w.title;
    return u"";
  }
  void Answer(const std::u16string& caption, BYTE key) {
    // Returns before the key is pressed when the caption is wrong, so an unexpected box is not
    // answered by mistake.
    ASSERT_EQ(Question(), caption);
    Press(key);
  }
  // Installs the test package, answering "Yes" to where it goes.
  void Install() {
    Open();
    Answer(u"Install", VK_TSOFT1);
    // Requires that no second box follows. Installing over an earlier installation asks again, so
    // that test calls Open and Answer itself.
    ASSERT_EQ(Question(), u"");
  }
  bool Exists(const std::u16string& path) {
    bool exists = false;
    // True for a folder as well as for a file, since both have attributes.
    OnPhone([&] { exists = GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; });
    return exists;
  }
  // A phone file's bytes, read from the host (the names the installer made are spelled as given).
  std::string ReadPhoneFile(const std::u16string& path) {
    // The leading backslash has to go: joined to RootDir, a path beginning with a slash would
    // replace it. "\Program Files\Test\data.txt" becomes "Program Files/Test/data.txt" below the
    // root.
    std::string relative = ToUtf8(path.substr(1));
    std::replace(relative.begin(), relative.end(), '\\', '/');
    return HostFile(Phone().RootDir() / relative);
  }
  bool Installed() {
    bool found = false;
    OnPhone([&] {
      sim::InstalledProgram p;
      // Tells only whether the record can be read, not whether the files are there.
      found = sim::ReadInstalledProgram(kName, &p);
    });
    return found;
  }
  // The hook lines of the journal and the installer's own, in order.
  std::vector<std::string> Steps() {
    std::vector<std::string> steps;
    for (const std::string& line : Phone().JournalLines()) {
      // Keeps the hook's name and the last word of the line. "debug hook " is 11 characters long,
      // so the name runs from 11 to the next space, and the last word comes with its own space:
      // "Install_Init" and " data=0". The fields between, such as first= and dir=, are dropped.
      if (line.rfind("debug hook ", 0) == 0) steps.push_back(line.substr(11, line.find(' ', 11) - 11) + line.substr(line.rfind(' ')));
      // The space after each word is part of the match. Without it "install" would also match
      // "install-refused", and "uninstall" would match "uninstall-incomplete", which is left out
      // here.
      if (line.rfind("install ", 0) == 0 || line.rfind("uninstall ", 0) == 0 || line.rfind("install-refused ", 0) == 0)
        steps.push_back(line.substr(0, line.find(' ')));
    }
    return steps;
  }
  // Stores the answer as a registry value named after the hook. It stays until it is overwritten,
  // so a test that goes on to another case must set it back.
  void SetHookAnswer(const char16_t* hook, DWORD answer) {
    OnPhone([&] {
      HKEY key;
      ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\TestSetup", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                nullptr),
                ERROR_SUCCESS);
      RegSetValueExW(key, hook, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&answer), sizeof(answer));
      RegCloseKey(key);
    });
  }
  // Nothing is left in the phone's temporary folder.
  bool TempIsEmpty() {
    bool empty = false;
    OnPhone([&] {
      WIN32_FIND_DATAW found;
      HANDLE search = FindFirstFileW(u"\\Temp\\*", &found);
      // A search that matches nothing fails, and that is what counts as empty. This relies on the
      // phone not listing "." and ".." as desktop Windows does.
      empty = search == INVALID_HANDLE_VALUE;
      // Only a search that succeeded has a handle to close.
      if (!empty) FindClose(search);
    });
    return empty;
  }
  // Checks the three traces of an installation: folder, shortcut and record. It can't be used
  // where the test made the folder beforehand.
  void ExpectNothingInstalled() {
    EXPECT_FALSE(Exists(kFolder));
    EXPECT_FALSE(Exists(u"\\Windows\\StartUp\\Test StartUP.lnk"));
    EXPECT_FALSE(Installed());
  }
};

TEST_F(InstallerTest, InstallsBetweenItsHooksAndRemovesWhatItInstalled) {
  PutPackage(package::WritePackage(TestContents()));
  Install();
  // Install_Init before any other file is there, Install_Exit after all of them, both with the
  // installer's window as parent.
  EXPECT_EQ(Steps(), (std::vector<std::string>{"Install_Init data=0", "install", "Install_Exit data=1"}));
  EXPECT_TRUE(Phone().JournalContains("debug hook Install_Init first=1 previous=0 dir=\\Program Files\\Test parent=1"));
  EXPECT_TRUE(Phone().JournalContains("install Test Program \\Program Files\\Test"));
  EXPECT_EQ(ReadPhoneFile(u"\\Program Files\\Test\\skins\\Blue\\bar20.png"), "a picture");
  EXPECT_EQ(ReadPhoneFile(u"\\Program Files\\Test\\data.txt"), "the program's data");
  OnPhone([] {
    WCHAR target[MAX_PATH] = {};
    EXPECT_TRUE(SHGetShortcutTarget(u"\\Windows\\StartUp\\Test StartUP.lnk", target, MAX_PATH));
    // The path is quoted because of its space, and the parameters follow outside the quotes.
    EXPECT_EQ(std::u16string(target), u"\"\\Program Files\\Test\\data.txt\" StartUp");
    sim::InstalledProgram p;
    ASSERT_TRUE(sim::ReadInstalledProgram(kName, &p));
    EXPECT_EQ(p.folder, kFolder);
    EXPECT_EQ(p.setup, u"\\Program Files\\Test\\testsetup.dll");
    // The setup library counts as an installed file, so it is removed with the others.
    EXPECT_EQ(p.files.size(), 3u);
    EXPECT_EQ(sim::InstalledProgramNames(), std::vector<std::u16string>{kName});
  });
  EXPECT_EQ(ForegroundClass(), u"HomeScreen");  // the installer's window has gone
  EXPECT_TRUE(TempIsEmpty());  // the setup library's working copy has gone too

  // A file of the user's own keeps its folder; everything the installation made goes.
  ASSERT_TRUE(sim::PutFile(Phone(), u"\\Program Files\\Test\\skins\\mine.txt", "mine"));
  OnPhone([] { EXPECT_TRUE(sim::RemoveProgram(HWND(), kName)); });
  const std::vector<std::string> steps = Steps();
  // Skips the installation's three steps. Uninstall_Init still sees the data file and
  // Uninstall_Exit no longer does, so the two hooks enclose the deletion.
  EXPECT_EQ(std::vector<std::string>(steps.begin() + 3, steps.end()),
            (std::vector<std::string>{"Uninstall_Init data=1", "uninstall", "Uninstall_Exit data=0"}));
  EXPECT_FALSE(Exists(u"\\Program Files\\Test\\data.txt"));
  EXPECT_FALSE(Exists(u"\\Program Files\\Test\\testsetup.dll"));
  // "Blue" is empty once its picture is deleted, so it goes, while "skins" stays for the sake of
  // mine.txt.
  EXPECT_FALSE(Exists(u"\\Program Files\\Test\\skins\\Blue"));
  EXPECT_FALSE(Exists(u"\\Windows\\StartUp\\Test StartUP.lnk"));
  EXPECT_TRUE(Exists(u"\\Program Files\\Test\\skins\\mine.txt"));
  EXPECT_FALSE(Installed());
  EXPECT_TRUE(TempIsEmpty());
}

TEST_F(InstallerTest, ARefusedPackageInstallsNothing) {
  const std::string good = package::WritePackage(TestContents());
  package::Contents escaping = TestContents();
  // Counted from \Program Files\Test, two steps up lead to the root, so this names
  // \Windows\data.txt. The loop checks for that file, and for one that climbed a single step.
  escaping.files[1].path = u"..\\..\\Windows\\data.txt";
  std::string flipped = good;
  // Changes one bit and leaves the length alone, so the size can't give the damage away.
  flipped[good.size() - 3] ^= 0x10;
  const struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"an empty file", ""},
      {"a text", "This is no package."},
      {"a truncated package", good.substr(0, good.size() / 2)},
      {"a damaged package", flipped},
      {"a package naming a file outside its folder", package::WritePackage(escaping)},
  };
  // The cases share one phone. Checking after each of them ties anything left behind to the
  // package that left it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PutPackage(c.bytes);
    Open();
    // "Installation" is the caption of the installer's failure notice, while its questions are
    // captioned "Install". Answer compares the whole caption, so the two can't be confused.
    Answer(u"Installation", VK_TSOFT1);
    EXPECT_EQ(Question(), u"");
    ExpectNothingInstalled();
    EXPECT_FALSE(Exists(u"\\Windows\\data.txt"));
    EXPECT_FALSE(Exists(u"\\Program Files\\data.txt"));
  }
  // No hook was called.
  EXPECT_EQ(Steps(), std::vector<std::string>(5, "install-refused"));
}

TEST_F(InstallerTest, ADeclinedCancelledOrTakenBackInstallationLeavesNothing) {
  PutPackage(package::WritePackage(TestContents()));
  Open();
  Answer(u"Install", VK_TSOFT2);  // not there
  ExpectNothingInstalled();
  // Declining comes before the first hook and before anything is journalled.
  EXPECT_TRUE(Steps().empty());

  SetHookAnswer(u"Install_Init", codeINSTALL_INIT_CANCEL);
  Install();
  ExpectNothingInstalled();
  // The hook's cancel ends the installation before the "install" step, and without a further
  // message box, as Install() checks.
  EXPECT_EQ(Steps(), std::vector<std::string>{"Install_Init data=0"});

  // The cancel from the previous part is still in the registry and would stop this installation
  // before Install_Exit.
  SetHookAnswer(u"Install_Init", codeINSTALL_INIT_CONTINUE);
  SetHookAnswer(u"Install_Exit", codeINSTALL_EXIT_UNINSTALL);
  Install();
  ExpectNothingInstalled();
  // The first entry is left from the cancelled attempt. Taking back at Install_Exit journals
  // "uninstall" but calls neither uninstall hook.
  EXPECT_EQ(Steps(), (std::vector<std::string>{"Install_Init data=0", "Install_Init data=0", "install",
                                               "Install_Exit data=1", "uninstall"}));
}

TEST_F(InstallerTest, AFileThatCannotBeWrittenTakesTheInstallationBack) {
  OnPhone([] {
    // The parent has to be made first, because CreateDirectoryW creates one level only.
    CreateDirectoryW(kFolder, nullptr);
    CreateDirectoryW(u"\\Program Files\\Test\\data.txt", nullptr);  // a folder where the file goes
  });
  PutPackage(package::WritePackage(TestContents()));
  Open();
  Answer(u"Install", VK_TSOFT1);
  // The second box reports the failure, after the question about where to install.
  Answer(u"Installation", VK_TSOFT1);
  // testsetup.dll stands before data.txt in the package. The program folder itself is not checked,
  // as the test made it and the data.txt folder is in it.
  EXPECT_FALSE(Exists(u"\\Program Files\\Test\\testsetup.dll"));
  EXPECT_FALSE(Exists(u"\\Program Files\\Test\\skins"));
  EXPECT_FALSE(Exists(u"\\Windows\\StartUp\\Test StartUP.lnk"));
  EXPECT_FALSE(Installed());
}

TEST_F(InstallerTest, InstallingAgainRemovesTheEarlierInstallationFirst) {
  PutPackage(package::WritePackage(TestContents()));
  Install();
  Open();
  Answer(u"Install", VK_TSOFT1);
  Answer(u"Install", VK_TSOFT1);  // installed already: remove it and install again
  // The whole removal, both its hooks included, comes before the second Install_Init. That hook
  // reports data=0 again, so the old files are gone by then.
  EXPECT_EQ(Steps(), (std::vector<std::string>{"Install_Init data=0", "install", "Install_Exit data=1",
                                               "Uninstall_Init data=1", "uninstall", "Uninstall_Exit data=0",
                                               "Install_Init data=0", "install", "Install_Exit data=1"}));
  // The hook is still told of the earlier installation, although its files have already been
  // removed.
  EXPECT_TRUE(Phone().JournalContains("debug hook Install_Init first=1 previous=1"));
  EXPECT_TRUE(Installed());
}

TEST_F(InstallerTest, AFileARunningProgramHoldsStaysUntilItIsRemovedAgain) {
  package::Contents c = TestContents();
  c.files.push_back({u"testprog.exe", HostFile(std::filesystem::path(KEL_MODULE_DIR) / "testprog.exe")});
  PutPackage(package::WritePackage(c));
  Install();
  const std::u16string program = u"\\Program Files\\Test\\testprog.exe";
  ASSERT_NE(Phone().StartProcess(program, u"wait"), 0u);  // runs ten seconds
  // Arranged before the call, because RemoveProgram shows its notice and returns only once that is
  // answered.
  TapKeys(Phone(), {VK_TSOFT1});                            // the notice that it stays
  OnPhone([] { EXPECT_FALSE(sim::RemoveProgram(HWND(), kName)); });
  EXPECT_TRUE(Phone().JournalContains("uninstall-incomplete Test Program"));
  EXPECT_TRUE(Exists(program));
  // One held file does not stop the rest from being removed.
  EXPECT_FALSE(Exists(u"\\Program Files\\Test\\data.txt"));
  EXPECT_FALSE(Exists(u"\\Windows\\StartUp\\Test StartUP.lnk"));
  OnPhone([&] {
    sim::InstalledProgram p;
    ASSERT_TRUE(sim::ReadInstalledProgram(kName, &p));
    // The record shrinks to what is still on the phone, so a second removal knows what is left to
    // do.
    EXPECT_EQ(p.files, std::vector<std::u16string>{program});
    EXPECT_EQ(p.setup, u"");  // its hooks have had their say
  });
  // Once the program has ended, removing it again finishes the work.
  Phone().RunFor(11'000);
  // No key is arranged this time: a removal that completes has nothing to tell.
  OnPhone([] { EXPECT_TRUE(sim::RemoveProgram(HWND(), kName)); });
  EXPECT_FALSE(Exists(kFolder));
  EXPECT_FALSE(Installed());
  const std::vector<std::string> steps = Steps();
  // Counted over both removals. The second finds no setup library in the record and calls no hook.
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "Uninstall_Init data=1"), 1);
}

TEST_F(InstallerTest, UnattendedItAnswersEveryQuestionWithYes) {
  PutPackage(package::WritePackage(TestContents()));
  // Nothing is pressed in this test, so a question left open would show in the next line.
  Open(u"/yes ");
  EXPECT_EQ(Question(), u"");
  EXPECT_TRUE(Installed());
  EXPECT_EQ(ReadPhoneFile(u"\\Program Files\\Test\\data.txt"), "the program's data");
}

TEST_F(InstallerTest, ARecordThatNamesOtherFilesRemovesNothing) {
  PutPackage(package::WritePackage(TestContents()));
  Install();
  ASSERT_TRUE(sim::PutFile(Phone(), u"\\My Documents\\keep.txt", "keep"));
  // Four ways to point outside: a plain foreign path, one that begins with the program's folder
  // and climbs out, a sibling folder whose name merely begins with "Test", and a climb out of the
  // StartUp folder. Comparing only the beginning of the text would let the last three through.
  const std::u16string strangers[] = {
      u"\\My Documents\\keep.txt",
      u"\\Program Files\\Test\\..\\..\\My Documents\\keep.txt",
      u"\\Program Files\\Testing\\keep.txt",
      u"\\Windows\\StartUp\\..\\..\\My Documents\\keep.txt",
  };
  for (const std::u16string& stranger : strangers) {
    OnPhone([&] {
      sim::InstalledProgram p;
      ASSERT_TRUE(sim::ReadInstalledProgram(kName, &p));
      // Only the last path contains "StartUp", so it goes into the shortcut list and the others
      // into the file list.
      std::vector<std::u16string>& list = stranger.find(u"StartUp") != std::u16string::npos ? p.shortcuts : p.files;
      list.push_back(stranger);
      ASSERT_TRUE(sim::WriteInstalledProgram(p));
    });
    // The removal refuses the record, and says so.
    TapKeys(Phone(), {VK_TSOFT1});
    // The record is refused as a whole: data.txt, which does belong to the program, stays as well.
    OnPhone([] { EXPECT_FALSE(sim::RemoveProgram(HWND(), kName)); });
    OnPhone([&] {
      sim::InstalledProgram p;
      // The refused record is dropped, so the loop has to write a good one before its next round.
      ASSERT_FALSE(sim::ReadInstalledProgram(kName, &p));
    });
    EXPECT_EQ(ReadPhoneFile(u"\\My Documents\\keep.txt"), "keep") << ToUtf8(stranger);
    EXPECT_TRUE(Exists(u"\\Program Files\\Test\\data.txt"));
    // The record as the installation wrote it.
    sim::InstalledProgram p;
    p.name = kName;
    p.folder = kFolder;
    p.setup = u"\\Program Files\\Test\\testsetup.dll";
    // Uses p.setup, so that must be assigned first.
    p.files = {p.setup, u"\\Program Files\\Test\\data.txt", u"\\Program Files\\Test\\skins\\Blue\\bar20.png"};
    p.shortcuts = {u"\\Windows\\StartUp\\Test StartUP.lnk"};
    OnPhone([&] { ASSERT_TRUE(sim::WriteInstalledProgram(p)); });
    ASSERT_TRUE(Installed());
  }
}

TEST_F(InstallerTest, KelvanesPackageHoldsTheProgramItsSetupAndDeploy) {
  const std::string bytes = HostFile(KEL_PACKAGE);
  package::Package p;
  ASSERT_EQ(package::ReadPackage(bytes, &p), package::Error::None);
  EXPECT_EQ(p.name, sim::kKelvaneAppName);
  EXPECT_EQ(p.folder, sim::kKelvaneFolder);
  EXPECT_EQ(p.setup, u"kel_setup.dll");
  // Both lists are sorted before they are compared, because a directory iterator gives no fixed
  // order.
  std::vector<std::u16string> paths;
  for (const auto& f : p.files) paths.push_back(f.path);
  std::vector<std::u16string> expected = {u"Kelvane.exe", u"kel_setup.dll"};
  const std::filesystem::path deploy = std::filesystem::path(KEL_SOURCE_DIR) / "deploy";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(deploy)) {
    // Folders are passed over, as the package names files only.
    if (!entry.is_regular_file()) continue;
    // Turns a host path into the package's form: deploy/skins/a.png becomes "skins\a.png".
    std::u16string relative = ToUtf16(entry.path().lexically_relative(deploy).string());
    std::replace(relative.begin(), relative.end(), u'/', u'\\');
    expected.push_back(relative);
  }
  // The gadgets are expected only when this build made them, so a build without them passes too.
  for (const char* gadget : {"Tockavel.dll", "Quesivo.dll"})
    if (std::filesystem::exists(std::filesystem::path(KEL_MODULE_DIR) / gadget))
      expected.push_back(u"gadgets\\" + ToUtf16(gadget));
  std::sort(paths.begin(), paths.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(paths, expected);
  // Only the copied paths were sorted, so p.files is still in package order and the program comes
  // first.
  EXPECT_EQ(p.files[0].bytes, HostFile(std::filesystem::path(KEL_MODULE_DIR) / "Kelvane.exe"));
  ASSERT_EQ(p.shortcuts.size(), 1u);
  EXPECT_EQ(p.shortcuts[0], (package::Shortcut{package::kFolderStartUp, u"Kelvane StartUP.lnk", u"Kelvane.exe", u"StartUp"}));
}

}  // namespace
}  // namespace kel::test
