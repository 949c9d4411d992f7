// Finding a page's links and buttons, and moving the focus between them.
#include "html/focus.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "html/tree_walk.h"

namespace kel::html {

namespace {

// Builds the list of links and buttons from the element tree and keeps one index into it as the
// focus. Collect fills the list, MeasureBoxes then gives the targets their places on the page, and
// InView and NextInView read those boxes, so they find nothing until a layout has been measured.
// SetFocused moves the pseudo-class from the old target to the new one. An index holds until the
// next Collect or Clear.
constexpr const char* kFocusClass = "focus";

bool IsTag(const litehtml::element::ptr& el, std::string_view name) {
  const char* tag = el->get_tagName();
  return tag && name == tag;
}

bool IsButton(const litehtml::element::ptr& el) {
  if (!IsTag(el, "input")) return false;
  std::string type = el->get_attr("type", "");
  for (char& c : type)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return type == "button" || type == "submit" || type == "reset";
}

}  // namespace

void FocusList::Collect(const litehtml::element::ptr& root) {
  Clear();
  if (!root) return;
  Walk(root, [this](const litehtml::element::ptr& el) {
    if (IsTag(el, "a") && el->get_attr("href")) {
      targets_.push_back({el, true, el->get_attr("href"), {}});
      return false;  // a button inside a link is the link
    }
    if (IsButton(el)) {
      targets_.push_back({el, false, {}, {}});
      return false;
    }
    return true;
  });
}

void FocusList::Clear() {
  targets_.clear();
  focused_ = -1;
}

void FocusList::MeasureBoxes() {
  for (FocusTarget& t : targets_) {
    // The union starts inside out, so left stays above right when no visible part has a size.
    // Parts at x 10, width 20 and x 25, width 30 give 10 to 55.
    long long left = LLONG_MAX, top = LLONG_MAX, right = LLONG_MIN, bottom = LLONG_MIN;
    Walk(t.element, [&](const litehtml::element::ptr& el) {
      if (!el->is_visible()) return false;
      litehtml::position p = el->get_placement();
      if (p.width > 0 && p.height > 0) {
        left = std::min<long long>(left, p.x);
        top = std::min<long long>(top, p.y);
        right = std::max<long long>(right, static_cast<long long>(p.x) + p.width);
        bottom = std::max<long long>(bottom, static_cast<long long>(p.y) + p.height);
      }
      return true;
    });
    if (left > right) {
      t.box = {};
      continue;
    }
    // Half the int range at either end keeps a box's width and height within INT_MAX when they are
    // computed as differences.
    auto clampTo = [](long long v) { return static_cast<LONG>(std::clamp<long long>(v, INT_MIN / 2, INT_MAX / 2)); };
    t.box = {clampTo(left), clampTo(top), clampTo(right), clampTo(bottom)};
  }
}

bool FocusList::SetFocused(int index, litehtml::document& doc) {
  if (index < -1 || index >= static_cast<int>(targets_.size())) index = -1;
  if (index == focused_) return false;
  bool changed = false;
  auto mark = [&changed](const litehtml::element::ptr& el, bool on) { changed |= el->set_pseudo_class(kFocusClass, on); };
  if (focused_ >= 0) mark(targets_[focused_].element, false);
  focused_ = index;
  if (focused_ >= 0) mark(targets_[focused_].element, true);
  litehtml::position::vector redraw;
  // The redraw boxes go unused, because a true result makes the caller lay out the page again.
  return changed && doc.root() && doc.root()->find_styles_changes(redraw, 0, 0);
}

bool FocusList::InView(int index, int top, int bottom) const {
  if (index < 0 || index >= static_cast<int>(targets_.size())) return false;
  const RECT& b = targets_[index].box;
  // Touching is not enough: a box from 0 to 20 is outside a view that starts at 20.
  return b.bottom > b.top && b.top < bottom && b.bottom > top;
}

int FocusList::NextInView(int index, int step, int top, int bottom) const {
  for (int k = index + step; k >= 0 && k < static_cast<int>(targets_.size()); k += step)
    if (InView(k, top, bottom)) return k;
  return -1;
}

}  // namespace kel::html
