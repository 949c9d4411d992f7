// The HTML that a page sends to the HTML control: the style sheets, every output tag, the value
// bar, and the built-in "Resources Info" page on phones in different states.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <plat/gdi.h>

#include "appearance/drawing.h"
#include "appearance/skin.h"
#include "core/app_state.h"
#include "device_test.h"
#include "page_recorder.h"
#include "script/builtin_scripts.h"
#include "script/html_output.h"

namespace kel::test {
namespace {

// A COLORREF keeps red in its low byte while HTML writes red first, so 0x204080 becomes #804020.
// The buffer holds exactly the hash sign, six digits and the terminator.
std::string Hex(COLORREF c) {
  char s[8];
  std::snprintf(s, sizeof s, "#%02X%02X%02X", c & 255, (c >> 8) & 255, (c >> 16) & 255);
  return s;
}

// The value bar's lines for colour c on a status bar of height 26: 13 lines, step 10, the first
// four light (a + 80), the rest fading toward white.
std::string BarLines26(COLORREF c) {
  std::string s;
  const COLORREF white = 0xFFFFFF;
  const int light[] = {80, 90, 100, 110};
  // BlendColor moves its first colour toward its second by a/255, so these lines start from white
  // and take on 80 to 110 parts of c.
  for (int a : light) s += "<div style=\"border-top:1px solid " + Hex(BlendColor(white, c, a)) + "\"></div>";
  // Here the blend starts from c instead. The steps 40 to 120 give nine lines, which with the four
  // above make the 13.
  for (int a = 40; a <= 120; a += 10) s += "<div style=\"border-top:1px solid " + Hex(BlendColor(c, white, a)) + "\"></div>";
  return s;
}

// The text span in the page's default colours and size. A value bar closes the open span before
// its own div, so this one must follow the bar for later text to keep its style.
const char kSpan15[] = "<span style=\"background:#ffffff;color:#000000;font-size:15px\">";

// The phone of these tests has 22-pixel small icons and a 26-pixel status bar.
class HtmlOutputTest : public DeviceTest {
 protected:
  // The row height of 26 is what BarLines26 is written for; another value here would change the
  // number of lines in each bar and break those comparisons.
  void SetUp() override {
    DeviceTest::SetUp();
    AppState* app = GetAppState();
    app->screenW = 240;
    app->screenH = 320;
    app->rowH = 26;
  }
  // Tests point skin at a SkinInfo on their own stack, which is gone by now. Clearing it here,
  // before the base class tears down, also covers a test that stopped early on a failed assertion.
  void TearDown() override {
    GetAppState()->skin = nullptr;
    DeviceTest::TearDown();
  }
  struct Result {
    int error;
    std::string body;
  };
  // Builds main as the body of a script's main section on a new page, so colours, sizes and open
  // tags don't carry over between calls. Error and body are copied out before the page is
  // destroyed.
  Result Run(const std::u16string& main) {
    Result r{};
    OnPhone([&] {
      RecordedPage page;
      page.Build(InMain(main));
      r = {page->errorCode, page.Body()};
    });
    return r;
  }
};

TEST_F(HtmlOutputTest, ColoursBlendAndFollowTheCaptionWithoutASkin) {
  EXPECT_EQ(BlendColor(0x123456, 0xFFFFFF, 0), 0x123456u);
  EXPECT_EQ(BlendColor(0x000000, 0xFFFFFF, 255), 0xFFFFFFu);
  // Amounts outside 0 to 255 are clamped: 300 acts as 255 here, and -5 as 0 below.
  EXPECT_EQ(BlendColor(0x000000, 0xFFFFFF, 300), 0xFFFFFFu);
  EXPECT_EQ(BlendColor(0x123456, 0xFFFFFF, -5), 0x123456u);
  EXPECT_EQ(BlendColor(0x0000C0, 0x000000, 70), 0x00008Bu);  // 192 * (1 - 70/255) = 139.3
  OnPhone([] {
    GetAppState()->oldOs = 0;
    COLORREF base = GetSysColor(COLOR_ACTIVECAPTION);
    EXPECT_EQ(GetSkinColor(SKIN_BASE), base);
    EXPECT_EQ(GetSkinColor(SKIN_HIGHLIGHT), BlendColor(base, 0xFFFFFF, 60));
    EXPECT_EQ(GetSkinColor(SKIN_HIGHLIGHT_TEXT), 0x000000u);
    EXPECT_EQ(GetSkinColor(SKIN_BAR_TEXT), 0xFFFFFFu);
    EXPECT_EQ(GetSkinColor(SKIN_BOX_TEXT), 0xFFFFFFu);
    EXPECT_EQ(GetSkinColor(SKIN_LIGHT_BASE), BlendColor(base, 0xFFFFFF, 250));
    EXPECT_EQ(GetSkinColor(SKIN_PALE_BASE), BlendColor(base, 0xFFFFFF, 190));
    // Indexes on either side of the known colours give black instead of reading outside the table.
    EXPECT_EQ(GetSkinColor(7), 0x000000u);
    EXPECT_EQ(GetSkinColor(-1), 0x000000u);
    GetAppState()->oldOs = 1;  // version 4 phones take the gradient caption colour
    EXPECT_EQ(GetSkinColor(SKIN_BASE), GetSysColor(COLOR_GRADIENTACTIVECAPTION));
    GetAppState()->oldOs = 0;
    // A skin's base colour moves the derived colours; its highlight alone does not.
    SkinInfo skin = {{0x204080}, {TRUE}};
    GetAppState()->skin = &skin;
    EXPECT_EQ(GetSkinColor(SKIN_PALE_BASE), BlendColor(0x204080, 0xFFFFFF, 190));
    // Only the first colour of this skin is flagged as present, so the highlight still comes from
    // the caption colour and not from the skin's base.
    EXPECT_EQ(GetSkinColor(SKIN_HIGHLIGHT), BlendColor(base, 0xFFFFFF, 60));
    GetAppState()->skin = nullptr;
  });
}

TEST_F(HtmlOutputTest, PageStartsWithTheStyleSheetsInOrder) {
  // The colours are written blue, green, red, so the base 0x204080 shows up in the sheets as
  // #804020 and the highlight 0x3060C0 as #C06030.
  SkinInfo skin = {{0x204080, 0x3060C0, 0x000000, 0xFFFFFF, 0xFFFFFF}, {TRUE, TRUE, TRUE, TRUE, TRUE}};
  GetAppState()->skin = &skin;
  OnPhone([] {
    RecordedPage page;
    BeginPage(page.get());
    const std::vector<HtmlPiece>& p = page.Pieces();
    // Three setup messages, 13 style sheets and one piece of text. This has to be an ASSERT, since
    // the checks below index up to 16.
    ASSERT_EQ(p.size(), 17u);
    EXPECT_EQ(p[0].msg, static_cast<UINT>(DTM_ENABLESCRIPTING));
    EXPECT_EQ(p[1].msg, static_cast<UINT>(DTM_ENABLECLEARTYPE));
    EXPECT_EQ(p[2].msg, static_cast<UINT>(WM_SETTEXT));
    EXPECT_EQ(p[2].text, u"");
    // The link focus colour matches the highlight blended 70 toward black with fractions dropped:
    // C0, 60 and 30 give 139.3, 69.6 and 34.8, hence 8B, 45 and 22.
    const char* styles[] = {
        "body{font-size:13px}",
        "input{font-weight:bold;font-size:13px}",
        "body{font-size:16px}",
        ".vbar{border:1px solid #000000;width:100%;overflow:hidden;background:#EEE}.vbari{overflow:hidden;margin:1px}",
        "a,a:visited{text-decoration:none;}",
        "a:focus{color:#8B4522}",
        "a:focus input {color:#000000;background:#C06030}",
        ".list,.list:visited{display:block;clear:both;padding:2px;border-bottom:1px solid #eeeeee;}",
        ".list:focus{color:#000000;background:#C06030;}",
        ".title,.title:visited{display:block;clear:both;padding:2px;border-bottom:1px solid #888888;"
        "border-top:1px solid #dddddd;background:#4D2613;color:#FFFFFF}",
        ".title:focus{color:#FFFFFF;background:#804020}",
        ".sections,.sections:visited{display:block;clear:both;padding:2px;border-left:5px solid #bbbbbb;"
        "background:#eeeeee;color:#000000;border-bottom:1px solid #ffffff;}",
        ".sections:focus{color:#000000;background:#cccccc;}",
    };
    // The order counts as well as the content: of two equally specific CSS rules the later one
    // wins, so the 16px body size must come after the 13px one.
    for (int i = 0; i < 13; ++i) {
      EXPECT_EQ(p[3 + i].msg, static_cast<UINT>(DTM_ADDSTYLE)) << i;
      EXPECT_EQ(ToUtf8(p[3 + i].text), styles[i]) << i;
    }
    EXPECT_EQ(p[16].msg, static_cast<UINT>(DTM_ADDTEXTW));
    EXPECT_EQ(p[16].wParam, 0u);
    // The div and the span stay open on purpose. Later tags rely on that: a colour or size change
    // closes the span and opens another, and an align tag does the same with the div.
    EXPECT_EQ(ToUtf8(p[16].text), "<html><head></head><body><div><span>");
  });
}

TEST_F(HtmlOutputTest, OutputTags) {
  struct Case {
    std::u16string main;
    std::string body;
  };
  const std::string dir = "file://\\Program Files\\Kelvane\\plugins\\test/";
  const Case cases[] = {
      {u"<echo:\"<b>&\">", "&lt;b&gt;&amp;"},  // plain text, never markup
      {u"<print:1+1>", "2"},
      {u"<button:\"#act\",\"Go \".1>", "<a href=\"#act\"><input type=\"button\" value=\"Go 1\" /></a>"},
      {u"<link:\"page2.plug\"><echo:x></link>", "<a href=\"page2.plug\">x</a>"},
      {u"<link:\"#a\",list>", "<a href=\"#a\" class=\"list\">"},  // left open: no error
      {u"<b><i><u></u></i></b><b:title><i:sections><u:list>",
       "<b><em><u></u></em></b><b class=\"title\"><em class=\"sections\"><u class=\"list\">"},
      {u"<hr><br>", "<hr /><br />"},
      {u"<fontsize:4>", "</span><span style=\"background:#ffffff;color:#000000;font-size:11px\">"},
      {u"<fontsize:100>", "</span><span style=\"background:#ffffff;color:#000000;font-size:82px\">"},
      {u"<fontsize:big>", "</span><span style=\"background:#ffffff;color:#000000;font-size:11px\">"},
      {u"<textcolor:maroon><bgcolor:\"#123456\">",
       "</span><span style=\"background:#ffffff;color:maroon;font-size:15px\">"
       "</span><span style=\"background:#123456;color:maroon;font-size:15px\">"},
      {u"<textcolor:\"" + std::u16string(200, u'a') + u"\">",
       "</span><span style=\"background:#ffffff;color:" + std::string(127, 'a') + ";font-size:15px\">"},
      {u"<align:Center><align:\"justify\">", "</span></div><div style=\"text-align:center\">" + std::string(kSpan15) +
                                                  "</span></div><div style=\"text-align:justify\">" + kSpan15},
      // The text keeps its colours and size in the new block.
      {u"<textcolor:maroon><align:left>",
       "</span><span style=\"background:#ffffff;color:maroon;font-size:15px\"></span></div>"
       "<div style=\"text-align:left\"><span style=\"background:#ffffff;color:maroon;font-size:15px\">"},
      {u"<img:\"pic.png\",16,8>", "<img src=\"" + dir + "pic.png\" alt=\"\"  width=\"16\" height=\"8\" />"},
      {u"<img:\"pic.png\",16,8,left>", "<img src=\"" + dir + "pic.png\" alt=\"\"  align=\"left\"  width=\"16\" height=\"8\" />"},
      {u"<img:\"pic.png\",16,8,Left>", "<img src=\"" + dir + "pic.png\" alt=\"\"  width=\"16\" height=\"8\" />"},
      {u"<draw:pie,1,2>", ""},
  };
  for (const Case& c : cases) {
    Result r = Run(c.main);
    EXPECT_EQ(r.error, 0) << ToUtf8(c.main);
    EXPECT_EQ(r.body, c.body) << ToUtf8(c.main);
  }
}

TEST_F(HtmlOutputTest, MalformedOutputTagsStopThePage) {
  // While a link is open, a button, another link or an align tag is refused. A value bar takes a
  // value, then an optional maximum, then all three colour components or none, so four numbers
  // after its name are an error.
  const std::pair<std::u16string, int> cases[] = {
      {u"<link:a><button:b,c>", SCRIPT_ERR_IN_LINK},
      {u"<link:a><link:b>", SCRIPT_ERR_MULTIPLE_LINK},
      {u"</link>", SCRIPT_ERR_COMMAND_SECTION},
      {u"<link:a><align:left>", SCRIPT_ERR_IN_LINK},
      {u"<align:middle>", SCRIPT_ERR_PARAM_VALUE},
      {u"<echo:a,b>", SCRIPT_ERR_ARG_COUNT},
      {u"<echo>", SCRIPT_ERR_ARG_COUNT},
      {u"<link:a,b,c>", SCRIPT_ERR_ARG_COUNT},
      {u"<b:a,b>", SCRIPT_ERR_ARG_COUNT},
      {u"</b:x>", SCRIPT_ERR_ARG_COUNT},
      {u"<br:>", SCRIPT_ERR_ARG_COUNT},  // a ":" with nothing behind it is one empty argument
      {u"<img:a,1>", SCRIPT_ERR_ARG_COUNT},
      {u"<draw>", SCRIPT_ERR_ARG_COUNT},
      {u"<draw:valuebar,1,2,3,4>", SCRIPT_ERR_ARG_COUNT},
      {u"<draw:valuebar>", SCRIPT_ERR_ARG_COUNT},
  };
  for (const auto& [main, error] : cases) EXPECT_EQ(Run(main).error, error) << ToUtf8(main);
}

// The last check passes 256 and 336 as colour components; masked to a byte they are 0 and 80, the
// same green as in the first check.
TEST_F(HtmlOutputTest, ValueBar) {
  const std::string open = "</span><div class=\"vbar\"><div class=\"vbari\" style=\"width:";
  const COLORREF green = RGB(0, 80, 0);
  // 150 of 100 is capped at a full bar.
  EXPECT_EQ(Run(u"<draw:valuebar,150,100,0,80,0>").body,
            open + "100%\">" + BarLines26(green) + "</div></div>" + kSpan15);
  SkinInfo skin = {{0x204080}, {TRUE}};
  GetAppState()->skin = &skin;
  // Without colour arguments the bar takes the skin's base colour, and without a maximum the value
  // is already a percentage. The shape's name may be in mixed case.
  EXPECT_EQ(Run(u"<draw:ValueBar,40>").body, open + "40%\">" + BarLines26(0x204080) + "</div></div>" + kSpan15);
  // Cuts out the digits between "width:" (six characters) and the percent sign. If there is no
  // bar, it returns the whole body, so that a failure shows what was written instead.
  auto width = [&](const std::u16string& args) {
    std::string body = Run(u"<draw:valuebar," + args + u">").body;
    size_t at = body.find("width:");
    return at == std::string::npos ? body : body.substr(at + 6, body.find('%', at) - at - 6);
  };
  EXPECT_EQ(width(u"-5"), "0");
  // A maximum of 0 behaves like a missing one, so nothing is divided by it and 50 stays 50.
  EXPECT_EQ(width(u"50,0"), "50");
  EXPECT_EQ(width(u"1,3"), "33");
  // The percentage is rounded, not cut off: 2 of 3 is 66.7 and gives 67.
  EXPECT_EQ(width(u"2,3"), "67");
  EXPECT_EQ(width(u"5,-10"), "0");
  // Colour components are masked to a byte.
  EXPECT_NE(Run(u"<draw:valuebar,1,2,256,336,0>").body.find(BarLines26(RGB(0, 80, 0))), std::string::npos);
}

// "Resources Info" reads the battery, the charger and the memory of the phone.
class ResourcesInfoTest : public HtmlOutputTest {
 protected:
  std::string Info() {
    std::string body;
    OnPhone([&] {
      RecordedPage page;
      page->kind = PAGE_KIND_INFO;
      wcscpy(page->path, u"RES:INFO");
      // The built-in text is a complete script already, so it isn't wrapped by InMain as the
      // snippets in Run are. Each call builds a new page and so picks up the phone's current
      // condition.
      page.Build(GetBuiltinScript(PAGE_KIND_INFO));
      EXPECT_EQ(page->errorCode, 0);
      EXPECT_EQ(ToUtf8(page->title), "Resources Info");
      body = page.Body();
    });
    return body;
  }
  // The two bars' lines, battery first.
  std::vector<std::string> Bars(const std::string& body) {
    std::vector<std::string> bars;
    // The percent sign, quote and bracket end the style attribute of a bar's filled part, so the
    // bar's lines begin three characters further on.
    for (size_t at = body.find("%\">"); at != std::string::npos; at = body.find("%\">", at + 1)) {
      // Three closing tags in a row are those of the last line, the filled part and the frame.
      // Adding 6 keeps the first of them, as BarLines26 ends with it.
      size_t end = body.find("</div></div></div>", at) + 6;  // the last line's own end
      bars.push_back(body.substr(at + 3, end - at - 3));
    }
    return bars;
  }
};

TEST_F(ResourcesInfoTest, BatteryBarColourFollowsTheCharge) {
  // 75 and 25 are listed because they too must give the green bar, although 50 between them gives
  // a different colour.
  const std::pair<int, COLORREF> cases[] = {{80, RGB(0, 80, 0)}, {50, RGB(100, 100, 0)}, {10, RGB(90, 0, 0)},
                                            {75, RGB(0, 80, 0)}, {25, RGB(0, 80, 0)}};
  for (const auto& [percent, colour] : cases) {
    Phone().MutableOptions().condition.batteryPercent = percent;
    std::string body = Info();
    // The percentage text keeps the same #006600 at every charge; only the bar's colour changes.
    EXPECT_NE(body.find("<b>Main Battery: </b></span><span style=\"background:#ffffff;color:#006600;font-size:15px\"><b>" +
                        std::to_string(percent) + "%</b><br />"),
              std::string::npos)
        << body;
    std::vector<std::string> bars = Bars(body);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0], BarLines26(colour)) << percent;
  }
}

TEST_F(ResourcesInfoTest, ChargerTemperatureAndMemory) {
  const std::pair<int, const char*> ac[] = {{0, "Not Present"}, {1, "Charging"}, {2, "Backup Power"}, {255, "Unknown"}};
  for (const auto& [status, text] : ac) {
    Phone().MutableOptions().condition.acLineStatus = status;
    std::string body = Info();
    // 27.5 degrees: 27 Celsius, 80 Fahrenheit.
    EXPECT_NE(body.find(std::string("AC: <b>") + text + "</b> - Temp: <b>27\u00B0C / 80\u00B0F</b>"), std::string::npos)
        << body;
  }
  // Little memory in use: green; most of it: red.
  DeviceCondition& c = Phone().MutableOptions().condition;
  // A shift by 20 turns megabytes into bytes, so 64 becomes the 67108864 expected in the text. As
  // c refers to the phone's live options, the next Info call sees each change.
  c.totalMemory = 64u << 20;
  c.usedMemory = 4u << 20;
  std::string body = Info();
  // Bars returns the battery first, so index 1 is the memory bar. 4 of 64 MB is about 6 percent.
  EXPECT_EQ(Bars(body)[1], BarLines26(RGB(0, 80, 0)));
  EXPECT_NE(body.find(" bytes of <b>67108864</b> bytes"), std::string::npos);
  c.usedMemory = 60u << 20;
  body = Info();
  EXPECT_EQ(Bars(body)[1], BarLines26(RGB(90, 0, 0)));
  // 60 of 64 is 93.75 percent, shown rounded up.
  EXPECT_NE(body.find("<b>94% </b>used"), std::string::npos) << body;
}

TEST_F(HtmlOutputTest, AboutPageBuilds) {
  OnPhone([] {
    RecordedPage page;
    wcscpy(page->path, u"RES:ABOUT");
    page.Build(GetBuiltinScript(PAGE_KIND_ABOUT));
    EXPECT_EQ(page->errorCode, 0);
    EXPECT_EQ(ToUtf8(page->title), "About");
    std::string body = page.Body();
    EXPECT_NE(body.find("font-size:30px\"><b>Kelvane</b>"), std::string::npos) << body;
    // The target must stay the same as the one HtmlControlPageTest expects in the notification
    // when this button is pressed.
    EXPECT_NE(body.find("<a href=\"#visit_website\"><input type=\"button\" value=\"Visit our website for more info\" /></a><hr />"),
              std::string::npos);
  });
}

}  // namespace
}  // namespace kel::test
