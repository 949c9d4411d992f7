// Visiting the elements of a laid-out page without recursion, so that no depth of nesting can
// exhaust the stack.
#pragma once

#include <litehtml.h>

#include <utility>
#include <vector>

namespace kel::html {

// Visits el and every element below it, in document order: fn returns false to skip what lies
// below an element.
template <class Fn>
void Walk(const litehtml::element::ptr& el, Fn fn) {
  std::vector<std::pair<litehtml::element::ptr, size_t>> stack;
  if (!fn(el)) return;
  stack.emplace_back(el, 0);
  while (!stack.empty()) {
    auto& [node, next] = stack.back();
    if (next >= node->get_children_count()) {
      stack.pop_back();
      continue;
    }
    litehtml::element::ptr child = node->get_child(static_cast<int>(next++));
    if (child && fn(child)) stack.emplace_back(child, 0);
  }
}

}  // namespace kel::html
