// Dialogs: templates from a module's resources and from memory, modal runs with the owner
// disabled, EndDialog, nested dialogs, the keys a dialog takes, and bad templates.
#include <string>
#include <vector>

#include "device_test.h"
#include "dialog_template.h"
#include "key_taps.h"
#include "message_log.h"
#include <kel/sim/install.h>
#include <windows.h>

namespace kel::test {
namespace {

// Runs dialogs on the phone's thread and checks what their procedures saw, what the calls returned
// and how the owner was left. Modal calls block, so checks made during a run sit in the dialog
// procedure, usually on a timer tick, and copy their findings into locals that are tested
// afterwards. Many of the tests share one procedure, ScriptProc, which forwards to a Script passed
// as the dialog's parameter. Key taps are queued, and helper threads started, before the dialog
// call for the same reason.
class DialogTest : public DeviceTest {};

// What a test's dialog procedure saw and does, reached through the dialog's param.
struct Script {
  std::vector<UINT> messages;  // what the procedure got, WM_PAINT and the like left out
  // May stay empty; ScriptProc then answers FALSE, which leaves the message to the dialog's
  // default handling.
  std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)> react;
};

// Keeps the Script's address in the dialog's DWLP_USER slot, so one plain function serves all
// scripts, nested ones too. The Script is not owned here and has to outlive the dialog, which a
// local beside a modal call does.
INT_PTR CALLBACK ScriptProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Stored before the lookup below, so WM_INITDIALOG itself is already recorded and passed on.
  if (message == WM_INITDIALOG) SetWindowLongW(dialog, DWLP_USER, lParam);
  auto* script = reinterpret_cast<Script*>(GetWindowLongW(dialog, DWLP_USER));
  // Messages that arrive before WM_INITDIALOG, such as WM_SETFONT, find no script yet.
  if (!script) return FALSE;
  if (message != WM_PAINT && message != WM_ERASEBKGND && message != WM_SETFONT) script->messages.push_back(message);
  return script->react ? script->react(dialog, message, wParam, lParam) : FALSE;
}

// Ends the dialog with result on its first timer tick, after ms.
INT_PTR EndOnTimer(HWND dialog, UINT message, INT_PTR result, UINT ms) {
  // The timer is what gets the test out of the modal loop again. TRUE for WM_INITDIALOG accepts
  // the default focus, and the other messages are left to the dialog.
  if (message == WM_INITDIALOG) SetTimer(dialog, 1, ms, nullptr);
  if (message == WM_TIMER) EndDialog(dialog, result);
  return message == WM_INITDIALOG ? TRUE : FALSE;
}

TEST_F(DialogTest, AModalDialogFromTheModuleDisablesItsOwnerUntilEndDialog) {
  // The file has to be on the phone before LoadLibraryW can find it.
  ASSERT_TRUE(sim::InstallFile(Phone(), "testlib.dll", u"\\Windows\\testlib.dll"));
  OnPhone([] {
    HMODULE lib = LoadLibraryW(u"testlib.dll");
    ASSERT_TRUE(lib);
    MessageLog log;
    HWND owner = log.Create(u"owner", WS_POPUP | WS_VISIBLE);
    HWND dialog;
    bool ownerWasEnabled = true;
    Script script;
    script.react = [&](HWND d, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
      if (message == WM_INITDIALOG) {
        dialog = d;
        // The template's controls, the first that takes the focus offered.
        EXPECT_EQ(HWND(static_cast<uint32_t>(wParam)), GetDlgItem(d, 1010));
        WCHAR text[16];
        EXPECT_EQ(GetDlgItemTextW(d, 1013, text, 16), 5u);
        EXPECT_EQ(std::u16string(text), u"label");
        SendDlgItemMessageW(d, 1010, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"entry"));
        SetTimer(d, 1, 500, nullptr);
        // TRUE lets the dialog manager focus the offered control, which the GetFocus check on the
        // timer tick relies on.
        return TRUE;
      }
      if (message == WM_TIMER) {
        // Read from inside the modal loop, since the owner is enabled again by the time
        // DialogBoxParamW returns.
        ownerWasEnabled = IsWindowEnabled(owner) != 0;
        EXPECT_EQ(GetForegroundWindow(), d);
        EXPECT_EQ(GetFocus(), GetDlgItem(d, 1010));
        EndDialog(d, 42);
      }
      return FALSE;
    };
    EXPECT_EQ(DialogBoxParamW(lib, MAKEINTRESOURCEW(125), owner, &ScriptProc, reinterpret_cast<LPARAM>(&script)), 42);
    EXPECT_FALSE(ownerWasEnabled);
    EXPECT_TRUE(IsWindowEnabled(owner));
    // The handle was kept at WM_INITDIALOG for this check that EndDialog led to the window being
    // destroyed.
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(GetForegroundWindow(), owner);
    FreeLibrary(lib);
  });
}

TEST_F(DialogTest, TemplatesGiveTheWindowsTheirPlaceClassTextAndStyle) {
  OnPhone([] {
    // DS_CENTER overrides the template's x of 0: a width of 200 on 240 pixels gives a left edge of
    // 20.
    TemplateBytes t(WS_POPUP | DS_CENTER, u"Sized", 0, 0, 200, 100);
    t.Control(u"Edit", 5, u"typed", WS_VISIBLE | WS_TABSTOP | WS_BORDER, 10, 20, 100, 20);
    t.Control(0x0082, 6, u"", WS_VISIBLE | SS_ICON, 0, 0, 16, 16);  // an ordinal class, a missing picture
    HWND dialog = CreateDialogIndirectParamW(HINSTANCE(), t.Get(), HWND(), nullptr, 0);
    ASSERT_TRUE(dialog);
    WCHAR name[32];
    GetClassNameW(dialog, name, 32);
    EXPECT_EQ(std::u16string(name), u"Dialog");
    RECT r;
    GetWindowRect(dialog, &r);
    EXPECT_EQ(r.right - r.left, 200);  // one pixel per unit on a 240-pixel screen
    EXPECT_EQ(r.left, (240 - 200) / 2);
    HWND edit = GetDlgItem(dialog, 5);
    GetWindowRect(edit, &r);
    // Template positions count from the dialog's client area and GetWindowRect gives screen
    // positions, so 20 for the dialog plus 10 for the control makes 30.
    EXPECT_EQ(r.left, 20 + 10);
    // The template did not ask for WS_CHILD; the dialog manager adds it.
    EXPECT_EQ(GetWindowLongW(edit, GWL_STYLE) & WS_CHILD, WS_CHILD);
    WCHAR text[16];
    EXPECT_EQ(GetDlgItemTextW(dialog, 5, text, 16), 5u);
    GetClassNameW(GetDlgItem(dialog, 6), name, 32);
    EXPECT_EQ(std::u16string(name), u"Static");
    EXPECT_FALSE(IsWindowVisible(dialog));  // no WS_VISIBLE: the program shows it
    EXPECT_TRUE(DestroyWindow(dialog));
  });
}

TEST_F(DialogTest, EndDialogInInitDialogNeverShowsTheDialog) {
  OnPhone([] {
    MessageLog log;
    HWND owner = log.Create(u"owner", WS_POPUP | WS_VISIBLE);
    TemplateBytes t(WS_POPUP, u"Brief", 0, 0, 100, 50);
    Script script;
    script.react = [&](HWND d, UINT message, WPARAM, LPARAM) -> INT_PTR {
      if (message == WM_INITDIALOG) EndDialog(d, 3);
      return FALSE;
    };
    // Drops what the owner got while it was created, so a WM_ENABLE found later can only come from
    // the dialog run.
    log.Clear();
    EXPECT_EQ(DialogBoxIndirectParamW(HINSTANCE(), t.Get(), owner, &ScriptProc, reinterpret_cast<LPARAM>(&script)), 3);
    // An exact list: any further message, such as one for showing or activating, would fail it.
    // ScriptProc leaves out just the paint, erase and font messages.
    EXPECT_EQ(script.messages, (std::vector<UINT>{WM_INITDIALOG, WM_DESTROY}));
    EXPECT_TRUE(IsWindowEnabled(owner));
    for (const LoggedMessage& m : log.Messages()) EXPECT_NE(m.message, WM_ENABLE) << "the owner was never disabled";
    EXPECT_EQ(GetForegroundWindow(), owner);
  });
}

TEST_F(DialogTest, NestedModalDialogsDisableTheirOwnersInTurn) {
  OnPhone([] {
    MessageLog log;
    HWND owner = log.Create(u"owner", WS_POPUP | WS_VISIBLE);
    TemplateBytes t(WS_POPUP, u"Nested", 0, 0, 100, 50);
    bool outerEnabled = true, ownerEnabled = true;
    Script inner;
    inner.react = [&](HWND d, UINT message, WPARAM, LPARAM) -> INT_PTR {
      if (message == WM_TIMER) {
        // For an owned popup GetParent gives the owner, here the outer dialog. Both states are
        // read before EndOnTimer ends the inner dialog on this same tick.
        outerEnabled = IsWindowEnabled(GetParent(d)) != 0;
        ownerEnabled = IsWindowEnabled(owner) != 0;
      }
      return EndOnTimer(d, message, 7, 200);
    };
    Script outer;
    outer.react = [&](HWND d, UINT message, WPARAM, LPARAM) -> INT_PTR {
      // Posted rather than called directly, so the inner dialog starts from the outer one's
      // message loop, after its WM_INITDIALOG is done.
      if (message == WM_INITDIALOG) PostMessageW(d, WM_USER, 0, 0);
      if (message == WM_USER) {
        const INT_PTR got =
            DialogBoxIndirectParamW(HINSTANCE(), t.Get(), d, &ScriptProc, reinterpret_cast<LPARAM>(&inner));
        EXPECT_TRUE(IsWindowEnabled(d));  // given back when the inner one ended
        EndDialog(d, got + 1);
      }
      return FALSE;
    };
    // The inner dialog ends with 7 and the outer one adds 1, so 8 shows that both results came
    // through.
    EXPECT_EQ(DialogBoxIndirectParamW(HINSTANCE(), t.Get(), owner, &ScriptProc, reinterpret_cast<LPARAM>(&outer)), 8);
    EXPECT_FALSE(outerEnabled);
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(IsWindowEnabled(owner));
  });
}

TEST_F(DialogTest, UpAndDownMoveTheFocusActionAndBackAreCommands) {
  // Focus starts on the edit: Down to the check box, Action ticks it, Down to the button, Down
  // wraps to the edit, Up to the button, Action clicks it, Up, Up to the edit, Action (IDOK) and
  // Back (IDCANCEL) from there.
  TapKeys(Phone(), {VK_DOWN, VK_RETURN, VK_DOWN, VK_DOWN, VK_UP, VK_RETURN, VK_UP, VK_UP, VK_RETURN, VK_ESCAPE});
  OnPhone([] {
    TemplateBytes t(WS_POPUP, u"Form", 0, 0, 240, 200);
    t.Control(u"Edit", 10, u"", WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0, 0, 200, 26);
    t.Control(u"Static", 11, u"not a stop", WS_VISIBLE, 0, 30, 200, 26);
    t.Control(u"Button", 12, u"Tick", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 60, 200, 26);
    t.Control(u"Button", 13, u"Push", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 90, 200, 26);
    // Has a tab stop but is not visible, so Down from the button 13 must skip it and wrap to the
    // edit. The static control is passed over for lack of a tab stop.
    t.Control(u"Button", 14, u"Hidden", WS_TABSTOP | BS_PUSHBUTTON, 0, 120, 200, 26);
    std::vector<int> focus;
    std::vector<WPARAM> clicks;  // the edit's focus notices aside
    Script script;
    script.react = [&](HWND d, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
      // BN_CLICKED is 0, so this also lets through the IDOK and IDCANCEL commands that Action and
      // Back send, while the edit's notices with other codes are dropped.
      if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        focus.push_back(GetDlgCtrlID(GetFocus()));
        clicks.push_back(wParam);
        // The box's state leaves as the dialog's result, because the control is gone once the call
        // returns. One click on an unticked box gives BST_CHECKED.
        if (LOWORD(wParam) == IDCANCEL) EndDialog(d, IsDlgButtonChecked(d, 12));
      }
      return message == WM_INITDIALOG ? TRUE : FALSE;
    };
    EXPECT_EQ(DialogBoxIndirectParamW(HINSTANCE(), t.Get(), HWND(), &ScriptProc, reinterpret_cast<LPARAM>(&script)),
              BST_CHECKED);
    const std::vector<WPARAM> commands = {MAKEWPARAM(12, BN_CLICKED), MAKEWPARAM(13, BN_CLICKED),
                                          MAKEWPARAM(IDOK, BN_CLICKED), MAKEWPARAM(IDCANCEL, BN_CLICKED)};
    EXPECT_EQ(clicks, commands);
    EXPECT_EQ(focus, (std::vector<int>{12, 13, 10, 10}));
  });
}

TEST_F(DialogTest, AnotherProgramInFrontSendsGetDlgCodeTheProgramsOwnWindowsDoNot) {
  OnPhone([] {
    TemplateBytes t(WS_POPUP, u"Page", 0, 0, 100, 50);
    Script nested;
    // Ends after 200 ms, well before the other program's window comes up at 600 ms, so the two
    // cases do not overlap.
    nested.react = [](HWND d, UINT message, WPARAM, LPARAM) { return EndOnTimer(d, message, 1, 200); };
    Script page;
    page.react = [&](HWND d, UINT message, WPARAM, LPARAM) -> INT_PTR {
      if (message == WM_INITDIALOG) PostMessageW(d, WM_USER, 0, 0);
      // A dialog of the same thread in front is no reason to close.
      if (message == WM_USER)
        DialogBoxIndirectParamW(HINSTANCE(), t.Get(), d, &ScriptProc, reinterpret_cast<LPARAM>(&nested));
      // The message alone does not close the page; another window has to be in front as well.
      // Result 87 therefore marks this way out.
      if (message == WM_GETDLGCODE && GetForegroundWindow() != d) EndDialog(d, 87);
      return FALSE;
    };
    PhoneThread other([] {
      Sleep(600);
      MessageLog log;
      log.Create(u"another program", WS_POPUP | WS_VISIBLE);
      log.PumpFor(300);
    });
    EXPECT_EQ(DialogBoxIndirectParamW(HINSTANCE(), t.Get(), HWND(), &ScriptProc, reinterpret_cast<LPARAM>(&page)), 87);
    // Had the nested dialog caused the close, the page would have ended before the other thread
    // woke at 600 ms.
    EXPECT_GE(GetTickCount(), 600u);
    EXPECT_TRUE(other.Join(2000));
  });
}

TEST_F(DialogTest, AProcedureThatPassesEverythingToDefDlgProcStillWorks) {
  OnPhone([] {
    TemplateBytes t(WS_POPUP, u"Careless", 0, 0, 100, 50);
    auto proc = [](HWND d, UINT message, WPARAM wParam, LPARAM lParam) -> INT_PTR {
      if (message == WM_INITDIALOG) SetTimer(d, 1, 100, nullptr);
      if (message == WM_TIMER) EndDialog(d, 5);
      // DefDlgProcW calls the dialog's own procedure in turn, so this would recurse without end
      // unless the platform breaks the circle. Getting 5 back shows that it does.
      return DefDlgProcW(d, message, wParam, lParam);
    };
    EXPECT_EQ(DialogBoxIndirectParamW(HINSTANCE(), t.Get(), HWND(), proc, 0), 5);
  });
}

TEST_F(DialogTest, AModalDialogDestroyedByItsProcedureEndsWithZero) {
  OnPhone([] {
    MessageLog log;
    HWND owner = log.Create(u"frame", WS_POPUP | WS_VISIBLE);
    TemplateBytes t(WS_POPUP, u"Closed", 0, 0, 100, 50);
    auto proc = [](HWND d, UINT message, WPARAM, LPARAM) -> INT_PTR {
      if (message == WM_INITDIALOG) SetTimer(d, 1, 100, nullptr);
      // Destroys the window without EndDialog, so no result was ever set: the modal call must
      // still return, give 0 and enable the owner.
      if (message == WM_TIMER) DestroyWindow(d);
      if (message == WM_DESTROY) return TRUE;  // handled, and the dialog's state still goes
      return FALSE;
    };
    EXPECT_EQ(DialogBoxIndirectParamW(HINSTANCE(), t.Get(), owner, proc, 0), 0);
    EXPECT_TRUE(IsWindowEnabled(owner));
  });
}

TEST_F(DialogTest, BadTemplatesAreRefusedWhole) {
  ASSERT_TRUE(sim::InstallFile(Phone(), "testlib.dll", u"\\Windows\\testlib.dll"));
  OnPhone([] {
    HMODULE lib = LoadLibraryW(u"testlib.dll");
    EXPECT_EQ(DialogBoxParamW(lib, MAKEINTRESOURCEW(999), HWND(), nullptr, 0), -1);  // no such resource
    EXPECT_EQ(DialogBoxIndirectParamW(HINSTANCE(), nullptr, HWND(), nullptr, 0), -1);

    TemplateBytes unknown(WS_POPUP, u"x", 0, 0, 10, 10);
    unknown.Control(u"NoSuchClass", 1, u"", WS_VISIBLE, 0, 0, 5, 5);
    TemplateBytes atom(WS_POPUP, u"x", 0, 0, 10, 10);
    // The predefined class ordinals run from 0x0080 to 0x0085, so 0x0090 names no class.
    atom.Control(0x0090, 1, u"", WS_VISIBLE, 0, 0, 5, 5);
    TemplateBytes many(WS_POPUP, u"x", 0, 0, 10, 10);
    // The count claims 300 controls where there are none. The zeros that Get appends read as empty
    // items of 24 bytes, and 300 of them take 7200 bytes, well within the 65536 added.
    many.SetCount(300);
    TemplateBytes unfinished(WS_POPUP, u"x", 0, 0, 10, 10);
    unfinished.SetCount(2);  // says two controls, holds none
    // The modal call reports a refusal as -1, which differs from the 0 of a destroyed dialog; the
    // modeless call gives a null handle.
    for (TemplateBytes* bad : {&unknown, &atom, &many, &unfinished}) {
      EXPECT_EQ(DialogBoxIndirectParamW(HINSTANCE(), bad->Get(), HWND(), nullptr, 0), -1);
      EXPECT_FALSE(CreateDialogIndirectParamW(HINSTANCE(), bad->Get(), HWND(), nullptr, 0));
    }
    EXPECT_FALSE(FindWindowW(u"Dialog", nullptr));  // nothing was left behind
    EXPECT_FALSE(EndDialog(HWND(0x12345u), 1));
    FreeLibrary(lib);
  });
}

}  // namespace
}  // namespace kel::test
