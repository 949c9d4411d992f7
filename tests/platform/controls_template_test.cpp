// The readers of dialog and menu-bar templates, on what kel-rc compiled into the test library:
// every field read back, and every shortened or damaged copy refused without reading past it.
#include <string>
#include <vector>

#include "controls/templates.h"
#include "device_test.h"
#include <kel/sim/install.h>
#include <windows.h>

namespace kel::test {
namespace {

class TemplateTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    ASSERT_TRUE(sim::InstallFile(Phone(), "testlib.dll", u"\\Windows\\testlib.dll"));
  }
  // A resource of the test library, copied out.
  std::vector<uint8_t> Resource(UINT id, LPCWSTR type) {
    std::vector<uint8_t> bytes;
    OnPhone([&] {
      HMODULE lib = LoadLibraryW(u"testlib.dll");
      HRSRC found = FindResourceW(lib, MAKEINTRESOURCEW(id), type);
      ASSERT_TRUE(found);
      const auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(lib, found)));
      bytes.assign(data, data + SizeofResource(lib, found));
      FreeLibrary(lib);
    });
    return bytes;
  }
};

// Every copy cut short fails; each is read from its own exact-size buffer, so a read past it
// would show under the sanitizers.
template <class Template, class Parse>
void EveryPrefixFails(const std::vector<uint8_t>& bytes, Parse parse) {
  for (size_t n = 0; n < bytes.size(); ++n) {
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(n));
    Template tmpl;
    EXPECT_FALSE(parse(cut.data(), cut.size(), &tmpl)) << "cut to " << n << " of " << bytes.size();
  }
}

TEST_F(TemplateTest, MenuBarsReadBackAsWritten) {
  BarTemplate bar;
  const std::vector<uint8_t> simple = Resource(30001, u"MENUBAR");
  ASSERT_TRUE(ParseMenuBar(simple.data(), simple.size(), &bar));
  ASSERT_EQ(bar.buttons.size(), 2u);
  EXPECT_EQ(bar.buttons[0].command, 30011u);
  EXPECT_EQ(bar.buttons[0].text, u"OK");
  EXPECT_EQ(bar.buttons[1].text, u"Cancel");
  EXPECT_FALSE(bar.buttons[1].hasMenu);

  const std::vector<uint8_t> withMenu = Resource(30023, u"MENUBAR");
  ASSERT_TRUE(ParseMenuBar(withMenu.data(), withMenu.size(), &bar));
  ASSERT_TRUE(bar.buttons[1].hasMenu);
  const std::vector<MenuItemTemplate>& menu = bar.buttons[1].menu;
  ASSERT_EQ(menu.size(), 3u);
  EXPECT_EQ(menu[0].id, 30022u);
  EXPECT_EQ(menu[0].text, u"placeholder");
  EXPECT_EQ(menu[1].kind, MenuItemTemplate::Separator);
  EXPECT_EQ(menu[2].kind, MenuItemTemplate::Submenu);
  EXPECT_EQ(menu[2].text, u"More");
  ASSERT_EQ(menu[2].items.size(), 1u);
  EXPECT_EQ(menu[2].items[0].id, 30030u);
  EveryPrefixFails<BarTemplate>(withMenu, ParseMenuBar);

  // Damaged: another version, three buttons, an unknown entry kind, a text past its limit.
  auto damaged = [&](size_t at, uint16_t value) {
    std::vector<uint8_t> copy = withMenu;
    copy[at] = static_cast<uint8_t>(value);
    copy[at + 1] = static_cast<uint8_t>(value >> 8);
    return ParseMenuBar(copy.data(), copy.size(), &bar);
  };
  EXPECT_FALSE(damaged(0, 2));
  EXPECT_FALSE(damaged(2, 3));
  // Words: version, count; the left button's command, flags, length, "Done"; the right one's
  // command, flags, length, "Options"; the menu's count, then its first entry's kind.
  const size_t leftLength = 8, firstKind = 8 + 2 + 8 + 6 + 14 + 2;
  EXPECT_FALSE(damaged(leftLength, 64));
  EXPECT_FALSE(damaged(firstKind, 9));
}

TEST_F(TemplateTest, DialogsReadBackAsWritten) {
  DialogTemplate dialog;
  const std::vector<uint8_t> bytes = Resource(125, RT_DIALOG);
  ASSERT_TRUE(ParseDialogTemplate(bytes.data(), bytes.size(), &dialog));
  EXPECT_EQ(dialog.style, static_cast<DWORD>(WS_POPUP));
  EXPECT_EQ(dialog.caption, u"Open File");
  EXPECT_TRUE(dialog.className.empty());
  EXPECT_EQ(dialog.dlu.top, 26);
  EXPECT_EQ(dialog.dlu.bottom, 26 + 268);
  ASSERT_EQ(dialog.items.size(), 2u);
  EXPECT_EQ(dialog.items[0].className, u"ListBox");  // written as the ordinal 0x83
  EXPECT_EQ(dialog.items[0].id, 1010);
  EXPECT_EQ(dialog.items[0].style, static_cast<DWORD>(WS_CHILD | 0x10010001));
  EXPECT_EQ(dialog.items[1].className, u"Static");
  EXPECT_EQ(dialog.items[1].text, u"label");
  EXPECT_EQ(dialog.items[1].dlu.top, 242);
  EveryPrefixFails<DialogTemplate>(bytes, ParseDialogTemplate);
}

}  // namespace
}  // namespace kel::test
