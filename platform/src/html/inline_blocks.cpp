// Inline elements around block boxes lose their own background, so that the blocks show theirs.
#include "html/inline_blocks.h"

#include <string>
#include <unordered_set>

#include "html/tree_walk.h"

namespace kel::html {

namespace {

bool IsBlockLevel(litehtml::style_display d) {
  return d == litehtml::display_block || d == litehtml::display_list_item || d == litehtml::display_table;
}

bool HoldsBlock(const litehtml::element::ptr& el) {
  for (size_t i = 0; i < el->get_children_count(); ++i) {
    litehtml::element::ptr child = el->get_child(static_cast<int>(i));
    // A break is laid out as a block but is only the end of a line of the inline element.
    if (child && !child->is_break() && IsBlockLevel(child->get_display())) return true;
  }
  return false;
}

}  // namespace

void ClearBackgroundsAroundBlocks(const litehtml::element::ptr& root) {
  if (!root) return;
  std::unordered_set<const litehtml::element*> cleared;
  Walk(root, [&cleared](const litehtml::element::ptr& el) {
    if (el->get_display() != litehtml::display_inline || !HoldsBlock(el)) return true;
    // The style attribute is read again whenever the element is restyled (a focus change), so
    // the override lasts.
    std::string style = el->get_attr("style", "");
    style += ";background-color:transparent;background-image:none";
    el->set_attr("style", style.c_str());
    cleared.insert(el.get());
    return true;
  });
  // Restyling an element restyles everything below it: once from each outermost one keeps the
  // work linear however deep such elements nest.
  if (cleared.empty()) return;
  Walk(root, [&cleared](const litehtml::element::ptr& el) {
    if (!cleared.count(el.get())) return true;
    el->parse_styles(true);
    return false;
  });
}

}  // namespace kel::html
