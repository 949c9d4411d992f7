// The Gadgets page driven by keys: rows in bar order, adding a gadget renumbers the set and
// takes the first free subkey, an invalid library is refused with its message, Move Up is greyed
// on the first row, Delete asks and renumbers, and "Done" at once changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gadget_test.h"
#include "panel_phone.h"
#include "panels/settings_pages.h"

namespace kel::test {
namespace {

#define GADGET_FRAME u"KEL_GADGETCPANEL.CLASS"

class GadgetPanelTest : public PanelPhone {
 protected:
  void UseGadgets(const std::vector<GadgetEntry>& entries) {
    OnPhone([&] { WriteGadgets(entries); });
  }
  void OpenGadgets() {
    OpenPage(CMD_GADGET_PANEL);
    ASSERT_TRUE(PageDialog(GADGET_FRAME)) << "the Gadgets page is not open";
  }
  std::vector<std::vector<std::u16string>> Rows() { return ListRows(PageDialog(GADGET_FRAME), 1010, 3); }
  std::u16string Value(const char16_t* subKey, const char16_t* name) {
    return StoredSetting(name, (std::u16string(GADGETS_KEY) + u"\\" + subKey).c_str());
  }
  int SelectedRow() {
    HWND dialog = PageDialog(GADGET_FRAME);
    int row = -1;
    OnPhone([&] {
      row = static_cast<int>(SendDlgItemMessageW(dialog, 1010, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    });
    return row;
  }
};

TEST_F(GadgetPanelTest, AddingRenumbersTheSetAndTakesTheFirstFreeSubkey) {
  UseGadgets({{u"1", u":VOLUME:", 1}, {u"2", u":PROFILES:", 2}, {u"3", u":KEYLOCK:", 5}, {u"5", u":VOLUME:", -1}});
  OpenGadgets();
  auto rows = Rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0][0], u"01. Volume Control");
  EXPECT_EQ(rows[1][0], u"02. Profile");
  EXPECT_EQ(rows[2][0], u"05. Lock Keypad");
  EXPECT_EQ(rows[2][2], u"3");
  Press(VK_TSOFT2);
  Press('5');  // Lock Keypad: nothing to configure
  EXPECT_EQ(Value(u"1", u"order"), u"dword 1");
  EXPECT_EQ(Value(u"2", u"order"), u"dword 2");
  EXPECT_EQ(Value(u"3", u"order"), u"dword 3");
  EXPECT_EQ(Value(u"4", u"name"), u":KEYLOCK:");
  EXPECT_EQ(Value(u"4", u"order"), u"dword 4");
  EXPECT_EQ(Value(u"5", u"order"), u"<none>") << "subkey 5 has no order and is left alone";
  rows = Rows();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[3][0], u"04. Lock Keypad");
  EXPECT_EQ(SelectedRow(), 3) << "the new gadget is selected";
}

TEST_F(GadgetPanelTest, AnInvalidLibraryIsRefusedWithItsMessage) {
  ASSERT_TRUE(InstallGadget(Phone(), "testlib.dll"));
  UseGadgets({{u"1", u":VOLUME:", 1}, {u"2", u":KEYLOCK:", 4}});
  // "More" lists the folder's libraries in the platform's order.
  int digit = 0;
  OnPhone([&] {
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(KEL_PROGRAM_FOLDER u"\\gadgets\\*.dll", &found);
    for (int n = 1; find != INVALID_HANDLE_VALUE && !digit; ++n) {
      if (std::u16string(found.cFileName) == u"testlib.dll") digit = n;
      if (!FindNextFileW(find, &found)) break;
    }
    FindClose(find);
  });
  ASSERT_GT(digit, 0);
  ASSERT_LT(digit, 10);
  OpenGadgets();
  Press(VK_TSOFT2);
  Press('6');  // More
  Press(static_cast<BYTE>('0' + digit));
  EXPECT_EQ(ForegroundClass(), u"KEL_MSGBOX");
  Press(VK_TSOFT1);
  EXPECT_EQ(Value(u"2", u"order"), u"dword 2") << "the set was renumbered";
  EXPECT_EQ(Value(u"3", u"name"), u"<none>") << "no subkey for the invalid library";
  EXPECT_EQ(Rows().size(), 2u);
}

TEST_F(GadgetPanelTest, MoveUpIsGreyedOnTheFirstRowAndDeleteRenumbers) {
  UseGadgets({{u"1", u":VOLUME:", 1}, {u"2", u":PROFILES:", 2}, {u"3", u":KEYLOCK:", 3}});
  OpenGadgets();
  Press(VK_DOWN);    // the first row
  Press(VK_RETURN);  // its menu opens on Move Down: Move Up is greyed
  Press(VK_RETURN);
  EXPECT_EQ(Value(u"1", u"order"), u"dword 2");
  EXPECT_EQ(Value(u"2", u"order"), u"dword 1");
  EXPECT_EQ(SelectedRow(), 1) << "the selection follows the gadget";
  // Delete the volume gadget (now second) after saying yes.
  Press(VK_RETURN);
  Press('4');
  EXPECT_EQ(ForegroundClass(), u"KEL_MSGBOX");
  Press(VK_TSOFT1);
  EXPECT_EQ(Value(u"1", u"name"), u"<none>");
  EXPECT_EQ(Value(u"2", u"order"), u"dword 1");
  EXPECT_EQ(Value(u"3", u"order"), u"dword 2");
  EXPECT_EQ(Rows().size(), 2u);
}

TEST_F(GadgetPanelTest, AConfigurableGadgetOpensItsConfigurationAtOnce) {
  UseGadgets({{u"1", u":VOLUME:", 1}});
  OpenGadgets();
  Press(VK_TSOFT2);
  Press('1');  // Shortcut
  bool configuring = false;
  for (const WindowInfo& w : TopLevelWindows(Phone())) configuring = configuring || (w.title == u"Shortcut" && w.visible);
  EXPECT_TRUE(configuring) << "the shortcut's dialog is not open";
  EXPECT_EQ(Value(u"2", u"name"), u":SHORTCUT:");
  Press(VK_TSOFT2);  // its Cancel: the gadget stays, unconfigured
  EXPECT_EQ(Value(u"2", u"order"), u"dword 2");
  EXPECT_EQ(Value(u"2", u"path"), u"<none>");
  ASSERT_EQ(Rows().size(), 2u);
  EXPECT_TRUE(PageDialog(GADGET_FRAME));
}

TEST_F(GadgetPanelTest, DoneAtOnceChangesNothing) {
  UseGadgets({{u"1", u":VOLUME:", 1}, {u"2", u":PROFILES:", 7}});
  const std::u16string before = SettingsDump();
  OpenGadgets();
  Press(VK_DOWN);
  Press(VK_RETURN);
  Press(VK_TBACK);  // the row menu closes
  Press(VK_TBACK);  // and the page
  EXPECT_FALSE(PageDialog(GADGET_FRAME));
  EXPECT_EQ(SettingsDump(), before);
}

}  // namespace
}  // namespace kel::test
