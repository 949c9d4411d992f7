// The tests' view into an HTML control.
#include <kel/html_probe.h>

#include <vector>

#include "core/device_core.h"
#include "html/html_control.h"
#include "html/html_controls.h"

namespace kel {

namespace {

// The text below root in document order as it reads: blocks and line breaks apart, runs of
// blanks as one.
void CollectText(const litehtml::element::ptr& root, std::string* text) {
  // A stack of its own instead of recursion keeps a deeply nested page from using up the call
  // stack.
  std::vector<litehtml::element::ptr> stack{root};
  auto add = [text](char c) {
    bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
    // A blank at the very start or after another blank is dropped, across elements too: "a "
    // followed by " b" reads "a b".
    if (blank && (text->empty() || text->back() == ' ')) return;
    *text += blank ? ' ' : c;
  };
  while (!stack.empty()) {
    litehtml::element::ptr el = stack.back();
    stack.pop_back();
    litehtml::style_display display = el ? el->get_display() : litehtml::display_none;
    // A null element counts as not displayed, so it is never dereferenced. A hidden element is
    // skipped with everything below it.
    if (display == litehtml::display_none || el->get_visibility() != litehtml::visibility_visible) continue;
    if (display != litehtml::display_inline && display != litehtml::display_inline_text &&
        display != litehtml::display_inline_block)
      add(' ');
    size_t n = el->get_children_count();
    if (n == 0) {
      std::string piece;
      el->get_text(piece);
      if (piece == "\u200B") continue;  // what holds up an empty line shows nothing
      for (char c : piece) add(c);
      continue;
    }
    // Children are pushed last to first, so the first one is popped next and the text comes out in
    // document order.
    for (size_t k = n; k-- > 0;) stack.push_back(el->get_child(static_cast<int>(k)));
  }
  while (!text->empty() && text->back() == ' ') text->pop_back();
  if (!text->empty() && text->front() == ' ') text->erase(0, 1);
}

}  // namespace

bool ProbeHtmlControl(HWND hwnd, HtmlControlProbe* probe) {
  DeviceCore* core = CorePtr();
  // The table is read directly, not through ControlsOf, so that probing never creates it.
  html::HtmlControl* control = core && core->html ? core->html->Find(hwnd) : nullptr;
  if (!control || !probe) return false;
  *probe = {};
  const html::PageStats& stats = control->Stats();
  probe->sourceBytes = stats.sourceBytes;
  probe->sourceCut = stats.sourceCut;
  probe->droppedTags = stats.droppedTags;
  probe->scanDepth = stats.scanDepth;
  probe->treeDepth = stats.treeDepth;
  probe->elements = stats.elements;
  probe->images = control->Page().Images().Loaded();
  probe->measures = control->Page().Measures();
  probe->view = control->View();
  probe->scroll = control->Scroll();
  if (litehtml::document* doc = control->Document()) {
    probe->laidOut = true;
    probe->pageWidth = doc->width();
    probe->pageHeight = doc->height();
    CollectText(doc->root(), &probe->text);
  }
  const html::FocusList& focus = control->Focus();
  // Each target adds one entry, buttons included, so the focused index below fits this list.
  for (const html::FocusTarget& t : focus.Targets()) probe->targets.push_back(t.href);
  probe->focused = focus.Focused();
  if (const html::FocusTarget* t = focus.Current()) {
    probe->focusBox = t->box;
    // The box moves from page to window coordinates: a top of 120 at scroll 100, with the view's
    // top at 1, becomes 21.
    OffsetRect(&probe->focusBox, probe->view.left, probe->view.top - probe->scroll);
  }
  return true;
}

}  // namespace kel
