// UTF-16 text helpers of the phone's runtime. Every helper that writes is bounded by the size of
// its destination: array destinations are bounded automatically, pointer destinations take the
// size in code units. Nothing here ever writes past the destination; a result that does not fit
// is cut and still zero-terminated.
#pragma once

#include <initializer_list>
#include <plat/types.h>

// --- lengths, comparisons, case -------------------------------------------------------------

size_t wcslen(const WCHAR* s);
size_t wcsnlen(const WCHAR* s, size_t max);
int wcscmp(const WCHAR* a, const WCHAR* b);
int wcsncmp(const WCHAR* a, const WCHAR* b, size_t n);
int _wcsicmp(const WCHAR* a, const WCHAR* b);
int _wcsnicmp(const WCHAR* a, const WCHAR* b, size_t n);
const WCHAR* wcschr(const WCHAR* s, WCHAR c);
WCHAR* wcschr(WCHAR* s, WCHAR c);
const WCHAR* wcsrchr(const WCHAR* s, WCHAR c);
WCHAR* wcsrchr(WCHAR* s, WCHAR c);
const WCHAR* wcsstr(const WCHAR* s, const WCHAR* find);
WCHAR* wcsstr(WCHAR* s, const WCHAR* find);
int _wtoi(const WCHAR* s);
long wcstol(const WCHAR* s, WCHAR** end, int base);
unsigned long wcstoul(const WCHAR* s, WCHAR** end, int base);

int lstrlenW(LPCWSTR s);
int lstrcmpW(LPCWSTR a, LPCWSTR b);
int lstrcmpiW(LPCWSTR a, LPCWSTR b);
// Copies at most cch - 1 code units and always terminates (cch > 0).
LPWSTR lstrcpynW(LPWSTR dst, LPCWSTR src, int cch);

// Case mapping for the scripts the phone's fonts cover (Latin, Greek, Cyrillic).
WCHAR KelToUpper(WCHAR c);
WCHAR KelToLower(WCHAR c);
LPWSTR CharUpperW(LPWSTR s);  // in place
LPWSTR CharLowerW(LPWSTR s);  // in place
// The first length code units in place, zeros included; returns how many were mapped.
DWORD CharUpperBuffW(LPWSTR s, DWORD length);
DWORD CharLowerBuffW(LPWSTR s, DWORD length);
BOOL IsCharAlphaW(WCHAR c);
BOOL IsCharAlphaNumericW(WCHAR c);

// --- bounded copies ------------------------------------------------------------------------

HRESULT StringCchCopyW(LPWSTR dst, size_t cch, LPCWSTR src);
HRESULT StringCchCopyNW(LPWSTR dst, size_t cch, LPCWSTR src, size_t maxCopy);
HRESULT StringCchCatW(LPWSTR dst, size_t cch, LPCWSTR src);
HRESULT StringCchLengthW(LPCWSTR s, size_t max, size_t* length);

template <size_t N>
WCHAR* wcscpy(WCHAR (&dst)[N], const WCHAR* src) {
  StringCchCopyW(dst, N, src);
  return dst;
}
template <size_t N>
WCHAR* wcscat(WCHAR (&dst)[N], const WCHAR* src) {
  StringCchCatW(dst, N, src);
  return dst;
}
// Copies at most n code units, always terminated within the array (unlike the C function, never
// leaves the destination unterminated).
template <size_t N>
WCHAR* wcsncpy(WCHAR (&dst)[N], const WCHAR* src, size_t n) {
  StringCchCopyNW(dst, N, src, n);
  return dst;
}

// --- formatting ----------------------------------------------------------------------------
//
// The phone's formatter: %s (UTF-16 text), %S and %hs (narrow text), %c, %d, %i, %u, %x, %X,
// %f, %p and %%, with the flags '-', '0', '+', ' ', widths and precisions, '*' included.
// Arguments are checked by type: a number given for %s prints "(null)", a missing argument
// prints nothing.

struct KelFormatArg {
  enum Kind : uint8_t { Int, UInt, Double, WideText, NarrowText, Char } kind;
  union {
    int64_t i;
    uint64_t u;
    double d;
    const WCHAR* ws;
    const char* ns;
    WCHAR c;
  };
  KelFormatArg(char16_t v) : kind(Char), c(v) {}
  KelFormatArg(char v) : kind(Int), i(v) {}
  KelFormatArg(bool v) : kind(Int), i(v) {}
  template <class I, std::enable_if_t<std::is_integral_v<I> && std::is_signed_v<I>, int> = 0>
  KelFormatArg(I v) : kind(Int), i(v) {}
  template <class I, std::enable_if_t<std::is_integral_v<I> && std::is_unsigned_v<I> &&
                                          !std::is_same_v<I, char16_t> && !std::is_same_v<I, bool>,
                                      int> = 0>
  KelFormatArg(I v) : kind(UInt), u(v) {}
  template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
  KelFormatArg(E v) : kind(Int), i(static_cast<int64_t>(v)) {}
  KelFormatArg(double v) : kind(Double), d(v) {}
  KelFormatArg(float v) : kind(Double), d(v) {}
  KelFormatArg(const WCHAR* v) : kind(WideText), ws(v) {}
  KelFormatArg(const char* v) : kind(NarrowText), ns(v) {}
  template <class Tag>
  KelFormatArg(KelHandle<Tag> h) : kind(UInt), u(h.value) {}
  KelFormatArg(const void* p) : kind(UInt), u(reinterpret_cast<uintptr_t>(p)) {}
};

// Formats into dst (cch code units including the terminator). Returns the number of code units
// written without the terminator; -1 when the text had to be cut.
int KelFormat(WCHAR* dst, size_t cch, const WCHAR* fmt, std::initializer_list<KelFormatArg> args);

template <class... A>
int wnsprintfW(WCHAR* dst, int cch, const WCHAR* fmt, A... args) {
  return cch > 0 ? KelFormat(dst, static_cast<size_t>(cch), fmt, {KelFormatArg(args)...}) : -1;
}
// The phone's wsprintfW: the destination must be an array, which bounds it.
template <size_t N, class... A>
int wsprintfW(WCHAR (&dst)[N], const WCHAR* fmt, A... args) {
  int n = KelFormat(dst, N, fmt, {KelFormatArg(args)...});
  return n < 0 ? static_cast<int>(wcslen(dst)) : n;
}
template <size_t N, class... A>
int swprintf(WCHAR (&dst)[N], const WCHAR* fmt, A... args) {
  return wsprintfW(dst, fmt, args...);
}
template <class... A>
HRESULT StringCchPrintfW(WCHAR* dst, size_t cch, const WCHAR* fmt, A... args) {
  if (cch == 0) return E_INVALIDARG;
  return KelFormat(dst, cch, fmt, {KelFormatArg(args)...}) < 0 ? STRSAFE_E_INSUFFICIENT_BUFFER : S_OK;
}

// --- code pages ----------------------------------------------------------------------------

#define CP_ACP 0
#define CP_UTF8 65001
// UTF-8 (or, for CP_ACP, Latin-1) to UTF-16 and back, with the platform's counting rules:
// a length of -1 includes the terminator; a destination size of 0 asks for the size needed.
int MultiByteToWideChar(UINT codePage, DWORD flags, const char* src, int srcLen, WCHAR* dst, int dstLen);
int WideCharToMultiByte(UINT codePage, DWORD flags, const WCHAR* src, int srcLen, char* dst, int dstLen,
                        const char* defaultChar, BOOL* usedDefault);
