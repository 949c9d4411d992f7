// The actions of a plugin page: links to other pages, action blocks and their five commands,
// with windows of the test standing in for the program's main window and the viewer.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <aygshell.h>
#include <commctrl.h>
#include <kel/device.h>
#include <kel/screen.h>

#include "appearance/skin.h"
#include "core/find_main_window.h"
#include "core/messages.h"
#include "kelvane_test.h"
#include "page_recorder.h"
#include "phone_files.h"
#include "script/actions.h"
#include "script/builtin_scripts.h"
#include "script/page_load.h"

namespace kel::test {
namespace {

constexpr char16_t kFolder[] = u"\\Program Files\\Kelvane\\plugins\\test";

// A message posted to one of the stand-in windows (or, with to "thread", to no window).
struct Posted {
  std::string to;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const Posted&) const = default;
};
void PrintTo(const Posted& p, std::ostream* os) { *os << p.to << ":" << p.msg << "(" << p.wParam << "," << p.lParam << ")"; }

const Posted kClose{"viewer", WM_KEL_VIEWERCLOSE, 0, 0};
const Posted kReload{"viewer", WM_KEL_VIEWERRELOAD, 0, 0};
Posted Command(WPARAM id) { return {"main", WM_KEL_COMMAND, id, 0}; }

LRESULT CALLBACK TargetProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Runs on a phone thread: a page built from a script, the main window and the viewer as windows
// of the test, and a top-level window "KelTarget"/"Target" for the window commands.
class Stage {
 public:
  Stage() {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = TargetProc;
    wc.lpszClassName = u"KelTarget";
    RegisterClassW(&wc);  // once per process
    main_ = Make(u"Main");
    viewer_ = Make(u"Viewer");
    target_ = Make(u"Target");
    GetAppState()->mainWnd = main_;
    page_->viewerWnd = viewer_;
    SetForegroundWindow(viewer_);
  }
  ~Stage() {
    GetAppState()->mainWnd = HWND();
    for (HWND w : {main_, viewer_, target_})
      if (IsWindow(w)) DestroyWindow(w);
  }

  RecordedPage& page() { return page_; }
  HWND target() const { return target_; }

  // Builds script (which must build without error) and runs the link target.
  void Run(const std::u16string& script, const char16_t* linkTarget) {
    EnableWindow(page_->htmlWnd, TRUE);  // as the viewer does for every page it loads
    page_.Build(script);
    ASSERT_EQ(page_->errorCode, 0) << ToUtf8(script);
    RunLinkTarget(page_.get(), linkTarget);
  }
  // An action block "a" holding body, in a page with an empty main section.
  void RunAction(const std::u16string& body) {
    Run(u"<kelplugin><action:a>" + body + u"</action><main></main></kelplugin>", u"#a");
  }

  // The messages posted since the last call, in order.
  std::vector<Posted> Take() {
    std::vector<Posted> out;
    MSG m;
    // Everything but the paints, which stay until a window is drawn.
    while (PeekMessageW(&m, HWND(), WM_NULL, WM_PAINT - 1, PM_REMOVE) ||
           PeekMessageW(&m, HWND(), WM_PAINT + 1, 0xFFFF, PM_REMOVE)) {
      std::string to = m.hwnd == main_ ? "main" : m.hwnd == viewer_ ? "viewer" : m.hwnd == target_ ? "target"
                       : m.hwnd ? "other" : "thread";
      out.push_back({to, m.message, m.wParam, m.lParam});
    }
    return out;
  }
  bool HtmlEnabled() { return IsWindowEnabled(page_->htmlWnd); }
  std::string Path() { return ToUtf8(page_->path); }

 private:
  static HWND Make(const char16_t* title) {
    return CreateWindowExW(0, u"KelTarget", title, WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, HWND(), HMENU(), HINSTANCE(),
                           nullptr);
  }
  RecordedPage page_;
  HWND main_, viewer_, target_;
};

class ActionsTest : public KelvaneTest {
 protected:
  void Prepare(Device& device) override {
    device.RegisterProgram(u"\\Windows\\iexplore.exe", [](HINSTANCE, LPWSTR) { return 0; });
    // The power words must not take the test's phone down with them.
    device.HideEntryPoint(u"aygshell.dll", "ExitWindowsEx");
  }
  void OnStage(const std::function<void(Stage&)>& fn) {
    OnPhone([&] {
      Stage stage;
      fn(stage);
    });
  }
  bool Journalled(const std::string& line) {
    for (const std::string& l : Phone().JournalLines())
      if (l == line) return true;
    return false;
  }
};

TEST_F(ActionsTest, GoHandsItsParametersToTheNextPageOfTheFolder) {
  OnStage([](Stage& s) {
    WriteTextFile(std::u16string(kFolder) + u"\\page2.plug",
                u"<kelplugin><main><getparam:$a,1><getparam:$b,2><getparam:$c,3>"
                u"<echo:$a.\"|\".$b.\"|\".$c.\"|\".$old></main></kelplugin>");
    s.Run(u"<kelplugin><set:$old,\"kept?\"><action:next><go:\"page2.plug\",\"abc\",2+3><close></action>"
          u"<main></main></kelplugin>",
          u"#next");
    EXPECT_EQ(s.Take(), std::vector<Posted>{kReload});  // go stops the run: close never ran
    EXPECT_FALSE(s.HtmlEnabled());
    EXPECT_EQ(s.Path(), "\\Program Files\\Kelvane\\plugins\\test\\page2.plug");
    EXPECT_EQ(s.page()->kind, PAGE_KIND_FILE);

    // What the viewer does on the reload: the next page sees the parameters, not the variables.
    LoadAndBuildPage(s.page().get());
    ASSERT_EQ(s.page()->errorCode, 0);
    EXPECT_EQ(s.page().Body(), "abc|5||");

    // A plain link opens another file of the folder and leaves the parameters as they are.
    WriteTextFile(std::u16string(kFolder) + u"\\other.plug",
                u"<kelplugin><main><getparam:$a,1><echo:\"other \".$a></main></kelplugin>");
    RunLinkTarget(s.page().get(), u"other.plug");
    EXPECT_EQ(s.Take(), std::vector<Posted>{kReload});
    EXPECT_EQ(s.Path(), "\\Program Files\\Kelvane\\plugins\\test\\other.plug");
    LoadAndBuildPage(s.page().get());
    EXPECT_EQ(s.page().Body(), "other abc");

    // A go without parameters empties them; one without arguments only stops.
    s.Run(u"<kelplugin><action:a><go:\"page2.plug\"></action><action:b><go><close></action>"
          u"<main></main></kelplugin>",
          u"#b");
    EXPECT_EQ(s.Take(), std::vector<Posted>{});
    EXPECT_EQ(s.Path(), "\\Program Files\\Kelvane\\plugins\\test\\other.plug");
    RunLinkTarget(s.page().get(), u"#a");
    EXPECT_EQ(s.Take(), std::vector<Posted>{kReload});
    LoadAndBuildPage(s.page().get());
    EXPECT_EQ(s.page().Body(), "|||");
  });
}

TEST_F(ActionsTest, MissingAndOverlongPagesShowTheStreamError) {
  OnStage([](Stage& s) {
    s.Run(InMain(u""), u"absent.plug");
    LoadAndBuildPage(s.page().get());
    EXPECT_EQ(s.page()->errorCode, SCRIPT_ERR_STREAM);
    EXPECT_EQ(s.page()->errorLine, 1u);
    EXPECT_NE(ToUtf8(s.page().Document()).find("absent.<wbr>plug</b> on line <b>1</b>"), std::string::npos);

    // A target that makes the path too long names no file at all (never a shortened one).
    s.Run(InMain(u""), std::u16string(300, u'x').c_str());
    EXPECT_EQ(s.Path(), "");
    LoadAndBuildPage(s.page().get());
    EXPECT_EQ(s.page()->errorCode, SCRIPT_ERR_STREAM);
  });
}

TEST_F(ActionsTest, TheFirstBlockOfAnEvaluatedNameRuns) {
  OnStage([](Stage& s) {
    const std::u16string script =
        u"<kelplugin><set:$n,\"dyn\">"
        u"<action:a><system:Keylock></action>"
        u"<action:a><system:Reboot></action>"
        u"<action:$n.\"amic\"><system:Shutdown></action>"
        u"<action:a,b><system:Reboot></action>"
        u"<main></main></kelplugin>";
    s.Run(script, u"#a");
    EXPECT_EQ(s.Take(), (std::vector<Posted>{kClose, Command(CMD_KEYLOCK)}));
    RunLinkTarget(s.page().get(), u"#dynamic");
    EXPECT_EQ(s.Take(), (std::vector<Posted>{kClose, Command(CMD_SHUTDOWN_QUESTION)}));
    // Names compare exactly; a block with two arguments is no block; an empty target is nothing.
    for (const char16_t* t : {u"#A", u"#a,b", u"#", u"", u"#dyn"}) {
      s.Run(script, t);
      EXPECT_EQ(s.Take(), std::vector<Posted>{}) << ToUtf8(t);
      EXPECT_TRUE(s.HtmlEnabled()) << ToUtf8(t);
    }
    RunLinkTarget(s.page().get(), nullptr);
    EXPECT_EQ(s.Take(), std::vector<Posted>{});
  });
}

TEST_F(ActionsTest, ExecStartsThroughTheShellAndCloseEndsTheRun) {
  OnStage([](Stage& s) {
    // The About page's button: the browser with the web address, then the viewer closes.
    s.page()->kind = PAGE_KIND_ABOUT;
    s.Run(GetBuiltinScript(PAGE_KIND_ABOUT), u"#visit_website");
    EXPECT_EQ(s.Take(), std::vector<Posted>{kClose});
    EXPECT_FALSE(s.HtmlEnabled());

    s.page()->kind = PAGE_KIND_FILE;
    s.RunAction(u"<exec:\"iexplore.exe\",\"first & del *.*\"><exec><close><exec:\"iexplore.exe\",\"after close\">");
    EXPECT_EQ(s.Take(), std::vector<Posted>{kClose});
  });
  int about = 0;
  for (const std::string& l : Phone().JournalLines())
    if (l.rfind("start \\Windows\\iexplore.exe http", 0) == 0) ++about;
  EXPECT_EQ(about, 1);
  // The parameters reach the program as they are: no shell reads them.
  EXPECT_TRUE(Journalled("start \\Windows\\iexplore.exe first & del *.*"));
  EXPECT_FALSE(Phone().JournalContains("after close"));
}

// A command whose value is longer than a value may be, or nests its parentheses too deep, is
// not run (never run with a part of its value): the page shows the error with the line of the
// command, and the commands after it do not run either.
TEST_F(ActionsTest, ACommandWhoseValueCannotBeBuiltDoesNotRunAndThePageSaysWhere) {
  struct Case {
    std::u16string command;
    int error;
  };
  const Case cases[] = {
      {u"<exec:\"iexplore.exe\",$b.$b.$b>", SCRIPT_ERR_VALUE_TOO_LONG},
      {u"<sendmessage:KelTarget,Target,1024," + std::u16string(33, u'(') + u"1" + std::u16string(33, u')') + u",0>",
       SCRIPT_ERR_TOO_DEEP},
      {u"<go:$b.$b.$b,1>", SCRIPT_ERR_VALUE_TOO_LONG},
  };
  for (const Case& c : cases) {
    OnStage([&](Stage& s) {
      s.Run(u"<kelplugin><set:$b,\"" + std::u16string(30000, u'b') + u"\"><action:a>\n<exec:\"iexplore.exe\",\"before\">\n" +
                c.command + u"\n<system:Keylock></action><main></main></kelplugin>",
            u"#a");
      EXPECT_EQ(s.page()->errorCode, c.error) << ToUtf8(c.command.substr(0, 30));
      EXPECT_EQ(s.page()->errorLine, 3u);
      EXPECT_NE(ToUtf8(s.page().Document()).find("on line <b>3</b>"), std::string::npos);
      EXPECT_EQ(s.Take(), std::vector<Posted>{}) << "neither the command nor the keylock after it";
      EXPECT_TRUE(s.HtmlEnabled());
    });
  }
  int before = 0;
  for (const std::string& l : Phone().JournalLines()) {
    if (l == "start \\Windows\\iexplore.exe before") ++before;
    EXPECT_EQ(l.find("bbbb"), std::string::npos) << "no part of the value was used";
  }
  EXPECT_EQ(before, 3);
}

TEST_F(ActionsTest, SystemWordsPostTheirCommandsOrActInPlace) {
  struct Case {
    std::u16string args;
    std::vector<Posted> posted;
    bool stops;
  };
  const std::vector<Case> cases = {
      {u"Reboot", {kClose, Command(CMD_REBOOT_QUESTION)}, true},
      {u"Keylock", {kClose, Command(CMD_KEYLOCK)}, true},
      {u"Shutdown", {kClose, Command(CMD_SHUTDOWN_QUESTION)}, true},
      {u"RebootNoMessage", {kClose, {"main", WM_KEL_EXIT, 0, 0}}, true},
      {u"ShutdownNoMessage", {kClose, {"main", WM_KEL_EXIT, 0, 0}}, true},
      {u"ShowDesktop", {}, false},
      {u"reboot", {}, false},
      {u"Reboot,1", {}, false},
      {u"Keylock,a,b,c", {}, false},
      {u"MessageBeep,Hand,x", {}, false},
  };
  for (const Case& c : cases) {
    size_t before = Phone().JournalLines().size();
    OnStage([&](Stage& s) {
      // The beep after the tested tag shows whether the run went on.
      s.RunAction(u"<system:" + c.args + u"><system:MessageBeep,Question>");
      EXPECT_EQ(s.Take(), c.posted) << ToUtf8(c.args);
    });
    bool wentOn = false;
    for (size_t i = before; i < Phone().JournalLines().size(); ++i) wentOn |= Phone().JournalLines()[i] == "beep question";
    EXPECT_EQ(wentOn, !c.stops) << ToUtf8(c.args);
  }
}

TEST_F(ActionsTest, SystemValuesBeepAndSleepWithinBounds) {
  struct Sound {
    std::u16string value;
    std::string line;
  };
  const std::vector<Sound> sounds = {{u"Hand", "beep hand"},         {u"Asterisk", "beep asterisk"},
                                     {u"Exclamation", "beep exclamation"}, {u"Question", "beep question"},
                                     {u"beep", "beep simple"},        {u"hand", "beep simple"}};
  for (const Sound& sound : sounds) {
    size_t before = Phone().JournalLines().size();
    OnStage([&](Stage& s) { s.RunAction(u"<system:\"MessageBeep\",\"" + sound.value + u"\">"); });
    ASSERT_EQ(Phone().JournalLines().size(), before + 1);
    EXPECT_EQ(Phone().JournalLines().back(), sound.line);
  }
  // A negative time does not sleep; a very long one is held to the loop budget of a page.
  const std::vector<std::pair<std::u16string, DWORD>> sleeps = {
      {u"250", 250}, {u"-5", 0}, {u"999999999", SCRIPT_LOOP_BUDGET_MS}};
  for (const auto& [value, ms] : sleeps) {
    OnStage([&](Stage& s) {
      DWORD start = GetTickCount();
      s.RunAction(u"<system:Sleep," + value + u">");
      EXPECT_EQ(GetTickCount() - start, ms) << ToUtf8(value);
    });
  }
}

TEST_F(ActionsTest, WindowCommandsFindTheirWindowByClassAndTitle) {
  OnStage([](Stage& s) {
    HWND target = s.target();
    s.RunAction(u"<system:HideWindow,KelTarget,Target>");
    EXPECT_FALSE(IsWindowVisible(target));
    s.RunAction(u"<system:ShowWindow,\"KelTarget\",\"Target\">");
    EXPECT_TRUE(IsWindowVisible(target));
    s.RunAction(u"<system:ShowDesktop><system:SetForegroundWindow,KelTarget,Target>");
    EXPECT_EQ(GetForegroundWindow(), target);
    // An empty title is an empty title, not "any window".
    s.RunAction(u"<system:CloseWindow,KelTarget,\"\">");
    EXPECT_TRUE(IsWindow(target));
    s.RunAction(u"<system:CloseWindow,KelTarget,Target>");
    EXPECT_FALSE(IsWindow(target));
    s.RunAction(u"<system:HideWindow,NoSuchClass,Target><system:Frobnicate,KelTarget,Main>");
    EXPECT_EQ(s.Take(), std::vector<Posted>{});
  });
}

TEST_F(ActionsTest, MessageBoxShowsTitleAndTextThenTheRunGoesOn) {
  std::vector<WindowInfo> shown;
  uint64_t t0 = Phone().Now();
  Phone().At(t0 + 1000, [&] { shown = TopLevelWindows(Phone()); });
  DWORD took = 0;
  OnStage([&](Stage& s) {
    DWORD start = GetTickCount();
    s.RunAction(u"<system:MessageBox,\"The text\",\"The title\"><close>");
    took = GetTickCount() - start;
    EXPECT_EQ(s.Take(), std::vector<Posted>{kClose});
    FreeBarImage();  // the box laid the screen out
  });
  bool box = false;
  for (const WindowInfo& w : shown) box |= w.className == u"KEL_MSGBOX" && w.title == u"The title" && w.visible;
  EXPECT_TRUE(box);
  // Unanswered, the box closes by itself like every notice of the program.
  EXPECT_GE(took, 10000u);
  EXPECT_LE(took, 13000u);
}

TEST_F(ActionsTest, SendMessagePostsPlainNumbersOnlyThenCloses) {
  OnStage([](Stage& s) {
    s.RunAction(u"<sendmessage:KelTarget,Target,1024,1,2><system:Keylock>");
    EXPECT_EQ(s.Take(), (std::vector<Posted>{{"target", 1024, 1, 2}, kClose}));
    EXPECT_FALSE(s.HtmlEnabled());

    // A message of the platform whose parameter is an address is never posted; neither is one
    // for a window that is not there (that would land on the viewer's own thread). The viewer
    // closes all the same, as it does for any number of arguments.
    const std::vector<std::u16string> refused = {
        u"KelTarget,Target,1,0,5",     u"KelTarget,Target,12,0,5",    u"KelTarget,Target,13,100,5",
        u"KelTarget,Target,26,0,5",    u"KelTarget,Target,74,0,5",    u"KelTarget,Target,78,0,5",
        u"KelTarget,Target,135,0,5",   u"KelTarget,Target,176,5,6",   u"KelTarget,Target,272,0,5",
        u"KelTarget,Target,275,1,5",   u"KelTarget,Target,384,0,5",   u"KelTarget,Target,385,0,5",
        u"KelTarget,Target,393,0,5",   u"KelTarget,Target,410,0,5",   u"KelTarget,Target,49152,0,0",
        u"KelTarget,Target,-1024,0,0", u"NoSuchClass,Target,1024,1,2", u"KelTarget,Target,1024,1",
        u""};
    for (const std::u16string& args : refused) {
      s.RunAction(u"<sendmessage:" + args + u">");
      EXPECT_EQ(s.Take(), std::vector<Posted>{kClose}) << ToUtf8(args);
    }
    // Every other message passes with its numbers: closing, keys, a program's own commands.
    const std::vector<Posted> passed = {{"target", WM_CLOSE, 0, 0},     {"target", WM_KEYDOWN, 13, 1},
                                        {"target", WM_CHAR, 65, 1},     {"target", WM_COMMAND, 2, 0},
                                        {"target", WM_KEL_COMMAND, 3002, 0}, {"target", WM_HIBERNATE, 0, 0},
                                        {"target", WM_USER, 0, 0},      {"target", 0xBFFF, 7, 8}};
    for (const Posted& p : passed) {
      s.RunAction(u"<sendmessage:KelTarget,Target," + ToUtf16(std::to_string(p.msg) + "," + std::to_string(p.wParam) +
                                                              "," + std::to_string(p.lParam)) + u">");
      EXPECT_EQ(s.Take(), (std::vector<Posted>{p, kClose})) << p.msg;
    }
    s.RunAction(u"<sendmessage>");
    EXPECT_EQ(s.Take(), std::vector<Posted>{kClose});

    // The phone's soft-key bars and list views read addresses from their own messages in the
    // program range.
    SHMENUBARINFO info = {};
    info.cbSize = sizeof info;
    info.hwndParent = s.target();
    info.dwFlags = SHCMBF_EMPTYBAR;
    ASSERT_TRUE(SHCreateMenuBar(&info));
    WCHAR title[64] = {};
    GetWindowTextW(info.hwndMB, title, 64);
    s.RunAction(u"<sendmessage:\"MS_SOFTKEY_CE_1.0\",\"" + std::u16string(title) + u"\",1047,0,5>");
    EXPECT_EQ(s.Take(), std::vector<Posted>{kClose});
    HWND list = CreateWindowExW(0, WC_LISTVIEWW, u"List", WS_POPUP, 0, 0, 50, 50, HWND(), HMENU(), HINSTANCE(), nullptr);
    ASSERT_TRUE(list);
    s.RunAction(u"<sendmessage:SysListView32,List,4103,0,5>");
    EXPECT_EQ(s.Take(), std::vector<Posted>{kClose});
    DestroyWindow(list);
  });
}

// A page names the program's main window by its class and an empty title. The program's other
// windows of that class (the gadget bar, the key capture, a gadget's popup) stand before it and
// may have empty titles too; the page still reaches the main window.
TEST_F(ActionsTest, ThePagesLookupOfTheMainWindowFindsTheMainWindow) {
  OnStage([](Stage& s) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = TargetProc;
    wc.lpszClassName = KEL_MAIN_CLASS;
    RegisterClassW(&wc);
    HWND main = CreateWindowExW(0, KEL_MAIN_CLASS, nullptr, WS_CLIPSIBLINGS, 0, 0, 50, 20, HWND(), HMENU(),
                                HINSTANCE(), nullptr);
    HWND bar = CreateWindowExW(0, KEL_MAIN_CLASS, u"", WS_POPUP | WS_VISIBLE, 0, 0, 50, 20, main, HMENU(),
                               HINSTANCE(), nullptr);
    HWND gadget = CreateWindowExW(0, KEL_MAIN_CLASS, u"", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, bar, HMENU(),
                                  HINSTANCE(), nullptr);
    ASSERT_TRUE(main && bar && gadget);
    ASSERT_NE(FindWindowW(KEL_MAIN_CLASS, u""), main) << "the plain lookup finds another window first";
    EXPECT_EQ(FindMainWindow(), main);
    s.RunAction(u"<sendmessage:\"ORVENNA_KELVANE\",\"\",787,3002,0>");
    MSG m;
    EXPECT_TRUE(PeekMessageW(&m, main, WM_KEL_COMMAND, WM_KEL_COMMAND, PM_REMOVE));
    EXPECT_EQ(m.wParam, 3002u);
    EXPECT_FALSE(PeekMessageW(&m, bar, WM_KEL_COMMAND, WM_KEL_COMMAND, PM_REMOVE));
    EXPECT_FALSE(PeekMessageW(&m, gadget, WM_KEL_COMMAND, WM_KEL_COMMAND, PM_REMOVE));
    s.RunAction(u"<system:HideWindow,orvenna_kelvane,\"\">");
    EXPECT_TRUE(IsWindowVisible(bar));
    s.Take();
    DestroyWindow(main);
    EXPECT_EQ(FindMainWindow(), HWND());
  });
}

TEST_F(ActionsTest, ActionCommandsStandOnlyInActionBlocks) {
  struct Case {
    std::u16string script;
    int error;
    DWORD line;
  };
  const std::vector<Case> cases = {
      {u"<kelplugin>\n<go:\"a.plug\">", SCRIPT_ERR_COMMAND_SECTION, 2},
      {u"<kelplugin><main>\n\n<close></main></kelplugin>", SCRIPT_ERR_COMMAND_SECTION, 3},
      {u"<system:Reboot>", SCRIPT_ERR_COMMAND_SECTION, 1},
      {u"<kelplugin><action:a>\n<action:b>", SCRIPT_ERR_SECTION, 2},
      {u"<kelplugin><main>\n<action:a>", SCRIPT_ERR_SECTION, 2},
      {u"<kelplugin><action:a><main>", SCRIPT_ERR_SECTION, 1},
      {u"<kelplugin><action:a><echo:1></action>", SCRIPT_ERR_COMMAND_SECTION, 1},
      {u"<kelplugin><action:a><if:1></action>", SCRIPT_ERR_COMMAND_SECTION, 1},
      {u"<kelplugin><action:a><sendmessage:1,2,3,4,5,6>\n</kelplugin>", SCRIPT_ERR_SECTION, 2},
  };
  OnStage([&](Stage& s) {
    for (const Case& c : cases) {
      s.page().Build(c.script);
      EXPECT_EQ(s.page()->errorCode, c.error) << ToUtf8(c.script);
      EXPECT_EQ(s.page()->errorLine, c.line) << ToUtf8(c.script);
    }
    // Nothing of a block runs while the page is built, only its data tags.
    s.page().Build(u"<kelplugin><action:a><set:$x,1><close><system:Keylock><go:\"x.plug\"></action>"
                   u"<main><echo:$x></main></kelplugin>");
    EXPECT_EQ(s.page().Body(), "1");
    EXPECT_EQ(s.Take(), std::vector<Posted>{});
    EXPECT_EQ(s.Path(), "\\Program Files\\Kelvane\\plugins\\test\\index.plug");
  });
}

}  // namespace
}  // namespace kel::test
