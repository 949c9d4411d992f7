// The page as the layout engine gets it: parsed once here, then written out again as plain,
// well-formed markup within fixed bounds, so that the engine's own parse has nothing to repair.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kel::html {

// Deepest element nesting the layout gets; deeper elements give up their tags, not their text.
inline constexpr int kMaxTreeDepth = 96;
// Most tables nested in one another; deeper ones give up their tags, not their text. The layout
// measures every cell before it places it, so each level of nesting multiplies the work.
inline constexpr int kMaxTableNesting = 4;
// Most elements a page keeps; later ones give up their tags, not their text.
inline constexpr size_t kMaxElements = 5000;
// Most characters of text a page keeps (each word becomes a box of its own).
inline constexpr size_t kMaxTextBytes = 128u << 10;

struct CleanPage {
  std::string html;
  int depth = 0;        // the deepest element written
  size_t elements = 0;  // elements written
  bool cut = false;     // something was left out to keep the bounds
};

// Parses html and writes it out again with the control's style sheets first in its head, each
// sheet read on its own. Scripts, templates, comments and svg or math content are left out; only attributes with
// plain names are kept; spans of table cells are kept small.
CleanPage CleanMarkup(std::string_view html, const std::vector<std::string>& sheets);


}  // namespace kel::html
