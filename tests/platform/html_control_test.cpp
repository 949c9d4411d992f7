// The HTML control: pieces, escaping, drawing, the link focus, scrolling, notifications and
// re-layout.
#include <gtest/gtest.h>

#include <string>

#include "device_test.h"
#include "html_test_util.h"
#include "colours.h"

namespace kel::test {
namespace {


// Drives the HTML control with messages, source text and keys, and checks it in three ways: the
// probe of its inner state, the notifications it sent and the pixels it drew. The source goes in
// through Style, Html and Plain and is laid out once End is called, while Load does for a whole
// page in one call. A probe is a snapshot, so it has to be taken again after a key or a resize.
// Notifications pile up until ClearNotes, which tests call before the action whose reports they
// count. The bodies run inside OnPhone, where a failed ASSERT leaves just the lambda.
class HtmlControlTest : public DeviceTest {};

std::string Lines(int n, const std::string& word) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "<div>" + word + " " + std::to_string(i) + "</div>";
  return s;
}

TEST_F(HtmlControlTest, StylesHtmlAndEscapedTextMakeOnePage) {
  OnPhone([&] {
    HtmlPage page;
    page.Send(DTM_ENABLESCRIPTING, 0, 0);
    page.Send(DTM_ENABLECLEARTYPE, 0, 1);
    page.Send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u""));
    page.Style("body{background:#0000ff}");
    page.Style(".r{color:#ff0000;font-size:20px}");
    // The div and span opened here are closed by later pieces, so the pieces have to be read as
    // one source and not each on its own.
    page.Html("<html><head></head><body><div><span class=\"r\">");
    // Plain text is escaped: its tags and ampersand appear on the page as characters, while the
    // <b> sent through Html below is markup and leaves only its content.
    page.Plain("<b>1 & 2</b>");
    page.Html("</span>");
    page.Html("<b>bold</b></div></body></html>");
    EXPECT_FALSE(page.Probe().laidOut) << "nothing is laid out before the end of the source";
    page.End();
    HtmlControlProbe p = page.Probe();
    ASSERT_TRUE(p.laidOut);
    EXPECT_EQ(p.text, "<b>1 & 2</b>bold");
    EXPECT_EQ(p.pageWidth, 240);
    // One notification for the whole page, however many pieces it came in. The size is asserted
    // first because the next line indexes the list.
    ASSERT_EQ(page.Notes().size(), 1u);
    EXPECT_EQ(page.Notes()[0].code, static_cast<UINT>(NM_DOCUMENTCOMPLETE));
    // Drawn: the page's background, and its red text near the top.
    EXPECT_EQ(page.Pixel(200, 300), kBlue);
    // Smoothed edges blend into the blue, so only pixels of pure red count, and the limit is well
    // below what the large digits and letters give.
    EXPECT_GT(page.Count({0, 0, 240, 40}, kRed), 20);
  });
}

TEST_F(HtmlControlTest, SetTextClearsOrReplacesThePage) {
  OnPhone([&] {
    HtmlPage page;
    page.Load("<p>first</p>");
    EXPECT_EQ(page.Probe().text, "first");
    page.Clear();
    EXPECT_FALSE(page.Probe().laidOut);
    EXPECT_EQ(page.Pixel(10, 10), GetSysColor(COLOR_WINDOW));
    // Drops the report of the first page, so that the count below belongs to the replacement.
    page.ClearNotes();
    // WM_SETTEXT carries a complete page: it is laid out and reported at once, without End.
    EXPECT_TRUE(page.Send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"<p>second <i>page</i></p>")));
    EXPECT_EQ(page.Probe().text, "second page");
    ASSERT_EQ(page.Notes().size(), 1u);
    EXPECT_EQ(page.Notes()[0].code, static_cast<UINT>(NM_DOCUMENTCOMPLETE));
    // A page after a clear keeps no styles of the one before.
    page.Style("p{color:#ff0000}");
    page.Clear();
    // The new page uses the same element as the dropped rule, so a style that survived the clear
    // would turn this text red.
    page.Load("<p>plain</p>");
    EXPECT_EQ(page.Count({0, 0, 240, 30}, kRed), 0);
  });
}

TEST_F(HtmlControlTest, DownMovesTheFocusAndActionReportsTheLinkOnly) {
  OnPhone([&] {
    HtmlPage page;
    // A colour of its own for the focus lets the test see from the pixels which link has it.
    page.Style("a:focus{color:#00ff00}");
    page.Html("<a href=\"#one\">first link</a><br /><a href=\"#two\">second link</a><br />"
              "<a href=\"other.plug\">third link</a>");
    page.End();
    HtmlControlProbe p = page.Probe();
    ASSERT_EQ(p.targets, (std::vector<std::string>{"#one", "#two", "other.plug"}));
    // The focus is an index into targets, in page order, and -1 when no link has it.
    EXPECT_EQ(p.focused, 0) << "the first link in view has the focus";
    // Kept from before the move, so that the old place can be checked for leftover green after the
    // focus has gone.
    RECT first = p.focusBox;
    EXPECT_GT(page.Count(first, kGreen), 10);

    page.Key(VK_DOWN);
    p = page.Probe();
    EXPECT_EQ(p.focused, 1);
    EXPECT_GT(p.focusBox.top, first.top);
    EXPECT_GT(page.Count(p.focusBox, kGreen), 10) << "the a:focus colour is on the second link";
    EXPECT_EQ(page.Count(first, kGreen), 0) << "and gone from the first";

    page.ClearNotes();
    page.Key(VK_RETURN);
    ASSERT_EQ(page.Notes().size(), 1u);
    EXPECT_EQ(page.Notes()[0].code, static_cast<UINT>(NM_HOTSPOT));
    EXPECT_EQ(page.Notes()[0].target, u"#two");

    // A link to a file is reported as well, and the page stays as it was.
    page.Key(VK_RIGHT);
    page.Key(VK_RETURN);
    // The list was not cleared since the last Action, so the new report is the second entry.
    ASSERT_EQ(page.Notes().size(), 2u);
    EXPECT_EQ(page.Notes()[1].target, u"other.plug");
    EXPECT_EQ(page.Probe().text, "first link second link third link");

    // Up and Left go back; Up at the first link leaves focus and page where they are.
    page.Key(VK_LEFT);
    page.Key(VK_UP);
    EXPECT_EQ(page.Probe().focused, 0);
    page.Key(VK_UP);
    EXPECT_EQ(page.Probe().focused, 0);
    EXPECT_EQ(page.Probe().scroll, 0);
  });
}

TEST_F(HtmlControlTest, APageSentAgainStartsAsNewWithItsFocusOnTheFirstLink) {
  const std::string css = "a:focus{background:#ff0000}";
  const std::string html = "<a href=\"one\">first</a><br><a href=\"two\">second</a>";
  OnPhone([&] {
    for (int opening = 0; opening < 2; ++opening) {
      HtmlPage page;
      page.Style(css);
      page.Load(html);
      HtmlControlProbe p = page.Probe();
      EXPECT_EQ(p.focused, 0) << opening;
      EXPECT_EQ(p.text, "first second") << opening;
      const RECT first = p.focusBox;
      page.Key(VK_DOWN);
      p = page.Probe();
      EXPECT_EQ(p.focused, 1) << opening;
      EXPECT_EQ(page.Count(first, RGB(255, 0, 0)), 0) << opening << ": the first link lost its focus look";
      EXPECT_GT(page.Count(p.focusBox, RGB(255, 0, 0)), 0) << opening;
    }
    // The same source with another style sheet is another page.
    HtmlPage page;
    page.Style("a:focus{background:#00ff00}");
    page.Load(html);
    EXPECT_GT(page.Count(page.Probe().focusBox, RGB(0, 255, 0)), 0);
  });
}

// A page sent again keeps its layout and its picture only while they still fit: another width
// lays it out again, and a new window colour shows on its canvas.
TEST_F(HtmlControlTest, APageSentAgainIsLaidOutAndDrawnForTheViewItIsShownIn) {
  const std::string css = "a:focus{background:#ff0000}";
  const std::string html = "<p>some words that wrap in a narrow view, and more words after them</p>"
                           "<a href=\"one\">first</a><br><a href=\"two\">second</a>";
  OnPhone([&] {
    int wide = 0;
    for (int opening = 0; opening < 2; ++opening) {
      HtmlPage page;
      page.Style(css);
      page.Load(html);
      HtmlControlProbe p = page.Probe();
      if (opening == 0) wide = p.pageHeight;
      EXPECT_EQ(p.pageHeight, wide) << opening;
      EXPECT_EQ(p.focused, 0) << opening;
      EXPECT_GT(page.Count(p.focusBox, kRed), 0) << opening;
      EXPECT_EQ(page.Count({0, 0, 240, p.focusBox.top}, kRed), 0) << opening;
    }
    {
      HtmlPage page(120, 320);
      page.Style(css);
      page.Load(html);
      HtmlControlProbe p = page.Probe();
      EXPECT_GT(p.pageHeight, wide) << "laid out again at the narrower width";
      EXPECT_GT(page.Count(p.focusBox, kRed), 0) << "drawn at the new place";
    }
    // Without links the focus restyles nothing in between.
    const std::string words = "<p>some words that wrap in a narrow view, and more words after them</p>";
    int heights[2] = {};
    for (int width : {240, 120, 240}) {
      HtmlPage page(width, 320);
      page.Load(words);
      const int height = page.Probe().pageHeight;
      int& seen = heights[width == 120];
      if (!seen) seen = height;
      EXPECT_EQ(height, seen) << width;
    }
    EXPECT_GT(heights[1], heights[0]);
    {
      // A page sent to a control that has shown itself empty.
      HtmlPage page;
      EXPECT_NE(page.Pixel(5, 5), kRed);
      page.Load("<body style=\"background:#ff0000\">" + words + "</body>");
      EXPECT_EQ(page.Pixel(5, 5), kRed);
    }
    const int index = COLOR_WINDOW;
    const COLORREF before = GetSysColor(COLOR_WINDOW);
    ASSERT_TRUE(SetSysColors(1, &index, &kBlue));
    {
      HtmlPage page(120, 320);
      page.Style(css);
      page.Load(html);
      EXPECT_EQ(page.Pixel(60, 310), kBlue);
    }
    SetSysColors(1, &index, &before);
  });
}

// Each break ends a line, so two in a row leave an empty one; a span keeps its background
// around the breaks it holds.
TEST_F(HtmlControlTest, EveryBreakIsALineAndASpanKeepsItsBackgroundAcrossThem) {
  OnPhone([&] {
    int heights[4] = {};
    const char* const pages[] = {"a", "a<br>b", "a<br><br>b", "a<br /><br /><br />b"};
    for (int k = 0; k < 4; ++k) {
      HtmlPage page;
      page.Load(std::string("<div>") + pages[k] + "</div>");
      heights[k] = page.Probe().pageHeight;
      EXPECT_EQ(page.Probe().text, k ? "a b" : "a") << pages[k];
    }
    const int line = heights[1] - heights[0];
    EXPECT_GT(line, 0);
    EXPECT_EQ(heights[2] - heights[1], line) << "the second break is a line of its own";
    EXPECT_EQ(heights[3] - heights[2], line);
    HtmlPage page;
    page.Load("<div><span style=\"background:#ff0000\">first line<br>second line</span></div>");
    EXPECT_GT(page.Count({0, 0, 240, heights[1]}, RGB(255, 0, 0)), 40) << "the span's background shows";
  });
}

// Italic is drawn italic, and a face the phone has is used: the first of a list that it has,
// its default face where it has none of them.
TEST_F(HtmlControlTest, ItalicAndTheFacesOfThePhoneAreDrawn) {
  OnPhone([&] {
    auto drawn = [](const std::string& style) {
      HtmlPage page;
      page.Load("<div style=\"font-size:20px;" + style + "\">Hamburgefonstiv</div>");
      std::vector<COLORREF> pixels;
      for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 200; ++x) pixels.push_back(page.Pixel(x, y));
      return pixels;
    };
    const auto sans = drawn("");
    EXPECT_NE(drawn("font-style:italic"), sans);
    EXPECT_EQ(drawn("font-family:sans-serif"), sans);
    EXPECT_EQ(drawn("font-family:NoSuchFace"), sans);
    const auto serif = drawn("font-family:serif");
    EXPECT_NE(serif, sans);
    EXPECT_EQ(drawn("font-family:'NoSuchFace', 'DejaVu Serif', monospace"), serif);
    EXPECT_NE(drawn("font-family:monospace"), sans);
    EXPECT_NE(drawn("font-family:serif;font-style:italic"), serif);
  });
}

TEST_F(HtmlControlTest, ButtonsTakeTheFocusLikeLinks) {
  OnPhone([&] {
    HtmlPage page;
    // The rule reaches the button through its link: the link has the focus, and the input inside
    // it changes colour.
    page.Style("a:focus input {color:#ffffff;background:#ff0000}");
    page.Load("<a href=\"#visit\"><input type=\"button\" value=\"Visit us\" /></a><br />"
              "<input type=\"submit\" value=\"Alone\" />");
    HtmlControlProbe p = page.Probe();
    EXPECT_EQ(p.text, "Visit us Alone");
    // The button outside a link has its own place in the focus order, though there is nothing to
    // report for it.
    ASSERT_EQ(p.targets, (std::vector<std::string>{"#visit", ""}));
    EXPECT_GT(page.Count(p.focusBox, kRed), 50) << "the focused link's button takes the focus style";
    page.ClearNotes();
    page.Key(VK_RETURN);
    ASSERT_EQ(page.Notes().size(), 1u);
    EXPECT_EQ(page.Notes()[0].target, u"#visit");
    page.Key(VK_DOWN);
    EXPECT_EQ(page.Probe().focused, 1);
    page.Key(VK_RETURN);
    // Still the one report from the link's button, as the list was not cleared in between.
    EXPECT_EQ(page.Notes().size(), 1u) << "a button outside any link has no target to report";
  });
}

TEST_F(HtmlControlTest, UpAndDownScrollWhenNoFurtherLinkIsInView) {
  OnPhone([&] {
    HtmlPage page(240, 160);
    page.Load(Lines(60, "line") + "<a href=\"#end\">end</a>");
    HtmlControlProbe p = page.Probe();
    ASSERT_GT(p.pageHeight, 600);
    EXPECT_EQ(p.focused, -1) << "no link in view yet";
    page.Key(VK_DOWN);
    // One press scrolls an eighth of the view's height, here 20 pixels.
    EXPECT_EQ(page.Probe().scroll, 160 / 8);
    page.Key(VK_DOWN);
    page.Key(VK_UP);
    // Down and Up cancel out: 20 + 20 - 20 leaves 20.
    EXPECT_EQ(page.Probe().scroll, 160 / 8);
    // Down until the link comes in view, then once more: it takes the focus and is shown whole.
    int presses = 0;
    while (page.Probe().focused < 0 && presses++ < 200) page.Key(VK_DOWN);
    p = page.Probe();
    // The loop above gives up after 200 presses, so a link that never gets the focus fails here
    // and doesn't hang the test.
    ASSERT_EQ(p.focused, 0);
    EXPECT_GE(p.focusBox.top, p.view.top);
    EXPECT_LE(p.focusBox.bottom, p.view.bottom);
    // At the end the page stops.
    for (int i = 0; i < 20; ++i) page.Key(VK_DOWN);
    // The furthest scroll puts the page's last row at the bottom of the view: a page 1000 high
    // stops at 840.
    EXPECT_EQ(page.Probe().scroll, p.pageHeight - 160);
    // Scrolling the focused link out of view lets it go, so Action reports nothing.
    for (int i = 0; i < 20; ++i) page.Key(VK_UP);
    p = page.Probe();
    // Twenty presses go back up to 400 pixels, more than the 160 of the view, so the link at the
    // end is well out of sight.
    EXPECT_EQ(p.focused, -1);
    page.ClearNotes();
    page.Key(VK_RETURN);
    EXPECT_TRUE(page.Notes().empty());
  });
}

TEST_F(HtmlControlTest, ResizingLaysThePageOutAgainAndKeepsIt) {
  OnPhone([&] {
    HtmlPage page;
    page.Style("a:focus{color:#00ff00}");
    page.Load("<p>" + std::string(40, 'x') + " words words words words words</p><a href=\"#a\">a</a> "
              "<a href=\"#b\">b</a>");
    // Moves the focus off the first link, where a new page would put it, so that a focus merely
    // set afresh by the re-layout would be noticed.
    page.Key(VK_DOWN);
    HtmlControlProbe before = page.Probe();
    ASSERT_EQ(before.focused, 1);
    page.ClearNotes();
    MoveWindow(page.control(), 0, 0, 120, 300, TRUE);
    HtmlControlProbe after = page.Probe();
    EXPECT_EQ(after.text, before.text);
    EXPECT_EQ(after.focused, 1);
    EXPECT_GT(after.pageHeight, before.pageHeight) << "a narrower page is longer";
    // The box comes from the new probe, since the links have moved with the new line breaks.
    EXPECT_GT(page.Count(after.focusBox, kGreen), 0);
    EXPECT_TRUE(page.Notes().empty()) << "a re-layout is no new page";
  });
}

// A styled span around block links, as the program's pages write them: the blocks show their
// own backgrounds, also after the focus restyles them.
TEST_F(HtmlControlTest, BlocksInsideAStyledSpanKeepTheirBackgrounds) {
  OnPhone([&] {
    HtmlPage page(200, 120);
    page.Style(".row{display:block;background:#0000ff;color:#ffffff}");
    page.Style(".row:focus{background:#00ff00}");
    // Blocks inside an inline span: the span's white must not cover the backgrounds of the three
    // blocks it contains.
    page.Load("<div><span style=\"background:#ffffff;color:#000000\"><a href=\"a\" class=\"row\">one</a>"
              "<a href=\"b\" class=\"row\">two</a><div style=\"background:#ff0000\">three</div></span></div>");
    // The first link has the focus and is green, so blue can only come from the second. Over 400
    // pixels means more than two full rows of a page 200 wide, too much for a stray line.
    EXPECT_GT(page.Count({0, 0, 200, 120}, kBlue), 400) << "the second link's own background";
    EXPECT_GT(page.Count({0, 0, 200, 120}, kGreen), 400) << "the focused first link";
    EXPECT_GT(page.Count({0, 0, 200, 120}, kRed), 400);
    page.Key(VK_DOWN);
    EXPECT_EQ(page.Probe().focused, 1);
    // The two links have changed places: the second is now the green one, and this blue is the
    // first link's, restored.
    EXPECT_GT(page.Count({0, 0, 200, 120}, kBlue), 400) << "the first link after the focus left it";
  });
}

TEST_F(HtmlControlTest, BorderedControlDrawsItsFrameAndLaysOutInside) {
  OnPhone([&] {
    HtmlPage page(200, 100, WS_CHILD | WS_VISIBLE | WS_BORDER);
    page.Load("<body style=\"background:#ff0000\">x</body>");
    HtmlControlProbe p = page.Probe();
    // The border takes one pixel on each side, 200 - 2, and the view starts right after it at 1.
    EXPECT_EQ(p.pageWidth, 198);
    EXPECT_EQ(p.view.left, 1);
    EXPECT_NE(page.Pixel(0, 50), kRed);
    // Column 1 already shows the page's red, so there is no gap between frame and page.
    EXPECT_EQ(page.Pixel(1, 50), kRed);
  });
}

TEST_F(HtmlControlTest, InitIsFoundInHtmlviewAndCanBeHidden) {
  OnPhone([&] {
    HMODULE module = LoadLibraryW(u"htmlview.dll");
    ASSERT_TRUE(module);
    // The function is looked up by name at run time, so the test depends on the module's export
    // and not on linking.
    auto init = reinterpret_cast<PFNINITHTMLCONTROL>(GetProcAddressW(module, u"InitHTMLControl"));
    ASSERT_TRUE(init);
    EXPECT_TRUE(init(HINSTANCE()));
    EXPECT_TRUE(init(HINSTANCE())) << "a second call is harmless";
  });
  // Called between the two phone blocks; the lookup that succeeded above must now come back empty.
  Phone().HideEntryPoint(u"htmlview.dll", "InitHTMLControl");
  OnPhone([&] {
    HMODULE module = LoadLibraryW(u"htmlview.dll");
    EXPECT_FALSE(GetProcAddressW(module, u"InitHTMLControl"));
  });
}

TEST_F(HtmlControlTest, OversizedAndDeepPagesAreCut) {
  OnPhone([&] {
    HtmlPage page;
    // More than a page keeps: the rest is cut, in pieces or in one.
    std::string big(300 << 10, 'a');
    // Five pieces of 307200 bytes make 1536000, over the limit of 1048576. The limit falls inside
    // the fourth piece, so a piece is cut in the middle and not dropped whole.
    for (int i = 0; i < 5; ++i) page.Html(big);
    page.End();
    HtmlControlProbe p = page.Probe();
    EXPECT_TRUE(p.sourceCut);
    EXPECT_EQ(p.sourceBytes, 1u << 20);
    // Runaway nesting, plain and through tables and formatting elements that re-open.
    for (const std::string unit : {"<div>", "<span><div></span>", "<table><td>", "<p><b a=1><b a=2></p>",
                                   "<form><div></form>", "<a><p>", "<svg><g>"}) {
      std::string deep;
      // The longest unit has 21 characters, so the largest of these pages is about 420000 bytes:
      // below the size limit, which leaves the nesting limits to do the work.
      for (int i = 0; i < 20000; ++i) deep += unit;
      page.Clear();
      page.Load(deep + "end");
      p = page.Probe();
      EXPECT_TRUE(p.laidOut) << unit;
      // Plain divs go one level deeper with each unit, so 20000 of them must lose tags. For the
      // other units only the depths and a finished layout are checked.
      if (unit == "<div>") {
        EXPECT_GT(p.droppedTags, 0u);
      }
      EXPECT_LE(p.treeDepth, 96) << unit;
      EXPECT_LE(p.scanDepth, 194) << unit;
    }
    // Style sheets nested or matched too deep for the layout are refused, not run.
    std::string css;
    for (int i = 0; i < 5000; ++i) css += "@media screen{";
    page.Clear();
    page.Style(css + "p{color:#00ff00}");
    // The long selector shares its sheet with a simple rule, so the red text below shows that one
    // refused rule doesn't take the rest of the sheet with it.
    page.Style("a b c d e f g h p{color:#00ff00} p{color:#ff0000}");
    page.Html("<p>kept</p>");
    page.End();
    EXPECT_EQ(page.Probe().text, "kept");
    EXPECT_GT(page.Count({0, 0, 240, 30}, kRed), 0) << "the sheet's simple rule still applies";
    EXPECT_EQ(page.Count({0, 0, 240, 30}, kGreen), 0);
  });
}

}  // namespace
}  // namespace kel::test
