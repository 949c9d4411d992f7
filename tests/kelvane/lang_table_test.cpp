// The language table: the English defaults, language files read over them, the character set.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "appearance/lang_table.h"
#include "core/app_state.h"
#include "device_test.h"
#include "gadgethost/builtin_gadgets.h"
#include "phone_files.h"

namespace kel::test {
namespace {

class LangTableTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    AppState* app = GetAppState();
    wcscpy(app->programFolder, u"\\Program Files\\Kelvane");
    app->langId[0] = 0;
    app->charsetSetting = 0;
    OnPhone([] {
      CreateDirectoryW(u"\\Program Files", nullptr);
      CreateDirectoryW(u"\\Program Files\\Kelvane", nullptr);
      CreateDirectoryW(u"\\Program Files\\Kelvane\\langs", nullptr);
    });
  }
  void TearDown() override {
    OnPhone([] { FreeLangTable(); });
    GetAppState()->langId[0] = 0;
    GetAppState()->charsetSetting = 0;
    DeviceTest::TearDown();
  }
  // Writes a language file (UTF-16LE, no byte-order mark) and builds the table from it.
  void BuildFrom(const std::u16string& content, DWORD charsetSetting = 0) {
    AppState* app = GetAppState();
    wcscpy(app->langId, u"Test.lang");
    app->charsetSetting = charsetSetting;
    OnPhone([&] {
      WriteTextFile(u"\\Program Files\\Kelvane\\langs\\Test.lang", content);
      Rebuild();
    });
  }
  // Builds the table and keeps a copy of every text: the table lives in the memory of the
  // phone process that built it, which ends with OnPhone.
  void Rebuild() {
    BuildLangTable();
    texts_.clear();
    for (int id = 0; id < LANG_TEXT_COUNT; ++id) texts_.push_back(ToUtf8(GetLangText(id)));
  }
  std::string Text(int id) { return texts_.at(static_cast<size_t>(id)); }
  std::u16string Lines(int from, int count) {
    std::u16string s;
    for (int i = from; i < from + count; ++i) s += u"line " + ToUtf16(std::to_string(i)) + u"\n";
    return s;
  }

  std::vector<std::string> texts_;
};

TEST_F(LangTableTest, WithoutAFileTheEnglishTextsStay) {
  OnPhone([&] {
    Rebuild();
    EXPECT_EQ(ToUtf8(GetLangText(LANG_TEXT_COUNT)), "");
    EXPECT_EQ(ToUtf8(GetLangText(-1)), "");
  });
  EXPECT_EQ(Text(TXT_START), "Start");
  EXPECT_EQ(Text(TXT_GLOBAL_SKINNING), "Global System Skinning");
  EXPECT_EQ(Text(TXT_SUNDAY), "Sunday");
  EXPECT_EQ(GetAppState()->charset, 1);
  wcscpy(GetAppState()->langId, u"Missing.lang");
  OnPhone([&] { Rebuild(); });
  EXPECT_EQ(Text(TXT_REBOOT), "Reboot");
}

TEST_F(LangTableTest, FirstLineIsTheCharacterSet) {
  // The tag counts in lower case and without a line feed after it.
  BuildFrom(u"<charset:greek>");
  EXPECT_EQ(GetAppState()->charset, 161);
  EXPECT_EQ(Text(0), "Start");
  // A comment line before the tag does not use up the first line. Two texts follow, so id 2 keeps
  // its English default.
  BuildFrom(u"; translated by somebody\n<CHARSET:RUSSIAN>\nPusk\nZadachi\n");
  EXPECT_EQ(GetAppState()->charset, 204);
  EXPECT_EQ(Text(0), "Pusk");
  EXPECT_EQ(Text(1), "Zadachi");
  EXPECT_EQ(Text(2), "Plugins");
  // No tag: the first line is still consumed; a byte-order mark makes the tag no tag.
  BuildFrom(u"Erste\nZweite");
  EXPECT_EQ(GetAppState()->charset, 1);
  EXPECT_EQ(Text(0), "Zweite");
  BuildFrom(u"\uFEFF<CHARSET:GREEK>\nEins");
  EXPECT_EQ(GetAppState()->charset, 1);
  EXPECT_EQ(Text(0), "Eins");
}

TEST_F(LangTableTest, TheSettingWinsOverTheFile) {
  // The setting is an index, not a character-set code: 5 selects 161 over the file's Russian, and
  // 16 selects 2. With 0 or the out-of-range 40 the file's 204 stands.
  const std::pair<DWORD, int> cases[] = {{5, 161}, {0, 204}, {40, 204}, {16, 2}};
  for (const auto& [setting, code] : cases) {
    BuildFrom(u"<CHARSET:RUSSIAN>\n", setting);
    EXPECT_EQ(GetAppState()->charset, code) << setting;
  }
}

TEST_F(LangTableTest, LinesAreTrimmedCutAndCounted) {
  // One text is over the limit of 149 characters and one exactly on it; the second gets trailing
  // tabs, which must not cost it a character.
  std::u16string l200(200, u'x'), l149(149, u'y');
  BuildFrom(u"<CHARSET:DEFAULT>\r\n"
            u"  word  \r\n"         // 0: leading blanks stay
            u"\r\n"                 // 1: an empty line is one blank
            u"next\n"               // 2
            u"; a comment\n"        // not a line
            u" ; not a comment\n"   // 3
            u"tab\there;\n" +       // 4
            l200 + u"\n" +          // 5: cut at 149
            l149 + u"\t\t\t\n"      // 6: the tabs are blanks and go
            u"\n"
            u"last without line feed");  // 8
  EXPECT_EQ(Text(0), "  word");
  EXPECT_EQ(Text(1), " ");
  EXPECT_EQ(Text(2), "next");
  EXPECT_EQ(Text(3), " ; not a comment");
  // A tab inside the text becomes a blank, and a semicolon starts a comment only in the first
  // column.
  EXPECT_EQ(Text(4), "tab here;");
  EXPECT_EQ(Text(5), std::string(149, 'x'));
  EXPECT_EQ(Text(6), std::string(149, 'y'));
  EXPECT_EQ(Text(7), " ");
  EXPECT_EQ(Text(8), "last without line feed");
  // The file fills ids 0 to 8, so 9 is the first to keep its default.
  EXPECT_EQ(Text(9), "Applications");
}

// The longest "lang_id" in a deep program folder names a path that does not fit: no file is
// read, not even the one that lies where the path would be cut.
TEST_F(LangTableTest, ALanguageFileWhosePathDoesNotFitIsNotRead) {
  const std::u16string folder = u"\\" + std::u16string(230, u'k'), langId(31, u'd');
  const std::u16string cut = (folder + u"\\langs\\" + langId).substr(0, MAX_PATH - 1);
  wcscpy(GetAppState()->programFolder, folder.c_str());
  wcscpy(GetAppState()->langId, langId.c_str());
  OnPhone([&] {
    WriteTextFile(cut, u"<CHARSET:GREEK>\nCut\n");
    Rebuild();
  });
  EXPECT_EQ(Text(TXT_START), "Start");
  EXPECT_EQ(GetAppState()->charset, 1);
}

TEST_F(LangTableTest, SurplusLinesAreIgnoredAndAZeroEndsTheFile) {
  BuildFrom(u"<CHARSET:DEFAULT>\n" + Lines(0, 300));
  EXPECT_EQ(Text(0), "line 0");
  EXPECT_EQ(Text(LANG_TEXT_COUNT - 1), "line " + std::to_string(LANG_TEXT_COUNT - 1));
  BuildFrom(u"<CHARSET:DEFAULT>\nA\nB" + std::u16string(1, u'\0') + u"\nC\n");
  EXPECT_EQ(Text(1), "B");
  EXPECT_EQ(Text(2), "Plugins");
}

// Several fetches meet in one call (a question's title, text and two keys): each keeps its own
// text, from the file as from the defaults, and before the table is built.
TEST_F(LangTableTest, FetchedTextsStayTheirOwnUntilTheRebuild) {
  auto expectFour = [](const char* title, const char* text) {
    const WCHAR* t = GetLangText(TXT_DELETE_SCHEDULE);
    const WCHAR* m = GetLangText(TXT_ARE_YOU_SURE);
    const WCHAR* yes = GetLangText(TXT_YES);
    const WCHAR* no = GetLangText(TXT_NO);
    EXPECT_EQ(ToUtf8(t), title);
    EXPECT_EQ(ToUtf8(m), text);
    EXPECT_EQ(ToUtf8(yes), "Yes");
    EXPECT_EQ(ToUtf8(no), "No");
  };
  OnPhone([&] {
    expectFour("Delete Schedule", "Are you sure?");
    BuildLangTable();
    expectFour("Delete Schedule", "Are you sure?");
  });
  std::u16string file = u"<CHARSET:DEFAULT>\n";
  for (int id = 0; id < LANG_TEXT_COUNT; ++id)
    file += id == TXT_DELETE_SCHEDULE ? u"Termin l\u00f6schen\n" : id == TXT_ARE_YOU_SURE ? u"Sicher?\n" : u"\n";
  BuildFrom(file);
  OnPhone([&] {
    Rebuild();
    const WCHAR* t = GetLangText(TXT_DELETE_SCHEDULE);
    const WCHAR* m = GetLangText(TXT_ARE_YOU_SURE);
    const WCHAR* blank = GetLangText(TXT_YES);
    EXPECT_EQ(ToUtf8(t), "Termin l\u00f6schen");
    EXPECT_EQ(ToUtf8(m), "Sicher?");
    EXPECT_EQ(ToUtf8(blank), " ");
  });
}

// A translation may use the whole 149 characters of every text: the built-in gadgets take their
// names and descriptions from the table, cut only to the fields of their record.
TEST_F(LangTableTest, LongTranslationsFitTheBuiltinGadgets) {
  std::u16string file = u"<CHARSET:DEFAULT>\n";
  for (int id = 0; id < LANG_TEXT_COUNT; ++id) file += std::u16string(LANG_TEXT_MAX, static_cast<char16_t>(u'a' + id % 26)) + u"\n";
  BuildFrom(file);
  OnPhone([&] {
    Rebuild();
    for (const char16_t* name : {u":VOLUME:", u":SHORTCUT:", u":SYSLAUNCH:", u":PROFILES:", u":KEYLOCK:"}) {
      KelGadgetInfo info = {};
      ASSERT_EQ(FindBuiltinGadget(name)->setInfo(&info), 1) << ToUtf8(name);
      EXPECT_EQ(wcslen(info.name), 31u) << ToUtf8(name);
      const bool ownDescription = name[1] == u'S';  // the shortcut's and the launcher's
      EXPECT_EQ(wcslen(info.description), ownDescription ? 63u : wcslen(BUILTIN_GADGET_MAKER)) << ToUtf8(name);
      if (info.icon) DestroyIcon(info.icon);
    }
  });
}

TEST_F(LangTableTest, GermanTranslationCoversEveryText) {
  std::ifstream in(std::string(KEL_SOURCE_DIR) + "/deploy/langs/Deutsch.lang", std::ios::binary);
  ASSERT_TRUE(in) << "deploy/langs/Deutsch.lang is missing";
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size() % 2, 0u);
  std::u16string content(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < content.size(); ++i)
    content[i] = static_cast<char16_t>(static_cast<uint8_t>(bytes[2 * i]) | static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
  ASSERT_NE(content[0], 0xFEFF) << "no byte-order mark";
  // One character-set line and a line for every text, none blank or too long.
  std::vector<std::u16string> lines;
  size_t start = 0;
  for (size_t at; (at = content.find(u'\n', start)) != std::u16string::npos; start = at + 1) {
    size_t end = at > start && content[at - 1] == u'\r' ? at - 1 : at;  // CR LF line ends
    lines.push_back(content.substr(start, end - start));
  }
  if (start < content.size()) lines.push_back(content.substr(start));
  ASSERT_EQ(lines.size(), static_cast<size_t>(LANG_TEXT_COUNT) + 1);
  EXPECT_EQ(lines[0], u"<CHARSET:DEFAULT>");
  for (size_t i = 1; i < lines.size(); ++i) {
    EXPECT_LE(lines[i].size(), 149u) << i - 1;
    EXPECT_NE(lines[i].find_first_not_of(u" \t"), std::u16string::npos) << i - 1;
  }
  BuildFrom(content);
  EXPECT_EQ(Text(3), "Alle Programme");
  EXPECT_EQ(Text(82), "Sonntag");
  EXPECT_EQ(Text(88), "Samstag");
  EXPECT_EQ(Text(142), "Ressourcen-Info");
  EXPECT_EQ(GetAppState()->charset, 1);
}

}  // namespace
}  // namespace kel::test
