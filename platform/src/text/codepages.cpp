// Conversions between UTF-16 and narrow text: UTF-8, and Latin-1 as the phone's ANSI code page.
#include <climits>
#include <cstring>

#include <plat/text.h>

#include "text/utf8.h"

namespace kel::text {

// Needs pos < len and moves pos by at least one byte, so a caller's loop ends. A byte that does
// not fit is not consumed but decoded next as a lead: E2 28 gives the replacement character and
// then "(".
char32_t DecodeUtf8(const unsigned char* s, size_t len, size_t& pos) {
  unsigned char lead = s[pos++];
  if (lead < 0x80) return lead;
  int follow = 0;
  char32_t cp = 0;
  // The allowed range of the second byte rules out overlong forms, surrogates and values past
  // U+10FFFF; later bytes are always 80..BF.
  unsigned char lo = 0x80, hi = 0xBF;
  // C0 and C1 are left out because they could only begin overlong forms.
  if (lead >= 0xC2 && lead <= 0xDF) {
    follow = 1;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    follow = 2;
    cp = lead & 0x0F;
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    follow = 3;
    cp = lead & 0x07;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
  } else {
    return kReplacement;
  }
  for (int i = 0; i < follow; ++i) {
    if (pos >= len || s[pos] < lo || s[pos] > hi) return kReplacement;
    cp = (cp << 6) | (s[pos++] & 0x3F);
    lo = 0x80;
    hi = 0xBF;
  }
  return cp;
}

}  // namespace kel::text

namespace {

using kel::text::kReplacement;

// Stores what fits and counts everything, so one pass serves both the size query and the copy.
template <class T>
struct Sink {
  T* dst;
  size_t cap;
  size_t count = 0;
  void Put(char32_t v) {
    // With cap 0 nothing is stored, so a size query may pass a null destination.
    if (count < cap) dst[count] = static_cast<T>(v);
    ++count;
  }
};

// The platform's rule: a size query returns the size needed, a destination too small gives 0.
int Result(size_t needed, int dstLen) {
  if (needed > INT_MAX) return 0;
  // What fitted has already been written by then, so after a 0 the destination may hold a cut text
  // without a terminator.
  if (dstLen != 0 && needed > static_cast<size_t>(dstLen)) return 0;
  return static_cast<int>(needed);
}

bool BadArguments(UINT codePage, const void* src, int srcLen, const void* dst, int dstLen) {
  // A source length of -1 means zero-terminated text; an explicit length must be positive.
  return (codePage != CP_ACP && codePage != CP_UTF8) || !src || srcLen == 0 || srcLen < -1 || dstLen < 0 ||
         (dstLen > 0 && !dst);
}

void PutUtf8(Sink<char>& out, char32_t cp) {
  if (cp < 0x80) {
    out.Put(cp);
  } else if (cp < 0x800) {
    out.Put(0xC0 | (cp >> 6));
    out.Put(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // U+20AC becomes E2 82 AC: the top 4 bits, then two groups of 6.
    out.Put(0xE0 | (cp >> 12));
    out.Put(0x80 | ((cp >> 6) & 0x3F));
    out.Put(0x80 | (cp & 0x3F));
  } else {
    out.Put(0xF0 | (cp >> 18));
    out.Put(0x80 | ((cp >> 12) & 0x3F));
    out.Put(0x80 | ((cp >> 6) & 0x3F));
    out.Put(0x80 | (cp & 0x3F));
  }
}

bool IsHigh(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD flags, const char* src, int srcLen, WCHAR* dst, int dstLen) {
  if (BadArguments(codePage, src, srcLen, dst, dstLen)) return 0;
  // With -1 the terminator is converted and counted like any character; with an explicit length
  // none is added.
  size_t len = srcLen == -1 ? std::strlen(src) + 1 : static_cast<size_t>(srcLen);
  const auto* bytes = reinterpret_cast<const unsigned char*>(src);
  Sink<WCHAR> out{dst, static_cast<size_t>(dstLen)};
  for (size_t pos = 0; pos < len;) {
    char32_t cp = codePage == CP_UTF8 ? kel::text::DecodeUtf8(bytes, len, pos) : bytes[pos++];
    if (cp >= 0x10000) {
      // U+1F600 less 0x10000 is 0xF600, whose upper bits 0x3D and lower ten bits 0x200 give D83D
      // DE00.
      out.Put(0xD800 + ((cp - 0x10000) >> 10));
      out.Put(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out.Put(cp);
    }
  }
  return Result(out.count, dstLen);
}

int WideCharToMultiByte(UINT codePage, DWORD flags, const WCHAR* src, int srcLen, char* dst, int dstLen,
                        const char* defaultChar, BOOL* usedDefault) {
  // Cleared before the argument check, so a refused call also leaves it FALSE.
  if (usedDefault) *usedDefault = FALSE;
  if (BadArguments(codePage, src, srcLen, dst, dstLen)) return 0;
  size_t len = srcLen == -1 ? wcslen(src) + 1 : static_cast<size_t>(srcLen);
  char fallback = defaultChar && *defaultChar ? *defaultChar : '?';
  bool replaced = false;
  Sink<char> out{dst, static_cast<size_t>(dstLen)};
  for (size_t i = 0; i < len; ++i) {
    char32_t cp = src[i];
    bool half = false;
    if (IsHigh(cp) && i + 1 < len && IsLow(src[i + 1])) {
      // The inner ++i consumes the low half, so the loop does not meet it again: D83D DE00 joins
      // back to U+1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (src[++i] - 0xDC00u);
    } else if (IsHigh(cp) || IsLow(cp)) {
      cp = kReplacement;  // half a pair is no character
      // This mark tells a broken pair from a replacement character already in the source, which
      // UTF-8 can carry and which does not count as replaced.
      half = true;
    }
    if (codePage == CP_UTF8) {
      PutUtf8(out, cp);
      replaced = replaced || half;
    } else if (cp <= 0xFF) {
      // In the ANSI code page, values up to FF are their own byte.
      out.Put(cp);
    } else {
      out.Put(static_cast<unsigned char>(fallback));
      replaced = true;
    }
  }
  // Set from the whole source, so a size query reports replacements too.
  if (usedDefault) *usedDefault = replaced;
  return Result(out.count, dstLen);
}
