// The gadget set in the registry: the default set and its launcher entries from the phone's
// Start menu, the unsigned order, and the gadgets left out (a built-in name in another case, a
// library missing, without its callback, or refusing), besides one found by its registered path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gadget_test.h"
#include "panels/gadget_panel.h"
#include "kelvane_test.h"

namespace kel::test {
namespace {

// Writes gadget sets to the registry and checks which gadgets load, in what order, and what a
// loaded slot contains. Most tests store a set in an OnPhone block and then call LoadedNames,
// which loads the set, copies the names and unloads it again. LoadedNames and Text enter OnPhone
// themselves, so the tests call them outside their own blocks. Sorting and the loading of a single
// gadget are tested directly on slots the tests fill in.
class GadgetLoadingTest : public KelvaneTest {
 protected:
  void SetUp() override {
    KelvaneTest::SetUp();
    // Both libraries are present for each test, so when one is left out of a set the cause is the
    // library or its settings, not a missing file.
    ASSERT_TRUE(InstallGadget(Phone(), "testgadget.dll"));
    ASSERT_TRUE(InstallGadget(Phone(), "twoexports.dll"));
    wcscpy(GetAppState()->programFolder, KEL_PROGRAM_FOLDER);
  }
  // Loads the set and gives the registry names in bar order (the set is unloaded again).
  std::vector<std::u16string> LoadedNames() {
    std::vector<std::u16string> names;
    OnPhone([&] {
      // Given no initial values here, so LoadAllGadgets has to set the count and the slots itself.
      GadgetSet set;
      LoadAllGadgets(&set);
      // The names are copied into strings now because the slots are not to be used after the
      // unload below.
      for (int i = 0; i < set.count; ++i) names.push_back(set.slots[i].regName);
      if (set.count == 0) {
        EXPECT_FALSE(set.slots);
      }
      UnloadAllGadgets(&set);
      EXPECT_EQ(set.count, 0);
    });
    return names;
  }
  std::u16string Text(const std::u16string& key, const char16_t* name) {
    // Starts out empty, and reading at most MAX_PATH - 1 characters leaves room for the
    // terminator. The default set test relies on an absent entry coming back as empty text.
    WCHAR value[MAX_PATH] = {};
    OnPhone([&] { ReadRegValue(HKEY_CURRENT_USER, key.c_str(), name, REG_SZ, value, MAX_PATH - 1); });
    return value;
  }
};

// The phone's Start menu order, as many names as given (none: no "Order" value at all).
void WriteStartMenuOrder(const std::vector<std::u16string>& names) {
  // Removes the order written by an earlier case, so an empty list really leaves no value behind.
  RegDeleteKeyW(HKEY_CURRENT_USER, u"\\SOFTWARE\\Microsoft\\Shell\\StartMenu");
  if (names.empty()) return;
  std::u16string multi;
  // Each name carries its own zero and one more zero ends the list, as REG_MULTI_SZ requires: two
  // names A and B become A, 0, B, 0, 0.
  for (const auto& n : names) multi += n + u'\0';
  multi += u'\0';
  HKEY key;
  RegCreateKeyExW(HKEY_CURRENT_USER, u"\\SOFTWARE\\Microsoft\\Shell\\StartMenu", 0, nullptr, 0, KEY_WRITE, nullptr,
                  &key, nullptr);
  // The size is given in bytes, two for each UTF-16 unit, and includes the closing zeros.
  RegSetValueExW(key, u"Order", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(multi.data()),
                 static_cast<DWORD>(multi.size() * 2));
  RegCloseKey(key);
}

TEST_F(GadgetLoadingTest, AnEmptyKeyGetsTheDefaultSetWithUpToSixLauncherEntries) {
  const std::vector<std::u16string> nine = {u"Phone.lnk", u"Contacts.lnk", u"Messaging.lnk",
                                            u"Internet Explorer.lnk", u"Profiles.lnk", u"Pictures.lnk",
                                            u"Sounds.lnk", u"Notes.lnk", u"Settings.lnk"};
  struct Case {
    std::vector<std::u16string> order;
    size_t entries;
  } cases[] = {{nine, 6}, {{u"Phone.lnk", u"Notes.lnk"}, 2}, {{}, 0}};
  for (const Case& c : cases) {
    OnPhone([&] {
      // Needed in each round: the load stores the default set in the registry, and without
      // emptying the key the next round would find that set instead of building a new one.
      WriteGadgets({});
      WriteStartMenuOrder(c.order);
    });
    EXPECT_EQ(LoadedNames(), (std::vector<std::u16string>{u":SYSLAUNCH:", u":VOLUME:", u":PROFILES:", u":KEYLOCK:"}));
    const std::u16string launcher = std::u16string(GADGETS_KEY) + u"\\1";
    // Runs one past the limit of six, so with nine names in the menu entry 6 must be empty. The
    // order is indexed only below c.entries, which keeps the shorter lists in range.
    for (size_t i = 0; i < 7; ++i) {
      std::u16string name = u"launcher" + std::u16string(1, static_cast<char16_t>(u'0' + i));
      std::u16string expected = i < c.entries ? u"\\Windows\\Start Menu\\" + c.order[i] : u"";
      EXPECT_EQ(Text(launcher, name.c_str()), expected) << "entry " << i << " of " << c.order.size();
    }
  }
}

TEST_F(GadgetLoadingTest, OrderIsUnsignedAndAscendingWhateverTheEnumeration) {
  OnPhone([] {
    // Read as signed numbers, 0xFFFFFFFF would be -1 and 0x80000000 the lowest value, and both
    // would come before 0. The ll suffix keeps them positive in the entry, where -1 stands for no
    // order at all.
    WriteGadgets({{u"1", u":KEYLOCK:", 0xFFFFFFFFll},
                  {u"2", u":VOLUME:", 7},
                  {u"3", u":PROFILES:", 0},
                  {u"4", u":SYSLAUNCH:", 7},
                  {u"5", u":SHORTCUT:", 0x80000000ll}});
  });
  std::vector<std::u16string> names = LoadedNames();
  ASSERT_EQ(names.size(), 5u);
  EXPECT_EQ(names[0], u":PROFILES:");
  // Gadgets with equal order may come out either way round, so both arrangements are accepted.
  EXPECT_TRUE((names[1] == u":VOLUME:" && names[2] == u":SYSLAUNCH:") ||
              (names[1] == u":SYSLAUNCH:" && names[2] == u":VOLUME:"))
      << "both gadgets of order 7 load";
  EXPECT_EQ(names[3], u":SHORTCUT:") << "0x80000000 is large, not negative";
  EXPECT_EQ(names[4], u":KEYLOCK:");
}

TEST_F(GadgetLoadingTest, TheExchangeSortOrdersAnyArrangement) {
  const std::vector<std::vector<DWORD>> cases = {
      {3, 1, 2}, {5, 5, 1, 5}, {0xFFFFFFFFu, 0, 0x7FFFFFFFu, 0x80000000u}, {1}, {2, 1}, {9, 8, 7, 6, 5, 4, 3}};
  for (const auto& orders : cases) {
    std::vector<GadgetSlot> slots(orders.size());
    for (size_t i = 0; i < orders.size(); ++i) slots[i].order = orders[i];
    SortGadgets(slots.data(), static_cast<int>(slots.size()));
    // Only neighbours are compared, which is enough for ascending order and allows duplicates; for
    // the single slot the loop does not run.
    for (size_t i = 1; i < slots.size(); ++i) EXPECT_LE(slots[i - 1].order, slots[i].order) << "position " << i;
  }
}

TEST_F(GadgetLoadingTest, GadgetsThatCannotLoadAreLeftOutAndTheRestKeepTheirOrder) {
  // A second copy of the library under another name and outside the program folder, which is found
  // only through the path registered for it below.
  ASSERT_TRUE(InstallGadget(Phone(), "testgadget.dll", u"\\My Documents\\libs\\pathgadget.dll"));
  OnPhone([] {
    // Of these nine, only subkeys 1, 6 and 7 load. Subkeys 2 and 7 name the same library, and the
    // extra 1 in the first of them makes it refuse, so a refusal must not affect the other.
    WriteGadgets({{u"1", u":VOLUME:", 1},
                  {u"2", u"testgadget.dll", 2, 1},  // refuses in KelGadgetSetInfo
                  {u"3", u"twoexports.dll", 3},
                  {u"4", u":volume:", 4},           // not a built-in name, and no such library
                  {u"5", u"missing.dll", 5},
                  {u"6", u"pathgadget.dll", 6},     // only registered by its path
                  {u"7", u"testgadget.dll", 7},
                  {u"8", u":KEYLOCK:", -1},         // no "order"
                  {u"9", u"", 9}});                 // no "name"
    WriteRegValue(HKEY_CURRENT_USER, GADGETS_KEY, u"pathgadget.dll", REG_SZ, u"\\My Documents\\libs\\pathgadget.dll");
  });
  EXPECT_EQ(LoadedNames(), (std::vector<std::u16string>{u":VOLUME:", u"pathgadget.dll", u"testgadget.dll"}));
  OnPhone([] {
    HKEY key;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, GADGETS_KEY u"\\2", 0, KEY_READ, &key), ERROR_SUCCESS)
        << "a refused gadget keeps its subkey";
    RegCloseKey(key);
  });
}

TEST_F(GadgetLoadingTest, ALoadedGadgetHasItsKeyItsTextsAndItsEntries) {
  OnPhone([] {
    WriteGadgets({{u"4", u"testgadget.dll", 1}});
    // LoadGadget works from the registry name and the subkey, so both are filled in first and the
    // rest starts as zero.
    GadgetSlot slot = {};
    wcscpy(slot.regName, u"testgadget.dll");
    wcscpy(slot.subKey, u"4");
    ASSERT_TRUE(LoadGadget(&slot));
    EXPECT_TRUE(slot.library);
    EXPECT_TRUE(slot.info.key);
    EXPECT_EQ(slot.info.wordA, 1);
    EXPECT_EQ(std::u16string(slot.info.name), u"Test Gadget");
    EXPECT_TRUE(slot.setInfo && slot.init && slot.callback);
    // The gadget writes its settings through the key: they land in its own subkey.
    DWORD value = 5;
    EXPECT_EQ(WriteKeyValue(slot.info.key, u"setting", REG_DWORD, &value), ERROR_SUCCESS);
    DWORD read = 0;
    // Reads back by the full path what was written through the slot's key, which proves that the
    // key is open on subkey 4. The result 4 is the size of a DWORD in bytes.
    EXPECT_EQ(ReadRegValue(HKEY_CURRENT_USER, GADGETS_KEY u"\\4", u"setting", REG_DWORD, &read, 0), 4);
    EXPECT_EQ(read, 5u);
    EXPECT_FALSE(GetGadgetConfig(&slot)) << "the test gadget has no configuration";
    UnloadGadget(&slot);
    // Unloading must clear these fields, so that the slot keeps no handle to something already
    // released.
    EXPECT_FALSE(slot.library || slot.info.key || slot.info.icon);
  });
}

// Adding a gadget first tries it without a key of its own: whatever it writes into the key it
// is given lands in its own subkey once it is added, never in the Gadgets key itself.
TEST_F(GadgetLoadingTest, TryingAGadgetBeforeItIsAddedWritesNothingOutsideItsSubkey) {
  ASSERT_TRUE(InstallGadget(Phone(), "writesgadget.dll"));
  DWORD outside = 0, inside = 0;
  int added = 0;
  OnPhone([&] {
    WriteGadgets({{u"1", u":VOLUME:", 1}});
    added = AddGadgetByName(HWND(), u"writesgadget.dll");
    ReadRegValue(HKEY_CURRENT_USER, GADGETS_KEY, u"seen", REG_DWORD, &outside, 0);
    ReadRegValue(HKEY_CURRENT_USER, GADGETS_KEY u"\\2", u"seen", REG_DWORD, &inside, 0);
  });
  EXPECT_EQ(added, 1);
  EXPECT_EQ(Text(GADGETS_KEY u"\\2", u"name"), u"writesgadget.dll");
  EXPECT_EQ(outside, 0u) << "the Gadgets key itself was written";
  EXPECT_EQ(inside, 1u) << "the gadget's own subkey has what it wrote";
}

}  // namespace
}  // namespace kel::test
