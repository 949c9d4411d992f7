// The plugin language's splitter and interpreter: sections, errors with their lines, branches,
// loops and their budget, the data tags.
#include <gtest/gtest.h>

#include <string>

#include "device_test.h"
#include "page_recorder.h"
#include "script/script_tags.h"

namespace kel::test {
namespace {

class ScriptTest : public DeviceTest {
 protected:
  struct Result {
    int error;
    DWORD line;
    std::string body;  // the page body, or "(no page: ...)" for an error page
    std::string document;
  };
  Result Run(const std::u16string& script) {
    Result r{};
    OnPhone([&] {
      RecordedPage page;
      page.Build(script);
      r = {page->errorCode, page->errorLine, page.Body(), ToUtf8(page.Document())};
    });
    return r;
  }
};

TEST_F(ScriptTest, SplitterKeepsNineTrimmedArgumentsForAnyTagList) {
  OnPhone([] {
    // The skin reader's list: the splitter works with the list it is given.
    const WCHAR list[] = u":startui:bar:box:color:";
    const std::u16string text = u"x <!comment, \"with\" (parens)> <color: base ,\"a,b\", ( 1,2 ) , 4,5,6,7,8,9,10,11>\n<bar>";
    TagArray tags = {};
    DWORD line = 0;
    ASSERT_EQ(SplitTags(text.c_str(), static_cast<int>(text.size()), list, &tags, &line), TAG_OK);
    ASSERT_EQ(tags.count, 2);
    const ScriptTag& color = tags.items[0];
    EXPECT_EQ(color.code, 4);
    ASSERT_EQ(color.argCount, 9);
    auto arg = [&](int k) { return ToUtf8(text.substr(color.argStart[k], color.argEnd[k] - color.argStart[k])); };
    EXPECT_EQ(arg(0), "base");
    EXPECT_EQ(arg(1), "\"a,b\"");
    EXPECT_EQ(arg(2), "( 1");  // parentheses do not protect commas
    EXPECT_EQ(arg(3), "2 )");
    EXPECT_EQ(arg(8), "8");    // the ninth comma ends the scan
    EXPECT_EQ(tags.items[1].code, 2);
    EXPECT_EQ(tags.items[1].argCount, 0);
    FreeTags(&tags);

    struct Bad {
      std::u16string text;
      int error;
      DWORD line;
    };
    const Bad bad[] = {
        {u"<bar:1>\n\n<box:#1>", TAG_ERROR_SYNTAX, 3},      // "#" outside a string
        {u"<bar:\"#1\">\n<nope>", TAG_ERROR_NAME, 2},        // not in the list
        {u"<bar :1>", TAG_ERROR_NAME, 1},                      // a blank before ":" is part of the name
        {u"<bo>", TAG_ERROR_NAME, 1},                          // the start of a name
        {u"<boxes>", TAG_ERROR_NAME, 1},                       // a name and more
        {u"<bax>", TAG_ERROR_NAME, 1},                         // a name's length, not its letters
        {u"<>", TAG_ERROR_NAME, 1},
        {u"\n<bar:(1>", TAG_ERROR_SYNTAX, 2},                  // ">" inside parentheses, then the end
        {u"<bar:1)>", TAG_ERROR_SYNTAX, 1},                    // depth not back to zero
        {u"<bar:\"1>", TAG_ERROR_SYNTAX, 1},                   // ">" inside a string
        {u"<bar:\"a\\\">\"", TAG_ERROR_SYNTAX, 1},            // an escaped quote does not close
    };
    for (const Bad& b : bad) {
      line = 0;
      EXPECT_EQ(SplitTags(b.text.c_str(), static_cast<int>(b.text.size()), list, &tags, &line), b.error) << ToUtf8(b.text);
      EXPECT_EQ(line, b.line) << ToUtf8(b.text);
      EXPECT_EQ(tags.count, 0);
    }
    std::u16string huge(TAG_TEXT_MAX + 1, u' ');
    EXPECT_EQ(SplitTags(huge.c_str(), static_cast<int>(huge.size()), list, &tags, &line), TAG_ERROR_TOO_LONG);

    // Every name of the plugin language, last first, has its place in the list as its code.
    const std::u16string names = SCRIPT_TAG_LIST;
    std::u16string all;
    int count = 0;
    for (size_t at = 1, end; (end = names.find(u':', at)) != std::u16string::npos; at = end + 1, ++count)
      all = u"<" + names.substr(at, end - at) + u">" + all;
    EXPECT_EQ(count, TAG_STRINGRES);
    ASSERT_EQ(SplitTags(all.c_str(), static_cast<int>(all.size()), SCRIPT_TAG_LIST, &tags, &line), TAG_OK);
    ASSERT_EQ(tags.count, count);
    for (int k = 0; k < count; ++k) EXPECT_EQ(tags.items[k].code, count - k) << k;
    FreeTags(&tags);
  });
}

TEST_F(ScriptTest, StructureErrorsCarryTheLineOfTheirTag) {
  struct Case {
    std::u16string script;
    int error;
    DWORD line;
  };
  const Case cases[] = {
      {u"", SCRIPT_ERR_UNEXPECTED_END, 1},
      {u"plain text\nwithout tags\n", SCRIPT_ERR_UNEXPECTED_END, 1},
      {u"<kelplugin>\n<main>\n<kelplugin>", SCRIPT_ERR_SECTION, 3},
      {u"<kelplugin>\n<echo:1>", SCRIPT_ERR_COMMAND_SECTION, 2},
      {u"<set:$a,1>", SCRIPT_ERR_COMMAND_SECTION, 1},
      {u"<kelplugin><main>\n\n<unknown:1></main></kelplugin>", SCRIPT_ERR_TAG_NAME, 3},
      {u"<kelplugin><main><echo:#1></main></kelplugin>", SCRIPT_ERR_SYNTAX, 1},
      {u"<kelplugin><main>\n<set:a,1>", SCRIPT_ERR_PARAM_TYPE, 2},
      {u"<kelplugin><main><set:$a>", SCRIPT_ERR_ARG_COUNT, 1},
      {u"<kelplugin><main><if:1,2>", SCRIPT_ERR_ARG_COUNT, 1},
      {u"<kelplugin><if:1>", SCRIPT_ERR_COMMAND_SECTION, 1},
      {u"<kelplugin><main></while>", SCRIPT_ERR_CONTEXT, 1},
      {u"<kelplugin><main><exec:\"x.exe\">", SCRIPT_ERR_COMMAND_SECTION, 1},
      {u"<kelplugin><main></action>", SCRIPT_ERR_SECTION, 1},
      {u"<kelplugin><main><header:a,b>", SCRIPT_ERR_SECTION, 1},
      {u"<kelplugin><header:a>", SCRIPT_ERR_ARG_COUNT, 1},
      {u"<kelplugin></main>", SCRIPT_ERR_SECTION, 1},
      {u"</kelplugin>", SCRIPT_ERR_SECTION, 1},
      // A value past the longest one, parentheses nested too deep (see the test below).
      {InMain(u"<set:$s,\"x\">\n<while:1>\n<set:$s,$s.$s>\n</while>"), SCRIPT_ERR_VALUE_TOO_LONG, 3},
      {InMain(u"\n\n<echo:" + std::u16string(33, u'(') + u"1" + std::u16string(33, u')') + u">"),
       SCRIPT_ERR_TOO_DEEP, 3},
      {InMain(u"\n<if:" + std::u16string(40, u'(') + u"1" + std::u16string(40, u')') + u"><echo:1></if>"),
       SCRIPT_ERR_TOO_DEEP, 2},
  };
  for (const Case& c : cases) {
    Result r = Run(c.script);
    EXPECT_EQ(r.error, c.error) << ToUtf8(c.script.substr(0, 60));
    EXPECT_EQ(r.line, c.line) << ToUtf8(c.script.substr(0, 60));
  }
  EXPECT_EQ(Run(std::u16string(TAG_TEXT_MAX + 1, u' ')).error, SCRIPT_ERR_FILE_TOO_LARGE);
}

// A value holds what the page builds, however many steps build it (past the longest value the
// build stops, above).
TEST_F(ScriptTest, ValuesHoldWhatThePageBuilds) {
  const std::u16string hundred(100, u'x');
  Result built = Run(InMain(u"<while:($i<24)><set:$s,$s.\"" + hundred + u"\"><set:$i,$i+1></while>"
                            u"<string:length,$n,$s><echo:$n.\":\"><echo:$s>"));
  EXPECT_EQ(built.error, 0);
  EXPECT_EQ(built.body, "2400:" + ToUtf8(std::u16string(2400, u'x')));
}

TEST_F(ScriptTest, ErrorPageReplacesThePartialPage) {
  OnPhone([] {
    RecordedPage page;
    page.Build(u"<kelplugin>\n<main>\n<echo:\"shown first\">\n</main>\n");
    EXPECT_EQ(page->errorCode, SCRIPT_ERR_UNEXPECTED_END);
    EXPECT_EQ(page->errorLine, 4u);  // the last tag
    // The content was built and ended, then the control was cleared for the error page.
    std::u16string before;
    int clears = 0, ends = 0;
    for (const HtmlPiece& p : page.Pieces()) {
      if (p.msg == WM_SETTEXT) ++clears;
      if (p.msg == DTM_ENDOFSOURCE) ++ends;
      if (clears == 1 && p.msg == DTM_ADDTEXTW) before += p.text;
    }
    EXPECT_NE(before.find(u"shown first"), std::u16string::npos);
    EXPECT_EQ(clears, 2);
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(ToUtf8(page.Document()),
              "<html><head></head><body><div style=\"border:1px dashed #999;padding:3pt\">Script error "
              "<b>\\Program Files\\<wbr>Kelvane\\<wbr>plugins\\<wbr>test\\<wbr>index.<wbr>plug</b> on line <b>4</b>"
              "<br /><br />Error "
              "<b>9</b>: <em>Unexpected end</em><span></span></div></body></html>");
    EXPECT_EQ(ToUtf8(page->title), "Error Plugin");
    EXPECT_EQ(page.Pieces().back().msg, static_cast<UINT>(DTM_ENDOFSOURCE));
  });
  // A syntax error keeps no tag: nothing of the page is built.
  Result r = Run(u"<kelplugin><main><echo:\"never\"><nope></main></kelplugin>");
  EXPECT_EQ(r.error, SCRIPT_ERR_TAG_NAME);
  EXPECT_EQ(r.document.find("never"), std::string::npos);
}

TEST_F(ScriptTest, QuotedTextShowsWhatAnUnquotedArgumentMayNotHold) {
  EXPECT_EQ(Run(InMain(u"<echo:\"#1\">")).body, "#1");
  EXPECT_EQ(Run(InMain(u"<! a comment <with> (stuff) ><echo:1>")).body, "1");
}

TEST_F(ScriptTest, BranchesSkipNestedIfsAsAWhole) {
  const std::u16string branch =
      u"<if:$c><echo:\"A\"><if:1><echo:\"a1\"><else><echo:\"a2\"></if><else>"
      u"<echo:\"B\"><if:0><echo:\"b1\"><else><echo:\"b2\"></if><if:1><echo:\"b3\"></if></if><echo:\"end\">";
  EXPECT_EQ(Run(InMain(u"<set:$c,0>" + branch)).body, "Bb2b3end");
  EXPECT_EQ(Run(InMain(u"<set:$c,1>" + branch)).body, "Aa1end");
  // However deep the ifs inside a false branch nest, none of them runs, nor the branch.
  for (int depth : {254, 255, 256, 300, 1000}) {
    std::u16string deep = u"<if:0>";
    for (int k = 0; k < depth; ++k) deep += u"<if:1>";
    deep += u"<echo:\"inner\">";
    for (int k = 0; k < depth; ++k) deep += u"</if>";
    deep += u"<echo:\"branch\"><else><echo:\"else\"></if><echo:\"end\">";
    EXPECT_EQ(Run(InMain(deep)).body, "elseend") << depth;
  }
  // An if left open skips everything up to the end of the script, which still ends the build.
  Result open = Run(u"<kelplugin><main><if:0><echo:\"x\"></main><header:\"Title\",\"t\"></kelplugin>");
  EXPECT_EQ(open.error, 0);
  EXPECT_EQ(open.body, "");
}

TEST_F(ScriptTest, LoopsRunByIndexAndNest) {
  OnPhone([] {
    RecordedPage page;
    page.Build(InMain(u"<while:($i<3)><set:$i,$i+1><echo:$i></while><echo:\".\">"));
    EXPECT_EQ(page->errorCode, 0);
    EXPECT_EQ(page.Body(), "123.");
    EXPECT_EQ(page.Var(u"$i"), "3");
    // A skipped loop inside a running one: its /while only ends the skip.
    page.Build(InMain(u"<while:($i<2)><set:$i,$i+1><while:0><echo:\"x\"></while><echo:$i></while>"));
    EXPECT_EQ(page->errorCode, 0);
    EXPECT_EQ(page.Body(), "12");
  });
}

TEST_F(ScriptTest, LoopStackHoldsFiftyLevels) {
  auto nest = [](int n) {
    std::u16string s;
    for (int i = 0; i < n; ++i) s += u"<while:($d" + std::u16string(1, u'a' + i % 26) + std::u16string(1, u'a' + i / 26) + u"=\"\")>";
    s += u"<echo:\"in\">";
    for (int i = n - 1; i >= 0; --i)
      s += u"<set:$d" + std::u16string(1, u'a' + i % 26) + std::u16string(1, u'a' + i / 26) + u",1></while>";
    return InMain(s);
  };
  Result fifty = Run(nest(50));
  EXPECT_EQ(fifty.error, 0);
  EXPECT_EQ(fifty.body, "in");
  EXPECT_EQ(Run(nest(51)).error, SCRIPT_ERR_CONTEXT_TOO_BIG);
}

TEST_F(ScriptTest, EndlessLoopEndsWhenItsLevelHasUsedTenSeconds) {
  OnPhone([] {
    RecordedPage page;
    DWORD before = GetTickCount();
    page.Build(InMain(u"<set:$n,0><while:1><set:$n,$n+1></while>"));
    EXPECT_EQ(page->errorCode, SCRIPT_ERR_TIMEOUT);
    // Four tags lead to the first check and each turn costs three more, 50 us each. The check
    // of turn n fails once 10001 ms have been counted: 200 + 150 * n >= 10001000, n = 66672.
    EXPECT_EQ(page.Var(u"$n"), "66672");
    EXPECT_EQ(GetTickCount(), before);  // the phone's clock did not move
    EXPECT_EQ(page->errorLine, 1u);
    // Reading a system value costs as much as a tag: 200 + 250 * n >= 10001000, n = 40004.
    page.Build(InMain(u"<set:$n,0><while:1><set:$n,$n+1><set:$t,@SysSecond></while>"));
    EXPECT_EQ(page->errorCode, SCRIPT_ERR_TIMEOUT);
    EXPECT_EQ(page.Var(u"$n"), "40004");
    // Loops of one level share the budget: a second loop there runs only what is left.
    page.Build(InMain(u"<set:$n,0><while:($n<50000)><set:$n,$n+1></while><set:$m,0>"
                      u"<while:1><set:$m,$m+1></while>"));
    EXPECT_EQ(page->errorCode, SCRIPT_ERR_TIMEOUT);
    EXPECT_EQ(page.Var(u"$n"), "50000");
    int m = std::stoi(page.Var(u"$m"));
    EXPECT_GT(m, 66672 - 50000 - 10);
    EXPECT_LT(m, 66672 - 50000);
  });
}

TEST_F(ScriptTest, StringFunctions) {
  OnPhone([] {
    RecordedPage page;
    page.Build(InMain(
        u"<set:$s,\"abcdef\">"
        u"<string:left,$left,$s,2><string:right,$right,$s,2><string:pos,$pos,$s,\"cd\">"
        u"<string:mid,$mid,$s,1,3><string:mid,$mid0,$s,1,0><string:length,$len,$s>"
        u"<string:pos,$none,$s,\"x\"><string:right,$r0,$s,0><string:right,$rall,$s,40>"
        u"<string:left,$lall,$s,6><string:substr,$sub,$s,-2,-2><string:mid,$past,$s,6,2>"
        u"<string:left,$neg,$s,-3>"));
    ASSERT_EQ(page->errorCode, 0);
    const std::pair<const char16_t*, const char*> expected[] = {
        {u"$left", "cdef"}, {u"$right", "ef"}, {u"$pos", "2"}, {u"$mid", "bcd"}, {u"$mid0", ""},
        {u"$len", "6"}, {u"$none", "-1"}, {u"$r0", ""}, {u"$rall", "abcdef"}, {u"$lall", ""},
        {u"$sub", "cd"}, {u"$past", ""}, {u"$neg", "def"}};
    for (const auto& [name, value] : expected) EXPECT_EQ(page.Var(name), value) << ToUtf8(name);
  });
  EXPECT_EQ(Run(InMain(u"<string:left,$x,\"ab\">")).error, SCRIPT_ERR_ARG_COUNT);  // left needs its number
  EXPECT_EQ(Run(InMain(u"<string:Length,$x,\"ab\">")).error, SCRIPT_ERR_ARG_COUNT);
  EXPECT_EQ(Run(InMain(u"<string:length,x,\"ab\">")).error, SCRIPT_ERR_PARAM_TYPE);
  EXPECT_EQ(Run(InMain(u"<string:length>")).error, SCRIPT_ERR_ARG_COUNT);
}

TEST_F(ScriptTest, StringResClampsTheTextId) {
  OnPhone([] {
    RecordedPage page;
    page.Build(InMain(u"<stringres:$a,0><stringres:$b,500><stringres:$c,143><stringres:$d,1>"));
    ASSERT_EQ(page->errorCode, 0);
    EXPECT_EQ(page.Var(u"$a"), "Start");
    EXPECT_EQ(page.Var(u"$b"), "Global System Skinning");
    EXPECT_EQ(page.Var(u"$c"), "Resources Info");
    EXPECT_EQ(page.Var(u"$d"), "Start");
  });
  EXPECT_EQ(Run(InMain(u"<stringres:a,1>")).error, SCRIPT_ERR_PARAM_TYPE);
}

TEST_F(ScriptTest, HeadersParametersAndActionBlocks) {
  OnPhone([] {
    RecordedPage page;
    const std::u16string script =
        u"<kelplugin><header:\"TITLE\",\"My \".\"page\"><header:other,1>"
        u"<action:go_on><set:$fromAction,1><go:\"next.plug\",1><exec:\"x.exe\"><close></action>"
        u"<main><getparam:$p1,1><getparam:$p3,3><echo:$fromAction></main></kelplugin>";
    page.Build(script);
    ASSERT_EQ(page->errorCode, 0);
    EXPECT_EQ(ToUtf8(page->title), "My page");
    EXPECT_EQ(page.Var(u"~TITLE"), "My page");
    EXPECT_EQ(page.Var(u"~other"), "1");
    EXPECT_EQ(page.Var(u"$title"), "(absent)");  // headers are not variables
    EXPECT_EQ(page.Body(), "1");                  // data tags of an action block ran during the build
    EXPECT_EQ(page.Var(u"$p1"), "(absent)");      // no parameters: getparam does nothing
    SetVar(&page->params, u"1", 1, u"abc", 3);
    page.Build(script);
    EXPECT_EQ(page.Var(u"$p1"), "abc");
    EXPECT_EQ(page.Var(u"$p3"), "");
  });
}

}  // namespace
}  // namespace kel::test
