// The HTML control's page source before it is parsed: the pieces a program sends, and the cut
// that keeps a hostile page from nesting deeper than the parser can take.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kel::html {

// Most bytes of HTML (UTF-8) a page keeps; the rest of a longer page is cut.
inline constexpr size_t kMaxSourceBytes = 1u << 20;
// Most bytes of style sheets a page keeps.
inline constexpr size_t kMaxStyleBytes = 256u << 10;
// Deepest nesting the tag scan lets through to the parser.
inline constexpr int kMaxScanDepth = 192;

// Appends text to out, at most up to limit bytes in all, cutting only between characters.
// Returns false when something was cut.
bool AppendBounded(std::string* out, std::string_view text, size_t limit);

// The text with "&", "<", ">" and the quotes written as character references, so that it shows
// literally wherever it lands (between tags or inside an attribute's quotes).
std::string EscapeText(std::string_view text);

// What the scan saw of a page.
struct NestingScan {
  std::string html;     // the page with the start tags beyond the limit taken out
  int deepest = 0;      // the deepest nesting the scan counted in what it kept
  size_t dropped = 0;   // start tags taken out
};

// Follows the page's tags the way a browser's tree builder opens and closes elements (implied
// ends, scopes, the formatting elements it re-opens), counting on the safe side, and drops every
// start tag that would nest deeper than maxDepth. The parser's tree is then never much deeper
// than maxDepth, so that neither it nor the layout works over runaway nesting. Doctypes are
// left out: the page is always laid out in the parser's quirks mode.
NestingScan CapNesting(std::string_view html, int maxDepth);

}  // namespace kel::html
