// The links and buttons of a page in document order, the one that has the focus, and the
// "focus" pseudo-class that shows it: the layout engine has no focus of its own, so the control
// sets and clears the class itself for the page's ":focus" styles.
#pragma once

#include <litehtml.h>

#include <string>
#include <vector>

#include <plat/types.h>

namespace kel::html {

struct FocusTarget {
  litehtml::element::ptr element;
  bool link = false;    // a link; otherwise a button outside any link, which has no target
  std::string href;     // as the page wrote it (UTF-8)
  RECT box{};           // in page coordinates, set after every layout
};

class FocusList {
 public:
  // The page's links (a with href) and buttons (input of type button, submit or reset that no
  // link holds), in document order. Clears the focus.
  void Collect(const litehtml::element::ptr& root);
  void Clear();
  // The boxes of every target after a layout: the union of its own and its descendants' boxes.
  void MeasureBoxes();

  const std::vector<FocusTarget>& Targets() const { return targets_; }
  int Focused() const { return focused_; }
  const FocusTarget* Current() const { return focused_ >= 0 ? &targets_[focused_] : nullptr; }
  // Moves the focus (-1: none) and restyles what the change touches; true when a style changed,
  // so the page needs a new layout.
  bool SetFocused(int index, litehtml::document& doc);
  // The first target after (step 1) or before (step -1) index from whose box some part lies
  // between top and bottom; -1 when there is none. index may be -1 (before the first) or the
  // count (after the last).
  int NextInView(int index, int step, int top, int bottom) const;
  // Whether some part of the target's box lies between top and bottom.
  bool InView(int index, int top, int bottom) const;

 private:
  std::vector<FocusTarget> targets_;
  int focused_ = -1;
};

}  // namespace kel::html
