// The setup hooks of kel_setup.dll, called as the phone's installer calls them: the texts of
// their messages, and how long the uninstall hook waits for the running program to end.
#include <gtest/gtest.h>

#include <ce_setup.h>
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

}  // namespace
}  // namespace kel::test
