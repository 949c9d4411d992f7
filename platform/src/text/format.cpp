// The phone's text formatter. Every argument carries its kind, so a format that does not match
// its arguments prints something sensible instead of reading the wrong thing: a number given to
// %s prints "(null)", a missing argument prints nothing. The output never passes cch - 1 code
// units and is always terminated.
#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <string_view>

#include <plat/text.h>

#include "text/utf8.h"

namespace {

constexpr size_t kMaxField = INT_MAX;  // widths and precisions beyond this make no sense

bool IsHighSurrogate(WCHAR c) { return c >= 0xD800 && c <= 0xDBFF; }

class Out {
 public:
  Out(WCHAR* dst, size_t cch) : dst_(dst), cap_(cch - 1 < kMaxField ? cch - 1 : kMaxField) {}

  void Put(WCHAR c) {
    if (n_ < cap_)
      dst_[n_++] = c;
    else
      cut_ = true;
  }
  void Repeat(WCHAR c, size_t count) {
    if (count > cap_ - n_) {
      count = cap_ - n_;
      cut_ = true;
    }
    for (size_t i = 0; i < count; ++i) dst_[n_++] = c;
  }
  void PutAscii(std::string_view s) {
    for (char c : s) Put(static_cast<WCHAR>(c));
  }
  int Finish() {
    // A cut text never ends on the first half of a surrogate pair.
    if (cut_ && n_ > 0 && IsHighSurrogate(dst_[n_ - 1])) --n_;
    dst_[n_] = 0;
    return cut_ ? -1 : static_cast<int>(n_);
  }

 private:
  WCHAR* dst_;
  size_t cap_;
  size_t n_ = 0;
  bool cut_ = false;
};

class Args {
 public:
  Args(const KelFormatArg* begin, const KelFormatArg* end) : it_(begin), end_(end) {}
  const KelFormatArg* Next() { return it_ == end_ ? nullptr : it_++; }

 private:
  const KelFormatArg* it_;
  const KelFormatArg* end_;
};

struct Field {
  bool left = false, zero = false, plus = false, space = false, alt = false;
  bool wide64 = false;  // ll or I64: a negative number stays 64 bits wide for %u and %x
  size_t width = 0;
  long precision = -1;  // -1: none given
  WCHAR conv = 0;
};

size_t Saturate(int64_t v) {
  return v < 0 ? 0 : static_cast<uint64_t>(v) > kMaxField ? kMaxField : static_cast<size_t>(v);
}

// An integer argument for '*'. Anything else counts as absent.
bool TakeInt(Args& args, int64_t& v) {
  const KelFormatArg* a = args.Next();
  if (!a) return false;
  switch (a->kind) {
    case KelFormatArg::Int: v = a->i; return true;
    case KelFormatArg::UInt: v = a->u > INT_MAX ? INT_MAX : static_cast<int64_t>(a->u); return true;
    case KelFormatArg::Char: v = a->c; return true;
    default: return false;
  }
}

size_t ReadCount(const WCHAR*& p) {
  size_t v = 0;
  for (; *p >= u'0' && *p <= u'9'; ++p) v = v >= kMaxField / 10 ? kMaxField : v * 10 + static_cast<size_t>(*p - u'0');
  return v;
}

// Reads flags, width, precision and length after '%'. False when the text ends first; the
// caller then prints the piece as it stands.
bool ParseField(const WCHAR*& p, Args& args, Field& s) {
  for (;; ++p) {
    bool* flag = *p == u'-'   ? &s.left
                 : *p == u'0' ? &s.zero
                 : *p == u'+' ? &s.plus
                 : *p == u' ' ? &s.space
                 : *p == u'#' ? &s.alt
                              : nullptr;
    if (!flag) break;
    *flag = true;
  }
  int64_t v = 0;
  if (*p == u'*') {
    ++p;
    if (TakeInt(args, v)) {
      // A negative width taken from the arguments asks for left alignment.
      s.left = s.left || v < 0;
      s.width = v < -INT_MAX ? kMaxField : Saturate(v < 0 ? -v : v);
    }
  } else {
    s.width = ReadCount(p);
  }
  if (*p == u'.') {
    ++p;
    if (*p == u'*') {
      ++p;
      s.precision = TakeInt(args, v) && v >= 0 ? static_cast<long>(Saturate(v)) : -1;
    } else {
      s.precision = static_cast<long>(ReadCount(p));
    }
  }
  if (p[0] == u'I' && p[1] == u'6' && p[2] == u'4') {
    p += 3;
    s.wide64 = true;
  } else if (p[0] == u'l' && p[1] == u'l') {
    p += 2;
    s.wide64 = true;
  } else if (*p == u'l' || *p == u'h') {
    ++p;
  }
  if (!*p) return false;
  s.conv = *p++;
  return true;
}

// --- text ---

void PadBefore(Out& out, const Field& s, size_t len) {
  if (!s.left && s.width > len) out.Repeat(u' ', s.width - len);
}
void PadAfter(Out& out, const Field& s, size_t len) {
  if (s.left && s.width > len) out.Repeat(u' ', s.width - len);
}

void PutWide(Out& out, const Field& s, const WCHAR* text) {
  size_t len = s.precision >= 0 ? wcsnlen(text, static_cast<size_t>(s.precision)) : wcslen(text);
  PadBefore(out, s, len);
  for (size_t i = 0; i < len; ++i) out.Put(text[i]);
  PadAfter(out, s, len);
}

// Narrow text is UTF-8; its length in UTF-16 units is counted first for the padding.
size_t PutNarrowUnits(Out* out, const char* text, size_t limit) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  size_t len = std::strlen(text);
  size_t units = 0;
  for (size_t pos = 0; pos < len && units < limit;) {
    char32_t cp = kel::text::DecodeUtf8(bytes, len, pos);
    // A pair that would pass the precision is left out whole.
    size_t need = cp >= 0x10000 ? 2 : 1;
    if (units + need > limit) break;
    units += need;
    if (!out) continue;
    if (need == 2) {
      out->Put(static_cast<WCHAR>(0xD800 + ((cp - 0x10000) >> 10)));
      out->Put(static_cast<WCHAR>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      out->Put(static_cast<WCHAR>(cp));
    }
  }
  return units;
}

void PutNarrow(Out& out, const Field& s, const char* text) {
  size_t limit = s.precision >= 0 ? static_cast<size_t>(s.precision) : SIZE_MAX;
  size_t len = PutNarrowUnits(nullptr, text, limit);
  PadBefore(out, s, len);
  PutNarrowUnits(&out, text, limit);
  PadAfter(out, s, len);
}

void PutText(Out& out, const Field& s, const KelFormatArg& a) {
  WCHAR one[2] = {0, 0};
  switch (a.kind) {
    case KelFormatArg::WideText: return PutWide(out, s, a.ws ? a.ws : u"(null)");
    case KelFormatArg::NarrowText: return a.ns ? PutNarrow(out, s, a.ns) : PutWide(out, s, u"(null)");
    case KelFormatArg::Char: one[0] = a.c; return PutWide(out, s, one);
    default: return PutWide(out, s, u"(null)");
  }
}

void PutChar(Out& out, const Field& s, const KelFormatArg& a) {
  WCHAR one[2] = {0, 0};
  switch (a.kind) {
    case KelFormatArg::Char: one[0] = a.c; break;
    case KelFormatArg::Int: one[0] = static_cast<WCHAR>(a.i); break;
    case KelFormatArg::UInt: one[0] = static_cast<WCHAR>(a.u); break;
    default: return PutWide(out, s, u"(null)");
  }
  Field plain = s;
  plain.precision = -1;
  PutWide(out, plain, one);
}

// --- numbers ---

// prefix (sign or 0x), zeros, body, zeros, padded to the width.
void PutNumber(Out& out, const Field& s, std::string_view prefix, size_t lead, std::string_view body, size_t trail,
               bool zeroPad) {
  size_t total = prefix.size() + lead + body.size() + trail;
  size_t pad = s.width > total ? s.width - total : 0;
  zeroPad = zeroPad && s.zero && !s.left;
  if (!s.left && !zeroPad) out.Repeat(u' ', pad);
  out.PutAscii(prefix);
  if (zeroPad) out.Repeat(u'0', pad);
  out.Repeat(u'0', lead);
  out.PutAscii(body);
  out.Repeat(u'0', trail);
  if (s.left) out.Repeat(u' ', pad);
}

std::string_view SignPrefix(const Field& s, bool negative) {
  if (negative) return "-";
  if (s.plus) return "+";
  if (s.space) return " ";
  return "";
}

int64_t Truncate(double d) {
  if (std::isnan(d)) return 0;
  if (d >= 9.2e18) return INT64_MAX;
  if (d <= -9.2e18) return INT64_MIN;
  return static_cast<int64_t>(d);
}

// The phone's int is 32 bits: a negative number printed unsigned shows its 32-bit pattern
// (%X of -1 is FFFFFFFF) and an unsigned 32-bit value printed signed shows as the phone shows
// it (%d of 0xFFFFFFFF is -1), unless ll or I64 asks for 64 bits.
bool SignedValue(const KelFormatArg& a, const Field& s, int64_t& v) {
  switch (a.kind) {
    case KelFormatArg::Int: v = a.i; return true;
    case KelFormatArg::UInt:
      v = a.u <= UINT32_MAX && !s.wide64 ? static_cast<int32_t>(static_cast<uint32_t>(a.u)) : static_cast<int64_t>(a.u);
      return true;
    case KelFormatArg::Char: v = a.c; return true;
    case KelFormatArg::Double: v = Truncate(a.d); return true;
    default: return false;
  }
}

bool UnsignedValue(const KelFormatArg& a, const Field& s, uint64_t& v) {
  int64_t i = 0;
  if (a.kind == KelFormatArg::UInt) {
    v = a.u;
    return true;
  }
  if (!SignedValue(a, s, i)) return false;
  v = i < 0 && i >= INT32_MIN && !s.wide64 ? static_cast<uint32_t>(i) : static_cast<uint64_t>(i);
  return true;
}

void PutInteger(Out& out, const Field& s, const KelFormatArg& a) {
  bool isSigned = s.conv == u'd' || s.conv == u'i';
  uint64_t magnitude = 0;
  bool negative = false;
  int64_t sv = 0;
  if (isSigned ? !SignedValue(a, s, sv) : !UnsignedValue(a, s, magnitude)) return PutWide(out, Field{}, u"(null)");
  if (isSigned) {
    negative = sv < 0;
    magnitude = negative ? 0 - static_cast<uint64_t>(sv) : static_cast<uint64_t>(sv);
  }
  int base = s.conv == u'x' || s.conv == u'X' ? 16 : 10;
  std::array<char, 24> digits{};
  size_t len = 0;
  if (magnitude != 0 || s.precision != 0) {
    len = static_cast<size_t>(std::to_chars(digits.data(), digits.data() + digits.size(), magnitude, base).ptr -
                              digits.data());
    if (s.conv == u'X')
      for (size_t i = 0; i < len; ++i)
        if (digits[i] >= 'a') digits[i] = static_cast<char>(digits[i] - 'a' + 'A');
  }
  std::string_view prefix = isSigned ? SignPrefix(s, negative) : "";
  if (base == 16 && s.alt && magnitude != 0) prefix = s.conv == u'X' ? "0X" : "0x";
  size_t lead = s.precision > 0 && static_cast<size_t>(s.precision) > len ? static_cast<size_t>(s.precision) - len : 0;
  PutNumber(out, s, prefix, lead, std::string_view(digits.data(), len), 0, s.precision < 0);
}

void PutPointer(Out& out, const Field& s, const KelFormatArg& a) {
  uint64_t v = 0;
  switch (a.kind) {
    case KelFormatArg::WideText: v = reinterpret_cast<uintptr_t>(a.ws); break;
    case KelFormatArg::NarrowText: v = reinterpret_cast<uintptr_t>(a.ns); break;
    case KelFormatArg::Double: return PutWide(out, Field{}, u"(null)");
    default: UnsignedValue(a, s, v); break;
  }
  Field hex = s;
  hex.conv = u'X';
  hex.alt = false;
  hex.precision = v > UINT32_MAX ? 16 : 8;
  PutInteger(out, hex, KelFormatArg(v));
}

// %f rounds half away from zero on the exact value of the double, as the phone's runtime does
// (2.5 with no decimals is 3, 0.125 with two is 0.13), so the digits are taken from the exact
// decimal expansion and rounded here.
void PutFixed(Out& out, const Field& s, const KelFormatArg& a) {
  double d = 0;
  switch (a.kind) {
    case KelFormatArg::Double: d = a.d; break;
    case KelFormatArg::Int: d = static_cast<double>(a.i); break;
    case KelFormatArg::UInt: d = static_cast<double>(a.u); break;
    case KelFormatArg::Char: d = a.c; break;
    default: return PutWide(out, Field{}, u"(null)");
  }
  std::string_view prefix = SignPrefix(s, std::signbit(d));
  if (!std::isfinite(d)) return PutNumber(out, s, prefix, 0, std::isnan(d) ? "nan" : "inf", 0, false);
  size_t precision = s.precision >= 0 ? static_cast<size_t>(s.precision) : 6;
  double m = std::fabs(d);
  int exponent = 0;
  std::frexp(m, &exponent);
  // A double has at most 1074 binary, hence decimal, fraction digits.
  int exact = m == 0 ? 0 : std::min(1074, std::max(0, 53 - exponent));
  // 309 integer digits, the point, 1074 fraction digits, and one more for a carry.
  std::array<char, 1400> buf{};
  char* text = buf.data() + 1;
  char* end = std::to_chars(text, buf.data() + buf.size(), m, std::chars_format::fixed, exact).ptr;
  char* point = std::find(text, end, '.');
  size_t intLen = static_cast<size_t>(point - text);
  size_t fracAvail = point == end ? 0 : static_cast<size_t>(end - point - 1);
  size_t fracLen = std::min(precision, fracAvail);
  bool roundUp = precision < fracAvail && point[1 + precision] >= '5';
  // Close the gap of the point so the kept digits are contiguous, then carry.
  std::memmove(point, point + 1, fracLen);
  char* last = point + fracLen;
  if (roundUp) {
    char* q = last - 1;
    for (; q >= text && *q == '9'; --q) *q = '0';
    if (q >= text) {
      ++*q;
    } else {
      *--text = '1';
      ++intLen;
    }
  }
  std::array<char, 1400> body{};
  size_t n = 0;
  std::memcpy(body.data(), text, intLen);
  n += intLen;
  if (precision > 0 || s.alt) body[n++] = '.';
  std::memcpy(body.data() + n, text + intLen, fracLen);
  n += fracLen;
  PutNumber(out, s, prefix, 0, std::string_view(body.data(), n), precision - fracLen, true);
}

using Conversion = void (*)(Out&, const Field&, const KelFormatArg&);

Conversion ConversionFor(WCHAR c) {
  switch (c) {
    case u's':
    case u'S': return PutText;
    case u'c': return PutChar;
    case u'd':
    case u'i':
    case u'u':
    case u'x':
    case u'X': return PutInteger;
    case u'f': return PutFixed;
    case u'p': return PutPointer;
    default: return nullptr;
  }
}

}  // namespace

int KelFormat(WCHAR* dst, size_t cch, const WCHAR* fmt, std::initializer_list<KelFormatArg> args) {
  if (!dst || cch == 0) return -1;
  Out out(dst, cch);
  Args list(args.begin(), args.end());
  for (const WCHAR* p = fmt ? fmt : u""; *p;) {
    if (*p != u'%') {
      out.Put(*p++);
      continue;
    }
    const WCHAR* start = p++;
    Field field;
    Conversion convert = nullptr;
    bool parsed = ParseField(p, list, field);
    if (parsed && field.conv == u'%') {
      out.Put(u'%');
    } else if (parsed && (convert = ConversionFor(field.conv))) {
      if (const KelFormatArg* a = list.Next()) convert(out, field, *a);
    } else {
      // An unknown or unfinished conversion is printed as written.
      for (; start < p; ++start) out.Put(*start);
    }
  }
  return out.Finish();
}
