// Lengths, comparisons, case mapping, number parsing and bounded copies of UTF-16 text.
// A null text reads as the empty text, so a missing argument never crashes a caller.
#include <cstdint>
#include <limits>

#include <plat/text.h>

namespace {

// strsafe's largest destination: anything bigger is a caller's error, not a real buffer.
constexpr size_t kMaxCch = 2147483647;

const WCHAR kEmpty[1] = {0};
const WCHAR* OrEmpty(const WCHAR* s) { return s ? s : kEmpty; }

// --- case table ---
// Each row maps upper-case letters [first, last] to lower case. An Offset row maps every letter
// by the same distance; a Pairs row maps alternate letters (upper at first, first + 2, ...) to
// the letter after them. One-way rows exist for letters whose mapping does not come back.
enum class Map : uint8_t { Offset, Pairs, ToLowerOnly, ToUpperOnly };
struct CaseRow {
  char16_t first;
  char16_t last;
  int16_t delta;  // lower = upper + delta
  Map map;
};

constexpr CaseRow kCaseRows[] = {
    {0x0041, 0x005A, 32, Map::Offset},                 // A-Z
    {0x00C0, 0x00D6, 32, Map::Offset},                 // Latin-1 letters before the multiplication sign
    {0x00D8, 0x00DE, 32, Map::Offset},                 // and after it
    {0x0100, 0x012F, 1, Map::Pairs},                   // Latin Extended-A
    {0x0130, 0x0130, 0x69 - 0x130, Map::ToLowerOnly},  // dotted I lowers to i
    {0x0049, 0x0049, 0x131 - 0x49, Map::ToUpperOnly},  // dotless i uppers to I
    {0x0132, 0x0137, 1, Map::Pairs},
    {0x0139, 0x0148, 1, Map::Pairs},
    {0x014A, 0x0177, 1, Map::Pairs},
    {0x0178, 0x0178, 0xFF - 0x178, Map::Offset},  // Y with diaeresis
    {0x0179, 0x017E, 1, Map::Pairs},
    {0x0053, 0x0053, 0x17F - 0x53, Map::ToUpperOnly},  // long s uppers to S
    {0x0386, 0x0386, 0x3AC - 0x386, Map::Offset},      // Greek tonos letters
    {0x0388, 0x038A, 0x3AD - 0x388, Map::Offset},
    {0x038C, 0x038C, 0x3CC - 0x38C, Map::Offset},
    {0x038E, 0x038F, 0x3CD - 0x38E, Map::Offset},
    {0x0391, 0x03A1, 32, Map::Offset},                  // Alpha to Rho
    {0x03A3, 0x03AB, 32, Map::Offset},                  // Sigma to Upsilon with dialytika
    {0x03A3, 0x03A3, 0x3C2 - 0x3A3, Map::ToUpperOnly},  // final sigma uppers to Sigma
    {0x03D8, 0x03EF, 1, Map::Pairs},                    // archaic letters and Coptic
    {0x0400, 0x040F, 80, Map::Offset},                  // Cyrillic with marks
    {0x0410, 0x042F, 32, Map::Offset},                  // basic Cyrillic
    {0x0460, 0x0481, 1, Map::Pairs},
    {0x048A, 0x04BF, 1, Map::Pairs},
    {0x04C0, 0x04C0, 0x4CF - 0x4C0, Map::Offset},  // palochka
    {0x04C1, 0x04CE, 1, Map::Pairs},
    {0x04D0, 0x052F, 1, Map::Pairs},
};

bool InRow(const CaseRow& r, char16_t upper) {
  if (upper < r.first || upper > r.last) return false;
  return r.map != Map::Pairs || ((upper - r.first) & 1) == 0;
}

// Letters of the covered scripts that have no case partner.
bool IsUncasedLetter(WCHAR c) {
  switch (c) {
    case 0x00AA:
    case 0x00B5:
    case 0x00BA:
    case 0x00DF:
    case 0x0138:
    case 0x0149:
    case 0x0390:
    case 0x03B0: return true;
    default: return false;
  }
}

int DigitValue(WCHAR c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'z') return c - u'a' + 10;
  if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
  return 99;
}

bool IsSpace(WCHAR c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// The phone's long is 32 bits: parsing clamps to its range, as the phone's runtime does, so a
// value read here means the same as on the handset.
struct Parsed {
  uint64_t magnitude = 0;
  bool negative = false;
  bool overflow = false;
};

Parsed ParseNumber(const WCHAR* s, WCHAR** end, int base, uint64_t limit) {
  Parsed r;
  const WCHAR* p = OrEmpty(s);
  if (end) *end = const_cast<WCHAR*>(s);
  if (base != 0 && (base < 2 || base > 36)) return r;
  while (IsSpace(*p)) ++p;
  if (*p == u'+' || *p == u'-') r.negative = *p++ == u'-';
  bool hexPrefix = p[0] == u'0' && (p[1] == u'x' || p[1] == u'X') && DigitValue(p[2]) < 16;
  if ((base == 0 || base == 16) && hexPrefix) {
    p += 2;
    base = 16;
  } else if (base == 0) {
    base = p[0] == u'0' ? 8 : 10;
  }
  const WCHAR* digits = p;
  for (; DigitValue(*p) < base; ++p) {
    r.magnitude = r.magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(DigitValue(*p));
    if (r.magnitude > limit) {
      r.overflow = true;
      r.magnitude = limit;
    }
  }
  if (end && p != digits) *end = const_cast<WCHAR*>(p);
  return r;
}

}  // namespace

// --- lengths, comparisons ------------------------------------------------------------------

size_t wcslen(const WCHAR* s) {
  if (!s) return 0;
  const WCHAR* p = s;
  while (*p) ++p;
  return static_cast<size_t>(p - s);
}

size_t wcsnlen(const WCHAR* s, size_t max) {
  if (!s) return 0;
  size_t n = 0;
  while (n < max && s[n]) ++n;
  return n;
}

int wcsncmp(const WCHAR* a, const WCHAR* b, size_t n) {
  a = OrEmpty(a);
  b = OrEmpty(b);
  for (size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    if (!a[i]) break;
  }
  return 0;
}

int wcscmp(const WCHAR* a, const WCHAR* b) { return wcsncmp(a, b, std::numeric_limits<size_t>::max()); }

int _wcsnicmp(const WCHAR* a, const WCHAR* b, size_t n) {
  a = OrEmpty(a);
  b = OrEmpty(b);
  for (size_t i = 0; i < n; ++i) {
    if (a[i] == b[i]) {  // the same character is the same in any case
      if (!a[i]) break;
      continue;
    }
    WCHAR ua = KelToUpper(a[i]);
    WCHAR ub = KelToUpper(b[i]);
    if (ua != ub) return ua < ub ? -1 : 1;
  }
  return 0;
}

int _wcsicmp(const WCHAR* a, const WCHAR* b) { return _wcsnicmp(a, b, std::numeric_limits<size_t>::max()); }

const WCHAR* wcschr(const WCHAR* s, WCHAR c) {
  if (!s) return nullptr;
  for (;; ++s) {
    if (*s == c) return s;
    if (!*s) return nullptr;
  }
}
WCHAR* wcschr(WCHAR* s, WCHAR c) { return const_cast<WCHAR*>(wcschr(static_cast<const WCHAR*>(s), c)); }

const WCHAR* wcsrchr(const WCHAR* s, WCHAR c) {
  if (!s) return nullptr;
  const WCHAR* found = nullptr;
  for (;; ++s) {
    if (*s == c) found = s;
    if (!*s) return found;
  }
}
WCHAR* wcsrchr(WCHAR* s, WCHAR c) { return const_cast<WCHAR*>(wcsrchr(static_cast<const WCHAR*>(s), c)); }

const WCHAR* wcsstr(const WCHAR* s, const WCHAR* find) {
  if (!s) return nullptr;
  size_t n = wcslen(find);
  if (n == 0) return s;
  for (; *s; ++s)
    if (*s == find[0] && wcsncmp(s, find, n) == 0) return s;
  return nullptr;
}
WCHAR* wcsstr(WCHAR* s, const WCHAR* find) { return const_cast<WCHAR*>(wcsstr(static_cast<const WCHAR*>(s), find)); }

long wcstol(const WCHAR* s, WCHAR** end, int base) {
  constexpr uint64_t kMax = std::numeric_limits<int32_t>::max();
  // A negative value may reach one further than a positive one.
  Parsed r = ParseNumber(s, end, base, kMax + 1);
  if (!r.negative) return static_cast<long>(r.magnitude > kMax ? kMax : r.magnitude);
  return -static_cast<long>(r.magnitude);
}

unsigned long wcstoul(const WCHAR* s, WCHAR** end, int base) {
  constexpr uint64_t kMax = std::numeric_limits<uint32_t>::max();
  Parsed r = ParseNumber(s, end, base, kMax);
  if (r.overflow) return kMax;
  // As in C, a minus sign negates in the unsigned range.
  return r.negative ? static_cast<uint32_t>(0u - static_cast<uint32_t>(r.magnitude)) : r.magnitude;
}

int _wtoi(const WCHAR* s) { return static_cast<int>(wcstol(s, nullptr, 10)); }

int lstrlenW(LPCWSTR s) { return static_cast<int>(wcsnlen(s, kMaxCch)); }
int lstrcmpW(LPCWSTR a, LPCWSTR b) { return wcscmp(a, b); }
int lstrcmpiW(LPCWSTR a, LPCWSTR b) { return _wcsicmp(a, b); }

LPWSTR lstrcpynW(LPWSTR dst, LPCWSTR src, int cch) {
  if (!dst || cch <= 0) return nullptr;
  StringCchCopyW(dst, static_cast<size_t>(cch), OrEmpty(src));
  return dst;
}

// --- case ----------------------------------------------------------------------------------

WCHAR KelToUpper(WCHAR c) {
  if (c < 0x80) return c >= u'a' && c <= u'z' ? static_cast<WCHAR>(c - 32) : c;
  for (const CaseRow& r : kCaseRows) {
    if (r.map == Map::ToLowerOnly) continue;
    WCHAR upper = static_cast<WCHAR>(c - r.delta);
    if (r.map == Map::ToUpperOnly ? upper == r.first : InRow(r, upper)) return upper;
  }
  return c;
}

WCHAR KelToLower(WCHAR c) {
  if (c < 0x80) return c >= u'A' && c <= u'Z' ? static_cast<WCHAR>(c + 32) : c;
  for (const CaseRow& r : kCaseRows)
    if (r.map != Map::ToUpperOnly && InRow(r, c)) return static_cast<WCHAR>(c + r.delta);
  return c;
}

LPWSTR CharUpperW(LPWSTR s) {
  for (WCHAR* p = s; p && *p; ++p) *p = KelToUpper(*p);
  return s;
}

LPWSTR CharLowerW(LPWSTR s) {
  for (WCHAR* p = s; p && *p; ++p) *p = KelToLower(*p);
  return s;
}

DWORD CharUpperBuffW(LPWSTR s, DWORD length) {
  if (!s) return 0;
  for (DWORD i = 0; i < length; ++i) s[i] = KelToUpper(s[i]);
  return length;
}

DWORD CharLowerBuffW(LPWSTR s, DWORD length) {
  if (!s) return 0;
  for (DWORD i = 0; i < length; ++i) s[i] = KelToLower(s[i]);
  return length;
}

BOOL IsCharAlphaW(WCHAR c) { return KelToUpper(c) != c || KelToLower(c) != c || IsUncasedLetter(c); }

BOOL IsCharAlphaNumericW(WCHAR c) { return (c >= u'0' && c <= u'9') || IsCharAlphaW(c); }

// --- bounded copies ------------------------------------------------------------------------

HRESULT StringCchCopyNW(LPWSTR dst, size_t cch, LPCWSTR src, size_t maxCopy) {
  if (!dst || cch == 0 || cch > kMaxCch) return E_INVALIDARG;
  if (!src) {
    dst[0] = 0;
    return E_INVALIDARG;
  }
  size_t n = 0;
  while (n < maxCopy && src[n] && n + 1 < cch) {
    dst[n] = src[n];
    ++n;
  }
  dst[n] = 0;
  bool cut = n < maxCopy && src[n];
  return cut ? STRSAFE_E_INSUFFICIENT_BUFFER : S_OK;
}

HRESULT StringCchCopyW(LPWSTR dst, size_t cch, LPCWSTR src) {
  return StringCchCopyNW(dst, cch, src, std::numeric_limits<size_t>::max());
}

HRESULT StringCchCatW(LPWSTR dst, size_t cch, LPCWSTR src) {
  if (!dst || cch == 0 || cch > kMaxCch) return E_INVALIDARG;
  size_t used = wcsnlen(dst, cch);
  // A destination that is not terminated within its size is left alone.
  if (used == cch) return E_INVALIDARG;
  if (!src) return E_INVALIDARG;
  return StringCchCopyW(dst + used, cch - used, src);
}

HRESULT StringCchLengthW(LPCWSTR s, size_t max, size_t* length) {
  size_t n = s && max <= kMaxCch ? wcsnlen(s, max) : max;
  bool ok = s && max <= kMaxCch && n < max;
  if (length) *length = ok ? n : 0;
  return ok ? S_OK : E_INVALIDARG;
}
