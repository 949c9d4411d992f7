// SHGetFileInfo: display and type names, attributes, and icons from modules, shortcuts and the
// shell's own pictures.
#include <string>

#include "device_test.h"
#include "gdi/gdi_state.h"
#include "gdi/icons.h"
#include "pixel_hash.h"
#include "shell/file_icons.h"
#include <kel/sim/install.h>
#include <windows.h>
#include "test_modules.h"

namespace kel::test {
namespace {

// Asks SHGetFileInfo about a small set of files, registry entries and shortcuts that the fixture
// lays out afresh for each test. Names, type names and attribute flags are compared directly.
// Icons are compared by their pixels: the centre pixel against the colour of the test program's
// own icon, or a hash of the whole image against what DrawShellPicture draws for the expected
// kind. The icon tests go through IconOf, which asks for the icon, takes its image from the GDI
// state, destroys the handle and hands back iIcon as the kind.
constexpr uint32_t kProgramIconColour = 0xFF00C000u;  // testprog.exe's icon resource

// A null name sets the key's default value, which is how the fixture ties an extension to its
// class and the class to its type name. A failed ASSERT leaves only this helper, so the caller
// goes on to its next line.
void SetText(HKEY root, const char16_t* key, const char16_t* name, const std::u16string& text) {
  HKEY k;
  ASSERT_EQ(RegCreateKeyExW(root, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr), ERROR_SUCCESS);
  // The size is in bytes and counts the terminator: "txtfile" has 7 characters, so (7 + 1) * 2 =
  // 16.
  RegSetValueExW(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                 static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
  RegCloseKey(k);
}

// The target is a command line rather than a bare path, so callers quote a path with spaces and
// may add arguments after it. Both strings are copied because the call takes writable pointers.
void Shortcut(const char16_t* path, const char16_t* target) {
  std::u16string p(path), t(target);
  ASSERT_TRUE(SHCreateShortcut(p.data(), t.data()));
}

class FileInfoTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    // Registered as a function with no icon resource given, so it stands for a program that must
    // fall back on the shell's program picture.
    Phone().RegisterProgram(u"\\Windows\\plain.exe", [](HINSTANCE, LPWSTR) { return 0; });
    ASSERT_TRUE(sim::InstallFile(Phone(), "testprog.exe", kTestProgram));
    // The documents hold a single letter, so a type or picture can come only from the name, not
    // from the contents.
    ASSERT_TRUE(sim::PutFile(Phone(), u"\\My Documents\\Report.txt", "x"));
    ASSERT_TRUE(sim::PutFile(Phone(), u"\\My Documents\\Song.xyz", "x"));
    ASSERT_TRUE(sim::PutFile(Phone(), u"\\My Documents\\noext", "x"));
    for (const char16_t* f : {u"\\My Documents\\a.jpg", u"\\My Documents\\a.mp3", u"\\My Documents\\a.htm"})
      ASSERT_TRUE(sim::PutFile(Phone(), f, "x"));
    // The type name takes two lookups: .txt leads to txtfile, whose default value is "Text
    // Document". Nothing is set here for .xyz, which is why its expected type is built from the
    // extension.
    SetText(HKEY_CLASSES_ROOT, u".txt", nullptr, u"txtfile");
    SetText(HKEY_CLASSES_ROOT, u"txtfile", nullptr, u"Text Document");
    SetText(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Shell\\Rai\\:MSTest", u"1",
            u"\"\\Program Files\\Test\\testprog.exe\" -x");
    // Three shortcut forms follow: a quoted path with an argument, a :name that is looked up under
    // the Rai key set above, and a quoted document.
    Shortcut(u"\\Windows\\Start Menu\\Tool.lnk", u"\"\\Program Files\\Test\\testprog.exe\" 5");
    Shortcut(u"\\Windows\\Start Menu\\Command.lnk", u":MSTest");
    Shortcut(u"\\Windows\\Start Menu\\Song.lnk", u"\"\\My Documents\\a.mp3\"");
    // The two point at each other, and the first is made before its target exists, so creating a
    // shortcut must not depend on the target.
    Shortcut(u"\\Windows\\Start Menu\\Loop1.lnk", u"\"\\Windows\\Start Menu\\Loop2.lnk\"");
    Shortcut(u"\\Windows\\Start Menu\\Loop2.lnk", u"\"\\Windows\\Start Menu\\Loop1.lnk\"");
  }

  // The picture of the icon SHGetFileInfo gives for path, and its kind.
  Surface IconOf(const char16_t* path, UINT flags, int* kind) {
    SHFILEINFO info{};
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(SHGetFileInfo(path, 0, &info, sizeof(info), SHGFI_ICON | flags)) << ToUtf8(path);
    *kind = info.iIcon;
    // The image has to be taken before DestroyIcon, as the handle names nothing afterwards. An
    // icon that is not found gives an empty Surface, which the size or hash checks of the callers
    // then report.
    auto icon = FindIcon(*GdiPtr(), info.hIcon);
    Surface s = icon ? icon->image : Surface();
    DestroyIcon(info.hIcon);
    return s;
  }
};

TEST_F(FileInfoTest, NamesTypesAndAttributesAsThePhoneShowsThem) {
  struct Case {
    const char16_t* path;
    const char16_t* name;
    const char16_t* type;
    DWORD attributes;
  } cases[] = {
      {u"\\Windows\\Start Menu", u"Start Menu", u"Folder", SFGAO_FOLDER | SFGAO_FILESYSTEM},
      {u"\\Windows\\Start Menu\\", u"Start Menu", u"Folder", SFGAO_FOLDER | SFGAO_FILESYSTEM},
      {u"\\Windows\\Start Menu\\Tool.lnk", u"Tool", u"Shortcut", SFGAO_LINK | SFGAO_FILESYSTEM},
      {kTestProgram, u"testprog", u"Application", SFGAO_FILESYSTEM},
      {u"\\My Documents\\Report.txt", u"Report.txt", u"Text Document", SFGAO_FILESYSTEM},
      {u"\\My Documents\\Song.xyz", u"Song.xyz", u"XYZ File", SFGAO_FILESYSTEM},
      {u"\\My Documents\\noext", u"noext", u"File", SFGAO_FILESYSTEM},
  };
  // Shortcuts and programs lose their extension in the display name while documents keep it.
  // Without a registered type, Song.xyz becomes "XYZ File" and a name with no extension just
  // "File". Attributes are compared for equality, so an extra flag fails as well as a missing one.
  for (const Case& c : cases) {
    SHFILEINFO info{};
    ASSERT_TRUE(SHGetFileInfo(c.path, 0, &info, sizeof(info), SHGFI_DISPLAYNAME | SHGFI_TYPENAME | SHGFI_ATTRIBUTES))
        << ToUtf8(c.path);
    EXPECT_EQ(std::u16string(info.szDisplayName), c.name) << ToUtf8(c.path);
    EXPECT_EQ(std::u16string(info.szTypeName), c.type) << ToUtf8(c.path);
    EXPECT_EQ(info.dwAttributes, c.attributes) << ToUtf8(c.path);
    EXPECT_FALSE(info.hIcon) << "no icon unless asked";
  }
}

TEST_F(FileInfoTest, ModulesShowTheirIconResourceAndShortcutsTheirTargets) {
  const int small = GetSystemMetrics(SM_CXSMICON), large = GetSystemMetrics(SM_CXICON);
  // All three paths end at the same program: directly, through a command line with an argument,
  // and through the :MSTest registry entry.
  for (const char16_t* path : {kTestProgram, u"\\Windows\\Start Menu\\Tool.lnk", u"\\Windows\\Start Menu\\Command.lnk"}) {
    int kind = -1;
    Surface s = IconOf(path, SHGFI_SMALLICON, &kind);
    // Fatal, because the next line indexes the middle row and column and needs an image of the
    // expected size.
    ASSERT_EQ(s.width, small) << ToUtf8(path);
    EXPECT_EQ(s.Row(small / 2)[small / 2], kProgramIconColour) << ToUtf8(path);
    EXPECT_EQ(kind, KEL_SHELL_ICON_PROGRAM);
  }
  int kind = -1;
  // Without SHGFI_SMALLICON the same call gives the large icon.
  EXPECT_EQ(IconOf(kTestProgram, 0, &kind).width, large);
}

TEST_F(FileInfoTest, EverythingElseShowsTheShellsPictureOfItsKind) {
  struct Case {
    const char16_t* path;
    ShellPicture kind;
  } cases[] = {
      {u"\\Windows\\Start Menu", ShellPicture::Folder},
      {u"\\My Documents\\Report.txt", ShellPicture::Document},
      {u"\\My Documents\\a.jpg", ShellPicture::Picture},
      {u"\\My Documents\\a.mp3", ShellPicture::Sound},
      {u"\\Windows\\Start Menu\\Song.lnk", ShellPicture::Sound},  // a shortcut to a document
      {u"\\My Documents\\a.htm", ShellPicture::Web},
      {u"\\Windows\\plain.exe", ShellPicture::Program},  // a program without an icon
      {u"\\Windows\\Start Menu\\Loop1.lnk", ShellPicture::Program},  // a loop ends
  };
  const int small = GetSystemMetrics(SM_CXSMICON);
  for (const Case& c : cases) {
    int kind = -1;
    Surface s = IconOf(c.path, SHGFI_SMALLICON, &kind);
    // The index in iIcon is the numeric value of ShellPicture, so reordering that enum changes
    // what programs receive.
    EXPECT_EQ(kind, static_cast<int>(c.kind)) << ToUtf8(c.path);
    EXPECT_EQ(HashText(PixelHash(s)), HashText(PixelHash(DrawShellPicture(c.kind, small)))) << ToUtf8(c.path);
  }
  // The six pictures differ from each other.
  for (int a = 0; a < 6; ++a)
    for (int b = a + 1; b < 6; ++b)
      EXPECT_NE(PixelHash(DrawShellPicture(ShellPicture(a), small)), PixelHash(DrawShellPicture(ShellPicture(b), small)));
}

TEST_F(FileInfoTest, AModuleIconFollowsItsFile) {
  // The icon is read once per file; a program written again shows what the new file holds.
  const char16_t* path = u"\\Program Files\\Test\\swapped.exe";
  const int small = GetSystemMetrics(SM_CXSMICON);
  const uint64_t program = PixelHash(DrawShellPicture(ShellPicture::Program, small));
  int kind = -1;
  // The second round puts the program back over the library, so a remembered "no icon" must give
  // way just as a remembered icon does.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(sim::InstallFile(Phone(), "testprog.exe", path));
    EXPECT_EQ(IconOf(path, SHGFI_SMALLICON, &kind).Row(small / 2)[small / 2], kProgramIconColour) << round;
    // Asked again with the file unchanged, so an answer kept from the first call must equal the
    // one read from the file.
    EXPECT_EQ(IconOf(path, SHGFI_SMALLICON, &kind).Row(small / 2)[small / 2], kProgramIconColour) << round;
    ASSERT_TRUE(sim::InstallFile(Phone(), "testlib.dll", path));  // a module without an icon
    EXPECT_EQ(PixelHash(IconOf(path, SHGFI_SMALLICON, &kind)), program) << round;
  }
  ASSERT_TRUE(DeleteFileW(path));
  SHFILEINFO info{};
  // Once the file is deleted the call fails, even though its icon was asked for moments before.
  EXPECT_EQ(SHGetFileInfo(path, 0, &info, sizeof(info), SHGFI_ICON | SHGFI_SMALLICON), 0u);
}

TEST_F(FileInfoTest, MissingFilesAndBadCallsGiveNothing) {
  SHFILEINFO info{};
  EXPECT_EQ(SHGetFileInfo(u"\\My Documents\\gone.txt", 0, &info, sizeof(info), SHGFI_DISPLAYNAME), 0u);
  // With the attributes given, the file need not exist.
  ASSERT_NE(SHGetFileInfo(u"\\My Documents\\gone.jpg", FILE_ATTRIBUTE_NORMAL, &info, sizeof(info),
                          SHGFI_USEFILEATTRIBUTES | SHGFI_DISPLAYNAME | SHGFI_SYSICONINDEX),
            0u);
  EXPECT_EQ(std::u16string(info.szDisplayName), u"gone.jpg");
  // SHGFI_SYSICONINDEX alone fills in the index, here from the .jpg extension since there is no
  // file to look at.
  EXPECT_EQ(info.iIcon, KEL_SHELL_ICON_PICTURE);
  EXPECT_EQ(SHGetFileInfo(nullptr, 0, &info, sizeof(info), SHGFI_DISPLAYNAME), 0u);
  EXPECT_EQ(SHGetFileInfo(kTestProgram, 0, nullptr, sizeof(info), SHGFI_DISPLAYNAME), 0u);
  // A structure size 4 bytes short is refused, as are the null path and the null structure above.
  EXPECT_EQ(SHGetFileInfo(kTestProgram, 0, &info, sizeof(info) - 4, SHGFI_DISPLAYNAME), 0u);
  // The backslash and 300 letters make 301 characters, more than the 260 of MAX_PATH.
  std::u16string longPath = u"\\" + std::u16string(300, u'a');
  EXPECT_EQ(SHGetFileInfo(longPath.c_str(), 0, &info, sizeof(info), SHGFI_DISPLAYNAME), 0u);
}

}  // namespace
}  // namespace kel::test
