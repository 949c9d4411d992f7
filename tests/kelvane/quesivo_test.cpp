// The web search gadget library on a phone with its shell: the engine switch, the address it
// hands to the browser with the keywords percent-encoded, the prefixes a user set, the empty box
// and the held key, and the configuration dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <kel/sim/install.h>

#include "kel_gadget.h"
#include "key_taps.h"
#include "phone_test.h"

namespace kel::test {
namespace {

// Library, SetNumber and SetText all open this one key, so a value written by a test is what the
// gadget finds through the handle it is given.
#define TEST_KEY u"SOFTWARE\\QuesivoTest"
#define IDC_SEARCH_BOX 1001
#define IDC_ENGINE_LABEL 1005
// The same address stands twice, wide for comparing with the registry value and narrow for the
// journal text. A change to one must be made to the other.
#define GOOGLE u"http://www.google.com/m/search?mrestrict=xhtml&site=search&q="
#define GOOGLE_ADDRESS "http://www.google.com/m/search?mrestrict=xhtml&site=search&q="

class QuesivoTest : public PhoneTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because the file is installed on the phone it prepares. The copy
    // in \Windows is what the bare name in LoadLibraryW resolves to.
    PhoneTest::SetUp();
    ASSERT_TRUE(sim::InstallFile(Phone(), "Quesivo.dll", u"\\Windows\\Quesivo.dll"));
  }
};

// Members are initialised in declaration order, so module has to stay ahead of the three entry
// points looked up in it. A popup must be destroyed before its Library goes out of scope, since
// its window procedure lies in the module that the destructor unloads.
struct Library {
  HMODULE module = LoadLibraryW(u"Quesivo.dll");
  KelGadgetInitProc init = reinterpret_cast<KelGadgetInitProc>(GetProcAddressW(module, KEL_GADGET_INIT));
  KelGadgetCallbackProc callback =
      reinterpret_cast<KelGadgetCallbackProc>(GetProcAddressW(module, KEL_GADGET_CALLBACK));
  KelGadgetConfigProc config = reinterpret_cast<KelGadgetConfigProc>(GetProcAddressW(module, KEL_GADGET_CONFIG));
  HKEY key;
  Library() { RegCreateKeyExW(HKEY_CURRENT_USER, TEST_KEY, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr); }
  ~Library() {
    RegCloseKey(key);
    FreeLibrary(module);
  }
};

void SetNumber(const char16_t* name, DWORD value) {
  HKEY key;
  // RegCreateKeyExW opens the key if it exists and creates it otherwise, so this works before or
  // after a Library is made.
  RegCreateKeyExW(HKEY_CURRENT_USER, TEST_KEY, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
  RegCloseKey(key);
}
void SetText(const char16_t* name, const std::u16string& text) {
  HKEY key;
  RegCreateKeyExW(HKEY_CURRENT_USER, TEST_KEY, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  // The byte count leaves out the terminator: a prefix of 25 characters is stored as 50 bytes, and
  // a reader must go by the size.
  RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.data()), static_cast<DWORD>(text.size() * 2));
  RegCloseKey(key);
}

// The popup as the host opens it, its pending messages handled.
HWND OpenPopup(Library& lib, KelGadgetSize* size) {
  WNDCLASSW wc = {};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"SearchTest";
  RegisterClassW(&wc);
  *size = {};
  // The key goes in before init runs, and init fills in the width and height that the window is
  // created with below.
  size->key = lib.key;
  EXPECT_EQ(lib.init(size), GADGET_INIT_POPUP);
  HWND w = CreateWindowExW(0, u"SearchTest", u"Quesivo Gadget", WS_POPUP | WS_BORDER | WS_VISIBLE, 0, 100, size->width,
                           size->height, HWND(), HMENU(), HINSTANCE(), nullptr);
  // The callback is put in only after creation, so WM_CREATE goes to DefWindowProcW and
  // WM_KEL_GADGETOPEN is what tells the gadget to set itself up.
  SetWindowLongW(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(lib.callback));
  SendMessageW(w, WM_KEL_GADGETOPEN, 0, 0);
  return w;
}

// Handles what the popup posted to itself; true when it posted a close with code 8.
bool Pump(HWND w) {
  bool searched = false;
  MSG msg;
  // The null window takes messages for any window of this thread, and PeekMessageW returns at once
  // when the queue is empty, so the loop ends.
  while (PeekMessageW(&msg, HWND(), 0, 0, PM_REMOVE)) {
    if (msg.message == WM_KEL_GADGETCLOSE) {
      // A close request is noted but not dispatched, so the popup stays open and the test sends
      // WM_KEL_GADGETCLOSE itself. Once true, the result survives a later close with another code.
      searched = searched || msg.wParam == GADGET_CLOSE_SEARCHED;
      continue;
    }
    DispatchMessageW(&msg);
  }
  return searched;
}

std::u16string Label(HWND w) {
  WCHAR text[64] = {};
  GetDlgItemTextW(w, IDC_ENGINE_LABEL, text, 64);
  return text;
}

// The low word of a key message's LPARAM is its repeat count: 1 is a single press, 2 or more a key
// held down.
void Key(HWND w, WPARAM vk, LPARAM repeat = 1) { SendMessageW(GetDlgItem(w, IDC_SEARCH_BOX), WM_KEYDOWN, vk, repeat); }

TEST_F(QuesivoTest, TheStripSpansTheScreenLessTwoRowsAndUpDownCycleTheEngines) {
  OnPhone([] {
    Library lib;
    ASSERT_TRUE(lib.init && lib.callback && lib.config);
    KelGadgetSize size;
    HWND w = OpenPopup(lib, &size);
    // With small icons 16 pixels high, R is 18, so on a screen 240 wide the strip measures 204 by
    // 40.
    const int R = GetSystemMetrics(SM_CYSMICON) + 2;
    EXPECT_EQ(size.width, GetSystemMetrics(SM_CXSCREEN) - 2 * R);
    EXPECT_EQ(size.height, 2 * R + 4);
    Pump(w);
    // Key 0 presses nothing and checks the engine shown on opening. Up from Google wraps to the
    // last engine, and three Downs go once round the list.
    const struct {
      WPARAM key;
      const char16_t* label;
    } steps[] = {{0, u"Google"}, {VK_UP, u"Windows Live"}, {VK_DOWN, u"Google"}, {VK_DOWN, u"Yahoo!"},
                 {VK_DOWN, u"Windows Live"}, {VK_DOWN, u"Google"}};
    for (const auto& s : steps) {
      if (s.key) Key(w, s.key);  // given to the box, which hands it on
      Pump(w);
      EXPECT_EQ(Label(w), s.label);
    }
    EXPECT_EQ(SendMessageW(w, WM_KEL_GADGETCLOSE, 0, 0), 0);
    DestroyWindow(w);
  });
}

TEST_F(QuesivoTest, TheKeywordsArePercentEncodedBehindTheEnginesPrefix) {
  // A space becomes %20 and not a plus sign, and a letter outside ASCII is encoded byte by byte
  // from UTF-8, so ü gives %C3%BC. The marks ~_.- stay as they are.
  const struct {
    const char16_t* keywords;
    int downs;  // engine steps from Google
    std::string address;
  } cases[] = {
      {u"ice cream & cake", 0,
       "http://www.google.com/m/search?mrestrict=xhtml&site=search&q=ice%20cream%20%26%20cake"},
      {u"a/b?c=d#e+f", 1, "http://m.yahoo.com/p/search?&submit=oneSearch&p=a%2Fb%3Fc%3Dd%23e%2Bf"},
      {u"Grüße ~_.-", 2, "http://m.live.com/search/search.aspx?A=results&D=WEB&Q=Gr%C3%BC%C3%9Fe%20~_.-"},
      {nullptr, 0, "http://www.google.com/m/search?mrestrict=xhtml&site=search&q=Type%20the%20keywords..."},
  };
  for (const auto& c : cases) {
    OnPhone([&] {
      Library lib;
      KelGadgetSize size;
      HWND w = OpenPopup(lib, &size);
      Pump(w);
      if (c.keywords) SetDlgItemTextW(w, IDC_SEARCH_BOX, c.keywords);  // nullptr: the hint stays
      for (int i = 0; i < c.downs; ++i) Key(w, VK_DOWN);
      Pump(w);
      Key(w, VK_RETURN);
      EXPECT_TRUE(Pump(w)) << "the search closes with code 8";
      // Pump swallowed the posted close, so it is sent here with the same code, and the answer
      // tells that a search was started.
      EXPECT_EQ(SendMessageW(w, WM_KEL_GADGETCLOSE, GADGET_CLOSE_SEARCHED, 0), GADGET_ANSWER_STARTED);
      DestroyWindow(w);
    });
    // The phone runs until idle first, so that the browser's start is in the journal when it is
    // searched.
    Phone().RunUntilIdle();
    EXPECT_TRUE(Phone().JournalContains("app iexplore.exe " + c.address)) << c.address;
  }
}

TEST_F(QuesivoTest, AStoredPrefixReplacesOnlyItsEngineAndTheDefaultEngineComesFirst) {
  OnPhone([] {
    SetText(u"q_yahoo", u"http://search.example/?k=");
    // Engines count from 0 for Google, so 1 is Yahoo!. Both values are written before the popup
    // opens, which is when they take effect.
    SetNumber(u"default", 1);
    Library lib;
    KelGadgetSize size;
    HWND w = OpenPopup(lib, &size);
    Pump(w);
    EXPECT_EQ(Label(w), u"Yahoo!");
    SetDlgItemTextW(w, IDC_SEARCH_BOX, u"x");
    Key(w, VK_RETURN);
    Pump(w);
    SendMessageW(w, WM_KEL_GADGETCLOSE, 0, 0);
    DestroyWindow(w);
    w = OpenPopup(lib, &size);
    Pump(w);
    SetDlgItemTextW(w, IDC_SEARCH_BOX, u"y");
    // Up steps from Yahoo! back to Google, whose built-in prefix must be unaffected by the stored
    // q_yahoo.
    Key(w, VK_UP);
    Pump(w);
    Key(w, VK_RETURN);
    Pump(w);
    SendMessageW(w, WM_KEL_GADGETCLOSE, 0, 0);
    DestroyWindow(w);
    SetNumber(u"default", 7);  // no such engine
    w = OpenPopup(lib, &size);
    Pump(w);
    EXPECT_EQ(Label(w), u"Google");
    SendMessageW(w, WM_KEL_GADGETCLOSE, 0, 0);
    DestroyWindow(w);
  });
  Phone().RunUntilIdle();
  EXPECT_TRUE(Phone().JournalContains("app iexplore.exe http://search.example/?k=x"));
  EXPECT_TRUE(Phone().JournalContains("app iexplore.exe " + std::string(GOOGLE_ADDRESS) + "y"));
}

// The longest prefix the box takes is used whole; a stored one longer than that is not used cut
// by its last character: the engine's own prefix stands in for it.
TEST_F(QuesivoTest, AStoredPrefixTooLongForTheBoxIsNotUsed) {
  const std::u16string longest = u"http://search.example/?k=" + std::u16string(259 - 25, u'a');  // 259 characters
  const std::string cut = "app iexplore.exe " + ToUtf8(longest) + "x";
  for (const std::u16string& stored : {longest + u"b", longest}) {
    OnPhone([&] {
      SetText(u"q_google", stored);
      Library lib;
      KelGadgetSize size;
      HWND w = OpenPopup(lib, &size);
      Pump(w);
      SetDlgItemTextW(w, IDC_SEARCH_BOX, u"x");
      Key(w, VK_RETURN);
      Pump(w);
      SendMessageW(w, WM_KEL_GADGETCLOSE, GADGET_CLOSE_SEARCHED, 0);
      DestroyWindow(w);
    });
    Phone().RunUntilIdle();
    if (stored != longest) {
      EXPECT_TRUE(Phone().JournalContains("app iexplore.exe " + std::string(GOOGLE_ADDRESS) + "x"));
      EXPECT_FALSE(Phone().JournalContains(cut)) << "the prefix was used cut";
    }
  }
  EXPECT_TRUE(Phone().JournalContains(cut)) << "the longest prefix was not used whole";
}

// Another program may store a prefix with its terminator, which is no character of it: the
// longest prefix stored so is used whole, and one a character longer still is not used.
TEST_F(QuesivoTest, AStoredTerminatorIsNoCharacterOfThePrefix) {
  const std::u16string longest(259, u'a'), over(260, u'b');
  const struct {
    std::u16string stored;
    std::string address;
  } cases[] = {{longest + u'\0', ToUtf8(longest)}, {over + u'\0', GOOGLE_ADDRESS}};
  int n = 0;
  for (const auto& c : cases) {
    const std::u16string keyword = u"k" + ToUtf16(std::to_string(n++));
    OnPhone([&] {
      SetText(u"q_google", c.stored);
      Library lib;
      KelGadgetSize size;
      HWND w = OpenPopup(lib, &size);
      Pump(w);
      SetDlgItemTextW(w, IDC_SEARCH_BOX, keyword.c_str());
      Key(w, VK_RETURN);
      Pump(w);
      SendMessageW(w, WM_KEL_GADGETCLOSE, GADGET_CLOSE_SEARCHED, 0);
      DestroyWindow(w);
    });
    Phone().RunUntilIdle();
    const std::string wanted = "app iexplore.exe " + c.address + ToUtf8(keyword);
    const auto& lines = Phone().JournalLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), wanted), lines.end())
        << c.stored.size() << " stored code units; last line: " << lines.back();
  }
}

TEST_F(QuesivoTest, AnEmptyBoxOrAHeldKeyStartsNothing) {
  OnPhone([] {
    Library lib;
    KelGadgetSize size;
    HWND w = OpenPopup(lib, &size);
    Pump(w);
    SetDlgItemTextW(w, IDC_SEARCH_BOX, u"kept");
    Key(w, VK_RETURN, 2);
    EXPECT_FALSE(Pump(w)) << "a held Action starts no search";
    Key(w, VK_RETURN, 1 | (1L << 30));  // as the keypad repeats it: one press, the key already down
    EXPECT_FALSE(Pump(w)) << "an auto-repeated Action starts no search";
    SetDlgItemTextW(w, IDC_SEARCH_BOX, u"");
    Key(w, VK_RETURN);
    EXPECT_FALSE(Pump(w));
    EXPECT_EQ(Label(w).substr(0, 14), u"Please Insert ");
    Key(w, VK_DOWN);
    Pump(w);
    EXPECT_EQ(Label(w), u"Yahoo!") << "the next switch shows the engine again";
    SendMessageW(w, WM_KEL_GADGETCLOSE, 0, 0);
    DestroyWindow(w);
  });
  Phone().RunUntilIdle();
  EXPECT_FALSE(Phone().JournalContains("app iexplore.exe"));
}

// The label holds its text on its one line at both sizes: each engine's name whole, the notice
// of an empty box in a fitting font, cut with "..." only where even that is too wide.
class QuesivoLabelTest : public QuesivoTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void Configure(DeviceOptions& options) override { DeviceProfile::FromName(GetParam(), &options.profile); }
};

TEST_P(QuesivoLabelTest, TheLabelFitsOnItsLine) {
  OnPhone([] {
    Library lib;
    KelGadgetSize size;
    HWND w = OpenPopup(lib, &size);
    Pump(w);
    HWND label = GetDlgItem(w, IDC_ENGINE_LABEL);
    auto fits = [&] {
      RECT box, need = {0, 0, 0, 0};
      GetClientRect(label, &box);
      WCHAR text[64] = {};
      GetWindowTextW(label, text, 64);
      HDC dc = GetDC(label);
      HGDIOBJ old = SelectObject(dc, HFONT(static_cast<uint32_t>(SendMessageW(label, WM_GETFONT, 0, 0))));
      DrawTextW(dc, text, -1, &need, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
      SelectObject(dc, old);
      ReleaseDC(label, dc);
      return need.right <= box.right && need.bottom <= box.bottom + 2;
    };
    for (const char16_t* name : {u"Google", u"Yahoo!", u"Windows Live"}) {
      EXPECT_EQ(Label(w), name);
      EXPECT_TRUE(fits()) << ToUtf8(name);
      Key(w, VK_DOWN);
      Pump(w);
    }
    SetDlgItemTextW(w, IDC_SEARCH_BOX, u"");
    Key(w, VK_RETURN);
    Pump(w);
    EXPECT_EQ(Label(w).substr(0, 14), u"Please Insert ");
    EXPECT_TRUE(fits()) << ToUtf8(Label(w));
    SendMessageW(w, WM_KEL_GADGETCLOSE, 0, 0);
    DestroyWindow(w);
  });
}

INSTANTIATE_TEST_SUITE_P(Handsets, QuesivoLabelTest, ::testing::Values("240x320", "176x220"));

TEST_F(QuesivoTest, TypedCharactersThatShareAnArrowsCodeReachTheBox) {
  OnPhone([] {
    Library lib;
    KelGadgetSize size;
    HWND w = OpenPopup(lib, &size);
    Pump(w);
    HWND box = GetDlgItem(w, IDC_SEARCH_BOX);
    SetDlgItemTextW(w, IDC_SEARCH_BOX, u"");
    // WM_CHAR carries a character code where WM_KEYDOWN carries a key code, and 38 and 40 are also
    // VK_UP and VK_DOWN. Taken for arrows, the two would cancel out and leave Google showing, so
    // the text check below is the one that tells.
    for (char16_t c : std::u16string(u"a&(b")) SendMessageW(box, WM_CHAR, c, 1);  // '&' is 38, '(' is 40
    WCHAR text[16] = {};
    GetDlgItemTextW(w, IDC_SEARCH_BOX, text, 16);
    EXPECT_EQ(std::u16string(text), u"a&(b");
    Pump(w);
    EXPECT_EQ(Label(w), u"Google");
    SendMessageW(w, WM_KEL_GADGETCLOSE, 0, 0);
    DestroyWindow(w);
  });
}

TEST_F(QuesivoTest, TheConfigurationStoresTheDefaultEngineAndThePrefixesOnOk) {
  // The taps are set up beforehand because config returns only once the dialog is done. Two Rights
  // move the default from engine 0 to 2, and the left soft key is OK.
  TapKeys(Phone(), {VK_RIGHT, VK_RIGHT, VK_TSOFT1}, 300, 200);
  OnPhone([] {
    Library lib;
    KelGadgetInfo slot = {};
    slot.key = lib.key;
    lib.config(HWND(), &slot);
    // Starting at 9, which is no engine, keeps an unwritten value from passing as the expected 2.
    DWORD engine = 9, type = 0, bytes = 4;
    ASSERT_EQ(RegQueryValueExW(lib.key, u"default", nullptr, &type, reinterpret_cast<LPBYTE>(&engine), &bytes),
              ERROR_SUCCESS);
    EXPECT_EQ(engine, 2u);
    WCHAR prefix[300] = {};
    // Two bytes are held back so that the zeroed buffer still ends the text, which is stored
    // without a terminator.
    bytes = sizeof(prefix) - 2;
    ASSERT_EQ(RegQueryValueExW(lib.key, u"q_google", nullptr, &type, reinterpret_cast<LPBYTE>(prefix), &bytes),
              ERROR_SUCCESS);
    EXPECT_EQ(bytes, std::u16string(GOOGLE).size() * 2) << "stored without its terminator";
    EXPECT_EQ(std::u16string(prefix), GOOGLE);
    // Opening a popup on the same key shows that it takes up what the dialog stored.
    KelGadgetSize size;
    HWND w = OpenPopup(lib, &size);
    Pump(w);
    EXPECT_EQ(Label(w), u"Windows Live");
    SendMessageW(w, WM_KEL_GADGETCLOSE, 0, 0);
    DestroyWindow(w);
  });
}

}  // namespace
}  // namespace kel::test
