// The package format: what is written reads back, and a package that is damaged, truncated,
// oversized or names anything outside its folder is refused as a whole.
#include <gtest/gtest.h>

#include <functional>

#include <package_format.h>

namespace kel::test {
namespace {

using package::Contents;
using package::Error;

// A valid package for the tests to spoil. Their cases change files[1], files[2] and shortcuts[0]
// by position, so the order here must stay.
Contents Sample() {
  Contents c;
  c.name = u"Test Program";
  c.folder = u"\\Program Files\\Test";
  c.setup = u"testsetup.dll";
  // The length is given because the bytes contain a zero, at which a plain literal would end: 7F,
  // E, L, F, 0, 1, 2 make seven. The literal is split after \x7F because the E would otherwise be
  // read as another hex digit. The other files add a run of bytes above 0x7F and a file with no
  // bytes at all.
  c.files = {{u"testsetup.dll", std::string("\x7F" "ELF\0\1\2", 7)},
             {u"data.txt", "hello"},
             {u"skins\\Blue\\bar20.png", std::string(300, '\x89')},
             {u"empty.txt", ""}};
  c.shortcuts = {{package::kFolderStartUp, u"Test StartUP.lnk", u"data.txt", u"StartUp"}};
  return c;
}

// Reads a package for its error alone. Going through here also checks, for each refusal, that
// nothing was handed out: a caller must not find half a package beside an error.
Error Read(const std::string& bytes) {
  package::Package p;
  const Error e = package::ReadPackage(bytes, &p);
  if (e != Error::None) {
    EXPECT_TRUE(p.files.empty() && p.name.empty());
  }
  return e;
}

// Overwrites four bytes in place, lowest first: 1000000 is 0x000F4240 and becomes 40 42 0F 00. The
// string must already reach to offset + 4.
void PutU32(std::string* bytes, size_t offset, uint32_t v) {
  for (size_t i = 0; i < 4; ++i) (*bytes)[offset + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

TEST(PackageFormat, ReadsBackWhatWasWritten) {
  const Contents c = Sample();
  const std::string bytes = package::WritePackage(c);
  package::Package p;
  ASSERT_EQ(package::ReadPackage(bytes, &p), Error::None);
  EXPECT_EQ(p.name, c.name);
  EXPECT_EQ(p.folder, c.folder);
  EXPECT_EQ(p.setup, c.setup);
  // Fatal, since the loop below indexes both lists by the same number.
  ASSERT_EQ(p.files.size(), c.files.size());
  for (size_t i = 0; i < c.files.size(); ++i) {
    EXPECT_EQ(p.files[i].path, c.files[i].path);
    EXPECT_EQ(p.files[i].bytes, c.files[i].bytes);
  }
  EXPECT_EQ(p.shortcuts, c.shortcuts);
  // The checksum is the common CRC-32.
  EXPECT_EQ(package::Crc32("123456789"), 0xCBF43926u);
}

TEST(PackageFormat, EveryTruncationAndEveryFlippedBitIsRefused) {
  const std::string bytes = package::WritePackage(Sample());
  // Runs from nothing at all to one byte short. Any error will do, since the check that catches a
  // cut depends on where it falls.
  for (size_t size = 0; size < bytes.size(); ++size)
    EXPECT_NE(Read(bytes.substr(0, size)), Error::None) << "cut to " << size;
  EXPECT_EQ(Read(bytes.substr(0, 40)), Error::Truncated);
  // A surplus byte is refused too, so the length has to match exactly and not merely suffice.
  EXPECT_EQ(Read(bytes + '\0'), Error::Damaged);
  for (size_t i = 0; i < bytes.size(); ++i) {
    for (int bit = 0; bit < 8; ++bit) {
      std::string damaged = bytes;
      // Flips a single bit: with bit 3 the mask is 8, so 0x41 becomes 0x49.
      damaged[i] = static_cast<char>(damaged[i] ^ (1 << bit));
      // Fatal, so that a broken check stops at its first byte and bit and does not report eight
      // failures for each byte.
      ASSERT_NE(Read(damaged), Error::None) << "byte " << i << " bit " << bit;
    }
  }
}

TEST(PackageFormat, TheHeaderIsCheckedBeforeAnythingIsRead) {
  const std::string good = package::WritePackage(Sample());
  // Each case changes one header field by its offset: the mark at 0, version at 4, flags at 6,
  // number of files at 8, number of shortcuts at 12, size of the list at 16 and size of the data
  // at 20. The two list sizes show the order of the checks: 0x7FFFFFFF is over the limit and gives
  // TooLarge, while 100000 is allowed but longer than the package and gives Truncated.
  struct Case {
    const char* what;
    std::function<void(std::string*)> change;
    Error error;
  } cases[] = {
      {"another file", [](std::string* b) { (*b)[0] = 'M'; }, Error::NotAPackage},
      {"a later version", [](std::string* b) { (*b)[4] = 2; }, Error::NewerVersion},
      {"version 0", [](std::string* b) { (*b)[4] = 0; }, Error::Damaged},
      {"unknown flags", [](std::string* b) { (*b)[6] = 1; }, Error::Damaged},
      {"a list of 2 GB", [](std::string* b) { PutU32(b, 16, 0x7FFFFFFFu); }, Error::TooLarge},
      {"data of 4 GB", [](std::string* b) { PutU32(b, 20, 0xFFFFFFFFu); }, Error::TooLarge},
      {"a million files", [](std::string* b) { PutU32(b, 8, 1000000); }, Error::TooLarge},
      {"more shortcuts than allowed", [](std::string* b) { PutU32(b, 12, package::kMaxShortcuts + 1); },
       Error::TooLarge},
      {"a list that claims more than there is", [](std::string* b) { PutU32(b, 16, 100000); }, Error::Truncated},
  };
  for (const Case& c : cases) {
    std::string bytes = good;
    c.change(&bytes);
    // The checksums are not made to fit the change. An answer such as TooLarge or NewerVersion
    // therefore shows that the field was judged before the damage was noticed.
    EXPECT_EQ(Read(bytes), c.error) << c.what;
  }
}

TEST(PackageFormat, NamesThePhoneDoesNotAllowAreRefused) {
  // Each case changes a fresh Sample() before it is written. "TestSetup.DLL" counts as the same
  // file as "testsetup.dll", because the phone's names ignore case, and "data.txt\bar20.png" would
  // need data.txt to be a folder and a file at once.
  struct Case {
    const char* what;
    std::function<void(Contents*)> change;
  } cases[] = {
      {"a parent folder", [](Contents* c) { c->files[1].path = u"..\\Windows\\shell32.exe"; }},
      {"a parent folder inside", [](Contents* c) { c->files[1].path = u"skins\\..\\..\\..\\Windows\\x.exe"; }},
      {"dots alone", [](Contents* c) { c->files[1].path = u"...\\x"; }},
      {"an absolute path", [](Contents* c) { c->files[1].path = u"\\Windows\\shell32.exe"; }},
      {"a drive", [](Contents* c) { c->files[1].path = u"C:\\x.txt"; }},
      {"a forward slash", [](Contents* c) { c->files[1].path = u"a/../../x"; }},
      {"an empty part", [](Contents* c) { c->files[1].path = u"skins\\\\x.txt"; }},
      {"a trailing backslash", [](Contents* c) { c->files[1].path = u"skins\\"; }},
      {"an empty name", [](Contents* c) { c->files[1].path = u""; }},
      {"a wildcard", [](Contents* c) { c->files[1].path = u"data*.txt"; }},
      {"a control character", [](Contents* c) { c->files[1].path = u"data\x01.txt"; }},
      {"half a surrogate pair", [](Contents* c) { c->files[1].path = u"data\xD800.txt"; }},
      {"a path too long for the phone", [](Contents* c) { c->files[1].path = std::u16string(240, u'a'); }},
      {"the same file twice", [](Contents* c) { c->files[1].path = u"TestSetup.DLL"; }},
      {"a file where a folder must be", [](Contents* c) { c->files[2].path = u"data.txt\\bar20.png"; }},
      {"a folder outside Program Files", [](Contents* c) { c->folder = u"\\Windows\\Test"; }},
      {"Program Files itself", [](Contents* c) { c->folder = u"\\Program Files"; }},
      {"a relative folder", [](Contents* c) { c->folder = u"Program Files\\Test"; }},
      {"a folder that climbs out", [](Contents* c) { c->folder = u"\\Program Files\\..\\Windows"; }},
      {"a program name with a backslash", [](Contents* c) { c->name = u"Test\\..\\Other"; }},
      {"no program name", [](Contents* c) { c->name = u""; }},
      {"a setup library not in the package", [](Contents* c) { c->setup = u"other.dll"; }},
      {"a setup library that is no library", [](Contents* c) { c->setup = u"data.txt"; }},
      {"a shortcut to the Windows folder", [](Contents* c) { c->shortcuts[0].folder = 36; }},
      {"a shortcut name that climbs out", [](Contents* c) { c->shortcuts[0].name = u"..\\..\\x.lnk"; }},
      {"a shortcut that is no shortcut", [](Contents* c) { c->shortcuts[0].name = u"Test.exe"; }},
      {"a shortcut to a file not in the package", [](Contents* c) { c->shortcuts[0].target = u"\\Windows\\x.exe"; }},
      {"a shortcut's parameters over two lines", [](Contents* c) { c->shortcuts[0].parameters = u"a\nb"; }},
      {"the same shortcut twice", [](Contents* c) { c->shortcuts.push_back(c->shortcuts[0]); }},
  };
  for (const Case& c : cases) {
    Contents contents = Sample();
    c.change(&contents);
    // The package is written after the change, so its checksums fit and the refusal comes from the
    // names. WritePackage therefore has to write bad names without complaint, leaving the
    // judgement to ReadPackage.
    EXPECT_EQ(Read(package::WritePackage(contents)), Error::BadName) << c.what;
  }
  // The same shortcut name in another folder is another shortcut.
  Contents twoFolders = Sample();
  twoFolders.shortcuts.push_back(twoFolders.shortcuts[0]);
  // Only the folder differs from the "same shortcut twice" case, so a shortcut is identified by
  // folder and name together.
  twoFolders.shortcuts[1].folder = package::kFolderPrograms;
  EXPECT_EQ(Read(package::WritePackage(twoFolders)), Error::None);
}

}  // namespace
}  // namespace kel::test
