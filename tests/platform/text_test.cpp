// The UTF-16 text helpers: formatting, case mapping, comparisons, bounded copies, code pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <plat/text.h>

namespace {

// --- formatting ----------------------------------------------------------------------------

struct FormatCase {
  const char16_t* fmt;
  // At most three per row, the most that FormatArgs can unpack.
  std::vector<KelFormatArg> args;
  const char16_t* expected;
};

// KelFormat takes its arguments as a braced list, so a table row is unpacked by count.
int FormatArgs(WCHAR* dst, size_t cch, const WCHAR* fmt, const std::vector<KelFormatArg>& a) {
  // The count picks the braced list. A longer row fails by itself, and the -2 returned can never
  // equal an expected length.
  switch (a.size()) {
    case 0: return KelFormat(dst, cch, fmt, {});
    case 1: return KelFormat(dst, cch, fmt, {a[0]});
    case 2: return KelFormat(dst, cch, fmt, {a[0], a[1]});
    case 3: return KelFormat(dst, cch, fmt, {a[0], a[1], a[2]});
    default: ADD_FAILURE() << "too many arguments in a table row"; return -2;
  }
}

// Checks the text and also the returned count, which is the number of UTF-16 units without the
// terminator. The rows all fit in 128 units, so none of them tests cutting.
void ExpectFormats(const std::vector<FormatCase>& cases) {
  for (const FormatCase& c : cases) {
    WCHAR buf[128];
    int n = FormatArgs(buf, 128, c.fmt, c.args);
    EXPECT_EQ(std::u16string(buf), std::u16string(c.expected))
        << "format " << ::testing::PrintToString(std::u16string(c.fmt));
    EXPECT_EQ(n, static_cast<int>(std::char_traits<char16_t>::length(c.expected)))
        << ::testing::PrintToString(std::u16string(c.fmt));
  }
}

TEST(TextFormat, FormatsTheSystemUses) {
  // The %01.0f rows fix the rounding of halves: away from zero, so 2.5 gives 3, 0.5 gives 1 and
  // -2.5 gives -3. Rounding halves to even would give 2, 0 and -2.
  ExpectFormats({
      {u"%02i:%02i", {7, 5}, u"07:05"},
      {u"%02i:%02i", {23, 59}, u"23:59"},
      {u"#%02X%02X%02X", {255, 8, 0xAB}, u"#FF08AB"},
      {u"%01.0f", {2.5}, u"3"},
      {u"%01.0f", {0.5}, u"1"},
      {u"%01.0f", {-2.5}, u"-3"},
      {u"%01.0f", {1.4999}, u"1"},
      {u"%01.0f", {97.0}, u"97"},
      {u"%s\\skins\\%s\\", {u"\\Windows\\Kelvane", u"Blue"}, u"\\Windows\\Kelvane\\skins\\Blue\\"},
      {u"%i", {-42}, u"-42"},
      {u"%i", {0}, u"0"},
      {u"%02i. %s", {3, u"Clock"}, u"03. Clock"},
      {u"%02i. %s", {12, u"Web"}, u"12. Web"},
      {u"%s: %s", {u"Battery", u"80%"}, u"Battery: 80%"},
      {u"Captured-%i.bmp", {12}, u"Captured-12.bmp"},
  });
}

TEST(TextFormat, WidthsFlagsAndPrecision) {
  // Several rows fix which rule wins. A minus flag beats the zero flag, and a precision on an
  // integer turns zero padding off: %08.3d of 7 is 007 after five spaces. A negative width given
  // by * means left-aligned, while a negative precision counts as none. A zero prints nothing with
  // precision 0 and gets no 0x prefix. For doubles, 0.125 is an exact half and goes up to 0.13.
  ExpectFormats({
      {u"[%5d]", {42}, u"[   42]"},
      {u"[%-5d]", {42}, u"[42   ]"},
      {u"[%05d]", {-42}, u"[-0042]"},
      {u"[%-05d]", {-42}, u"[-42  ]"},
      {u"[%+d|% d|%+d]", {5, 5, -5}, u"[+5| 5|-5]"},
      {u"[%.3d|%8.3d|%08.3d]", {7, -7, 7}, u"[007|    -007|     007]"},
      {u"[%.0d]", {0}, u"[]"},
      {u"[%#x|%#X|%#x]", {255, 255, 0}, u"[0xff|0XFF|0]"},
      {u"[%08X]", {0xC0FFEEu}, u"[00C0FFEE]"},
      {u"[%*d]", {4, 7}, u"[   7]"},
      {u"[%*d]", {-4, 7}, u"[7   ]"},
      {u"[%.*s]", {3, u"abcdef"}, u"[abc]"},
      {u"[%.*s]", {-1, u"abc"}, u"[abc]"},
      {u"[%5s|%-5s|%.2s]", {u"ab", u"ab", u"abc"}, u"[   ab|ab   |ab]"},
      {u"[%5.1s]", {u"xyz"}, u"[    x]"},
      {u"%c%c%c", {u'\u0416', 65, u'!'}, u"\u0416A!"},
      {u"100%%", {}, u"100%"},
      {u"%u %X", {-1, -1}, u"4294967295 FFFFFFFF"},
      {u"%d", {0xFFFFFFFFu}, u"-1"},
      {u"%lld", {INT64_MIN}, u"-9223372036854775808"},
      {u"%I64u", {UINT64_MAX}, u"18446744073709551615"},
      {u"%llX", {int64_t{-1}}, u"FFFFFFFFFFFFFFFF"},
      {u"%ld %hd %li", {1, 2, 3}, u"1 2 3"},
      {u"%p", {reinterpret_cast<const void*>(uintptr_t{0x1234})}, u"00001234"},
      {u"%f", {3.14159265}, u"3.141593"},
      {u"%.2f", {0.125}, u"0.13"},
      {u"%.2f", {1.005}, u"1.00"},  // the double is just below 1.005
      {u"%.3f", {999.9996}, u"1000.000"},
      {u"%08.2f", {-3.14159}, u"-0003.14"},
      {u"%+.1f|%#.0f", {0.0, 3.0}, u"+0.0|3."},
      {u"%.0f", {1e20}, u"100000000000000000000"},
      {u"%.1f", {5}, u"5.0"},
  });
}

TEST(TextFormat, NarrowTextIsUtf8) {
  // Width and precision count UTF-16 units after decoding, not bytes: the two bytes D0 96 become
  // one unit, so %4S adds three spaces. A bad byte prints as U+FFFD. The literal with \xFF is
  // split because the hex escape would otherwise swallow the b.
  ExpectFormats({
      {u"%S", {"na\xC3\xAFve"}, u"na\u00EFve"},
      {u"%hs!", {"\xF0\x9F\x98\x80"}, u"\U0001F600!"},
      {u"[%4S]", {"\xD0\x96"}, u"[   \u0416]"},
      {u"%S",
       {"a\xFF"
        "b"},
       u"a\uFFFDb"},
      {u"%.1S", {"\xF0\x9F\x98\x80"}, u""},  // half a pair is never printed
  });
}

TEST(TextFormat, WrongOrMissingArgumentsPrintSomethingSensible) {
  // An argument of the wrong kind prints (null) and is not read as something else, but a double
  // given to %d is truncated. A missing argument prints nothing, not even its padding. An unknown
  // or unfinished conversion is copied as it stands and uses up no argument, so in "%y%i" the 4
  // still goes to %i.
  ExpectFormats({
      {u"%s", {5}, u"(null)"},
      {u"%s", {static_cast<const WCHAR*>(nullptr)}, u"(null)"},
      {u"%S", {static_cast<const char*>(nullptr)}, u"(null)"},
      {u"%d", {u"x"}, u"(null)"},
      {u"%f", {u"x"}, u"(null)"},
      {u"%s", {"narrow"}, u"narrow"},
      {u"%d", {3.9}, u"3"},
      {u"%i-%i", {1}, u"1-"},
      {u"[%5i]", {}, u"[]"},
      {u"%y%i", {4}, u"%y4"},
      {u"50%", {}, u"50%"},
      {u"%-0", {}, u"%-0"},
  });
}

TEST(TextFormat, CutAtEverySize) {
  const std::u16string full = u"Key=00042";
  for (size_t cch = 1; cch <= full.size() + 3; ++cch) {
    // Four extra units filled with 0xAAAA stand behind the size that KelFormat is told; the last
    // loop checks that they are unchanged.
    std::vector<WCHAR> buf(cch + 4, 0xAAAA);
    int n = KelFormat(buf.data(), cch, u"%s=%05d", {u"Key", 42});
    // One unit goes to the terminator: with cch 9 the result is "Key=0004".
    size_t kept = std::min(full.size(), cch - 1);
    EXPECT_EQ(std::u16string(buf.data()), full.substr(0, kept)) << "cch " << cch;
    // The full text has 9 units, so the length comes back from cch 10 on; every smaller size
    // returns -1.
    EXPECT_EQ(n, cch > full.size() ? static_cast<int>(full.size()) : -1) << "cch " << cch;
    for (size_t i = cch; i < buf.size(); ++i) EXPECT_EQ(buf[i], 0xAAAA) << "written past cch " << cch;
  }
}

TEST(TextFormat, BadDestinationsAndHugeFields) {
  WCHAR buf[8] = {u'x', 0};
  EXPECT_EQ(KelFormat(buf, 0, u"abc", {}), -1);
  // With size 0 there is no room even for a terminator, so the buffer must stay untouched.
  EXPECT_EQ(buf[0], u'x');
  EXPECT_EQ(KelFormat(nullptr, 8, u"abc", {}), -1);
  // A missing format counts as an empty one: the result is 0 and the buffer is terminated.
  EXPECT_EQ(KelFormat(buf, 8, nullptr, {}), 0);
  EXPECT_EQ(buf[0], 0);
  // A cut never leaves the first half of a surrogate pair at the end.
  EXPECT_EQ(KelFormat(buf, 3, u"%s", {u"a\U0001F600"}), -1);
  // Size 3 has room for "a" and one more unit, but the emoji needs two, so it is dropped whole.
  EXPECT_EQ(std::u16string(buf), u"a");
  // Enormous widths and precisions fill what fits and stop.
  EXPECT_EQ(KelFormat(buf, 8, u"%999999999999d", {1}), -1);
  // The digit would stand at the far end of the padding, so only seven spaces fit.
  EXPECT_EQ(std::u16string(buf), u"       ");
  EXPECT_EQ(KelFormat(buf, 8, u"%*d", {INT64_MIN, 1}), -1);
  // INT64_MIN has no positive counterpart in 64 bits, so the width cannot simply be negated. It
  // still means left-aligned: the digit first, then spaces up to the cut.
  EXPECT_EQ(std::u16string(buf), u"1      ");
  EXPECT_EQ(KelFormat(buf, 8, u"%.2000000000f", {1.5}), -1);
  EXPECT_EQ(std::u16string(buf), u"1.50000");
  EXPECT_EQ(KelFormat(buf, 8, u"%.2000f", {4.9e-324}), -1);
  // The smallest positive double has its first nonzero digit far behind the cut, so zeros are all
  // that can be seen.
  EXPECT_EQ(std::u16string(buf), u"0.00000");
}

TEST(TextFormat, WrappersReportCuts) {
  WCHAR small[6];
  // No size is passed, yet the text stops at the array's six units. The result is the count of
  // units kept, not the -1 that KelFormat gives for a cut.
  EXPECT_EQ(wsprintfW(small, u"%s", u"abcdefgh"), 5);
  EXPECT_EQ(std::u16string(small), u"abcde");
  // Six digits and the terminator need seven units; the five digits of the next call fit exactly.
  EXPECT_EQ(StringCchPrintfW(small, 6, u"%i", 123456), STRSAFE_E_INSUFFICIENT_BUFFER);
  EXPECT_EQ(StringCchPrintfW(small, 6, u"%i", 12345), S_OK);
  EXPECT_EQ(StringCchPrintfW(small, 0, u"%i", 1), E_INVALIDARG);
  EXPECT_EQ(wnsprintfW(small, 0, u"%i", 1), -1);
}

// --- case ----------------------------------------------------------------------------------

TEST(TextCase, LettersMapBothWays) {
  // The pairs avoid resting on a single rule. U+00FF has its capital outside Latin-1, the capital
  // is the even code in U+0100 but the odd one in U+0141, and U+04CF lies 15 away from its
  // capital.
  const std::pair<WCHAR, WCHAR> pairs[] = {
      {u'a', u'A'},           {u'z', u'Z'},           {u'\u00E9', u'\u00C9'}, {u'\u00FE', u'\u00DE'},
      {u'\u00FF', u'\u0178'}, {u'\u0101', u'\u0100'}, {u'\u0142', u'\u0141'}, {u'\u017E', u'\u017D'},
      {u'\u014B', u'\u014A'}, {u'\u03AC', u'\u0386'}, {u'\u03C9', u'\u03A9'}, {u'\u03CE', u'\u038F'},
      {u'\u03C3', u'\u03A3'}, {u'\u0451', u'\u0401'}, {u'\u044F', u'\u042F'}, {u'\u0491', u'\u0490'},
      {u'\u04C2', u'\u04C1'}, {u'\u04CF', u'\u04C0'}, {u'\u04D9', u'\u04D8'},
  };
  for (auto [lower, upper] : pairs) {
    EXPECT_EQ(KelToUpper(lower), upper) << std::hex << int{lower};
    EXPECT_EQ(KelToLower(upper), lower) << std::hex << int{upper};
    EXPECT_TRUE(IsCharAlphaW(lower) && IsCharAlphaW(upper)) << std::hex << int{lower};
  }
  // Letters whose mapping does not come back, and signs that have no case.
  EXPECT_EQ(KelToUpper(u'\u03C2'), u'\u03A3');  // final sigma
  EXPECT_EQ(KelToUpper(u'\u017F'), u'S');       // long s
  EXPECT_EQ(KelToUpper(u'\u0131'), u'I');       // dotless i
  EXPECT_EQ(KelToLower(u'\u0130'), u'i');       // dotted I
  // U+00D7 and U+00F7 lie among the Latin-1 letters and exactly 0x20 apart, so a plain offset over
  // the whole range would turn one into the other.
  for (WCHAR c : {u'\u00D7', u'\u00F7', u'1', u'_', u'\u00DF', u'\u0138', u'\u20AC'}) {
    EXPECT_EQ(KelToUpper(c), c) << std::hex << int{c};
    EXPECT_EQ(KelToLower(c), c) << std::hex << int{c};
  }
  // A letter need not have a case mapping: U+00DF is left alone by both functions above and is
  // still alphabetic.
  EXPECT_TRUE(IsCharAlphaW(u'\u00DF'));
  EXPECT_FALSE(IsCharAlphaW(u'\u00D7') || IsCharAlphaW(u'5') || IsCharAlphaW(u' '));
  EXPECT_TRUE(IsCharAlphaNumericW(u'5') && IsCharAlphaNumericW(u'\u0436'));
}

TEST(TextCase, EveryMappingReturnsExceptTheOneWayLetters) {
  // The counter is wider than a WCHAR because a 16-bit one would wrap after 0xFFFF and the loop
  // would not end.
  for (uint32_t i = 0; i <= 0xFFFF; ++i) {
    WCHAR c = static_cast<WCHAR>(i);
    WCHAR u = KelToUpper(c), l = KelToLower(c);
    // The three letters left out share a capital with another letter, so mapping down again gives
    // that other one: final sigma goes up to U+03A3 and comes back as U+03C3.
    if (u != c && c != u'\u03C2' && c != u'\u017F' && c != u'\u0131') {
      EXPECT_EQ(KelToLower(u), c) << std::hex << i;
    }
    if (l != c && c != u'\u0130') {
      EXPECT_EQ(KelToUpper(l), c) << std::hex << i;
    }
    // No unit may change in both directions; a character is lower case, upper case or neither.
    EXPECT_FALSE(u != c && l != c) << std::hex << i;
  }
}

TEST(TextCase, CompareIgnoringCase) {
  struct Case {
    const char16_t* a;
    const char16_t* b;
    // The expected sign of comparing a with b; the size of the result is not fixed.
    int sign;
  };
  const Case cases[] = {
      {u"Kelvane", u"KELVANE", 0},
      {u"\u00DCber", u"\u00FCBER", 0},
      {u"\u0391\u0392\u0393", u"\u03B1\u03B2\u03B3", 0},
      {u"\u039F\u0394\u039F\u03A3", u"\u03BF\u03B4\u03BF\u03C2", 0},  // final sigma
      {u"\u041F\u0440\u0438\u0432\u0435\u0442", u"\u043F\u0420\u0418\u0412\u0415\u0422", 0},
      {u"\u0401\u043B\u043A\u0430", u"\u0451\u041B\u041A\u0410", 0},
      {u"a", u"B", -1},
      {u"_", u"a", 1},  // compared by the upper case: '_' comes after 'A'
      {u"abc", u"abcd", -1},
      {u"\u0411", u"\u0430", 1},
      {u"", u"", 0},
  };
  for (const Case& c : cases) {
    // Reduces any result to -1, 0 or 1.
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    EXPECT_EQ(sign(_wcsicmp(c.a, c.b)), c.sign) << ::testing::PrintToString(std::u16string(c.a));
    // With the arguments swapped the sign must turn round, which also tests lstrcmpiW against the
    // same rows.
    EXPECT_EQ(sign(lstrcmpiW(c.b, c.a)), -c.sign) << ::testing::PrintToString(std::u16string(c.a));
  }
  // The first three units match without regard to case; the fourth, X against Y, is what the next
  // line adds.
  EXPECT_EQ(_wcsnicmp(u"\u0416abX", u"\u0436ABy", 3), 0);
  EXPECT_NE(_wcsnicmp(u"\u0416abX", u"\u0436ABy", 4), 0);
  EXPECT_EQ(_wcsicmp(nullptr, u""), 0);
  WCHAR text[] = u"\u00E9t\u00E9 \u03C9 \u0436";
  // The text is changed in place, so it must be a writable array, and the CharLowerW call below
  // starts from the result of this one.
  EXPECT_EQ(std::u16string(CharUpperW(text)), u"\u00C9T\u00C9 \u03A9 \u0416");
  EXPECT_EQ(std::u16string(CharLowerW(text)), u"\u00E9t\u00E9 \u03C9 \u0436");
  // The counted forms map exactly the units asked for, past a zero and not beyond.
  WCHAR counted[] = {u'a', 0, u'\u03C9', u'b'};
  EXPECT_EQ(CharUpperBuffW(counted, 3), 3u);
  // The length is given on both sides, because a string built from the pointer alone would end at
  // the zero.
  EXPECT_EQ(std::u16string(counted, 4), std::u16string(u"A\0\u03A9b", 4));
  EXPECT_EQ(CharLowerBuffW(counted, 1), 1u);
  EXPECT_EQ(counted[0], u'a');
  EXPECT_EQ(CharUpperBuffW(nullptr, 3), 0u);
}

// --- search, numbers, copies ---------------------------------------------------------------

TEST(TextStrings, SearchAndCompare) {
  const WCHAR* path = u"\\Windows\\Kelvane\\skins";
  // "\Windows" takes units 0 to 7 and the next backslash is unit 8, so K is at 9. The last
  // backslash is at 16 and the terminator at 22.
  EXPECT_EQ(wcschr(path, u'K') - path, 9);
  EXPECT_EQ(wcsrchr(path, u'\\') - path, 16);
  // Searching for zero finds the terminator and does not return null.
  EXPECT_EQ(wcschr(path, 0) - path, 22);
  EXPECT_EQ(wcschr(path, u'Q'), nullptr);
  EXPECT_EQ(wcsstr(path, u"Kel") - path, 9);
  EXPECT_EQ(wcsstr(path, u"kel"), nullptr);
  EXPECT_EQ(wcsstr(path, u""), path);
  EXPECT_LT(wcscmp(u"abc", u"abd"), 0);
  // The order is by code unit: 0x0436 is greater than 0x7A.
  EXPECT_GT(wcscmp(u"\u0436", u"z"), 0);
  EXPECT_EQ(wcsncmp(u"abcX", u"abcY", 3), 0);
  EXPECT_EQ(wcslen(static_cast<const WCHAR*>(nullptr)), 0u);
  EXPECT_EQ(wcsnlen(u"abcdef", 4), 4u);
  // A character outside the 16-bit range counts as its two surrogates.
  EXPECT_EQ(lstrlenW(u"\U0001F600"), 2);
}

TEST(TextStrings, Numbers) {
  struct Case {
    const char16_t* text;
    int base;
    long value;
    // Units consumed, with leading spaces and the sign; 0 means no number was found and the end
    // pointer is back at the start.
    int used;
  };
  // Base 0 reads the prefix: 0x1F is 31 and 017 is octal, 8 + 7 = 15. In base 36 "zz" is 35 * 36 +
  // 35 = 1295. After "0x" without a hex digit only the 0 counts, so one unit is used. A number out
  // of range is held at the 32-bit limit, but all its digits are still consumed. Base 1 is not
  // valid and converts nothing.
  const Case cases[] = {
      {u"  -123abc", 10, -123, 6},
      {u"0x1F", 0, 31, 4},
      {u"0x1F", 16, 31, 4},
      {u"0xZ", 16, 0, 1},
      {u"017", 0, 15, 3},
      {u"zz", 36, 1295, 2},
      {u"+7", 10, 7, 2},
      {u"abc", 10, 0, 0},
      {u"99999999999", 10, INT32_MAX, 11},
      {u"-99999999999", 10, INT32_MIN, 12},
      {u"-2147483648", 10, INT32_MIN, 11},
      {u"5", 1, 0, 0},
  };
  for (const Case& c : cases) {
    WCHAR* end = nullptr;
    EXPECT_EQ(wcstol(c.text, &end, c.base), c.value) << ::testing::PrintToString(std::u16string(c.text));
    EXPECT_EQ(end - c.text, c.used) << ::testing::PrintToString(std::u16string(c.text));
  }
  // The minus sign is accepted and the value wraps in 32 bits, while the too large number two
  // lines down is held at the maximum.
  EXPECT_EQ(wcstoul(u"-1", nullptr, 10), 4294967295ul);
  EXPECT_EQ(wcstoul(u"0xFFFFFFFF", nullptr, 16), 0xFFFFFFFFul);
  EXPECT_EQ(wcstoul(u"0x100000000", nullptr, 16), 0xFFFFFFFFul);
  EXPECT_EQ(_wtoi(u"42px"), 42);
  EXPECT_EQ(_wtoi(nullptr), 0);
}

TEST(TextStrings, BoundedCopies) {
  // Five units and the terminator. The calls below work on what the earlier ones left, so their
  // order matters.
  WCHAR buf[6] = {};
  EXPECT_EQ(StringCchCopyW(buf, 6, u"abc"), S_OK);
  EXPECT_EQ(StringCchCatW(buf, 6, u"de"), S_OK);
  EXPECT_EQ(std::u16string(buf), u"abcde");
  EXPECT_EQ(StringCchCatW(buf, 6, u"f"), STRSAFE_E_INSUFFICIENT_BUFFER);
  // A refused append leaves the earlier text whole, and so does the refused copy that follows.
  EXPECT_EQ(std::u16string(buf), u"abcde");
  EXPECT_EQ(StringCchCopyW(buf, 6, u"abcdefgh"), STRSAFE_E_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::u16string(buf), u"abcde");
  EXPECT_EQ(StringCchCopyNW(buf, 6, u"abcdefgh", 2), S_OK);
  EXPECT_EQ(std::u16string(buf), u"ab");
  EXPECT_EQ(StringCchCopyW(buf, 0, u"a"), E_INVALIDARG);
  EXPECT_EQ(StringCchCopyW(buf, 6, nullptr), E_INVALIDARG);
  // The missing source is an error, but it leaves an empty string and not the earlier "ab".
  EXPECT_EQ(buf[0], 0);
  WCHAR full[3] = {u'x', u'y', u'z'};  // not terminated within its size
  EXPECT_EQ(StringCchCatW(full, 3, u"a"), E_INVALIDARG);
  EXPECT_EQ(full[2], u'z');

  // The count includes the terminator, so 4 gives three units of text.
  EXPECT_EQ(std::u16string(lstrcpynW(buf, u"abcdefgh", 4)), u"abc");
  EXPECT_EQ(lstrcpynW(buf, u"a", 0), nullptr);
  WCHAR arr[4];
  // For an array destination these functions stop at its size: three units and the terminator. The
  // append then finds no room and changes nothing.
  EXPECT_EQ(std::u16string(wcscpy(arr, u"longer")), u"lon");
  EXPECT_EQ(std::u16string(wcscat(arr, u"x")), u"lon");
  // The two copied units are followed by a terminator, although the source is longer than the
  // count.
  EXPECT_EQ(std::u16string(wcsncpy(arr, u"abcdef", 2)), u"ab");

  // Starts at a value that no call here should give, so the 3 must have been written.
  size_t len = 99;
  EXPECT_EQ(StringCchLengthW(u"abc", 10, &len), S_OK);
  EXPECT_EQ(len, 3u);
  // The limit has to cover the terminator too: "abc" needs 4.
  EXPECT_EQ(StringCchLengthW(u"abc", 3, &len), E_INVALIDARG);
  EXPECT_EQ(StringCchLengthW(nullptr, 3, &len), E_INVALIDARG);
}

// --- code pages ----------------------------------------------------------------------------

std::u16string FromUtf8(const std::string& bytes) {
  // The first call has no destination and only counts; the second converts into a string of that
  // size and must return the same number. The length is passed explicitly, so zeros inside the
  // text survive and no terminator is added.
  int n = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::u16string out(static_cast<size_t>(n), 0);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(), n), n);
  return out;
}

// Counts and then converts, as FromUtf8 does, in the other direction. Both calls get the same
// default character and flag, since a different replacement could change the length.
std::string ToNarrow(UINT cp, const std::u16string& text, const char* defaultChar = nullptr, BOOL* used = nullptr) {
  int n = WideCharToMultiByte(cp, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, defaultChar, used);
  std::string out(static_cast<size_t>(n), 0);
  EXPECT_EQ(WideCharToMultiByte(cp, 0, text.data(), static_cast<int>(text.size()), out.data(), n, defaultChar, used),
            n);
  return out;
}

TEST(TextCodePages, Utf8DecodingReplacesIllFormedSequences) {
  // The rows show how many marks a bad sequence gives. Bytes that begin a possible character share
  // one: E2 82 before "A" gives a single U+FFFD. E0 80 cannot begin any character, so each byte
  // gets its own mark.
  const std::pair<std::string, std::u16string> cases[] = {
      {"A\xC3\xA9", u"A\u00E9"},
      {"\xE2\x82\xAC", u"\u20AC"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong
      {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},            // overlong
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // a surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
      {"\xE2\x82"
       "A",
       u"\uFFFDA"},                 // cut short: the next letter survives
      {"\xF0\x9F\x98", u"\uFFFD"},  // cut at the end
      {"\xFF\x80", u"\uFFFD\uFFFD"},
  };
  for (const auto& [bytes, expected] : cases) EXPECT_EQ(FromUtf8(bytes), expected) << ::testing::PrintToString(bytes);
}

TEST(TextCodePages, Utf8RoundTripsAndLoneSurrogates) {
  const std::u16string text = u"Kelvane \u00E9\u0436\u03C9\u20AC \U0001F600\U00010348";
  std::string utf8 = ToNarrow(CP_UTF8, text);
  EXPECT_EQ(utf8, "Kelvane \xC3\xA9\xD0\xB6\xCF\x89\xE2\x82\xAC \xF0\x9F\x98\x80\xF0\x90\x8D\x88");
  EXPECT_EQ(FromUtf8(utf8), text);

  BOOL used = FALSE;
  // Four units: a, a high surrogate, b and a low surrogate. As b stands between them they do not
  // form a pair, and each becomes EF BF BD, the UTF-8 form of U+FFFD.
  EXPECT_EQ(ToNarrow(CP_UTF8,
                     std::u16string(u"a\xD83D"
                                    u"b\xDE00",
                                    4),
                     nullptr, &used),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD");
  // The flag reports a replacement for UTF-8 too, even though no default character was given.
  EXPECT_TRUE(used);
}

TEST(TextCodePages, CountingRules) {
  WCHAR wide[8];
  char narrow[8];
  // A length of -1 takes the terminator along.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "ab", -1, nullptr, 0), 3);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "ab", -1, wide, 8), 3);
  EXPECT_EQ(std::u16string(wide), u"ab");
  // Two bytes for U+00E9 and one for the terminator.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00E9", -1, nullptr, 0, nullptr, nullptr), 3);
  // Too small a destination, an empty or missing source, a bad code page: 0.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", 3, wide, 2), 0);
  // The emoji needs four bytes; with room for three the call fails and does not report a part of
  // it.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\U0001F600", 2, narrow, 3, nullptr, nullptr), 0);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", 0, wide, 8), 0);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, nullptr, 3, wide, 8), 0);
  // Of the negative lengths only -1 has a meaning; -2 is refused.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", -2, wide, 8), 0);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", 3, nullptr, 8), 0);
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", 3, wide, 8), 0);
}

TEST(TextCodePages, AnsiIsLatin1) {
  EXPECT_EQ(std::u16string(u"\u00E9\u00FF"), [] {
    // An explicit length of 2 writes no terminator, so the third, zeroed unit ends the string.
    WCHAR out[3] = {};
    MultiByteToWideChar(CP_ACP, 0, "\xE9\xFF", 2, out, 2);
    return std::u16string(out);
  }());
  BOOL used = FALSE;
  EXPECT_EQ(ToNarrow(CP_ACP, u"a\u00E9", nullptr, &used), "a\xE9");
  EXPECT_FALSE(used);
  // The emoji is two units in UTF-16 but gives one question mark, so the result has four bytes and
  // not five.
  EXPECT_EQ(ToNarrow(CP_ACP, u"a\u20AC\U0001F600z", nullptr, &used), "a??z");  // one mark per character
  EXPECT_TRUE(used);
  EXPECT_EQ(ToNarrow(CP_ACP, u"\u0436", "#"), "#");
}

}  // namespace
