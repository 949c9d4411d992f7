// The settings pages' frame and the browse dialog on a phone with its shell: the browse dialog
// run by a program of the test and driven by keys (its filter, folders first, "..", "Parent",
// never above the root, the chosen path, Cancel and Back), a page opened twice replacing the
// first after its wait, and a page closing when another program comes to the front.
#include "panels/panel_frame.h"

#include <aygshell.h>
#include <gtest/gtest.h>
#include <kel/keypad.h>
#include <kel/sim/install.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "message_log.h"
#include "panel_phone.h"

namespace kel::test {
namespace {

#define BROWSE_FRAME u"KEL_BROWSEWND.CLASS"
#define IDC_LIST 1010
#define IDC_LABEL 1013

// What each run of the browse program is asked and gave.
struct BrowseRun {
  std::u16string folder;
  std::u16string filter;
  int result = -1;  // -1 while it runs
  WCHAR chosen[MAX_PATH] = u"untouched";
};
BrowseRun g_runs[2];

// "browse.exe N": the browse dialog for run N.
int BrowseMain(HINSTANCE, LPWSTR commandLine) {
  BrowseRun& run = g_runs[commandLine && commandLine[0] == u'1' ? 1 : 0];
  GetAppState()->instance = LoadLibraryW(u"\\Windows\\Kelvane.exe");
  run.result = BrowseForFile(HWND(), run.folder.c_str(), run.filter.c_str(), run.chosen, MAX_PATH);
  return 0;
}

class PanelFrameTest : public PanelPhone {
 protected:
  void Prepare(Device& device) override {
    sim::SetUpHandset(device, sim::HandsetOptions{.installKelvane = false});
    device.RegisterProgram(u"\\Windows\\browse.exe", BrowseMain);
  }
  void SetUp() override {
    memset(static_cast<void*>(GetAppState()), 0, sizeof(AppState));
    for (BrowseRun& run : g_runs) run = BrowseRun{};
    PanelPhone::SetUp();
    ASSERT_TRUE(sim::InstallFile(Phone(), "Kelvane.exe", u"\\Windows\\Kelvane.exe"));
    // \Test: a folder, files of three extensions (one upper case) and one without a dot.
    OnPhone([] {
      CreateDirectoryW(u"\\Test", nullptr);
      CreateDirectoryW(u"\\Test\\Sub", nullptr);
      for (const char16_t* name :
           {u"\\Test\\a.EXE", u"\\Test\\b.lnk", u"\\Test\\c.txt", u"\\Test\\README", u"\\Test\\Sub\\inner.exe"})
        CloseHandle(CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, HANDLE()));
    });
  }
  void TearDown() override {
    PanelPhone::TearDown();
    memset(static_cast<void*>(GetAppState()), 0, sizeof(AppState));
  }
  void Browse(const char16_t* folder, const char16_t* filter, int run = 0) {
    g_runs[run].folder = folder;
    g_runs[run].filter = filter;
    ASSERT_NE(Phone().StartProcess(u"\\Windows\\browse.exe", run ? u"1" : u"0"), 0u);
    Phone().RunFor(300);
  }
  std::vector<std::u16string> Entries() { return ListTexts(PageDialog(BROWSE_FRAME), IDC_LIST); }
  std::u16string Label() {
    HWND dialog = PageDialog(BROWSE_FRAME);
    WCHAR text[MAX_PATH] = {};
    OnPhone([&] { GetDlgItemTextW(dialog, IDC_LABEL, text, MAX_PATH); });
    return text;
  }
  // Moves the list's selection to the entry with that text and presses Action.
  void Choose(const std::u16string& entry) {
    const std::vector<std::u16string> entries = Entries();
    size_t at = 0;
    while (at < entries.size() && entries[at] != entry) ++at;
    ASSERT_LT(at, entries.size()) << "no entry " << std::string(entry.begin(), entry.end());
    for (size_t i = 0; i < at; ++i) Press(VK_DOWN);
    Press(VK_RETURN);
  }
};

using Names = std::vector<std::u16string>;

TEST_F(PanelFrameTest, TheFilterTakesExtensionsInAnyCaseAndFoldersComeFirst) {
  const struct {
    const char16_t* filter;
    Names shown;
  } cases[] = {
      {u"|exe|lnk|", {u"..", u"<Sub>", u"a.EXE", u"b.lnk"}},
      {u"", {u"..", u"<Sub>", u"a.EXE", u"b.lnk", u"c.txt", u"README"}},
      {u"|readme|", {u"..", u"<Sub>", u"README"}},  // a name without a dot is its own extension
      {u"|EXE|", {u"..", u"<Sub>", u"a.EXE"}},
  };
  for (const auto& c : cases) {
    Browse(u"\\Test", c.filter);
    EXPECT_EQ(Entries(), c.shown) << std::string(c.filter, c.filter + std::char_traits<char16_t>::length(c.filter));
    EXPECT_EQ(Label(), u"Test");
    Press(VK_TSOFT2);
    EXPECT_EQ(g_runs[0].result, 0);
  }
}

TEST_F(PanelFrameTest, FoldersAreEnteredAndLeftAndAFileIsChosenWithItsPath) {
  Browse(u"\\Test", u"|exe|");
  Choose(u"<Sub>");
  EXPECT_EQ(Label(), u"Sub");
  EXPECT_EQ(Entries(), (Names{u"..", u"inner.exe"}));
  Choose(u"..");
  EXPECT_EQ(Label(), u"Test");
  Choose(u"<Sub>");
  Choose(u"inner.exe");
  EXPECT_FALSE(PageDialog(BROWSE_FRAME));
  EXPECT_EQ(g_runs[0].result, 1);
  EXPECT_EQ(std::u16string(g_runs[0].chosen), u"\\Test\\Sub\\inner.exe");
}

TEST_F(PanelFrameTest, ParentStopsAtTheRootWhichHasNoDotDot) {
  Browse(u"\\Test\\Sub", u"|exe|");
  Press(VK_TSOFT1);  // "Parent"
  EXPECT_EQ(Label(), u"Test");
  Press(VK_TSOFT1);
  EXPECT_EQ(Label(), u"\\");
  const Names atRoot = Entries();
  ASSERT_FALSE(atRoot.empty());
  EXPECT_NE(atRoot[0], u"..");
  EXPECT_NE(std::find(atRoot.begin(), atRoot.end(), u"<Test>"), atRoot.end());
  Press(VK_TSOFT1);
  EXPECT_EQ(Label(), u"\\");
  EXPECT_EQ(Entries(), atRoot);
  Choose(u"<Test>");
  EXPECT_EQ(Label(), u"Test");
  Press(VK_TSOFT2);
}

TEST_F(PanelFrameTest, AStartFolderThatClimbsOrIsOddStartsAtTheRoot) {
  for (const char16_t* start : {u"\\Test\\..\\..", u"..\\Windows", u"\\Test\\.\\Sub", u""}) {
    Browse(start, u"|exe|");
    EXPECT_EQ(Label(), u"\\") << std::string(start, start + std::char_traits<char16_t>::length(start));
    EXPECT_NE(Entries().at(0), u"..");
    Press(VK_TSOFT2);
  }
  // Separators doubled or at the end still name the folder.
  Browse(u"\\\\Test\\\\", u"|exe|");
  EXPECT_EQ(Label(), u"Test");
  Press(VK_TSOFT2);
}

TEST_F(PanelFrameTest, CancelBackAndAnotherProgramInFrontChooseNothing) {
  Browse(u"\\Test", u"|exe|");
  Press(VK_TSOFT2);
  EXPECT_EQ(g_runs[0].result, 0);
  EXPECT_EQ(std::u16string(g_runs[0].chosen), u"");

  Browse(u"\\Test", u"|exe|");
  Press(VK_DOWN);
  Press(VK_TBACK);
  EXPECT_EQ(g_runs[0].result, 0);
  EXPECT_FALSE(PageDialog(BROWSE_FRAME));

  // The Home key brings the home screen to the front: the dialog closes without a choice.
  Browse(u"\\Test", u"|exe|");
  Press(VK_THOME);
  Phone().RunFor(200);
  EXPECT_EQ(g_runs[0].result, 0);
  EXPECT_FALSE(PageDialog(BROWSE_FRAME));
  for (const WindowInfo& w : TopLevelWindows(Phone())) EXPECT_NE(w.className, BROWSE_FRAME) << "the frame is gone";
}

TEST_F(PanelFrameTest, OpeningAnOpenPageReplacesItAfterTheWait) {
  Browse(u"\\Test", u"|exe|", 0);
  ASSERT_TRUE(PageDialog(BROWSE_FRAME));
  g_runs[1].folder = u"\\Test\\Sub";
  g_runs[1].filter = u"|exe|";
  ASSERT_NE(Phone().StartProcess(u"\\Windows\\browse.exe", u"1"), 0u);
  Phone().RunFor(1000);
  EXPECT_EQ(g_runs[0].result, 0) << "the old instance closed without a choice";
  EXPECT_FALSE(PageDialog(BROWSE_FRAME)) << "the new one waits 1500 ms first";
  Phone().RunFor(700);
  ASSERT_TRUE(PageDialog(BROWSE_FRAME));
  EXPECT_EQ(Label(), u"Sub");
  Choose(u"inner.exe");
  EXPECT_EQ(g_runs[1].result, 1);
  EXPECT_EQ(std::u16string(g_runs[1].chosen), u"\\Test\\Sub\\inner.exe");
}


// A page on another thread owns its fonts: a second thread's page makes its own and deletes
// only those when it closes, and a page opened from a page on one thread shares that thread's.
TEST_F(PanelFrameTest, EachThreadsPagesOwnTheirFonts) {
  OnPhone([] {
    GetAppState()->charset = DEFAULT_CHARSET;
    ASSERT_EQ(CreatePanelFonts(), 1);
    const HFONT mine = GetPanelFont(0);
    ASSERT_TRUE(mine);
    EXPECT_EQ(CreatePanelFonts(), 0) << "a page opened from a page shares the fonts";
    HFONT theirs = HFONT();
    int theirsCreated = -1;
    PhoneThread other([&] {
      theirsCreated = CreatePanelFonts();
      theirs = GetPanelFont(0);
      DeletePanelFonts();
    });
    ASSERT_TRUE(other.Join(5000));
    EXPECT_EQ(theirsCreated, 1);
    EXPECT_TRUE(theirs);
    EXPECT_NE(theirs, mine);
    EXPECT_EQ(GetPanelFont(0), mine) << "the other page's closing left this thread's fonts";
    LOGFONTW font = {};
    EXPECT_NE(GetObjectW(mine, sizeof font, &font), 0) << "still a font";
    DeletePanelFonts();
    EXPECT_FALSE(GetPanelFont(0));
  });
}

// Every label of a page holds its text: wrapped at its width in its own font (a word too long
// for a line broken in the text), as many rows high as that takes, and the control below it
// starts below it. On both handsets, in English and in the German language file.
struct LabelCase {
  const char* profile;
  const char16_t* language;
};
void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.profile << " " << (c.language[0] ? ToUtf8(c.language) : "English"); }

class PanelLabelTest : public PanelPhone, public ::testing::WithParamInterface<LabelCase> {
 protected:
  void Configure(DeviceOptions& options) override { DeviceProfile::FromName(GetParam().profile, &options.profile); }
};

TEST_P(PanelLabelTest, EveryLabelHoldsItsWrappedText) {
  OnPhone([] { WriteRegValue(HKEY_CURRENT_USER, KEL_SETTINGS_KEY, u"lang_id", REG_SZ, GetParam().language); });
  PostToKelvane(WM_KEL_RESTART);
  const struct {
    WPARAM command;
    const char16_t* frame;
  } pages[] = {{CMD_GENERAL_PANEL, u"KEL_CPGENERAL.CLASS"},
               {CMD_AUTOKEYLOCK_PANEL, u"KEL_CPAKL.CLASS"},
               {CMD_APPEARANCE_PANEL, u"KEL_APPEARCP.CLASS"}};
  for (const auto& page : pages) {
    OpenPage(page.command);
    HWND dialog = PageDialog(page.frame);
    ASSERT_TRUE(dialog) << ToUtf8(page.frame);
    int labels = 0;
    OnPhone([&] {
      for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        WCHAR cls[16] = {}, text[256] = {};
        GetClassNameW(c, cls, 16);
        GetWindowTextW(c, text, 256);
        if (_wcsicmp(cls, u"Static") || !text[0]) continue;
        ++labels;
        RECT box, need = {0, 0, 0, 0};
        GetClientRect(c, &box);
        need.right = box.right;
        HDC dc = GetDC(c);
        HGDIOBJ old = SelectObject(dc, HFONT(static_cast<uint32_t>(SendMessageW(c, WM_GETFONT, 0, 0))));
        DrawTextW(dc, text, -1, &need, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        SelectObject(dc, old);
        ReleaseDC(c, dc);
        EXPECT_LE(need.right, box.right) << ToUtf8(text);
        EXPECT_LE(need.bottom, box.bottom) << ToUtf8(text);
        // The control right below the label starts below it.
        RECT at;
        GetWindowRect(c, &at);
        for (HWND o = GetWindow(dialog, GW_CHILD); o; o = GetWindow(o, GW_HWNDNEXT)) {
          RECT other;
          GetWindowRect(o, &other);
          if (o == c || other.top < at.top || other.left >= at.right || other.right <= at.left) continue;
          EXPECT_GE(other.top, at.bottom) << ToUtf8(text) << " overlaps the control below it";
        }
      }
    });
    EXPECT_GE(labels, 4) << ToUtf8(page.frame);
    Press(VK_TSOFT2);
    if (page.command == CMD_GENERAL_PANEL) Press(VK_RETURN);  // Tools, then its Cancel
    Phone().RunFor(300);
    EXPECT_FALSE(PageDialog(page.frame)) << ToUtf8(page.frame);
  }
}

// Down through a page longer than the screen: the page moves by whole rows, so that no label
// or control at its top is cut in half, and the control with the focus shows whole above the
// soft keys. On the three handsets, the landscape one with the fewest rows.
class PanelScrollTest : public PanelPhone, public ::testing::WithParamInterface<const char*> {
 protected:
  void Configure(DeviceOptions& options) override { DeviceProfile::FromName(GetParam(), &options.profile); }
};

TEST_P(PanelScrollTest, ThePageMovesByWholeRows) {
  OpenPage(CMD_AUTOKEYLOCK_PANEL);
  HWND dialog = PageDialog(u"KEL_CPAKL.CLASS");
  ASSERT_TRUE(dialog);
  // The top of every control in the dialog, and the focus's bottom against the soft keys' top.
  auto tops = [&] {
    std::vector<LONG> at;
    OnPhone([&] {
      for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        RECT r;
        GetWindowRect(c, &r);
        at.push_back(r.top);
      }
    });
    return at;
  };
  const std::vector<LONG> laidOut = tops();
  int moved = 0;
  for (int step = 0; step < 12; ++step) {
    Press(VK_DOWN);
    const std::vector<LONG> now = tops();
    ASSERT_EQ(now.size(), laidOut.size());
    const LONG dy = now[0] - laidOut[0];
    for (size_t i = 0; i < now.size(); ++i) EXPECT_EQ(now[i] - laidOut[i], dy) << "step " << step;
    const HWND focused = KeyFocusWindow(Phone());
    OnPhone([&] {
      EXPECT_EQ(dy % PanelRowHeight(), 0) << "step " << step;
      RECT focus, keys;
      ASSERT_TRUE(GetWindowRect(focused, &focus));
      GetWindowRect(SHFindMenuBar(dialog), &keys);
      EXPECT_LE(focus.bottom, keys.top) << "step " << step;
    });
    moved += dy != 0;
  }
  EXPECT_GT(moved, 0) << "the page never moved";
  Press(VK_TSOFT2);
}

INSTANTIATE_TEST_SUITE_P(Handsets, PanelScrollTest, ::testing::Values("240x320", "176x220", "320x240"));

INSTANTIATE_TEST_SUITE_P(HandsetsAndLanguages, PanelLabelTest,
                         ::testing::Values(LabelCase{"240x320", u""}, LabelCase{"240x320", u"Deutsch.lang"},
                                           LabelCase{"176x220", u"Deutsch.lang"}, LabelCase{"320x240", u"Deutsch.lang"}));

}  // namespace
}  // namespace kel::test
