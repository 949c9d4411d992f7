// The Appearance page opened by its command on a running Kelvane and driven by keys: the lists of
// what is installed with the current choice selected, "OK" storing every choice and rebuilding
// the look without a restart, "Default" storing empty names, the animation list without the
// platform's AlphaBlend, and Cancel, Back or another program in front changing nothing.
#include "panels/appearance_panel.h"

#include <gtest/gtest.h>
#include <kel/device.h>
#include <kel/screen.h>

#include <functional>

#include "doc_pictures.h"
#include "panel_phone.h"
#include "phone_files.h"

namespace kel::test {
namespace {

#define APPEARANCE_FRAME u"KEL_APPEARCP.CLASS"
#define PROGRAM_START "start \\Program Files\\Kelvane\\Kelvane.exe"

using Names = std::vector<std::u16string>;

class AppearancePanelTest : public PanelPhone {
 protected:
  void StoreText(const char16_t* name, const char16_t* text) {
    OnPhone([&] { WriteRegValue(HKEY_CURRENT_USER, KEL_SETTINGS_KEY, name, REG_SZ, text); });
  }
  void OpenAppearance() {
    OpenPage(CMD_APPEARANCE_PANEL);
    ASSERT_TRUE(PageDialog(APPEARANCE_FRAME)) << "the Appearance page is not open";
  }
  Names List(int id) { return ListTexts(PageDialog(APPEARANCE_FRAME), id); }
  int Selection(int id) { return ListSelection(PageDialog(APPEARANCE_FRAME), id); }
  // The bottom rows of the screen, where the taskbar stands.
  std::vector<uint32_t> BottomRows(int rows = 26) {
    const Surface& screen = Framebuffer(Phone());
    std::vector<uint32_t> pixels;
    for (int y = screen.height - rows; y < screen.height; ++y)
      for (int x = 0; x < screen.width; ++x) pixels.push_back(screen.Row(y)[x] & 0xFFFFFFu);
    return pixels;
  }
  void Repeat(BYTE key, int times) {
    for (int i = 0; i < times; ++i) Press(key);
  }
};

TEST_F(AppearancePanelTest, TheListsShowWhatIsInstalledWithTheCurrentChoiceSelected) {
  StoreText(u"skin", u"Glacier");
  StoreText(u"lang_id", u"Deutsch.lang");
  StoreText(u"icon_set", u"Slate");
  StoreNumber(u"charset", 4);
  StoreNumber(u"fontsize", 2);
  StoreNumber(u"autohide", 12);
  PostToKelvane(WM_KEL_RESTART);
  OpenAppearance();
  // The page speaks the stored language: "Default" is "Standard" in the German file.
  EXPECT_EQ(List(1010), (Names{u"Standard", u"Ember", u"Glacier"}));
  EXPECT_EQ(Selection(1010), 2);
  EXPECT_EQ(List(1011), (Names{u"Standard", u"Deutsch"})) << "a language file shows without its extension";
  EXPECT_EQ(Selection(1011), 1);
  EXPECT_EQ(List(1012), (Names{u"Standard", u"Slate"}));
  EXPECT_EQ(Selection(1012), 1);
  const Names charsets = List(1019);
  ASSERT_EQ(charsets.size(), 17u);
  EXPECT_EQ(charsets[4], u"Russian Charset");
  EXPECT_EQ(charsets[16], u"SYMBOL Charset");
  EXPECT_EQ(Selection(1019), 4);
  EXPECT_EQ(Selection(1014), 2);
  EXPECT_EQ(List(1013).size(), 3u) << "the fade is offered where AlphaBlend is";
  const Names delays = List(1015);
  ASSERT_EQ(delays.size(), 16u);
  EXPECT_EQ(delays.front(), u"5 Sekunden");
  EXPECT_EQ(delays.back(), u"20 Sekunden");
  EXPECT_EQ(delays[Selection(1015)], u"12 Sekunden");
  Press(VK_TSOFT2);
}

// "Default" may be translated with the whole length of a text: the lists show it whole.
TEST_F(AppearancePanelTest, ALongTranslationOfDefaultShowsWhole) {
  const std::u16string fallback = u"Wie vom Hersteller eingestellt, ohne eigene Auswahl";
  std::u16string file = u"<CHARSET:DEFAULT>\n";
  for (int id = 0; id < 62; ++id) file += u"\n";
  file += fallback + u"\n";
  OnPhone([&] { WriteTextFile(u"\\Program Files\\Kelvane\\langs\\Lang.lang", file); });
  StoreText(u"lang_id", u"Lang.lang");
  PostToKelvane(WM_KEL_RESTART);
  OpenAppearance();
  EXPECT_EQ(List(1010).front(), fallback);
  EXPECT_EQ(List(1012).front(), fallback);
}

TEST_F(AppearancePanelTest, OkStoresEveryChoiceAndRebuildsTheLookWithoutARestart) {
  const int starts = JournalCount(PROGRAM_START);
  Press(VK_THOME);  // the taskbar in the built-in look
  EXPECT_TRUE(SavePicture(Framebuffer(Phone()), StateDir(), "taskbar_before_240x320.png"));
  const std::vector<uint32_t> bar = BottomRows();
  Press(VK_TBACK);

  OpenAppearance();
  Press(VK_RIGHT);  // Ember
  Press(VK_DOWN);
  Press(VK_RIGHT);  // Deutsch
  Press(VK_DOWN);
  Press(VK_RIGHT);  // Slate
  Press(VK_DOWN);
  Repeat(VK_RIGHT, 4);  // Russian Charset
  Press(VK_DOWN);
  Press(VK_RIGHT);  // Medium
  Press(VK_DOWN);
  Press(VK_LEFT);  // from the fade to the scroll
  Press(VK_DOWN);
  Repeat(VK_RIGHT, 4);  // 8 to 12 seconds
  EXPECT_TRUE(SavePicture(Framebuffer(Phone()), StateDir(), "appearance_240x320.png"));
  Press(VK_TSOFT1);
  Phone().RunFor(500);
  EXPECT_FALSE(PageDialog(APPEARANCE_FRAME));

  EXPECT_EQ(StoredSetting(u"skin"), u"Ember");
  EXPECT_EQ(StoredSetting(u"lang_id"), u"Deutsch.lang");
  EXPECT_EQ(StoredSetting(u"icon_set"), u"Slate");
  EXPECT_EQ(StoredSetting(u"charset"), u"dword 4");
  EXPECT_EQ(StoredSetting(u"fontsize"), u"dword 1");
  EXPECT_EQ(StoredSetting(u"animation"), u"dword 1");
  EXPECT_EQ(StoredSetting(u"autohide"), u"dword 12");
  EXPECT_EQ(JournalCount(PROGRAM_START), starts) << "the look is rebuilt in place";

  Press(VK_THOME);  // the taskbar again: the skin's bar and the German texts
  EXPECT_TRUE(SavePicture(Framebuffer(Phone()), StateDir(), "taskbar_after_240x320.png"));
  EXPECT_NE(BottomRows(), bar);
  Press(VK_TBACK);
}

TEST_F(AppearancePanelTest, DefaultStoresEmptyNamesAndAnUnknownNameShowsAsDefault) {
  StoreText(u"skin", u"Vanished");
  StoreText(u"lang_id", u"Deutsch.lang");
  StoreNumber(u"autohide", 0);  // never: no entry of the list
  PostToKelvane(WM_KEL_RESTART);
  OpenAppearance();
  EXPECT_EQ(Selection(1010), 0);
  EXPECT_EQ(Selection(1015), -1);
  Press(VK_DOWN);
  Press(VK_LEFT);  // the language back to "Default"
  Press(VK_TSOFT1);
  EXPECT_EQ(StoredSetting(u"skin"), u"");
  EXPECT_EQ(StoredSetting(u"lang_id"), u"");
  EXPECT_EQ(StoredSetting(u"autohide"), u"dword 0") << "a delay the list does not offer is kept";
}

TEST_F(AppearancePanelTest, WithoutAlphaBlendAStoredFadeShowsAsTheScroll) {
  Phone().HideEntryPoint(u"coredll.dll", "AlphaBlend");
  StoreNumber(u"animation", 2);
  PostToKelvane(WM_KEL_RESTART);
  OpenAppearance();
  EXPECT_EQ(List(1013), (Names{u"No Animation", u"Scroll Animation"}));
  EXPECT_EQ(Selection(1013), 1);
  Press(VK_TSOFT1);
  EXPECT_EQ(StoredSetting(u"animation"), u"dword 1");
}

TEST_F(AppearancePanelTest, CancelBackAndAnotherProgramInFrontChangeNothing) {
  const std::u16string before = SettingsDump();
  const int starts = JournalCount(PROGRAM_START);
  const struct {
    const char* how;
    std::function<void()> leave;
  } ways[] = {
      {"Cancel", [this] { Press(VK_TSOFT2); }},
      {"Back", [this] { Press(VK_TBACK); }},
      {"another program", [this] { OpenApp(); }},
  };
  for (const auto& way : ways) {
    OpenAppearance();
    Press(VK_RIGHT);
    Press(VK_DOWN);
    Press(VK_RIGHT);
    way.leave();
    Phone().RunFor(300);
    EXPECT_FALSE(PageDialog(APPEARANCE_FRAME)) << way.how;
    EXPECT_EQ(SettingsDump(), before) << way.how;
  }
  EXPECT_EQ(JournalCount(PROGRAM_START), starts);
}

// The lists as the page builds them, from folders of a test's own.
TEST(AppearanceListTest, LanguageNamesLoseOnlyAFourLetterExtension) {
  const struct {
    const char16_t* entry;
    const char16_t* shown;
  } cases[] = {
      {u"Deutsch.lang", u"Deutsch"},   {u"Ab.cdef", u"Ab"}, {u"x.lang", u"x"}, {u".lang", u""}, {u"lang", u"lang"},
      {u"Deutsch.txt", u"Deutsch.txt"}};
  for (const auto& c : cases) {
    WCHAR shown[APPEARANCE_ENTRY];
    LanguageShownName(c.entry, shown, ARRAYSIZE(shown));
    EXPECT_EQ(std::u16string(shown), c.shown);
  }
}

class AppearanceListFolderTest : public DeviceTest {};

// Behind the deepest folder Kelvane.exe fits in, the languages' pattern does not fit a path: the
// list holds "Default" alone, and nothing that the cut pattern would match.
TEST_F(AppearanceListFolderTest, APatternThatDoesNotFitFindsNothing) {
  const std::u16string folder = u"\\" + std::u16string(246, u'k');
  wcscpy(GetAppState()->programFolder, folder.c_str());
  int count = 0;
  OnPhone([&] {
    WriteTextFile(folder + u"\\langs\\x.lan", u"");
    AppearanceList list;
    BuildAppearanceList(&list, u"langs\\*.lang", 0, nullptr);
    count = list.count;
    FreeAppearanceList(&list);
  });
  EXPECT_EQ(count, 1);
}

}  // namespace
}  // namespace kel::test
