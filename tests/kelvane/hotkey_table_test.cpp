// The hotkey table: its stored lines read and written, its records added and removed, and the
// keys it registers on the main window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings.h"
#include "hotkeys/hotkey_table.h"
#include "kelvane_test.h"
#include "message_log.h"

namespace kel::test {
namespace {

struct Record {
  int key;
  int mode;
  int action;
  std::string parameter;
  bool operator==(const Record&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Record& r) {
  return out << "{" << r.key << "," << r.mode << "," << r.action << ",\"" << r.parameter << "\"}";
}

// The table of AppState, copied while the process that owns it runs.
std::vector<Record> Table() {
  const AppState* app = GetAppState();
  std::vector<Record> records;
  for (int i = 0; i < app->hotkeyCount; ++i) {
    const HotkeyRecord& r = app->hotkeys[i];
    records.push_back({r.key, r.mode, r.action, ToUtf8(r.parameter)});
  }
  return records;
}

HotkeyRecord MakeRecord(BYTE key, int mode, BYTE action, const std::u16string& parameter) {
  HotkeyRecord r = {};
  r.key = key;
  r.mode = mode;
  r.action = action;
  StringCchCopyW(r.parameter, 261, parameter.c_str());
  return r;
}

class HotkeyTableTest : public KelvaneTest {
 protected:
  std::vector<Record> Read(const std::u16string& text) {
    std::vector<Record> records;
    OnPhone([&] {
      ReadHotkeyText(text.c_str());
      records = Table();
      FreeHotkeys();
    });
    return records;
  }
};

TEST_F(HotkeyTableTest, StoredLinesAreReadFieldByField) {
  const std::string long260(260, 'p');
  struct Case {
    std::u16string text;
    std::vector<Record> records;
  };
  const std::vector<Case> cases = {
      {u"91,0,1,\n115,500,2,\n", {{91, 0, 1, ""}, {115, 500, 2, ""}}},
      // Key 5, combination with key 1, start the calculator.
      {u"53,2049,6,\\Windows\\calc.exe\n", {{53, 2049, 6, "\\Windows\\calc.exe"}}},
      // A comma ends a field: only the text after a parameter's last comma remains.
      {u"10,-300,6,\\Storage Card\\a,b.exe\n", {{10, -300, 6, "b.exe"}}},
      // Text after the last line feed is ignored.
      {u"91,0,1,\n115,500,2,", {{91, 0, 1, ""}}},
      // Fewer than three commas leave the missing fields 0; the rest of the line is the parameter.
      {u"7,100\n", {{7, 0, 0, "100"}}},
      // Numbers: digits only, from the right, the sign from the first character; 8-bit fields.
      {u"x5y,-1a2,3 ,\n300,1,262,x\n", {{5, -12, 3, ""}, {44, 1, 6, "x"}}},
      {u"\n\n", {{0, 0, 0, ""}, {0, 0, 0, ""}}},
      {u"", {}},
      {u"no line feed at all", {}},
      // A field keeps at most 260 characters.
      {u"65,0,6," + ToUtf16(long260) + u"tail\n", {{65, 0, 6, long260}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.text), c.records) << ToUtf8(c.text);
}

TEST_F(HotkeyTableTest, AStoredTextHoldsAtMost32Records) {
  std::u16string text;
  for (int i = 1; i <= 40; ++i) text += ToUtf16(std::to_string(i)) + u",0,1,\n";
  std::vector<Record> records = Read(text);
  ASSERT_EQ(records.size(), 32u);
  EXPECT_EQ(records.front().key, 1);
  EXPECT_EQ(records.back().key, 32);
}

TEST_F(HotkeyTableTest, SavedTablesLoadBack) {
  std::vector<Record> loaded;
  OnPhone([&] {
    HotkeyRecord a = MakeRecord(0x5B, 0, 1, u"");
    HotkeyRecord b = MakeRecord(53, 2053, 6, u"\\Storage Card\\a,b.exe");
    HotkeyRecord c = MakeRecord(0, -300, 5, u"Weather");  // no key yet: stored all the same
    ASSERT_TRUE(AddHotkey(&a) && AddHotkey(&b) && AddHotkey(&c));
    SaveHotkeys();
    LoadHotkeys();
    loaded = Table();
  });
  EXPECT_EQ(ToUtf8(StoredText(u"hotkey")), "91,0,1,\n53,2053,6,\\Storage Card\\a,b.exe\n0,-300,5,Weather\n");
  EXPECT_EQ(loaded, (std::vector<Record>{{91, 0, 1, ""}, {53, 2053, 6, "b.exe"}, {0, -300, 5, "Weather"}}));
}

TEST_F(HotkeyTableTest, WhatIsSavedFitsTheReadLimit) {
  // 32 records of 268-character lines would need 8576 characters; whole lines up to 8320 are
  // stored, so the value stays readable.
  std::vector<Record> loaded;
  OnPhone([&] {
    for (int i = 0; i < 32; ++i) {
      HotkeyRecord r = MakeRecord(65, 0, 6, std::u16string(260, u'a' + static_cast<char16_t>(i % 26)));
      ASSERT_TRUE(AddHotkey(&r));
    }
    HotkeyRecord extra = MakeRecord(66, 0, 1, u"");
    EXPECT_FALSE(AddHotkey(&extra));  // the table is full
    EXPECT_EQ(GetAppState()->hotkeyCount, 32);
    SaveHotkeys();
    LoadHotkeys();
    loaded = Table();
  });
  std::u16string stored = StoredText(u"hotkey");
  EXPECT_EQ(stored.size(), 31u * 268);
  EXPECT_EQ(stored.back(), u'\n');
  ASSERT_EQ(loaded.size(), 31u);
  EXPECT_EQ(loaded[30].parameter, std::string(260, 'e'));

  // A longer value stored by someone else is not read at all.
  StoreText(u"hotkey", stored + u"65,0,6," + std::u16string(260, u'z') + u"\n");
  OnPhone([&] {
    LoadHotkeys();
    loaded = Table();
  });
  EXPECT_TRUE(loaded.empty());
}

TEST_F(HotkeyTableTest, RemovingARecordMovesTheOthersUp) {
  std::vector<Record> after;
  OnPhone([&] {
    for (BYTE key : {49, 50, 51}) {
      HotkeyRecord r = MakeRecord(key, 0, 1, u"");
      AddHotkey(&r);
    }
    RemoveHotkey(3);
    RemoveHotkey(-1);
    RemoveHotkey(0);
    after = Table();
    RemoveHotkey(1);
    RemoveHotkey(0);
    EXPECT_EQ(GetAppState()->hotkeyCount, 0);
    EXPECT_EQ(GetAppState()->hotkeys, nullptr);
  });
  EXPECT_EQ(after, (std::vector<Record>{{50, 0, 1, ""}, {51, 0, 1, ""}}));
}

// The table's keys on a main window of the test's own, pressed through the key injection (which
// reaches the hotkey service as the keypad does).
class HotkeyRegistrationTest : public HotkeyTableTest {
 protected:
  struct Hotkey {
    WPARAM id;
    UINT modifiers;
    int key;
    bool operator==(const Hotkey&) const = default;
  };
  static std::vector<Hotkey> Hotkeys(MessageLog& log, HWND main) {
    log.Pump();
    std::vector<Hotkey> got;
    for (const LoggedMessage& m : log.Of(main))
      if (m.message == WM_HOTKEY) got.push_back({m.wParam, LOWORD(m.lParam), HIWORD(m.lParam)});
    log.Clear();
    return got;
  }
  static void Press(BYTE key, BYTE modifier = 0) {
    if (modifier) keybd_event(modifier, 0, 0, 0);
    keybd_event(key, 0, 0, 0);
    keybd_event(key, 0, KEYEVENTF_KEYUP, 0);
    if (modifier) keybd_event(modifier, 0, KEYEVENTF_KEYUP, 0);
  }
};

TEST_F(HotkeyRegistrationTest, FirstStartStoresTwoRecordsAndRegistersTheirKeys) {
  std::vector<Record> table;
  OnPhone([&] {
    MessageLog log;
    HWND main = log.Create(u"main");
    GetAppState()->mainWnd = main;
    RegisterAllHotkeys();
    table = Table();
    Press(0x5B);
    EXPECT_EQ(Hotkeys(log, main), (std::vector<Hotkey>{{1, 0, 0x5B}, {1, MOD_KEYUP, 0x5B}}));
    Press(0x73, VK_RWIN);
    Press(0x73, VK_SHIFT);
    EXPECT_EQ(Hotkeys(log, main), (std::vector<Hotkey>{{2 + 32, MOD_WIN, 0x73}, {2 + 64, MOD_SHIFT, 0x73}}));
    Press(VK_TKEYLOCK);
    EXPECT_EQ(Hotkeys(log, main), (std::vector<Hotkey>{{198, 0, 198}, {198, MOD_KEYUP, 198}}));

    // Switched off around menus and waits: the keys reach the focus window again.
    SetHotkeysActive(0);
    Press(0x5B);
    EXPECT_TRUE(Hotkeys(log, main).empty());
    SetHotkeysActive(1);
    Press(0x5B);
    EXPECT_EQ(Hotkeys(log, main).size(), 2u);

    ReleaseAllHotkeys();
    EXPECT_EQ(GetAppState()->hotkeyCount, 0);
    Press(0x5B);
    Press(VK_TKEYLOCK);
    EXPECT_TRUE(Hotkeys(log, main).empty());
  });
  EXPECT_EQ(table, (std::vector<Record>{{0x5B, 0, 1, ""}, {0x73, 500, 2, ""}}));
  EXPECT_EQ(ToUtf8(StoredText(u"hotkey")), "91,0,1,\n115,500,2,\n");
}

TEST_F(HotkeyRegistrationTest, RecordsRegisterByTheirPlaceAndKeyZeroNever) {
  StoreText(u"hotkey", u"0,0,1,\n49,0,1,\n50,2051,6,\\Windows\\calc.exe\n");
  OnPhone([&] {
    MessageLog log;
    HWND main = log.Create(u"main");
    GetAppState()->mainWnd = main;
    RegisterAllHotkeys();
    EXPECT_EQ(GetAppState()->hotkeyCount, 3);  // a stored table is not replaced by the defaults
    Press('1');
    Press('2');
    EXPECT_EQ(Hotkeys(log, main), (std::vector<Hotkey>{{2, 0, '1'}, {2, MOD_KEYUP, '1'}, {3, 0, '2'}, {3, MOD_KEYUP, '2'}}));
    // The wait for a second key: the combination's second key '3' under the record's ids.
    UnregisterTableKey(2);
    RegisterSecondKey(2);
    Press('2');
    Press('3');
    EXPECT_EQ(Hotkeys(log, main), (std::vector<Hotkey>{{3, 0, '3'}, {3, MOD_KEYUP, '3'}}));
    UnregisterSecondKey(2);
    Press('3');
    EXPECT_TRUE(Hotkeys(log, main).empty());

    // After removing record 0 the others move up, and so do their ids.
    SetHotkeysActive(0);
    RemoveHotkey(0);
    SetHotkeysActive(1);
    Press('1');
    EXPECT_EQ(Hotkeys(log, main), (std::vector<Hotkey>{{1, 0, '1'}, {1, MOD_KEYUP, '1'}}));
    ReleaseAllHotkeys();
  });
}

}  // namespace
}  // namespace kel::test
