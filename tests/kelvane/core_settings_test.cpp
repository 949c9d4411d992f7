// The settings store: its byte rules on the registry, the paths of the program's files, and
// every setting read at start-up with its default and its packed bits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/paths.h"
#include "core/settings.h"
#include "kelvane_test.h"

namespace kel::test {
namespace {

class SettingsTest : public KelvaneTest {};

// A text buffer that shows which code units a read touched.
struct Field {
  WCHAR units[12];
  Field() {
    for (WCHAR& u : units) u = u'#';
  }
  std::u16string Text() const { return std::u16string(units, 12); }
};

TEST_F(SettingsTest, TextsAreStoredWithoutTheirTerminator) {
  OnPhone([] {
    ASSERT_EQ(WriteSetting(u"name", REG_SZ, u"abc"), ERROR_SUCCESS);
    DWORD number = 0x1234;
    ASSERT_EQ(WriteSetting(u"count", REG_DWORD, &number), ERROR_SUCCESS);
    // Other types write nothing.
    EXPECT_EQ(WriteSetting(u"blob", REG_BINARY, u"x"), 0);
    HKEY key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, KEL_SETTINGS_KEY, 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD type = 0, size = 0;
    ASSERT_EQ(RegQueryValueExW(key, u"name", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(size, 6u);
    ASSERT_EQ(RegQueryValueExW(key, u"count", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(size, 4u);
    EXPECT_NE(RegQueryValueExW(key, u"blob", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    RegCloseKey(key);
  });
}

TEST_F(SettingsTest, ReadsFollowTheStoredTypeAndSize) {
  const std::u16string five = u"abcde";
  StoreText(u"fits", five);
  StoreText(u"long", five + u"f");
  StoreText(u"empty", u"");
  StoreNumber(u"number", 0x00420041);  // "AB" as two code units
  StoreSetting(u"multi", REG_MULTI_SZ, u"ab", 4);
  StoreSetting(u"binary", REG_BINARY, "xyz", 3);
  // Texts as other programs store them: with their terminating zero, or only that.
  StoreSetting(u"zero", REG_SZ, u"", 2);
  StoreSetting(u"terminated", REG_SZ, u"abcde", 12);
  StoreSetting(u"zeros", REG_SZ, u"ab\0", 8);
  StoreSetting(u"multizeros", REG_MULTI_SZ, u"a\0b\0", 10);
  struct Case {
    const char16_t* name;
    int maxChars;
    int result;
    std::u16string after;  // the 12 code units of the field after the read
  };
  const std::vector<Case> cases = {
      {u"fits", 5, 5, std::u16string(u"abcde") + u'\0' + u"######"},
      {u"fits", 8, 5, std::u16string(u"abcde") + u'\0' + u"######"},
      {u"long", 5, 0, u"############"},  // a longer text is not read at all
      {u"empty", 5, 0, std::u16string(1, u'\0') + u"###########"},
      {u"number", 5, 4, u"AB##########"},  // a number fills two code units, no terminator
      {u"multi", 5, 2, std::u16string(u"ab") + u'\0' + u"#########"},
      {u"binary", 5, 0, u"############"},
      {u"missing", 5, 0, u"############"},
      {u"fits", 0, 0, u"############"},  // a number field: texts are never read into it
      {u"zero", 5, 0, std::u16string(1, u'\0') + u"###########"},
      {u"terminated", 5, 5, std::u16string(u"abcde") + u'\0' + u"######"},
      {u"terminated", 4, 0, u"############"},
      {u"zeros", 5, 2, std::u16string(u"ab") + u'\0' + u"#########"},
      {u"multizeros", 5, 5, std::u16string(u"a\0b\0\0", 5) + u'\0' + u"######"},
  };
  for (const Case& c : cases) {
    Field field;
    int result = -1;
    OnPhone([&] { result = ReadSetting(c.name, REG_SZ, field.units, c.maxChars); });
    EXPECT_EQ(result, c.result) << ToUtf8(c.name) << " max " << c.maxChars;
    EXPECT_EQ(ToUtf8(field.Text()), ToUtf8(c.after)) << ToUtf8(c.name) << " max " << c.maxChars;
  }
  // A text stored under a number's name reads nothing into the number.
  DWORD value = 7;
  OnPhone([&] {
    EXPECT_EQ(ReadSetting(u"fits", REG_DWORD, &value, 0), 0);
    EXPECT_EQ(ReadSetting(u"empty", REG_DWORD, &value, 0), 0);
  });
  EXPECT_EQ(value, 7u);
}

TEST_F(SettingsTest, KeysAreCreatedOpenedAndMissedQuietly) {
  OnPhone([] {
    const WCHAR* sub = u"SOFTWARE\\Orvenna\\Kelvane\\Gadgets\\1";
    EXPECT_EQ(ReadRegValue(HKEY_CURRENT_USER, sub, u"name", REG_SZ, nullptr, 10), 0);
    ASSERT_EQ(WriteRegValue(HKEY_CURRENT_USER, sub, u"name", REG_SZ, u"Tockavel.dll"), ERROR_SUCCESS);
    WCHAR text[32] = {};
    EXPECT_EQ(ReadRegValue(HKEY_CURRENT_USER, sub, u"name", REG_SZ, text, 31), 12);
    EXPECT_EQ(ToUtf8(text), "Tockavel.dll");

    HKEY key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, sub, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    DWORD order = 3, read = 0;
    EXPECT_EQ(WriteKeyValue(key, u"order", REG_DWORD, &order), ERROR_SUCCESS);
    EXPECT_EQ(ReadKeyValue(key, u"order", REG_DWORD, &read, 0), 4);
    EXPECT_EQ(read, 3u);
    EXPECT_EQ(WriteKeyValue(key, u"blob", REG_BINARY, &order), 0);
    RegCloseKey(key);
    EXPECT_EQ(ReadKeyValue(HKEY(), u"order", REG_DWORD, &read, 0), 0);
    EXPECT_EQ(WriteKeyValue(HKEY(), u"order", REG_DWORD, &order), 0);

    DeleteSetting(u"nothing here");  // a missing value is no error
    DWORD one = 1;
    WriteSetting(u"epmode", REG_DWORD, &one);
    DeleteSetting(u"epmode");
    EXPECT_EQ(ReadSetting(u"epmode", REG_DWORD, &read, 0), 0);
  });
}

TEST_F(SettingsTest, PathsOfTheProgramsFiles) {
  struct Case {
    const char16_t* path;
    const char* folder;
    const char* file;
  };
  const Case cases[] = {
      {u"\\Program Files\\Kelvane\\Kelvane.exe", "\\Program Files\\Kelvane", "Kelvane.exe"},
      {u"\\Windows\\", "", ""},  // the trailing backslash is skipped and the first one cuts
      {u"Kelvane.exe", "Kelvane.exe", "Kelvane.exe"},
      {u"\\a", "", "a"},
      {u"", "", ""},
  };
  for (const Case& c : cases) {
    WCHAR folder[MAX_PATH];
    FolderOfPath(c.path, folder, MAX_PATH);
    EXPECT_EQ(ToUtf8(folder), c.folder) << ToUtf8(c.path);
    EXPECT_EQ(ToUtf8(FileNameOfPath(c.path)), c.file) << ToUtf8(c.path);
  }
  Phone().RunOnThread(
      [] {
        ComputeProgramFolder();
        return DWORD{0};
      },
      1000, u"\\Program Files\\Kelvane\\Kelvane.exe");
  EXPECT_EQ(ToUtf8(GetAppState()->programFolder), "\\Program Files\\Kelvane");
}

TEST_F(SettingsTest, AFreshInstallationReadsEveryDefault) {
  std::u16string documents;
  OnPhone([&] {
    WCHAR path[MAX_PATH] = {};
    SHGetSpecialFolderPath(HWND(), path, CSIDL_PERSONAL, FALSE);
    documents = path;
    ReadStartupSettings();
    HKEY key;
    // Defaults are never written back: the key is still absent.
    EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, KEL_SETTINGS_KEY, 0, KEY_READ, &key), ERROR_SUCCESS);
  });
  const AppState* app = GetAppState();
  EXPECT_FALSE(documents.empty());
  EXPECT_EQ(app->lockIdleSeconds, 0);  // no automatic lock
  EXPECT_EQ(app->lockHomeOnly + app->lockNotOnPower + app->saverKind + app->saverShowTray + app->saverNetworkInfo +
                app->saverGradient + app->saverImage,
            0);
  EXPECT_EQ(app->animation, 2);  // fade
  EXPECT_EQ(app->fade, 1);
  EXPECT_EQ(app->autohide, 8u);
  EXPECT_EQ(app->takeoverMode, 1);  // the deskbar
  EXPECT_EQ(app->fontSize, 0);
  EXPECT_EQ(ToUtf8(app->documentsFolder), ToUtf8(documents));
  EXPECT_EQ(app->entryMode, 0u);
  EXPECT_EQ(app->skinName[0] + app->langId[0] + app->iconSetName[0], 0);
  // Clock on tray, taskbar and deskbar, Start and Task captions, 12-hour clock, skinning on.
  EXPECT_EQ(app->generalSettings, 63u);
  // The launcher hotkey shows plugins on the deskbar, Back shows gadgets.
  EXPECT_EQ(app->deskbarBehavior, 0x00020001u);
  EXPECT_EQ(app->charsetSetting, 0u);
}

TEST_F(SettingsTest, PackedNumbersAndTheirLowBytes) {
  struct Case {
    const char16_t* name;
    DWORD stored;
    std::function<void(const AppState*)> check;
  };
  const std::vector<Case> cases = {
      {u"animation", 0x00000201, [](const AppState* a) { EXPECT_EQ(a->animation, 1); EXPECT_EQ(a->fade, 0); }},
      {u"animation", 0x00000102, [](const AppState* a) { EXPECT_EQ(a->animation, 2); EXPECT_EQ(a->fade, 1); }},
      {u"fontsize", 7, [](const AppState* a) { EXPECT_EQ(a->fontSize, 2); }},
      {u"fontsize", 0x0301, [](const AppState* a) { EXPECT_EQ(a->fontSize, 1); }},
      {u"on_homescreen", 0x0503, [](const AppState* a) { EXPECT_EQ(a->takeoverMode, 3); }},
      {u"autohide", 0x10000, [](const AppState* a) { EXPECT_EQ(a->autohide, 0x10000u); }},
      {u"autokeylock", 0x0011003C,
       [](const AppState* a) {
         // After 60 idle seconds, only on the home screen, with the analog clock.
         EXPECT_EQ(a->lockIdleSeconds, 60);
         EXPECT_EQ(a->lockHomeOnly, 1);
         EXPECT_EQ(a->lockNotOnPower, 0);
         EXPECT_EQ(a->saverKind, 3);
       }},
      {u"autokeylock", 0x01FA0000 | 180,
       [](const AppState* a) {
         EXPECT_EQ(a->lockIdleSeconds, 180);
         EXPECT_EQ(a->lockHomeOnly, 0);
         EXPECT_EQ(a->lockNotOnPower, 1);
         EXPECT_EQ(a->saverKind, 2);  // the digital clock wins over the analog one
         EXPECT_EQ(a->saverShowTray + a->saverGradient + a->saverImage + a->saverNetworkInfo, 4);
       }},
      {u"autokeylock", 0x001C0000, [](const AppState* a) { EXPECT_EQ(a->saverKind, 1); }},  // blank wins
      {u"general_settings", 0, [](const AppState* a) { EXPECT_EQ(a->generalSettings, 0u); }},
      {u"deskbar_behavior", 0x00010002, [](const AppState* a) { EXPECT_EQ(a->deskbarBehavior, 0x00010002u); }},
      {u"charset", 4, [](const AppState* a) { EXPECT_EQ(a->charsetSetting, 4u); }},
  };
  for (const Case& c : cases) {
    ResetAppState();
    StoreNumber(c.name, c.stored);
    OnPhone([] { ReadStartupSettings(); });
    SCOPED_TRACE(ToUtf8(c.name) + " " + std::to_string(c.stored));
    c.check(GetAppState());
  }
}

TEST_F(SettingsTest, NamesLongerThanTheirFieldsAreNotRead) {
  StoreText(u"skin", std::u16string(40, u's'));
  StoreText(u"lang_id", u"Deutsch.lang");
  StoreText(u"icon_set", std::u16string(31, u'i'));
  StoreText(u"my_documents", u"\\Storage Card\\Docs");
  OnPhone([] { ReadStartupSettings(); });
  const AppState* app = GetAppState();
  EXPECT_EQ(ToUtf8(app->skinName), "");  // the built-in look
  EXPECT_EQ(ToUtf8(app->langId), "Deutsch.lang");
  EXPECT_EQ(ToUtf8(app->iconSetName), std::string(31, 'i'));
  EXPECT_EQ(ToUtf8(app->documentsFolder), "\\Storage Card\\Docs");

  // A number under a text's name fills its first two code units.
  ResetAppState();
  StoreText(u"icon_set", std::u16string(32, u'i'));
  StoreNumber(u"skin", 0x00620061);
  OnPhone([] { ReadStartupSettings(); });
  EXPECT_EQ(ToUtf8(app->iconSetName), "");
  EXPECT_EQ(ToUtf8(app->skinName), "ab");
}

}  // namespace
}  // namespace kel::test
