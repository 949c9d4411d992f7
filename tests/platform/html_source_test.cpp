// The page source before layout: escaping, the nesting cut, the cleaned markup and the style
// sheet filter.
#include <gtest/gtest.h>

#include <string>

#include "html/clean_markup.h"
#include "html/css_guard.h"
#include "html/page_source.h"

namespace kel::html {
namespace {

std::string Guard(const std::string& css) {
  CssBudget budget;
  std::string out;
  GuardCss(css, &budget, &out);
  return out;
}

TEST(HtmlSourceTest, StyleSheetsKeepOnlyWhatMatchesQuickly) {
  struct Case {
    const char* css;
    const char* kept;
  } cases[] = {
      {"a:focus{color:#123456}", "a:focus{color:#123456;}"},
      {"a:focus input {color:red;background:blue}", "a:focus input{color:red;background:blue;}"},
      {"ul li a{color:red}", ""},                                // two combinators
      {"p, ul li a , .x > b {color:red}", "p,.x > b{color:red;}"},  // the slow one of a list goes
      {"p:not(.x){color:red} li:nth-child(2n+1){color:red}", "li:nth-child(2n+1){color:red;}"},
      {"@import url(x.css); @font-face{a:b} p{color:red}", "p{color:red;}"},
      {"@media screen{p{color:red}@media print{b{c:d}}}", "@media screen{p{color:red;}}"},
      {"/* c */ p{color:red /* c */}", "p{color:red;}"},
      {"p{float:left;display:inline-block;position:absolute;display:block;position:relative}",
       "p{display:block;position:relative;}"},
      {"p{content:'</style><script>'}", "p{content:'\\3c /style>\\3c script>';}"},
      {"p{color:red", "p{color:red;}"},
      {"p{a:b{c:d}}", ""},
      {"}}} p{color:red}", "p{color:red;}"},
  };
  for (const Case& c : cases) EXPECT_EQ(Guard(c.css), c.kept) << c.css;
  EXPECT_EQ(GuardDeclarations("color:red;float:right"), "color:red;");
  EXPECT_EQ(GuardDeclarations("color:red;width:calc(((((((((1px)))))))))"), "") << "too deep: refused whole";
  // The budget spans the page's sheets.
  CssBudget budget;
  std::string out;
  std::string many;
  for (int i = 0; i < kMaxSelectors + 50; ++i) many += ".c" + std::to_string(i) + "{color:red}";
  GuardCss(many, &budget, &out);
  EXPECT_EQ(budget.selectors, kMaxSelectors);
  GuardCss("p{color:red}", &budget, &out);
  EXPECT_EQ(out.find("p{"), std::string::npos);
}

TEST(HtmlSourceTest, TheNestingCutFollowsTheTreeBuilder) {
  struct Case {
    std::string html;
    int deepest;  // as the scan counts, with the three elements the builder adds
  } cases[] = {
      {"<div><div></div><div></div></div>", 5},
      {"<p>a<p>b<p>c", 4},                       // a paragraph closes the one before
      {"<ul><li>a<li>b<li><ul><li>c</ul></ul>", 7},
      {"<b>x</b><b>y</b>", 5},                   // the element, and the entry it may re-open
      {"<div title='>'><span>x</span></div>", 5},  // a quoted '>' does not end the tag
      {"<!-- <div><div><div> --><p>", 4},
      {"<textarea><div><div></textarea><p>", 4},
      {"<table><td>x<td>y</table>", 7},         // with the row group and row it implies
      {"<td><td><td>", 0},                       // cells outside a table are ignored
      {"<span><div></span><span><div></span>", 7},  // an end tag does not pass a div
  };
  for (const Case& c : cases) EXPECT_EQ(CapNesting(c.html, 100).deepest, c.deepest) << c.html;

  NestingScan scan = CapNesting("<!DOCTYPE html><div><div><div><div>x</div></div></div></div><div>y</div>", 6);
  EXPECT_EQ(scan.html, "<div><div><div>x</div></div></div></div><div>y</div>");
  EXPECT_EQ(scan.dropped, 1u);
}

TEST(HtmlSourceTest, CleanedMarkupIsPlainAndBounded) {
  CleanPage page = CleanMarkup("<p onclick=x class=\"a&quot;b\" a\"b=1>x<script>bad()</script><!--c--><svg><text>s</svg>"
                               "<td colspan=99999>t</td><img width=99999999 src=\"a.png\"><plaintext>&lt;<b>",
                               {"b{color:red}"});
  EXPECT_EQ(page.html,
            "<html><head><style>b{color:red;}</style></head><body><p class=\"a&quot;b\">xt"
            "<img width=\"10000\" src=\"a.png\"></p><pre>&amp;lt;&lt;b&gt;</pre></body></html>");
  std::string deep;
  for (int i = 0; i < 300; ++i) deep += "<div>";
  EXPECT_EQ(CleanMarkup(deep + "x", {}).depth, kMaxTreeDepth);
  std::string tables;
  for (int i = 0; i < 10; ++i) tables += "<table><tr><td>";
  CleanPage cut = CleanMarkup(tables + "x", {});
  EXPECT_TRUE(cut.cut);
  size_t count = 0;
  for (size_t at = cut.html.find("<table"); at != std::string::npos; at = cut.html.find("<table", at + 1)) ++count;
  EXPECT_EQ(count, static_cast<size_t>(kMaxTableNesting));
}

TEST(HtmlSourceTest, PiecesAreBoundedAndEscaped) {
  EXPECT_EQ(EscapeText("<a href=\"x\">&'"), "&lt;a href=&quot;x&quot;&gt;&amp;&#39;");
  std::string out = "ab";
  EXPECT_FALSE(AppendBounded(&out, "c\xC3\xA9", 4));  // never half a character
  EXPECT_EQ(out, "abc");
  EXPECT_TRUE(AppendBounded(&out, "d", 4));
  EXPECT_FALSE(AppendBounded(&out, "e", 4));
  EXPECT_EQ(out, "abcd");
}

}  // namespace
}  // namespace kel::html
