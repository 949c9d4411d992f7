// UTF-8 decoding shared by the code-page conversions and the formatter's narrow-text arguments.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kel::text {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point from s[pos..len) and advances pos past it. An ill-formed sequence
// (overlong, surrogate, beyond U+10FFFF, cut short) gives U+FFFD for its longest valid start,
// so the next sequence is never swallowed.
char32_t DecodeUtf8(const unsigned char* s, size_t len, size_t& pos);

}  // namespace kel::text
