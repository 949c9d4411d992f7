// The program's own pages in the phone's HTML control: built by the plugin language, laid out
// and navigated as the viewer shows them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../platform/html_test_util.h"
#include "core/app_state.h"
#include "device_test.h"
#include "page_recorder.h"
#include "script/builtin_scripts.h"
#include "script/interpreter.h"

namespace kel::test {
namespace {

// Builds plugin scripts into a real HTML control and then checks what the control made of them.
// Build fills the control through the interpreter, Probe reads back the laid-out text, link
// targets and focus, and Key presses leave notifications in Notes. All of this runs inside
// OnPhone.
class HtmlControlPageTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    AppState* app = GetAppState();
    app->screenW = 240;
    app->screenH = 320;
    app->rowH = 26;
  }

  // Builds a script into the control of page.
  static void Build(HtmlPage& control, const std::u16string& script, int kind = PAGE_KIND_FILE) {
    auto page = std::make_unique<PluginPage>();
    page->htmlWnd = control.control();
    page->kind = kind;
    wcscpy(page->path, u"\\Program Files\\Kelvane\\plugins\\test\\index.plug");
    // The page only borrows the caller's text, so script must outlive this call. Text and length
    // must both be set before SplitScript, which has to run ahead of BuildPage.
    page->script = script.c_str();
    page->scriptLen = static_cast<int>(script.size());
    SplitScript(page.get());
    BuildPage(page.get());
    EXPECT_EQ(page->errorCode, 0);
    // Clears the borrowed pointer first, so FreePageScript never sees text the page doesn't own.
    page->script = nullptr;
    FreePageScript(page.get());
    ClearVarTable(&page->params);
  }
};

TEST_F(HtmlControlPageTest, ResourcesInfoShowsItsTextAndValueBars) {
  // Set before the build, because the charge ends up as fixed text in the page.
  Phone().MutableOptions().condition.batteryPercent = 50;
  OnPhone([&] {
    HtmlPage control;
    Build(control, GetBuiltinScript(PAGE_KIND_INFO), PAGE_KIND_INFO);
    HtmlControlProbe p = control.Probe();
    ASSERT_TRUE(p.laidOut);
    EXPECT_NE(p.text.find("Main Battery: 50%"), std::string::npos) << p.text;
    EXPECT_NE(p.text.find("Main Memory:"), std::string::npos) << p.text;
    EXPECT_TRUE(p.targets.empty());
    EXPECT_LE(p.pageHeight, 320) << "the page fits the screen";
    ASSERT_EQ(control.Notes().size(), 1u);
    EXPECT_EQ(control.Notes()[0].code, static_cast<UINT>(NM_DOCUMENTCOMPLETE));
  });
}

TEST_F(HtmlControlPageTest, AboutPageButtonReportsItsAction) {
  OnPhone([&] {
    HtmlPage control(240, 400);
    Build(control, GetBuiltinScript(PAGE_KIND_ABOUT), PAGE_KIND_ABOUT);
    HtmlControlProbe p = control.Probe();
    EXPECT_NE(p.text.find("Visit our website for more info"), std::string::npos) << p.text;
    ASSERT_EQ(p.targets, std::vector<std::string>{"#visit_website"});
    // The only link has the focus without any key pressed, so Return alone activates it.
    EXPECT_EQ(p.focused, 0);
    // Drops the notes left by the build, so the count below covers only the Return key.
    control.ClearNotes();
    control.Key(VK_RETURN);
    ASSERT_EQ(control.Notes().size(), 1u);
    EXPECT_EQ(control.Notes()[0].code, static_cast<UINT>(NM_HOTSPOT));
    EXPECT_EQ(control.Notes()[0].target, u"#visit_website");
  });
}

TEST_F(HtmlControlPageTest, EchoedMarkupShowsLiterallyAndLinksKeepTheirTargets) {
  OnPhone([&] {
    HtmlPage control;
    Build(control, InMain(u"<echo:\"<b>not bold</b> & <a href=x>\"><br>"
                          u"<link:\"page2.plug\",\"list\"><echo:\"Next\"></link>"
                          u"<link:\"#act\",\"title\"><echo:\"Act\"></link>"));
    HtmlControlProbe p = control.Probe();
    EXPECT_NE(p.text.find("<b>not bold</b> & <a href=x>"), std::string::npos) << p.text;
    EXPECT_EQ(p.targets, (std::vector<std::string>{"page2.plug", "#act"}));
    // Focus starts on the first link. Down moves it to the second, so Return must report #act and
    // not page2.plug.
    control.Key(VK_DOWN);
    control.ClearNotes();
    control.Key(VK_RETURN);
    ASSERT_EQ(control.Notes().size(), 1u);
    EXPECT_EQ(control.Notes()[0].target, u"#act");
  });
}

}  // namespace
}  // namespace kel::test
