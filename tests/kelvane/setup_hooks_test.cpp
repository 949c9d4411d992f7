// The setup hooks of kel_setup.dll, called as the phone's installer calls them: the texts of
// their messages, and how long the uninstall hook waits for the running program to end.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include <ce_setup.h>
#include <kel/sim/handset.h>
#include <kel/sim/install_kelvane.h>

#include "kelvane_phone.h"
#include "setup_texts.h"

namespace kel::test {
namespace {

constexpr char16_t kHookCaller[] = u"\\Windows\\hookcall.exe";
constexpr char16_t kStubborn[] = u"\\Windows\\stubborn.exe";

// Calls Uninstall_Init of the installed kel_setup.dll, as the installer does, then says so.
int HookCallerMain(HINSTANCE, LPWSTR) {
  HMODULE setup = LoadLibraryW(u"\\Program Files\\Kelvane\\kel_setup.dll");
  auto init = reinterpret_cast<KelUninstallInitProc>(GetProcAddressW(setup, u"Uninstall_Init"));
  if (!init) return 1;
  init(HWND(), sim::kKelvaneFolder);
  OutputDebugStringW(u"hook returned");
  FreeLibrary(setup);
  return 0;
}

// A program with Kelvane's main window class that does not end on WM_KEL_EXIT.
int StubbornMain(HINSTANCE instance, LPWSTR) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = instance;
  wc.lpszClassName = KEL_MAIN_CLASS;
  RegisterClassW(&wc);
  CreateWindowExW(0, KEL_MAIN_CLASS, u"", 0, 0, 0, 10, 10, HWND(), HMENU(), instance, nullptr);
  MSG msg;
  while (GetMessageW(&msg, HWND(), 0, 0)) DispatchMessageW(&msg);
  return 0;
}

class SetupHooksTest : public KelvanePhone {
 protected:
  void Prepare(Device& device) override {
    KelvanePhone::Prepare(device);
    device.RegisterProgram(kHookCaller, HookCallerMain);
    device.RegisterProgram(kStubborn, StubbornMain);
  }
  // The caption of the message box in front, empty when there is none.
  std::u16string Question() {
    for (const WindowInfo& w : TopLevelWindows(Phone()))
      if (w.className == u"Dialog" && w.visible) return w.title;
    return u"";
  }
  int MainWindows() {
    int n = 0;
    for (const WindowInfo& w : TopLevelWindows(Phone())) n += w.className == KEL_MAIN_CLASS;
    return n;
  }
  // Runs Uninstall_Init up to its first question; the virtual milliseconds that took.
  uint64_t UninstallUntilAsked() {
    const uint64_t start = Phone().Now();
    EXPECT_NE(Phone().StartProcess(kHookCaller, u""), 0u);
    Phone().RunUntilIdle();
    EXPECT_EQ(Question(), u"Delete Settings");
    return Phone().Now() - start;
  }
};

TEST_F(SetupHooksTest, TheMessagesNameTheProgramAndTheHomepage) {
  WCHAR text[SETUP_TEXT_SIZE];
  FormatFinalizeText(text, SETUP_TEXT_SIZE);
  EXPECT_EQ(std::u16string(text),
            u"Thank You for using Kelvane (1.0.0RC08). For more info and update, please visit our homepage:\r\n"
            u"" KEL_SETUP_HOMEPAGE u"\r\n\r\nDo you want to start the Kelvane now?");
  FormatRemovedText(text, SETUP_TEXT_SIZE);
  EXPECT_EQ(std::u16string(text),
            u"Kelvane 1.0.0RC08 has been deleted from your phone.\r\n\r\n"
            u"For more info about new versions and lastest updates, please visit our homepage:\r\n"
            u"" KEL_SETUP_HOMEPAGE);
}

TEST_F(SetupHooksTest, UninstallingStopsTheRunningProgramBeforeItAsks) {
  ASSERT_EQ(MainWindows(), 1);
  EXPECT_LT(UninstallUntilAsked(), 500u);
  EXPECT_EQ(MainWindows(), 0);
  Press(VK_TSOFT2);  // keep the settings
  EXPECT_TRUE(Phone().JournalContains("debug hook returned"));
  EXPECT_EQ(Question(), u"");
}

TEST_F(SetupHooksTest, AProgramThatDoesNotEndIsGivenFiveSecondsAndLeftRunning) {
  PostToKelvane(WM_KEL_EXIT);
  ASSERT_EQ(MainWindows(), 0);
  // Nothing to wait for: the question comes at once.
  EXPECT_EQ(UninstallUntilAsked(), 0u);
  Press(VK_TSOFT2);
  ASSERT_NE(Phone().StartProcess(kStubborn, u""), 0u);
  Phone().RunUntilIdle();
  ASSERT_EQ(MainWindows(), 1);
  const uint64_t waited = UninstallUntilAsked();
  EXPECT_GE(waited, 5000u);
  EXPECT_LT(waited, 5100u);
  EXPECT_EQ(MainWindows(), 1);
  Press(VK_TSOFT2);
  EXPECT_EQ(Question(), u"");
}

// Whatever of the program is open when an uninstallation asks it to end (a menu, a list, a box,
// a page, the keypad lock, the edit bar), it closes and the program ends well within the hook's
// wait, without doing what was open (no reboot, no program started).
enum Place { kOverApp, kInNotes, kOnHome };  // keyapp in front, the notes editor, the home screen

struct OpenCase {
  const char* name;
  Place place;       // kOnHome puts the deskbar on the home screen ("on_homescreen" 1)
  UINT command;      // a command posted first, 0: none
  std::vector<BYTE> keys;
  const char16_t* shownClass;  // a window of the program's that shows it is open; null: the main
                               // window itself, which the taskbar stands on
  const char16_t* shownTitle;  // null: any
};

void PrintTo(const OpenCase& c, std::ostream* out) { *out << c.name; }

constexpr BYTE kHome = 0x5B, kSoft1 = 0x70, kSoft2 = 0x71, kEnd = 0x73;

const OpenCase kOpenCases[] = {
    {"taskbar", kOverApp, 0, {kHome}, nullptr, nullptr},
    {"Start menu", kOverApp, 0, {kHome, kSoft1}, KEL_MAIN_CLASS, u"Menu"},
    {"a list", kOverApp, 0, {kHome, kSoft1, VK_RIGHT, VK_DOWN, VK_RETURN}, KEL_MAIN_CLASS, u"Menu"},
    {"System Power menu", kOverApp, 0, {kHome, kSoft1, VK_RIGHT, VK_RETURN}, u"PopupMenu", nullptr},
    {"task manager", kOverApp, 0, {kHome, kSoft2}, KEL_MAIN_CLASS, u"Tasks"},
    {"gadget bar", kOverApp, 0, {kHome, VK_RIGHT}, KEL_MAIN_CLASS, u""},
    {"popup launcher's menu", kOverApp, 0, {kHome, VK_RIGHT, VK_RETURN}, u"PopupMenu", nullptr},
    {"volume popup", kOverApp, 0, {kHome, VK_RIGHT, VK_RIGHT, VK_RETURN}, KEL_MAIN_CLASS, u"Volume Control"},
    {"plugin viewer", kOverApp, 0, {kHome, VK_RETURN}, u"KEL_HTMLVIEWER", nullptr},
    {"message box", kOverApp, CMD_REBOOT_QUESTION, {}, u"KEL_MSGBOX", u"Reboot"},
    {"settings page", kOverApp, CMD_GENERAL_PANEL, {}, u"KEL_CPGENERAL.CLASS", nullptr},
    {"hotkey capture", kOverApp, CMD_HOTKEY_PANEL, {kSoft2, '3', VK_DOWN, VK_DOWN, VK_RETURN, '1'}, KEL_MAIN_CLASS, u""},
    {"keypad lock", kOverApp, CMD_KEYLOCK, {}, u"KeypadLock", nullptr},
    {"edit bar's mode bar", kInNotes, 0, {}, u"KEL_EDITBAR", nullptr},
    {"edit bar's cursor keypad", kInNotes, 0, {'4'}, u"KEL_EDITBAR", nullptr},
    {"edit bar's picker", kInNotes, 0, {'5', '2'}, u"KEL_EDITBAR", nullptr},
    {"deskbar's Start menu", kOnHome, 0, {kSoft1}, KEL_MAIN_CLASS, u"Menu"},
};

class EndWhileOpenTest : public SetupHooksTest, public testing::WithParamInterface<OpenCase> {
 protected:
  EndWhileOpenTest() { homeScreenMode_ = GetParam().place == kOnHome ? 1 : 0; }
  bool Shown(const OpenCase& c) {
    const HWND main = MainWindow();
    for (const WindowInfo& w : TopLevelWindows(Phone())) {
      if (!w.visible) continue;
      if (!c.shownClass ? w.hwnd == main
                        : w.hwnd != main && w.className == c.shownClass && (!c.shownTitle || w.title == c.shownTitle))
        return true;
    }
    return false;
  }
  std::string VisibleWindows() {
    std::string list;
    for (const WindowInfo& w : TopLevelWindows(Phone()))
      if (w.visible) list += " " + ToUtf8(w.className) + " \"" + ToUtf8(w.title) + "\"";
    return list;
  }
  int ProgramWindows(DWORD process) {
    int n = 0;
    for (const WindowInfo& w : TopLevelWindows(Phone())) n += w.processId == process;
    return n;
  }
};

TEST_P(EndWhileOpenTest, AnUninstallationEndsTheProgramWhateverIsOpen) {
  const OpenCase& c = GetParam();
  if (c.place == kOverApp) {
    OpenApp();
  } else if (c.place == kInNotes) {
    ASSERT_TRUE(Phone().StartProcess(sim::kNotesProgram, u""));
    Phone().RunUntilIdle();
    Press(kEnd, 600);  // held: the edit bar
  } else {
    OnPhone([] { SetForegroundWindow(GetDesktopWindow()); });
    Phone().RunUntilIdle();
  }
  if (c.command) PostToKelvane(WM_KEL_COMMAND, c.command);
  for (BYTE key : c.keys) Press(key);
  ASSERT_TRUE(Shown(c)) << "not open; shown:" << VisibleWindows();
  DWORD program = 0;
  for (const WindowInfo& w : TopLevelWindows(Phone()))
    if (w.hwnd == MainWindow()) program = w.processId;
  ASSERT_NE(program, 0u);
  const size_t journal = Phone().JournalLines().size();

  EXPECT_LT(UninstallUntilAsked(), 2000u);
  EXPECT_EQ(MainWindows(), 0);
  EXPECT_EQ(ProgramWindows(program), 0) << "left:" << VisibleWindows();
  Press(VK_TSOFT2);  // keep the settings
  const std::vector<std::string>& lines = Phone().JournalLines();
  for (size_t i = journal; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].find("reboot"), std::string::npos) << lines[i];
    const bool started = lines[i].rfind("start ", 0) == 0 && lines[i].find("hookcall") == std::string::npos;
    EXPECT_FALSE(started) << lines[i];
  }
}

INSTANTIATE_TEST_SUITE_P(Open, EndWhileOpenTest, testing::ValuesIn(kOpenCases));

}  // namespace
}  // namespace kel::test
