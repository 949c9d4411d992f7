// Style sheets as the layout engine can take them. Its selector matching retries every way an
// element's ancestors could match a selector, so the cost grows as the tree's depth to the power
// of a selector's combinators: a page keeps only selectors it can match quickly.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kel::html {

// Most selectors one page keeps over all its style sheets.
inline constexpr int kMaxSelectors = 200;
// Most combinators (descendant, ">", "+", "~") in one selector.
inline constexpr int kMaxCombinators = 1;

// What the style sheets of one page have used up.
struct CssBudget {
  size_t bytes = 0;
  int selectors = 0;
};

// The rules of css the engine can take quickly, written out again: comments and @-rules other
// than @media dropped, @media one level deep, selectors with too many combinators or with
// functional pseudo-classes dropped, declarations that make floats, inline blocks, table parts
// or positioned boxes dropped, no '<' (so the text never ends the element that holds it), and
// the budget's totals respected. Appends to out.
void GuardCss(std::string_view css, CssBudget* budget, std::string* out);

// A style attribute's declarations, bounded in length and bracket depth and filtered as rules
// are; empty when refused.
std::string GuardDeclarations(std::string_view declarations);

}  // namespace kel::html
