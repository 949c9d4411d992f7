// What the Start menu's lists are built from: the quick launch slots from the phone's Start menu
// order and the stored list, the Control Panel's stored paths and own panels, the scheduler's
// table, and the phone's contacts with their numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <kel/contacts.h>

#include "hotkeys/scheduler.h"
#include "kelvane_test.h"
#include "launcher/launcher.h"

namespace kel::test {
namespace {

class LauncherListsTest : public KelvaneTest {
 protected:
  // The phone's Start menu order: a multi-string of names.
  void StoreOrder(const std::vector<std::u16string>& names) {
    std::u16string multi;
    for (const auto& n : names) multi += n + u'\0';
    multi += u'\0';
    OnPhone([&] {
      HKEY key;
      ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"\\SOFTWARE\\Microsoft\\Shell\\StartMenu", 0, nullptr, 0, KEY_WRITE,
                                nullptr, &key, nullptr),
                ERROR_SUCCESS);
      RegSetValueExW(key, u"Order", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(multi.data()),
                     static_cast<DWORD>(multi.size() * 2));
      RegCloseKey(key);
    });
  }
  // The Control Panel list as it loads from what is stored: each row's value.
  std::vector<std::u16string> ControlPanelValues() {
    std::vector<std::u16string> values;
    OnPhone([&] {
      MenuList list = {};
      LoadControlPanelItems(&list);
      for (int i = 0; i < list.count; ++i) values.push_back(list.items[i].value);
      FreeMenuItems(&list);
    });
    return values;
  }
  std::vector<std::u16string> QuickLaunchPaths() {
    std::vector<std::u16string> paths;
    OnPhone([&] {
      StartMenu menu = {};
      LoadQuickLaunch(&menu);
      for (int k = 0; k < QUICK_LAUNCH_SLOTS; ++k) paths.push_back(menu.launcherPaths[k]);
      FreeQuickLaunchIcons(&menu);
    });
    return paths;
  }
  // One contact of the phone's store.
  void PutContact(int oid, const std::vector<std::pair<const char16_t*, std::u16string>>& properties) {
    OnPhone([&] {
      std::string digits = std::to_string(oid);
      std::u16string path = std::u16string(kContactsKey) + u"\\" + std::u16string(digits.begin(), digits.end());
      HKEY key;
      ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
                ERROR_SUCCESS);
      for (const auto& [name, text] : properties)
        RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>((text.size() + 1) * 2));
      RegCloseKey(key);
    });
  }
};

// The phone's order holds bare names; the loader is expected to put this folder in front of the
// defaults.
const std::u16string kMenu = u"\\Windows\\Start Menu\\";

TEST_F(LauncherListsTest, TheFirstSixNamesOfThePhonesOrderAreTheDefaultsAndAreStored) {
  StoreOrder({u"a.lnk", u"b.lnk", u"c.lnk", u"d.lnk", u"e.lnk", u"f.lnk", u"g.lnk", u"h.lnk"});
  EXPECT_EQ(QuickLaunchPaths(), (std::vector<std::u16string>{kMenu + u"a.lnk", kMenu + u"b.lnk", kMenu + u"c.lnk",
                                                             kMenu + u"d.lnk", kMenu + u"e.lnk", kMenu + u"f.lnk"}));
  EXPECT_EQ(StoredText(u"quick_launch"), kMenu + u"a.lnk\n" + kMenu + u"b.lnk\n" + kMenu + u"c.lnk\n" + kMenu +
                                             u"d.lnk\n" + kMenu + u"e.lnk\n" + kMenu + u"f.lnk\n\n");
}

TEST_F(LauncherListsTest, AStoredListCountsOnlyWholeLinesOverTheDefaults) {
  // Only three names, so the defaults of slots 4 to 6 are empty.
  StoreOrder({u"a.lnk", u"b.lnk", u"c.lnk"});
  struct Case {
    std::u16string stored;
    std::vector<std::u16string> slots;
  };
  const Case cases[] = {
      // B has no line feed: only A counts; the others keep the order's defaults.
      {u"\\A\nB", {u"\\A", kMenu + u"b.lnk", kMenu + u"c.lnk", u"", u"", u""}},
      // An empty line empties its slot.
      {u"\\A\n\n\\C\n", {u"\\A", u"", u"\\C", u"", u"", u""}},
      // A seventh line is ignored.
      {u"1\n2\n3\n4\n5\n6\n7\n", {u"1", u"2", u"3", u"4", u"5", u"6"}},
      // Plain text all the way: '%' is no format.
      {u"\\My 100% & 'x'.txt\n", {u"\\My 100% & 'x'.txt", kMenu + u"b.lnk", kMenu + u"c.lnk", u"", u"", u""}},
  };
  for (const Case& c : cases) {
    StoreText(u"quick_launch", c.stored);
    EXPECT_EQ(QuickLaunchPaths(), c.slots) << ToUtf8(c.stored);
    // Even the unfinished line B and the ignored seventh line must survive in the setting: loading
    // doesn't tidy it.
    EXPECT_EQ(StoredText(u"quick_launch"), c.stored) << "a stored list is not written again";
  }
}

// A name of the phone's order, or a line of the stored list, too long for a path is no path: its
// slot stays empty instead of holding the path's first characters.
TEST_F(LauncherListsTest, APathTooLongLeavesItsSlotEmpty) {
  StoreOrder({std::u16string(250, u'n'), u"b.lnk"});
  EXPECT_EQ(QuickLaunchPaths(), (std::vector<std::u16string>{u"", kMenu + u"b.lnk", u"", u"", u"", u""}));
  StoreText(u"quick_launch", std::u16string(300, u'x') + u"\n\\B\n");
  EXPECT_EQ(QuickLaunchPaths(), (std::vector<std::u16string>{u"", u"\\B", u"", u"", u"", u""}));
}

// Stored with its terminating zero, as other programs write texts: the zero is no character. A
// value of nothing but the zero is an empty list, which gives the defaults, stored at once.
TEST_F(LauncherListsTest, AStoredTerminatorIsNoPartOfTheList) {
  StoreOrder({u"a.lnk", u"b.lnk"});
  StoreSetting(u"quick_launch", REG_SZ, u"", 2);
  EXPECT_EQ(QuickLaunchPaths(), (std::vector<std::u16string>{kMenu + u"a.lnk", kMenu + u"b.lnk", u"", u"", u"", u""}));
  EXPECT_EQ(StoredText(u"quick_launch"), kMenu + u"a.lnk\n" + kMenu + u"b.lnk\n\n\n\n\n\n");
  const std::u16string terminated = u"\\A\n\\B\n";
  StoreSetting(u"quick_launch", REG_SZ, terminated.c_str(), static_cast<DWORD>((terminated.size() + 1) * 2));
  EXPECT_EQ(QuickLaunchPaths(), (std::vector<std::u16string>{u"\\A", u"\\B", u"", u"", u"", u""}));
  EXPECT_EQ(StoredText(u"quick_launch"), terminated + u'\0') << "a stored list is not written again";
}

TEST_F(LauncherListsTest, PinningOutsideTheStartMenuReplacesTheSlotAndSaves) {
  StoreText(u"quick_launch", u"1\n2\n3\n4\n5\n6\n\n");
  // Slots count from 1, so 3 replaces the third line. The '%' in the name must reach the setting
  // unchanged.
  OnPhone([] { PinToQuickLaunch(3, u"\\My Documents\\x 50%.txt"); });
  EXPECT_EQ(StoredText(u"quick_launch"), u"1\n2\n\\My Documents\\x 50%.txt\n4\n5\n6\n\n");
  OnPhone([] {
    // 0 and 7 lie just outside the range on either side; neither may alter the list saved above.
    PinToQuickLaunch(0, u"\\no");
    PinToQuickLaunch(7, u"\\no");
  });
  EXPECT_EQ(StoredText(u"quick_launch"), u"1\n2\n\\My Documents\\x 50%.txt\n4\n5\n6\n\n") << "slots are 1 to 6";
}

TEST_F(LauncherListsTest, AnEmptyControlPanelListBecomesTheDefaultsFollowedByTheOwnPanels) {
  StoreText(u"cpanel_items", u"");
  EXPECT_EQ(ControlPanelValues(), (std::vector<std::u16string>{u"\\Windows\\Settings.lnk", u"\\Windows\\Profiles.exe",
                                                 u"\\Windows\\Sync.lnk", u":GNR", u":HKY", u":APR", u":AKL", u":GGD"}));
  EXPECT_EQ(StoredText(u"cpanel_items"), u"\\Windows\\Settings.lnk\n\\Windows\\Profiles.exe\n\\Windows\\Sync.lnk\n");
}

TEST_F(LauncherListsTest, AControlPanelPathCountsWhenItsLineFeedEndsItAndItFitsAPath) {
  const struct {
    std::u16string stored;
    std::vector<std::u16string> values;
  } cases[] = {
      // The last path has no line feed: it is left out.
      {u"\\One.lnk\n\\Two.lnk", {u"\\One.lnk", u":GNR", u":HKY", u":APR", u":AKL", u":GGD"}},
      // Too long for a path: its row names none, never the path's first characters.
      {u"\\" + std::u16string(280, u'x') + u"\n\\Two.lnk\n",
       {u"", u"\\Two.lnk", u":GNR", u":HKY", u":APR", u":AKL", u":GGD"}},
  };
  for (const auto& c : cases) {
    StoreText(u"cpanel_items", c.stored);
    EXPECT_EQ(ControlPanelValues(), c.values) << ToUtf8(c.stored);
  }
}

// Minute and hour take one character each: 0-9, then a-z from 10, then A-Z from 36. In "Xn", X is
// 36 + 23 = 59 and n is 10 + 13 = 23, giving [23:59]; "a9" is minute 10, hour 9.
TEST_F(LauncherListsTest, SchedulesShowTheirTimeWithTwoDigitsAndTheirAction) {
  std::vector<std::u16string> texts;
  OnPhone([&] {
    // minute, hour, days, action, vibrate, blink, parameter
    ReadScheduleText(u"57" "1111111" "R00\\Windows\\notes.exe\x05\n"
                     u"Xn" "0000001" "A11\\a.wav\x05Wake up\n"
                     u"00" "1000000" "F003\n"
                     u"aa" "0100000" "B00\n"
                     u"a9" "0010000" "S00\n");
    MenuList list = {};
    // Takes no table argument: it lists what ReadScheduleText read before it, so that call must
    // come first.
    LoadScheduleItems(&list);
    for (int i = 0; i < list.count; ++i) texts.push_back(list.items[i].text);
    FreeMenuItems(&list);
    FreeSchedules();
  });
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"[07:05] Run Program", u"[23:59] Alarm", u"[00:00] Change Profile",
                                                u"[10:10] Reboot", u"[09:10] Shutdown"}));
}

// kinds and numbers run in parallel: kinds[i] belongs to numbers[i]. The defaulted comparison lets
// whole vectors of rows be checked at once.
struct ContactRow {
  std::u16string text, value;
  int ownerId;
  std::vector<int> kinds;
  std::vector<std::u16string> numbers;
  bool operator==(const ContactRow&) const = default;
};

// Must be called inside OnPhone. details is indexed like list.items, and both it and its memory
// handle go back to FreeContacts once the rows are copied.
std::vector<ContactRow> LoadRows() {
  std::vector<ContactRow> rows;
  MenuList list = {};
  ItemDetail* details = nullptr;
  HLOCAL detailMem = HLOCAL();
  LoadContacts(&list, &details, &detailMem);
  for (int i = 0; i < list.count; ++i) {
    ContactRow row{list.items[i].text, list.items[i].value, details[i].ownerId, {}, {}};
    for (int e = 0; e < details[i].entryCount; ++e) {
      row.kinds.push_back(details[i].entries[e].kind);
      row.numbers.push_back(details[i].entries[e].text);
    }
    rows.push_back(row);
  }
  FreeContacts(&list, details, detailMem);
  return rows;
}

TEST_F(LauncherListsTest, ContactsShowTheirNamesAndEveryNumberInTheStoresOrder) {
  // The numbers are written in the reverse of the expected order, so the result can't merely echo
  // the order of writing. The second home and business numbers share kinds 2 and 3 with the first
  // ones; car, assistant and radio are all 4.
  PutContact(7, {{kContactFirstName, u"Wei"}, {kContactLastName, u"Chen"}, {kContactFileAs, u"Chen, Wei"},
                 {kContactRadio, u"9"}, {kContactBusiness2, u"8"}, {kContactHome2, u"7"}, {kContactAssistant, u"6"},
                 {kContactCar, u"5"}, {kContactBusiness, u"4"}, {kContactHome, u"3"}, {kContactMobile, u"2"}});
  PutContact(12, {{kContactLastName, u"Hartmann"}, {kContactHome, u"030 1"}});
  PutContact(3, {{kContactFirstName, u"Zo\u00eb"}});
  PutContact(20, {{kContactFileAs, u"Quinn & Sons"}, {kContactBusiness, u"(555) 010-2030"}});
  std::vector<ContactRow> rows;
  OnPhone([&] { rows = LoadRows(); });
  // Rows are expected by ascending numeric id, 3, 7, 12, 20, though contact 3 was put third. The
  // file-as name wins over first and last name, and value is the first number listed.
  const std::vector<ContactRow> want = {
      // Without numbers: an empty value, still a contact to open.
      {u"Zo\u00eb", u"", 3, {}, {}},
      {u"Chen, Wei", u"2", 7, {1, 2, 3, 4, 4, 2, 3, 4}, {u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9"}},
      {u"Hartmann", u"030 1", 12, {2}, {u"030 1"}},
      {u"Quinn & Sons", u"(555) 010-2030", 20, {3}, {u"(555) 010-2030"}},
  };
  EXPECT_EQ(rows, want);
}

TEST_F(LauncherListsTest, ANumberLongerThanItsFieldIsCut) {
  PutContact(1, {{kContactLastName, u"Long"}, {kContactMobile, std::u16string(150, u'5')}});
  std::vector<ContactRow> rows;
  OnPhone([&] { rows = LoadRows(); });
  // Stops here if the contact is missing, as rows[0] would then be out of range.
  ASSERT_EQ(rows.size(), 1u);
  // One unit of the field is left for the terminating null.
  EXPECT_EQ(rows[0].numbers, (std::vector<std::u16string>{std::u16string(DETAIL_TEXT_MAX - 1, u'5')}));
}

TEST_F(LauncherListsTest, NoContactsStoreGivesAnEmptyList) {
  // Starts with a row so that the empty result has to come from the load.
  std::vector<ContactRow> rows = {{u"x", u"", 0, {}, {}}};
  OnPhone([&] { rows = LoadRows(); });
  EXPECT_TRUE(rows.empty());
}

}  // namespace
}  // namespace kel::test
