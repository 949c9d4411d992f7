// The value rules and the expression evaluator of the plugin language, as tables.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "device_test.h"
#include "page_recorder.h"
#include "script/expr.h"

namespace kel::test {
namespace {

// Runs expressions through the evaluator and checks the text they give, then tests the number and
// truth conversions and the variable table on their own. The expression cases share one recorded
// page: for each case its variable table is emptied and refilled, the evaluator reads the page,
// and the ScriptValue it fills is compared as UTF-8. The conversion test passes plain strings, and
// the table test uses a VarTable of its own, so neither needs a page.
class ExprTest : public DeviceTest {};

struct ExprCase {
  std::vector<std::pair<std::u16string, std::u16string>> vars;
  std::u16string expr;
  std::string expected;
};

// Wraps the digit 1 in the given number of parentheses, so Nested(2) is ((1)). The depth must not
// be negative, because the cast to size_t would turn it into a huge length.
std::u16string Nested(int depth) {
  return std::u16string(static_cast<size_t>(depth), u'(') + u"1" + std::u16string(static_cast<size_t>(depth), u')');
}

TEST_F(ExprTest, EvaluatesStrictlyLeftToRight) {
  const std::vector<ExprCase> cases = {
      // No precedence, negation binds to one operand, text versus number comparisons.
      {{}, u"2+3*4", "20"},
      {{}, u"2*3+4", "10"},
      {{{u"$btp", u"25"}}, u"(($btp*9/5)+32)", "77"},
      {{}, u"-5", "-5"},
      {{}, u"5*-2", "-2"},
      {{}, u"1=1.0", "10"},
      {{}, u"5=05", "0"},
      {{}, u"5>=05", "1"},
      {{{u"$a", u"1"}, {u"$b", u"0"}}, u"!$a&$b", "0"},
      {{{u"$a", u"1"}, {u"$b", u"0"}}, u"!($a&$b)", "1"},
      // Division, remainder, blanks, literals, "%%".
      {{}, u"10/3", "3"},
      {{}, u"-7/2", "-3"},
      {{}, u"7%%3", "1"},
      {{}, u"-7%%3", "-1"},
      {{}, u"7%3", "1"},
      {{}, u"5/0", "0"},
      {{}, u"5%%0", "0"},
      {{}, u"1 + 2", "3"},
      {{}, u"\"1 + 2\"", "1 + 2"},
      {{}, u"\"a\".\"b\".\"c\"", "abc"},
      {{{u"$btp", u"85"}}, u"$btp.\"%%\"", "85%"},
      {{}, u"\"5\"<\"10\"", "1"},
      {{}, u"\"5\"=\"5 \"", "0"},
      {{}, u"true&false", "0"},
      {{}, u"!0", "1"},
      {{}, u"!\"\"", "1"},
      {{}, u"!\"00\"", "0"},
      {{}, u"\"12abc34\"+1", "1235"},
      {{}, u"$nothing=\"\"", "1"},
      {{}, u"@NoSuchValue=\"\"", "1"},
      // The remaining operators and their two-character forms.
      {{}, u"1==1", "1"},
      {{}, u"1!=2", "1"},
      {{}, u"\"a\"!=\"a\"", "0"},
      {{}, u"3<=3", "1"},
      {{}, u"4>=5", "0"},
      {{}, u"1&&0", "0"},
      {{}, u"1||0", "1"},
      {{}, u"1^1", "0"},
      {{}, u"1^0", "1"},
      {{}, u"\"false\"|0", "0"},
      {{}, u"@true.@false", "10"},
      // Literal and reference rules.
      {{}, u"", ""},
      {{}, u"\"\"", ""},
      {{}, u"\"a\\\"b\"", "a\"b"},
      {{}, u"\"a\\b\"", "a\\b"},
      {{}, u"\"abc", "abc"},
      {{}, u"left", "left"},
      {{{u"$myvar", u"x"}}, u"$my var", "x"},
      {{{u"$c", u"X"}}, u"ab$c", "X"},
      {{}, u"1+2)+5", "3"},
      {{}, u"(1+2", "3"},
      // Wrapping 32-bit arithmetic, also for the one quotient that does not fit.
      {{}, u"2147483647+1", "-2147483648"},
      {{{u"$x", u"-2147483648"}, {u"$m", u"-1"}}, u"$x/$m", "-2147483648"},
      {{{u"$x", u"-2147483648"}, {u"$m", u"-1"}}, u"$x%$m", "0"},
      // Groups nest 32 deep (a deeper one is an error, below).
      {{}, Nested(32), "1"},
  };
  OnPhone([&] {
    RecordedPage page;
    for (const ExprCase& c : cases) {
      ClearVarTable(&page->vars);
      for (const auto& [name, value] : c.vars)
        SetVar(&page->vars, name.c_str(), static_cast<int>(name.size()), value.c_str(), static_cast<int>(value.size()));
      ScriptValue out = {};
      EXPECT_TRUE(EvalExpr(page.get(), c.expr.c_str(), static_cast<int>(c.expr.size()), &out)) << ToUtf8(c.expr);
      EXPECT_EQ(ToUtf8(std::u16string(out.text, static_cast<size_t>(out.len))), c.expected) << ToUtf8(c.expr);
      EXPECT_EQ(out.text[out.len], 0);
      EXPECT_EQ(page->errorCode, 0) << ToUtf8(c.expr);
      FreeValue(&out);
    }
  });
}

// A value holds what the expression builds, up to SCRIPT_VALUE_MAX; beyond that, and below
// parentheses nested too deep, the evaluation fails with the page's error and an empty value.
TEST_F(ExprTest, LongValuesAndDeepGroupsAreKeptOrRefused) {
  const std::u16string half(SCRIPT_VALUE_MAX / 2, u'x');
  struct Case {
    std::u16string expr;
    int error;
    size_t length;
  };
  const Case cases[] = {
      {u"$a.$a", 0, 2 * half.size()},
      {u"$a.$a.\"y\"", 0, SCRIPT_VALUE_MAX},
      {u"$a.$a.\"yz\"", SCRIPT_ERR_VALUE_TOO_LONG, 0},
      {u"(($a.$a).$a)=1", SCRIPT_ERR_VALUE_TOO_LONG, 0},
      {u"$a.$a.$a", SCRIPT_ERR_VALUE_TOO_LONG, 0},
      {u"(" + Nested(32) + u")", SCRIPT_ERR_TOO_DEEP, 0},
      {u"1+" + Nested(40), SCRIPT_ERR_TOO_DEEP, 0},
  };
  OnPhone([&] {
    RecordedPage page;
    SetVar(&page->vars, u"$a", 2, half.c_str(), static_cast<int>(half.size()));
    for (const Case& c : cases) {
      page->errorCode = 0;
      ScriptValue out = {};
      const BOOL ok = EvalExpr(page.get(), c.expr.c_str(), static_cast<int>(c.expr.size()), &out);
      EXPECT_EQ(ok, c.error == 0) << ToUtf8(c.expr.substr(0, 20));
      EXPECT_EQ(page->errorCode, c.error) << ToUtf8(c.expr.substr(0, 20));
      EXPECT_EQ(static_cast<size_t>(out.len), c.length) << ToUtf8(c.expr.substr(0, 20));
      EXPECT_EQ(out.text[out.len], 0);
      FreeValue(&out);
    }
    // The first error of a page stays the one it reports.
    page->errorCode = SCRIPT_ERR_ARG_COUNT;
    ScriptValue out = {};
    EXPECT_FALSE(EvalExpr(page.get(), u"$a.$a.$a", 8, &out));
    EXPECT_EQ(page->errorCode, SCRIPT_ERR_ARG_COUNT);
    FreeValue(&out);
  });
}

TEST_F(ExprTest, NumberAndTruthViews) {
  // Characters that are not digits are skipped, so 12.5 reads as 125, and a minus counts only as
  // the very first character, so a blank before it gives 7. 2147483648 wraps to the lowest int,
  // written as a subtraction because that literal does not fit an int before it is negated.
  const std::vector<std::pair<std::u16string, int>> numbers = {
      {u"12", 12}, {u"1a2", 12}, {u"12.5", 125}, {u"-7", -7}, {u" -7", 7}, {u"abc", 0}, {u"", 0},
      {u"-", 0}, {u"2147483648", -2147483647 - 1}, {u"99999999999999", 1316134911}};
  for (const auto& [text, value] : numbers) EXPECT_EQ(StrToInt(text.c_str()), value) << ToUtf8(text);
  EXPECT_EQ(StrToInt(u"123", 2), 12);  // a span of a longer text

  // Truth is decided on the text, not on its number: 00 is true although it reads as zero, and
  // FALSE in capitals is true as well.
  const std::vector<std::pair<std::u16string, BOOL>> truths = {
      {u"", FALSE}, {u"0", FALSE}, {u"false", FALSE}, {u"00", TRUE}, {u" ", TRUE}, {u"no", TRUE}, {u"FALSE", TRUE}};
  for (const auto& [text, value] : truths)
    EXPECT_EQ(IsTrue(text.c_str(), static_cast<int>(text.size())), value) << ToUtf8(text);
}

TEST_F(ExprTest, TablesHoldAtMost251Names) {
  OnPhone([] {
    VarTable table = {};
    WCHAR name[16];
    // Fills the table to its limit with distinct names, which the refusal below depends on.
    for (int i = 0; i < VAR_TABLE_MAX; ++i) {
      wsprintfW(name, u"$v%i", i);
      ASSERT_TRUE(SetVar(&table, name, static_cast<int>(wcslen(name)), u"x", 1));
    }
    // A refused name must also leave no entry behind, which the lookup on the next line confirms.
    EXPECT_FALSE(SetVar(&table, u"$late", 5, u"y", 1));
    EXPECT_EQ(GetVar(&table, u"$late", 5, nullptr), nullptr);
    // An existing name is still replaced, also by a longer value.
    std::u16string longer(500, u'z');
    EXPECT_TRUE(SetVar(&table, u"$v7", 3, longer.c_str(), static_cast<int>(longer.size())));
    int len = 0;
    const WCHAR* v = GetVar(&table, u"$v7", 3, &len);
    // Stops here on a null pointer, which the string built below could not take.
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(std::u16string(v, static_cast<size_t>(len)), longer);
    // Names compare exactly.
    EXPECT_EQ(GetVar(&table, u"$V7", 3, nullptr), nullptr);
    ClearVarTable(&table);
    EXPECT_EQ(table.count, 0);
  });
}

}  // namespace
}  // namespace kel::test
