// One HTML control ("DISPLAYCLASS"): the page it is given in pieces, the laid-out document, the
// link focus and the scroll position, and what it does with each message.
#pragma once

#include <litehtml.h>

#include <string>
#include <vector>

#include "html/container.h"
#include "html/focus.h"
#include <plat/user.h>

namespace kel::html {

// What the control knows of its page, for the tests' probe.
struct PageStats {
  size_t sourceBytes = 0;  // HTML kept of what was sent
  bool sourceCut = false;  // more was sent than a page keeps
  size_t droppedTags = 0;  // start tags the nesting cut took out
  int scanDepth = 0;       // the deepest nesting the cut counted
  int treeDepth = 0;       // the deepest element the layout got
  size_t elements = 0;     // elements the layout got
};

class HtmlControl {
 public:
  explicit HtmlControl(HWND hwnd);
  ~HtmlControl();
  HtmlControl(const HtmlControl&) = delete;
  HtmlControl& operator=(const HtmlControl&) = delete;

  // Every message but WM_CREATE and WM_DESTROY. Sending a notification is the last thing a
  // message does: the parent may destroy the control meanwhile.
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);

  // --- for the probe ---
  litehtml::document* Document() const { return doc_.get(); }
  const FocusList& Focus() const { return focus_; }
  const Container& Page() const { return container_; }
  const PageStats& Stats() const { return stats_; }
  int Scroll() const { return scroll_; }
  // Where the page is drawn in the window (inside the border of WS_BORDER).
  RECT View() const;

 private:
  void Clear();
  void AddText(LPCWSTR text, bool plain);
  // Parses and lays out what was sent, then focuses the first link in view.
  void Build();
  // Lays the page out at the view's width, keeping the page and its focus.
  void Layout();
  void ClampScroll();
  void ScrollIntoView(int target);
  void Focus(int target);
  void Key(UINT vk);
  void Paint();
  // Sends WM_NOTIFY to the parent.
  void Notify(UINT code, const std::u16string& target);

  HWND hwnd_;
  litehtml::context context_;
  Container container_;
  litehtml::document::ptr doc_;  // after the context and container it uses
  FocusList focus_;              // holds elements of doc_
  std::string source_;
  std::vector<std::string> styles_;  // the style sheets, each as sent
  size_t styleBytes_ = 0;
  PageStats stats_;
  int scroll_ = 0;
};

// The window procedure of "DISPLAYCLASS".
LRESULT CALLBACK HtmlControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace kel::html
