// The plugin viewer on a phone with Kelvane installed: opened from the taskbar and the hotkeys,
// its page menu, full screen, links and actions, what it returns to the taskbar, and its
// geometry; and the shipped plugins built at both screen sizes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <kel/html_probe.h>

#include "../platform/html_test_util.h"
#include "appearance/skin.h"
#include "core/app_state.h"
#include "device_test.h"
#include "doc_pictures.h"
#include "kelvane_phone.h"
#include "phone_files.h"
#include "script/interpreter.h"
#include "script/viewer.h"

namespace kel::test {
namespace {

// Most cases drive the phone by key presses and judge the result by probing the HTML control
// inside the visible viewer window: its text, its link targets and its focus. A case that needs
// its own page writes the file into the plugin folder first, then opens it through a rebound Home
// key. The geometry and shipped-plugin cases work without the installed program. They put a screen
// size and row height into the shared AppState, then call ComputeViewerGeometry, whose rectangles
// the later steps depend on.
constexpr char16_t kPlugins[] = u"\\Program Files\\Kelvane\\plugins";
constexpr BYTE kHome = 0x5B;

class ViewerTest : public KelvanePhone {
 protected:
  // Only a visible window counts, so a viewer that is hidden but not destroyed reads as closed
  // here.
  HWND Viewer() {
    for (const WindowInfo& w : TopLevelWindows(Phone()))
      if (w.className == VIEWER_CLASS && w.visible) return w.hwnd;
    return HWND();
  }
  // Unlike Viewer(), this accepts a hidden window too. Without a viewer the rectangle is all
  // zeros, so a size check fails rather than crashes.
  RECT ViewerRect() {
    for (const WindowInfo& w : TopLevelWindows(Phone()))
      if (w.className == VIEWER_CLASS) return w.rect;
    return RECT{};
  }
  // The taskbar shares its class with other windows and is told apart by its empty title; the
  // first such window decides the answer.
  bool TaskbarShown() {
    for (const WindowInfo& w : TopLevelWindows(Phone()))
      if (w.className == KEL_MAIN_CLASS && w.title.empty()) return w.visible;
    return false;
  }
  // The viewer's HTML control as it is now.
  HtmlControlProbe Page() {
    // Each call probes anew, so a test that makes several checks on one state keeps the returned
    // copy. With no viewer open the failure is recorded and an untouched probe comes back, which
    // lets the test run on.
    HtmlControlProbe p;
    HWND viewer = Viewer();
    EXPECT_TRUE(viewer) << "the viewer is not open";
    if (viewer) OnPhone([&] { EXPECT_TRUE(ProbeHtmlControl(GetWindow(viewer, GW_CHILD), &p)); });
    return p;
  }
  // This goes through Page(), so asking it while the viewer is closed is itself a test failure;
  // use Viewer() to check for closing.
  bool Shows(const std::string& text) { return Page().text.find(text) != std::string::npos; }

  // Opens the taskbar with Home and the viewer with the action key, as the user does.
  void OpenFromTaskbar() {
    Press(kHome);
    ASSERT_TRUE(TaskbarShown()) << "no taskbar";
    Press(VK_RETURN);
    ASSERT_TRUE(Viewer()) << "no viewer";
  }
  // Writes a plugin page (UTF-16 little-endian) into a plugin folder.
  void PutPlugin(const std::u16string& folder, const std::u16string& file, const std::u16string& script) {
    OnPhone([&] {
      std::u16string dir = std::u16string(kPlugins) + u"\\" + folder;
      CreateDirectoryW(dir.c_str(), nullptr);
      std::u16string path = dir + u"\\" + file;
      HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, HANDLE());
      ASSERT_NE(h, INVALID_HANDLE_VALUE);
      DWORD written = 0;
      WriteFile(h, script.data(), static_cast<DWORD>(script.size() * 2), &written, nullptr);
      CloseHandle(h);
    });
  }
  // Binds Home to "show the plugin page of folder" and opens it.
  void OpenPluginByHotkey(const std::u16string& folder) {
    UseHotkeys(u"91,0,5," + folder + u"\n");
    Press(kHome);
    ASSERT_TRUE(Viewer()) << "no viewer";
  }
  // Down scrolls until the first link or button is in view, then focuses it.
  void FocusFirstLink() {
    for (int i = 0; i < 10 && Page().focused < 0; ++i) Press(VK_DOWN);
    ASSERT_EQ(Page().focused, 0);
  }
  // The screen's rows under the viewer's title (26 pixels high here) and its shadow's row.
  std::vector<uint32_t> TitleRows() {
    const RECT r = ViewerRect();
    const Surface& screen = Framebuffer(Phone());
    std::vector<uint32_t> pixels;
    for (int y = r.top; y < r.top + 27; ++y)
      for (int x = r.left; x < r.right; ++x) pixels.push_back(screen.Row(y)[x] & 0xFFFFFFu);
    return pixels;
  }
  void SaveScreen(const std::string& name) {
    EXPECT_TRUE(SavePicture(Framebuffer(Phone()), StateDir(), name));
  }
};

// The page menu's entries are numbered as the phone numbers menu entries: 1 Fullscreen,
// 2 About, 3 Resources Info, then the plugin folders.
TEST_F(ViewerTest, FirstOpeningShowsResourcesInfoAndTheMenuChoiceIsRememberedForTheNext) {
  OpenFromTaskbar();
  EXPECT_TRUE(Shows("Main Battery: 100%"));
  EXPECT_TRUE(Shows("Main Memory:"));

  // The right soft key opens the page menu and the digit picks the entry with that number.
  Press(VK_TSOFT2);
  Press('2');
  EXPECT_TRUE(Shows("Visit our website for more info")) << Page().text;
  Press(VK_ESCAPE);
  EXPECT_FALSE(Viewer());
  Press(kHome);  // the taskbar closes too
  ASSERT_FALSE(TaskbarShown());

  // This opens the viewer without the taskbar. Both windows were closed before, so the About page
  // seen next comes from the remembered choice and not from a window left open.
  PostToKelvane(WM_KEL_STARTPARAM, START_PLUGINS);
  EXPECT_TRUE(Shows("Visit our website for more info"));
  Press(VK_TSOFT2);
  Press('3');
  EXPECT_TRUE(Shows("Main Battery:"));
}

TEST_F(ViewerTest, TheAboutButtonStartsTheBrowserAndClosesEverything) {
  OpenFromTaskbar();
  Press(VK_TSOFT2);
  Press('2');
  // The exact comparison also proves that this is the page's only link, so focusing the first link
  // is enough to reach it.
  ASSERT_EQ(Page().targets, (std::vector<std::string>{"#visit_website"}));
  FocusFirstLink();
  Press(VK_RETURN);
  EXPECT_EQ(JournalCount("start \\Windows\\iexplore.exe http://"), 1);
  EXPECT_FALSE(Viewer());
  EXPECT_FALSE(TaskbarShown()) << "an action's close returns 0: the taskbar closes too";
}

TEST_F(ViewerTest, TheLeftSoftKeyAndBackCloseTheViewerAndKeepTheTaskbar) {
  // Both keys are tried on the same phone, so each pass has to end with the taskbar closed, or
  // Home in the next pass would close it instead of opening it. The BYTE casts give the braced
  // list a single element type.
  for (BYTE key : {BYTE(VK_TSOFT1), BYTE(VK_ESCAPE)}) {
    SCOPED_TRACE(key);
    OpenFromTaskbar();
    Press(key);
    EXPECT_FALSE(Viewer());
    EXPECT_TRUE(TaskbarShown()) << "the viewer returned 1: the taskbar stays";
    Press(kHome);  // closes the taskbar
  }
}

// The phone's Home and End keys close the viewer too (Home's key code is the phone's, not a
// keyboard's Home).
TEST_F(ViewerTest, HomeAndEndCloseTheViewer) {
  for (BYTE key : {BYTE(VK_THOME), BYTE(VK_TEND)}) {
    SCOPED_TRACE(key);
    OpenFromTaskbar();
    ASSERT_TRUE(Viewer());
    Press(key);
    EXPECT_FALSE(Viewer());
    if (TaskbarShown()) Press(kHome);
  }
}

TEST_F(ViewerTest, ALinkToAnotherPluginFileThenBackClosesTheViewer) {
  // The hotkey names only the folder, and index.plug is the page that opens from it. The link
  // gives a bare file name, which is looked up in the same folder.
  PutPlugin(u"Pages", u"index.plug",
            u"<kelplugin><main><link:\"second.plug\"><echo:\"to the second page\"></link></main></kelplugin>");
  PutPlugin(u"Pages", u"second.plug", u"<kelplugin><main><echo:\"the second page\"></main></kelplugin>");
  OpenPluginByHotkey(u"Pages");
  EXPECT_TRUE(Shows("to the second page"));
  FocusFirstLink();
  Press(VK_RETURN);
  EXPECT_TRUE(Shows("the second page")) << Page().text;
  Press(VK_ESCAPE);
  EXPECT_FALSE(Viewer()) << "Back does not go back a page";
}

// A new title replaces the one before it whole, and a title shown again looks as it first did.
TEST_F(ViewerTest, EachPageShowsItsOwnTitle) {
  PutPlugin(u"Pages", u"index.plug",
            u"<kelplugin><header:\"title\",\"First\"><main><link:\"second.plug\"><echo:\"to the second\"></link>"
            u"</main></kelplugin>");
  PutPlugin(u"Pages", u"second.plug",
            u"<kelplugin><header:\"title\",\"The second page\"><main><link:\"index.plug\"><echo:\"to the first\">"
            u"</link></main></kelplugin>");
  OpenPluginByHotkey(u"Pages");
  const std::vector<uint32_t> first = TitleRows();
  FocusFirstLink();
  Press(VK_RETURN);
  ASSERT_TRUE(Shows("to the first")) << Page().text;
  EXPECT_NE(TitleRows(), first);
  FocusFirstLink();
  Press(VK_RETURN);
  ASSERT_TRUE(Shows("to the second")) << Page().text;
  EXPECT_EQ(TitleRows(), first);
}

TEST_F(ViewerTest, FullscreenReLaysTheWindowOutWithoutRebuildingThePage) {
  PutPlugin(u"Pages", u"index.plug", u"<kelplugin><main><echo:\"built once\"></main></kelplugin>");
  OpenPluginByHotkey(u"Pages");
  RECT normal = ViewerRect();
  // The window is eight rows wide plus its shadow: 8 * 26 = 208, and 26 / 5 = 5 more, which makes
  // 213.
  EXPECT_EQ(normal.right - normal.left, 8 * 26 + 5);
  int normalWidth = Page().view.right;
  // A rebuild would show the file as it is now.
  PutPlugin(u"Pages", u"index.plug", u"<kelplugin><main><echo:\"built twice\"></main></kelplugin>");
  Press(VK_TSOFT2);
  Press('1');
  Phone().RunFor(1000);  // the window waits out of the way while the screen settles
  RECT full = ViewerRect();
  EXPECT_EQ(full.left, 0);
  EXPECT_EQ(full.top, 0);
  // The shadow's 5 pixels are added to the full screen width, so the window reaches past the right
  // edge. Its bottom, 320 - 26 + 1 = 295, overlaps the first pixel row of the soft-key bar.
  EXPECT_EQ(full.right - full.left, 240 + 5);
  EXPECT_EQ(full.bottom, 320 - 26 + 1);
  HtmlControlProbe p = Page();
  EXPECT_NE(p.text.find("built once"), std::string::npos) << p.text;
  // The wider view shows that the control was resized along with the window, while the old text
  // shows that its page was kept.
  EXPECT_GT(p.view.right, normalWidth);
  SaveScreen("viewer_fullscreen.png");
}

TEST_F(ViewerTest, AFolderWithoutIndexIsListedAndShowsTheStreamError) {
  // The three fixed entries come first, so key 4 reaches this folder only while it is listed ahead
  // of the shipped ones.
  OnPhone([] { CreateDirectoryW(u"\\Program Files\\Kelvane\\plugins\\Aaa Empty", nullptr); });
  OpenFromTaskbar();
  Press(VK_TSOFT2);
  Press('4');  // the first plugin folder in the listing
  HtmlControlProbe p = Page();
  EXPECT_NE(p.text.find("Aaa Empty\\index.plug on line 1"), std::string::npos) << p.text;
  EXPECT_NE(p.text.find("Error 14: File not found or Stream error"), std::string::npos) << p.text;
}

TEST_F(ViewerTest, AScriptErrorShowsTheErrorPageWithCodeAndLine) {
  PutPlugin(u"Broken", u"index.plug", u"<kelplugin>\n<main>\n<echo:\"fine\">\n<kelplugin>\n</main></kelplugin>");
  OpenPluginByHotkey(u"Broken");
  HtmlControlProbe p = Page();
  EXPECT_NE(p.text.find("on line 4"), std::string::npos) << p.text;
  EXPECT_NE(p.text.find("Error 3: Section error"), std::string::npos) << p.text;
  SaveScreen("viewer_error.png");
}

// The longest parameter of a plugin binding makes a page path that does not fit: the viewer says
// that the page cannot be read, and never shows a page that lies where the path would be cut.
TEST_F(ViewerTest, APluginBindingWhosePagePathDoesNotFitShowsTheStreamError) {
  const std::u16string folder = std::u16string(228, u'x') + std::u16string(32, u'y');  // 260 characters
  const std::u16string cut = (std::u16string(kPlugins) + u"\\" + folder + u"\\index.plug").substr(0, MAX_PATH - 1);
  OnPhone([&] { WriteTextFile(cut, u"<kelplugin><main><echo:\"cut page\"></main></kelplugin>"); });
  OpenPluginByHotkey(folder);
  HtmlControlProbe p = Page();
  EXPECT_NE(p.text.find("Error 14: File not found or Stream error"), std::string::npos) << p.text;
  EXPECT_EQ(p.text.find("cut page"), std::string::npos) << p.text;
}

// The error page names the file by its whole path, which has few blanks: it wraps inside the
// box instead of running past its right edge.
TEST_F(ViewerTest, TheErrorPagesPathWrapsInsideTheBox) {
  PutPlugin(u"Wettervorhersage_Heute", u"index.plug", u"<kelplugin><main><nope></main></kelplugin>");
  PutPlugin(u"WettervorhersageFuerHeuteUndMorgen", u"index.plug", u"<kelplugin><main><nope></main></kelplugin>");
  for (const char16_t* folder : {u"Wettervorhersage_Heute", u"WettervorhersageFuerHeuteUndMorgen"}) {
    OpenPluginByHotkey(folder);
    HtmlControlProbe p = Page();
    EXPECT_NE(p.text.find("Error 2: Undefine tag name"), std::string::npos) << p.text;
    EXPECT_LE(p.pageWidth, p.view.right - p.view.left) << ToUtf8(folder);
    Press(VK_ESCAPE);
  }
  SaveScreen("viewer_error_path.png");
}

TEST_F(ViewerTest, AMessageBoxOfAnActionLeavesTheViewerOpen) {
  // The link's "#hello" refers to the action section of the same page, not to a file. Unlike the
  // About button's action, this one must not close the viewer.
  PutPlugin(u"Box", u"index.plug",
            u"<kelplugin><action:hello><system:\"MessageBox\",\"Hello there\",\"Greeting\"></action>"
            u"<main><link:\"#hello\"><echo:\"say hello\"></link></main></kelplugin>");
  OpenPluginByHotkey(u"Box");
  FocusFirstLink();
  Press(VK_RETURN);
  EXPECT_EQ(ForegroundClass(), u"KEL_MSGBOX");
  Press(VK_TSOFT1);  // OK
  EXPECT_TRUE(Viewer());
  EXPECT_EQ(ForegroundClass(), VIEWER_CLASS);
}

// The shipped Toolbox: a go with parameters opens its converter, whose buttons open it again
// with the value changed, and its program list starts a program through exec.
TEST_F(ViewerTest, ToolboxConvertsWithParametersAndStartsPrograms) {
  OpenPluginByHotkey(u"Toolbox");
  // The order matters to the key presses below: the first link has the focus when the page opens,
  // so one Down moves from programs.plug to #length.
  ASSERT_EQ(Page().targets, (std::vector<std::string>{"programs.plug", "#length", "#temperature", "#about"}));
  Press(VK_DOWN);
  Press(VK_RETURN);
  EXPECT_TRUE(Shows("1 km = 1000 m = 0.621 miles")) << Page().text;
  Press(VK_DOWN);
  Press(VK_DOWN);  // +10
  Press(VK_RETURN);
  // The value went from 1 to 11, and the miles follow the three-digit factor: 11 * 0.621 = 6.831.
  EXPECT_TRUE(Shows("11 km = 11000 m = 6.831 miles")) << Page().text;
  std::vector<std::string> targets = Page().targets;
  ASSERT_FALSE(targets.empty());
  EXPECT_EQ(targets.back(), "index.plug");
  // Walks the focus to the last link, which the check above showed to be index.plug. It stops when
  // the focused index is one less than the number of targets, or after ten presses.
  for (int i = 0; i < 10 && Page().focused + 1 < static_cast<int>(targets.size()); ++i) Press(VK_DOWN);
  Press(VK_RETURN);  // back to the Toolbox, then its program list
  Press(VK_RETURN);
  EXPECT_TRUE(Shows("Messaging"));
  Press(VK_RETURN);
  EXPECT_EQ(JournalCount("start \\Windows\\tmail.exe"), 1);
  EXPECT_FALSE(Viewer());
}

// --- without the HTML control ---------------------------------------------------------------

struct MissingCase {
  const char16_t* module;
  const char* entry;  // "" hides the whole module
};

// Runs once with the whole library absent and once with the library present but lacking
// InitHTMLControl.
class ViewerWithoutControlTest : public ViewerTest, public ::testing::WithParamInterface<MissingCase> {
 protected:
  void Prepare(Device& device) override {
    ViewerTest::Prepare(device);
    device.HideEntryPoint(GetParam().module, GetParam().entry);
  }
};

TEST_P(ViewerWithoutControlTest, TheViewerClosesAtOnceAndReturnsOne) {
  Press(kHome);
  Press(VK_RETURN);
  EXPECT_FALSE(Viewer());
  // Viewer() overlooks hidden windows, so this loop goes through all top-level windows to catch
  // one that was created but never shown or destroyed.
  for (const WindowInfo& w : TopLevelWindows(Phone())) EXPECT_NE(w.className, VIEWER_CLASS) << "a window was left";
  EXPECT_TRUE(TaskbarShown());
}

INSTANTIATE_TEST_SUITE_P(Missing, ViewerWithoutControlTest,
                         ::testing::Values(MissingCase{u"htmlview.dll", ""}, MissingCase{u"htmlview.dll", "InitHTMLControl"}));

// --- geometry ---------------------------------------------------------------------------------

class ViewerGeometryTest : public DeviceTest {
 protected:
  // The skin pointer in the shared state refers to an object owned by the test body, which is
  // already gone at this point. It is cleared before the base class tears down.
  void TearDown() override {
    GetAppState()->skin = nullptr;
    DeviceTest::TearDown();
  }
};

TEST_F(ViewerGeometryTest, TheWindowStandsOnTheSoftKeyBarAndTheHtmlAreaFollowsTheBarHeight) {
  struct Case {
    int w, h, b;
    bool boxes, full;
    RECT window;  // x, y, width, height
    // Unlike the window entry, this one holds edges, measured from the window's own corner: right
    // and bottom are positions, not sizes.
    RECT html;
  };
  // In each row y plus height is one more than the top of the soft-key bar: 108 + 187 = 295
  // against 320 - 26 = 294, and 57 + 144 = 201 against 220 - 20 = 200.
  const Case cases[] = {
      {176, 220, 20, false, false, {8, 57, 160, 144}, {4, 20, 156, 140}},       // right edge width - q
      {240, 320, 26, false, false, {16, 108, 208, 187}, {4, 26, 204, 183}},     // width - q + 1
      {240, 320, 26, true, false, {16, 108, 208, 187}, {4, 26, 205, 183}},      // box images: m = 4
      {176, 220, 20, true, false, {8, 57, 160, 144}, {4, 20, 156, 140}},
      {240, 320, 26, false, true, {0, 0, 240, 295}, {4, 26, 236, 291}},
      {176, 220, 20, false, true, {0, 0, 176, 201}, {4, 20, 172, 197}},
  };
  auto skin = std::make_unique<SkinInfo>();
  skin->boxCount = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.boxes ? " boxes" : "") + (c.full ? " full" : ""));
    AppState* app = GetAppState();
    app->screenW = c.w;
    app->screenH = c.h;
    app->rowH = c.b;
    app->skin = c.boxes ? skin.get() : nullptr;
    // A new page for each case keeps results of the previous size from passing for this one's.
    auto page = std::make_unique<PluginPage>();
    page->fullScreen = c.full;
    ComputeViewerGeometry(page.get());
    EXPECT_EQ(page->x, c.window.left);
    EXPECT_EQ(page->y, c.window.top);
    EXPECT_EQ(page->windowRect.right, c.window.right);
    EXPECT_EQ(page->windowRect.bottom, c.window.bottom);
    EXPECT_EQ(page->shadow, c.b / 5);
    EXPECT_EQ(page->htmlRect.left, c.html.left);
    EXPECT_EQ(page->htmlRect.top, c.html.top);
    EXPECT_EQ(page->htmlRect.right, c.html.right);
    EXPECT_EQ(page->htmlRect.bottom, c.html.bottom);
  }
}

// --- the shipped plugins ----------------------------------------------------------------------

struct ShippedCase {
  const char* file;  // under deploy/plugins
  const char* shows;
};

class ShippedPluginTest : public DeviceTest, public ::testing::WithParamInterface<ShippedCase> {};

// A file that cannot be opened gives an empty string, which the calling test rejects.
std::u16string ReadPlugin(const std::string& file) {
  std::ifstream in(std::string(KEL_SOURCE_DIR) + "/deploy/plugins/" + file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::u16string text;
  // Joins two bytes to a unit, low byte first: 4D 00 becomes 0x004D, "M". The casts to unsigned
  // char keep bytes from 0x80 up from being sign-extended into the high half. An odd last byte is
  // dropped, and an empty file never enters the loop.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
  return text;
}

// Built into a control of the size the viewer gives it: no error, the expected text, and nothing
// wider than the control.
TEST_P(ShippedPluginTest, BuildsWithoutErrorAtBothScreenSizes) {
  std::u16string script = ReadPlugin(GetParam().file);
  ASSERT_FALSE(script.empty()) << GetParam().file;
  struct Size {
    int w, h, b;
  };
  for (const Size& s : {Size{176, 220, 20}, Size{240, 320, 26}}) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    AppState* app = GetAppState();
    app->screenW = s.w;
    app->screenH = s.h;
    app->rowH = s.b;
    auto page = std::make_unique<PluginPage>();
    ComputeViewerGeometry(page.get());
    // Four pixels come off each dimension of the HTML area. By the geometry table above, 240x320
    // gives 204 - 4 - 4 = 196 wide and 183 - 26 - 4 = 153 high.
    int cw = page->htmlRect.right - page->htmlRect.left - 4, ch = page->htmlRect.bottom - page->htmlRect.top - 4;
    OnPhone([&] {
      // The control lives only inside this lambda, so building, probing and freeing the page all
      // have to happen here.
      HtmlPage control(cw, ch);
      page->htmlWnd = control.control();
      page->kind = PAGE_KIND_FILE;
      wcscpy(page->path, u"\\Program Files\\Kelvane\\plugins\\Shipped\\index.plug");
      // The page only borrows the text; the buffer belongs to the local string, which must outlive
      // the build.
      page->script = script.c_str();
      page->scriptLen = static_cast<int>(script.size());
      // The script has to be split into its sections before BuildPage can work on them.
      SplitScript(page.get());
      BuildPage(page.get());
      EXPECT_EQ(page->errorCode, 0) << "line " << page->errorLine;
      HtmlControlProbe p = control.Probe();
      EXPECT_NE(p.text.find(GetParam().shows), std::string::npos) << p.text;
      EXPECT_LE(p.pageWidth, cw);
      // Detaches the borrowed buffer before the page's script data is freed, since the string
      // releases that memory itself.
      page->script = nullptr;
      FreePageScript(page.get());
      ClearVarTable(&page->params);
    });
  }
}

INSTANTIATE_TEST_SUITE_P(Plugins, ShippedPluginTest,
                         ::testing::Values(ShippedCase{"Battery/index.plug", "Main battery 100%"},
                                           ShippedCase{"Calendar/index.plug", "Mo Tu We Th Fr Sa Su"},
                                           ShippedCase{"Toolbox/index.plug", "Length converter"},
                                           ShippedCase{"Toolbox/programs.plug", "Messaging"},
                                           ShippedCase{"Toolbox/convert.plug", "Open a converter"}));

}  // namespace
}  // namespace kel::test
