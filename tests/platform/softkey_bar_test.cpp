// Soft-key bars: made from a module's menu-bar resources, found for their window, driven by the
// soft keys as the shell gives them, their buttons read and written by tool-bar messages.
#include <string>
#include <vector>

#include "device_test.h"
#include "dialog_template.h"
#include "key_taps.h"
#include "message_log.h"
#include "pixel_hash.h"
#include <aygshell.h>
#include <kel/screen.h>
#include <kel/sim/install.h>
#include <windows.h>

namespace kel::test {
namespace {

// Each test starts with testlib.dll installed in \Windows of the simulated device, so LoadLibraryW
// can find it there by its bare name. The tests build bars from its resources 30001 and 30023,
// which both put command 30011 on the left button and 30012 on the right.
class SoftKeyBarTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    // A fatal failure here makes the test framework skip the test body, so no test goes on to ask
    // for bars from a library that is not there.
    ASSERT_TRUE(sim::InstallFile(Phone(), "testlib.dll", u"\\Windows\\testlib.dll"));
  }
};

// Returns the handle that SHCreateMenuBar stored in hwndMB, or null when the call failed, so
// callers can test the result directly. The members of SHMENUBARINFO not listed start at zero.
HWND MakeBar(HWND owner, HMODULE module, UINT id, DWORD flags = 0) {
  SHMENUBARINFO info{sizeof info, owner, flags, id, module};
  return SHCreateMenuBar(&info) ? info.hwndMB : HWND();
}

std::u16string ButtonText(HWND bar, int command) {
  WCHAR text[64] = u"?";
  TBBUTTONINFOW info{sizeof info, TBIF_TEXT};
  info.pszText = text;
  info.cchText = 64;
  return SendMessageW(bar, TB_GETBUTTONINFOW, static_cast<WPARAM>(command), reinterpret_cast<LPARAM>(&info)) >= 0
             ? std::u16string(text)
             : u"<none>";
}

// fsState starts at zero, so a comparison with TBSTATE_ENABLED or 16 passes only if the message
// really wrote the state.
BYTE ButtonState(HWND bar, int command) {
  TBBUTTONINFOW info{sizeof info, TBIF_STATE};
  SendMessageW(bar, TB_GETBUTTONINFOW, static_cast<WPARAM>(command), reinterpret_cast<LPARAM>(&info));
  return info.fsState;
}

// The commands the owner got, in order.
std::vector<WPARAM> Commands(const MessageLog& log, HWND owner) {
  std::vector<WPARAM> commands;
  // Only messages to the owner count. The whole wParam is kept, so an expected {30011} also
  // requires the high word, the notification code, to be zero.
  for (const LoggedMessage& m : log.Of(owner))
    if (m.message == WM_COMMAND) commands.push_back(m.wParam);
  return commands;
}

TEST_F(SoftKeyBarTest, ABarFromTheModuleSitsOnTheBottomRowForItsWindow) {
  OnPhone([] {
    HMODULE lib = LoadLibraryW(u"testlib.dll");
    MessageLog log;
    HWND owner = log.Create(u"app", WS_POPUP | WS_VISIBLE, HWND(), nullptr, {0, 0, 240, 320});
    HWND bar = MakeBar(owner, lib, 30001);
    ASSERT_TRUE(bar);
    WCHAR cls[32];
    GetClassNameW(bar, cls, 32);
    EXPECT_EQ(std::u16string(cls), u"MS_SOFTKEY_CE_1.0");
    EXPECT_EQ(SHFindMenuBar(owner), bar);
    // The lookup goes from a window to its bar; the bar itself has none.
    EXPECT_FALSE(SHFindMenuBar(bar));
    EXPECT_EQ(GetParent(bar), owner);
    EXPECT_EQ(GetForegroundWindow(), owner);  // shown without taking the foreground
    RECT r;
    GetWindowRect(bar, &r);
    // Place and size are compared with the system metrics and not with fixed numbers, so the check
    // does not depend on one screen size.
    EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYMENU));
    EXPECT_EQ(r.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_TRUE(IsWindowVisible(bar));
    // Raising its window keeps the bar in front of it.
    SetForegroundWindow(owner);
    // The list runs from front to back, so the window with the lower index is in front.
    std::vector<WindowInfo> order = TopLevelWindows(*Device::Current());
    // ownerAt stays 0 if the owner is not listed, and then the comparison below fails because no
    // index is less than 0.
    size_t barAt = 0, ownerAt = 0;
    for (size_t i = 0; i < order.size(); ++i) {
      if (order[i].hwnd == bar) barAt = i;
      if (order[i].hwnd == owner) ownerAt = i;
    }
    EXPECT_LT(barAt, ownerAt);

    EXPECT_EQ(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0), 2);
    EXPECT_EQ(ButtonText(bar, 30011), u"OK");
    EXPECT_EQ(ButtonText(bar, 30012), u"Cancel");
    EXPECT_EQ(ButtonText(bar, 99), u"<none>");
    EXPECT_EQ(ButtonState(bar, 30011), TBSTATE_ENABLED);
    TBBUTTON button{};
    ASSERT_TRUE(SendMessageW(bar, TB_GETBUTTON, 1, reinterpret_cast<LPARAM>(&button)));
    EXPECT_EQ(button.idCommand, 30012);
    // iString carries a pointer to the text here, not an index into a string list, hence the cast.
    EXPECT_EQ(std::u16string(reinterpret_cast<const WCHAR*>(button.iString)), u"Cancel");
    // The bar has two buttons, so index 1 is the last and index 2 must be refused.
    EXPECT_FALSE(SendMessageW(bar, TB_GETBUTTON, 2, reinterpret_cast<LPARAM>(&button)));

    // A hidden bar is made but not shown; the window's bar is the one made last.
    HWND hidden = MakeBar(owner, lib, 30023, SHCMBF_HIDDEN);
    ASSERT_TRUE(hidden);
    EXPECT_FALSE(IsWindowVisible(hidden));
    EXPECT_EQ(SHFindMenuBar(owner), hidden);
    // Once the newer bar is gone the lookup has to fall back to the earlier one, so creating a
    // second bar must not make the system forget the first.
    DestroyWindow(hidden);
    EXPECT_EQ(SHFindMenuBar(owner), bar);
    // The bar goes with its window.
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(bar));
    FreeLibrary(lib);
  });
}

TEST_F(SoftKeyBarTest, BadRequestsMakeNoBar) {
  OnPhone([] {
    HMODULE lib = LoadLibraryW(u"testlib.dll");
    MessageLog log;
    HWND owner = log.Create(u"app", WS_POPUP | WS_VISIBLE);
    EXPECT_FALSE(MakeBar(owner, lib, 31999));          // no such resource
    EXPECT_FALSE(MakeBar(HWND(0x4321u), lib, 30001));  // no such window
    // A size of 4 is too short for the structure. The owner, resource and module are all good, so
    // the size alone must cause the refusal.
    SHMENUBARINFO small{4, owner, 0, 30001, lib};
    EXPECT_FALSE(SHCreateMenuBar(&small));
    EXPECT_FALSE(SHCreateMenuBar(nullptr));
    EXPECT_FALSE(SHFindMenuBar(HWND()));
    // None of the refused requests above may leave a bar registered for the owner.
    EXPECT_FALSE(SHFindMenuBar(owner));
    // An empty bar needs no resource.
    HWND empty = MakeBar(owner, HMODULE(), 0, SHCMBF_EMPTYBAR);
    ASSERT_TRUE(empty);
    EXPECT_EQ(SendMessageW(empty, TB_BUTTONCOUNT, 0, 0), 0);
    FreeLibrary(lib);
  });
}

TEST_F(SoftKeyBarTest, SoftKeyPressesAndReleasesGiveOneCommandEach) {
  OnPhone([] {
    HMODULE lib = LoadLibraryW(u"testlib.dll");
    MessageLog log;
    HWND owner = log.Create(u"lock screen", WS_POPUP | WS_VISIBLE);
    HWND bar = MakeBar(owner, lib, 30001);
    log.Clear();
    // The keypad lock's confirmation: the left key pressed and released, twice over.
    PostMessageW(bar, WM_HOTKEY, 1, 0x00700000);
    PostMessageW(bar, WM_HOTKEY, 0, 0x00700000);
    // The high word 0x70 is the left key, and 0x1000 in the low word marks the release.
    // MAKELPARAM(MOD_KEYUP, key) builds the same layout.
    PostMessageW(bar, WM_HOTKEY, 0, 0x00701000);
    PostMessageW(bar, WM_HOTKEY, 1, 0x00701000);
    log.Pump();
    // Two presses followed by two releases give one command: the first release uses up the press,
    // and the second finds nothing pressed.
    EXPECT_EQ(Commands(log, owner), std::vector<WPARAM>{30011});
    // A release alone does nothing; the right key as key messages; other keys are not the bar's.
    log.Clear();
    // A sent message is handled before SendMessageW returns, so this part needs no Pump, unlike
    // the posted messages above.
    SendMessageW(bar, WM_HOTKEY, 0, 0x00711000);
    SendMessageW(bar, WM_KEYDOWN, VK_TSOFT2, 0);
    SendMessageW(bar, WM_KEYUP, VK_TSOFT2, 0);
    SendMessageW(bar, WM_HOTKEY, 0, MAKELPARAM(0, VK_TBACK));
    SendMessageW(bar, WM_HOTKEY, 0, MAKELPARAM(MOD_KEYUP, VK_TBACK));
    // The one command comes from the WM_KEYDOWN and WM_KEYUP pair. The lone release before it and
    // the VK_TBACK pair after it add nothing.
    EXPECT_EQ(Commands(log, owner), std::vector<WPARAM>{30012});
    FreeLibrary(lib);
  });
}

TEST_F(SoftKeyBarTest, AGreyedButtonIsDrawnGreyAndItsKeyDoesNothing) {
  OnPhone([] {
    HMODULE lib = LoadLibraryW(u"testlib.dll");
    MessageLog log;
    HWND owner = log.Create(u"panel", WS_POPUP | WS_VISIBLE);
    HWND bar = MakeBar(owner, lib, 30001);
    // Painting at once makes sure that the reference hash below is taken from a finished bar.
    UpdateWindow(bar);
    RECT r;
    GetWindowRect(bar, &r);
    // The left half of the bar, where button 30011 is drawn: for a bar from 0 to 240 this is 0 to
    // 120.
    const RECT left{r.left, r.top, r.left + (r.right - r.left) / 2, r.bottom};
    // The screen as the host sees it once the bar has painted.
    auto shown = [&left] { return PixelHash(Framebuffer(*Device::Current()), left); };
    const uint64_t enabled = shown();

    TBBUTTONINFOW info{sizeof info, TBIF_STATE};
    info.fsState = TBSTATE_INDETERMINATE;  // 16, as the settings pages write it
    ASSERT_TRUE(SendMessageW(bar, TB_SETBUTTONINFOW, 30011, reinterpret_cast<LPARAM>(&info)));
    // The write replaces the state and does not add to it: the enabled bit is gone and exactly 16
    // reads back.
    EXPECT_EQ(ButtonState(bar, 30011), 16);
    UpdateWindow(bar);
    EXPECT_NE(shown(), enabled);
    log.Clear();
    SendMessageW(bar, WM_HOTKEY, 0, 0x00700000);
    SendMessageW(bar, WM_HOTKEY, 0, 0x00701000);
    EXPECT_TRUE(Commands(log, owner).empty());

    info.fsState = TBSTATE_ENABLED;
    SendMessageW(bar, TB_SETBUTTONINFOW, 30011, reinterpret_cast<LPARAM>(&info));
    UpdateWindow(bar);
    // The same hash as before the change shows that enabling the button brings back the very same
    // picture.
    EXPECT_EQ(shown(), enabled);
    SendMessageW(bar, WM_HOTKEY, 0, 0x00700000);
    SendMessageW(bar, WM_HOTKEY, 0, 0x00701000);
    // The log has not been cleared since the greyed press, so a single entry also shows that the
    // earlier press was not kept for later.
    EXPECT_EQ(Commands(log, owner), std::vector<WPARAM>{30011});

    // A new text, cut at 63 code units.
    info.dwMask = TBIF_TEXT;
    // 6 + 100 = 106 code units, well over the limit of 63.
    std::u16string text = u"Parent" + std::u16string(100, u'!');
    info.pszText = text.data();
    SendMessageW(bar, TB_SETBUTTONINFOW, 30011, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(ButtonText(bar, 30011).size(), 63u);
    EXPECT_EQ(ButtonText(bar, 30011).substr(0, 6), u"Parent");
    EXPECT_FALSE(SendMessageW(bar, TB_SETBUTTONINFOW, 4711, reinterpret_cast<LPARAM>(&info)));
    FreeLibrary(lib);
  });
}

TEST_F(SoftKeyBarTest, TheRightButtonOpensItsMenuAsTheOptionMenuAsksIt) {
  // The menu opens on the hotkey sent below. The right key's own release and a fresh press of it
  // (the option menu injects one) leave it open; Down and Action choose.
  TapAt(Phone(), VK_TSOFT2, 150, 30);
  // The keys are scheduled before the phone code runs, because the WM_HOTKEY sent below does not
  // return while the menu is open and nothing could be sent from there.
  TapKeys(Phone(), {VK_DOWN, VK_DOWN, VK_RETURN}, 300);
  OnPhone([] {
    HMODULE lib = LoadLibraryW(u"testlib.dll");
    MessageLog log;
    HWND owner = log.Create(u"list", WS_POPUP | WS_VISIBLE);
    HWND bar = MakeBar(owner, lib, 30023, SHCMBF_HIDDEN);
    // The answer is the menu handle as a number; lParam names the button by its command. The bar
    // is hidden, yet its menu can be fetched and opened.
    HMENU menu(static_cast<uint32_t>(SendMessageW(bar, SHCMBM_GETSUBMENU, 0, 30012)));
    ASSERT_TRUE(IsMenu(menu));
    EXPECT_EQ(GetMenuItemCount(menu), 3);  // placeholder, separator, More
    // Removing the placeholder leaves the separator and More; the two items appended next make
    // four.
    ASSERT_TRUE(DeleteMenu(menu, 30022, MF_BYCOMMAND));
    AppendMenuW(menu, MF_STRING, 41, u"Navigate Mode");
    AppendMenuW(menu, MF_STRING, 42, u"Numeric Mode");
    log.Clear();
    // wParam 1 and the right soft key in the high word: it returns when the menu has closed.
    SendMessageW(bar, WM_HOTKEY, 1, MAKELPARAM(0, VK_TSOFT2));
    EXPECT_GE(GetTickCount(), 500u);
    MSG msg;
    // The choice is posted to the owner, so it is taken from the queue here instead of being read
    // from the log.
    ASSERT_TRUE(PeekMessageW(&msg, owner, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 42u);  // separator, More, Navigate, Numeric: Down twice from More
    DestroyWindow(bar);
    EXPECT_FALSE(IsMenu(menu));  // the bar's menus go with it
    FreeLibrary(lib);
  });
}

TEST_F(SoftKeyBarTest, TheRightKeyPressedAgainDismissesTheBarsMenu) {
  TapAt(Phone(), VK_TSOFT2, 100, 30);  // the release of the opening press comes first
  // The first tap's release leaves the menu open, as in the test before; this second tap is the
  // one that must close it.
  TapAt(Phone(), VK_TSOFT2, 300, 30);
  OnPhone([] {
    HMODULE lib = LoadLibraryW(u"testlib.dll");
    MessageLog log;
    HWND owner = log.Create(u"list", WS_POPUP | WS_VISIBLE);
    HWND bar = MakeBar(owner, lib, 30023);
    log.Clear();
    PostMessageW(bar, WM_HOTKEY, 1, MAKELPARAM(0, VK_TSOFT2));
    // Long enough to open the menu from the posted hotkey and to play both taps, at 100 and at
    // 300.
    log.PumpFor(600);
    EXPECT_TRUE(Commands(log, owner).empty());
    EXPECT_FALSE(FindWindowW(u"PopupMenu", nullptr));
    EXPECT_EQ(GetForegroundWindow(), owner);
    FreeLibrary(lib);
  });
}

TEST_F(SoftKeyBarTest, ADialogHandsTheSoftKeysToItsBar) {
  // Scheduled first because the dialog is modal and blocks the phone code. The right key comes
  // before the left, since the left key's command ends the dialog.
  TapKeys(Phone(), {VK_TSOFT2, VK_TSOFT1});
  OnPhone([] {
    HMODULE lib = LoadLibraryW(u"testlib.dll");
    TemplateBytes t(WS_POPUP, u"Settings", 0, 26, 240, 294);
    // The edit control can take the focus, so the soft keys may arrive while a control and not the
    // bar has the keyboard.
    t.Control(u"Edit", 10, u"", WS_VISIBLE | WS_TABSTOP | WS_BORDER, 2, 2, 200, 26);
    std::vector<WPARAM> commands;
    // The dialog procedure must be a plain function, so its lambda cannot capture; what it needs
    // travels through the dialog's lParam.
    struct Context {
      HMODULE lib;
      std::vector<WPARAM>* commands;
    } context{lib, &commands};
    auto proc = [](HWND d, UINT message, WPARAM wParam, LPARAM lParam) -> INT_PTR {
      if (message == WM_INITDIALOG) {
        // Only WM_INITDIALOG brings the pointer, so it is kept in the dialog for the later
        // WM_COMMAND messages.
        SetWindowLongW(d, DWLP_USER, lParam);
        auto* c = reinterpret_cast<Context*>(lParam);
        SHMENUBARINFO info{sizeof info, d, 0, 30001, c->lib};
        SHCreateMenuBar(&info);
        return TRUE;
      }
      // A notification from the edit control has its code in the high word; this test lets only
      // commands with a zero code through.
      if (message == WM_COMMAND && HIWORD(wParam) == 0) {
        auto* c = reinterpret_cast<Context*>(GetWindowLongW(d, DWLP_USER));
        c->commands->push_back(wParam);
        if (wParam == 30011) EndDialog(d, 1);
      }
      return FALSE;
    };
    EXPECT_EQ(DialogBoxIndirectParamW(lib, t.Get(), HWND(), proc, reinterpret_cast<LPARAM>(&context)), 1);
    EXPECT_EQ(commands, (std::vector<WPARAM>{30012, 30011}));
    EXPECT_FALSE(FindWindowW(u"MS_SOFTKEY_CE_1.0", nullptr));  // gone with the dialog
    FreeLibrary(lib);
  });
}

TEST_F(SoftKeyBarTest, AnotherProcessReadsTheBarsButtons) {
  Phone().RegisterProgram(u"\\Windows\\barowner.exe", [](HINSTANCE, LPWSTR) {
    HMODULE lib = LoadLibraryW(u"testlib.dll");
    MessageLog log;
    HWND owner = log.Create(u"owner app", WS_POPUP | WS_VISIBLE);
    SHMENUBARINFO info{sizeof info, owner, 0, 30023, lib};
    SHCreateMenuBar(&info);
    // The program must stay alive and keep pumping while the other process asks, because the bar
    // belongs to its window and thread.
    log.PumpFor(1000);
    return 0;
  });
  ASSERT_NE(Phone().StartProcess(u"\\Windows\\barowner.exe", u""), 0u);
  // Gives the program time to create its window and bar, well inside the 1000 for which it pumps.
  Phone().RunFor(100);
  OnPhone([] {
    HWND owner = FindWindowW(MessageLog::ClassName(), u"owner app");
    HWND bar = SHFindMenuBar(owner);
    ASSERT_TRUE(bar);
    DWORD process = 0;
    GetWindowThreadProcessId(bar, &process);
    // Shows that the bar really lives in another process, so the text buffers passed below have to
    // work across processes.
    EXPECT_NE(process, GetCurrentProcessId());
    EXPECT_EQ(ButtonText(bar, 30011), u"Done");
    EXPECT_EQ(ButtonText(bar, 30012), u"Options");
    TBBUTTONINFOW info{sizeof info, TBIF_STYLE | TBIF_STATE};
    // The answer 1 is the button's index: command 30012 is the second button.
    EXPECT_EQ(SendMessageW(bar, TB_GETBUTTONINFOW, 30012, reinterpret_cast<LPARAM>(&info)), 1);
    EXPECT_EQ(info.fsStyle, TBSTYLE_DROPDOWN);
    EXPECT_EQ(info.fsState, TBSTATE_ENABLED);
  });
}

TEST_F(SoftKeyBarTest, VibrationIsJournalledWhenItChanges) {
  OnPhone([] {
    EXPECT_EQ(Vibrate(0, nullptr, TRUE, VIBRATE_INFINITE), S_OK);
    Vibrate(0, nullptr, TRUE, VIBRATE_INFINITE);
    VibrateStop();
    VibrateStop();
  });
  std::vector<std::string> lines;
  // Other journal entries are left out. Four calls must leave two lines, as repeating the current
  // state writes nothing.
  for (const std::string& line : Phone().JournalLines())
    if (line.rfind("vibrate", 0) == 0) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"vibrate on", "vibrate off"}));
}

}  // namespace
}  // namespace kel::test
