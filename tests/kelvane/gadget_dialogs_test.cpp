// The built-in gadgets' configuration dialogs driven by keys on a phone with its shell: the
// shortcut's fields written on OK only and its title cut to 31 characters; the launcher list's
// option menu moving and deleting rows, greyed where it cannot act, and "Done" writing the list.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include <kel/sim/install.h>

#include <kel/screen.h>

#include <commctrl.h>

#include "appearance/lang_table.h"
#include "core/app_state.h"
#include "core/settings.h"
#include "doc_pictures.h"
#include "gadgethost/builtin_gadgets.h"
#include "gadgethost/gadgets.h"
#include "key_taps.h"
#include "phone_test.h"

namespace kel::test {
namespace {

#define SUBKEY GADGETS_KEY u"\\7"
#define DIGITS VK_TPOUND

class GadgetDialogsTest : public PhoneTest {
 protected:
  void SetUp() override {
    memset(static_cast<void*>(GetAppState()), 0, sizeof(AppState));
    PhoneTest::SetUp();
    ASSERT_TRUE(sim::InstallFile(Phone(), "Kelvane.exe", u"\\Windows\\Kelvane.exe"));
  }
  void TearDown() override {
    PhoneTest::TearDown();
    memset(static_cast<void*>(GetAppState()), 0, sizeof(AppState));
  }
  void Store(const char16_t* name, const char16_t* text) {
    OnPhone([&] { WriteRegValue(HKEY_CURRENT_USER, SUBKEY, name, REG_SZ, text); });
  }
  std::u16string Stored(const char16_t* name) {
    WCHAR text[MAX_PATH] = u"<none>";
    OnPhone([&] { ReadRegValue(HKEY_CURRENT_USER, SUBKEY, name, REG_SZ, text, MAX_PATH - 1); });
    return text;
  }
  // Runs a configuration entry as the control panel does, with the keys pressed meanwhile.
  void RunDialog(KelGadgetConfigProc dialog, const std::vector<BYTE>& keys, const char* picture = nullptr,
                 uint64_t pictureAt = 0) {
    TapKeys(Phone(), keys, 400, 300);
    if (picture)
      Phone().At(Phone().Now() + pictureAt, [this, picture] {
        EXPECT_TRUE(SavePicture(Framebuffer(Phone()), StateDir(), picture));
      });
    OnPhone([&] {
      GetAppState()->instance = LoadLibraryW(u"\\Windows\\Kelvane.exe");
      KelGadgetInfo slot = {};
      RegCreateKeyExW(HKEY_CURRENT_USER, SUBKEY, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &slot.key, nullptr);
      dialog(HWND(), &slot);
      RegCloseKey(slot.key);
    });
  }
  std::vector<std::u16string> Launchers() {
    std::vector<std::u16string> values;
    for (int i = 0; i < 9; ++i) {
      std::u16string name = u"launcher" + std::u16string(1, static_cast<char16_t>(u'0' + i));
      std::u16string v = Stored(name.c_str());
      if (v != u"<none>") values.push_back(v);
    }
    return values;
  }
};

TEST_F(GadgetDialogsTest, TheShortcutDialogWritesItsThreeFieldsOnOk) {
  Store(u"path", u"\\Windows\\notes.exe");
  Store(u"title", u"A title much longer than thirty-one characters");
  std::u16string browsing;
  Phone().At(Phone().Now() + 550, [&] {
    for (const WindowInfo& w : TopLevelWindows(Phone()))
      if (w.hwnd == ForegroundWindow(Phone())) browsing = w.title;
  });
  // Action on the path browses (cancelled here); then the parameters get a 7.
  RunDialog(ShortcutDialog, {VK_RETURN, VK_TSOFT2, VK_DOWN, VK_DOWN, DIGITS, '7', VK_TSOFT1}, "shortcut_dialog.png",
            2050);
  EXPECT_EQ(browsing, u"Open File") << "the browse dialog";
  EXPECT_EQ(Stored(u"path"), u"\\Windows\\notes.exe");
  EXPECT_EQ(Stored(u"param"), u"7");
  EXPECT_EQ(Stored(u"title"), u"A title much longer than thirty");
}

TEST_F(GadgetDialogsTest, CancelLeavesTheShortcutAsItWas) {
  Store(u"path", u"\\Windows\\notes.exe");
  RunDialog(ShortcutDialog, {VK_DOWN, VK_DOWN, DIGITS, '7', VK_TSOFT2});
  EXPECT_EQ(Stored(u"param"), u"<none>");
  EXPECT_EQ(Stored(u"title"), u"<none>");
}

TEST_F(GadgetDialogsTest, MoveDownExchangesRowsAndDoneWritesTheList) {
  Store(u"launcher0", u"\\Windows\\notes.exe");
  Store(u"launcher1", u"-");
  Store(u"launcher4", u"\\Windows\\tmail.exe");
  Store(u"title", u"Apps");
  // Options: Add, Separator, (Move Up greyed on the first row), Move Down.
  RunDialog(LauncherListDialog, {VK_TSOFT2, VK_DOWN, VK_DOWN, VK_RETURN, VK_TSOFT1}, "launcher_list_menu.png", 1150);
  EXPECT_EQ(Launchers(), (std::vector<std::u16string>{u"-", u"\\Windows\\notes.exe", u"\\Windows\\tmail.exe"}));
  EXPECT_EQ(Stored(u"launcher2"), u"\\Windows\\tmail.exe") << "rows are written without gaps";
  EXPECT_EQ(Stored(u"title"), u"Apps");
}

TEST_F(GadgetDialogsTest, DeletingEveryRowRemovesAllEntriesAndKeepsTheTitle) {
  Store(u"launcher0", u"\\Windows\\notes.exe");
  Store(u"launcher1", u"-");
  Store(u"title", u"Apps");
  // Each time: Add, Separator, Move Down (Move Up greyed), Delete.
  const std::vector<BYTE> deleteFirst = {VK_TSOFT2, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN};
  std::vector<BYTE> keys = deleteFirst;
  keys.insert(keys.end(), {VK_TSOFT2, VK_DOWN, VK_DOWN, VK_RETURN});  // one row: no Move Down either
  keys.push_back(VK_TSOFT1);
  RunDialog(LauncherListDialog, keys);
  EXPECT_TRUE(Launchers().empty());
  EXPECT_EQ(Stored(u"title"), u"Apps");
}

// A translation as long as the table allows heads the list's column without running past the
// copy it is put in (the sanitizer build checks every byte), and the dialog works as ever.
TEST_F(GadgetDialogsTest, ALongTranslationHeadsItsColumn) {
  std::u16string file = u"<CHARSET:DEFAULT>\n";
  for (int id = 0; id < 189; ++id) file += u"\n";  // the English texts stay where a line is empty
  file += std::u16string(LANG_TEXT_MAX, u'I') + u"\n";
  Store(u"launcher0", u"\\Windows\\notes.exe");
  TapKeys(Phone(), {VK_TSOFT1}, 400, 300);  // Done
  bool ran = false;
  OnPhone([&] {
    AppState* app = GetAppState();
    wcscpy(app->programFolder, u"\\Windows");
    wcscpy(app->langId, u"Long.lang");
    CreateDirectoryW(u"\\Windows\\langs", nullptr);
    HANDLE f = CreateFileW(u"\\Windows\\langs\\Long.lang", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, HANDLE());
    DWORD written = 0;
    WriteFile(f, file.data(), static_cast<DWORD>(file.size() * 2), &written, nullptr);
    CloseHandle(f);
    BuildLangTable();
    ran = wcslen(GetLangText(TXT_ITEMS)) == LANG_TEXT_MAX;
    app->instance = LoadLibraryW(u"\\Windows\\Kelvane.exe");
    KelGadgetInfo slot = {};
    RegCreateKeyExW(HKEY_CURRENT_USER, SUBKEY, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &slot.key, nullptr);
    LauncherListDialog(HWND(), &slot);
    RegCloseKey(slot.key);
    FreeLangTable();
  });
  EXPECT_TRUE(ran) << "the long translation was not taken";
  EXPECT_EQ(Launchers(), (std::vector<std::u16string>{u"\\Windows\\notes.exe"}));
}

TEST_F(GadgetDialogsTest, NineRowsGreyAddAndSeparator) {
  for (int i = 0; i < 9; ++i) {
    std::u16string name = u"launcher" + std::u16string(1, static_cast<char16_t>(u'0' + i));
    Store(name.c_str(), i == 0 ? u"\\Windows\\notes.exe" : u"-");
  }
  // The first entry that can act is Move Down.
  RunDialog(LauncherListDialog, {VK_TSOFT2, VK_RETURN, VK_TSOFT1});
  std::vector<std::u16string> rows = Launchers();
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows[0], u"-");
  EXPECT_EQ(rows[1], u"\\Windows\\notes.exe");
}

}  // namespace
}  // namespace kel::test
