// One HTML control ("DISPLAYCLASS"): the page it is given in pieces, the laid-out document, the
// link focus and the scroll position, and what it does with each message.
#pragma once

#include <litehtml.h>

#include <optional>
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

// What a view of a page is drawn from besides the page itself.
struct ViewState {
  RECT view{};
  int scroll = 0;
  int focused = -1;
  bool clearType = false;
  COLORREF window = 0;  // the system's window colour, the canvas of a page without one
  bool operator==(const ViewState& o) const {
    return EqualRect(&view, &o.view) && scroll == o.scroll && focused == o.focused && clearType == o.clearType &&
           window == o.window;
  }
};

// The view of a page as last drawn, of the control's client size.
struct Picture {
  Owned<HDC> dc;
  Owned<HBITMAP> bitmap;  // selected into dc while the picture lives
  HGDIOBJ old{};
  int width = 0;
  int height = 0;
  bool stale = true;  // the page, its layout, its focus or its scroll changed since
  ViewState drawn;    // as it was drawn
  ~Picture() {
    if (old && dc && CorePtr()) SelectObject(dc.Get(), old);
  }
};

// A parsed page with the container its fonts and pictures live in, and what it was made from.
struct BuiltPage {
  Container container;
  litehtml::document::ptr doc;  // after the container it uses
  std::string key;              // the style sheets and the source, as the control was given them
  DWORD process = 0;            // whose fonts the page holds
  PageStats stats;
  // The view (and the screen, which media queries see) the document was last laid out for; a
  // new page or a change of its styles (the focus) clears it.
  struct Layout {
    int width = 0;
    int height = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    bool clearType = false;
    bool operator==(const Layout&) const = default;
  };
  std::optional<Layout> laidOut;
  // Its view as the control that showed it last drew it: a page taken up again in the same
  // state shows it without drawing.
  std::unique_ptr<Picture> picture;
};

class HtmlControl {
 public:
  explicit HtmlControl(HWND hwnd);
  ~HtmlControl();
  HtmlControl(const HtmlControl&) = delete;
  HtmlControl& operator=(const HtmlControl&) = delete;

  // The page shown, for the next control to take up again; the control is left empty.
  std::unique_ptr<BuiltPage> GiveUpPage();

  // Every message but WM_CREATE and WM_DESTROY. Sending a notification is the last thing a
  // message does: the parent may destroy the control meanwhile.
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);

  // --- for the probe ---
  litehtml::document* Document() const { return page_->doc.get(); }
  const FocusList& Focus() const { return focus_; }
  const Container& Page() const { return page_->container; }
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
  // The view must be drawn again.
  void Redraw();
  void Paint();
  // Draws the view into a picture of the client's size.
  void Draw(HDC back, const RECT& client);
  ViewState CurrentView() const;
  // Sends WM_NOTIFY to the parent.
  void Notify(UINT code, const std::u16string& target);

  // The key of what was sent.
  std::string SourceKey() const;
  // Parses what was sent into page_.
  void Parse();

  HWND hwnd_;
  std::unique_ptr<BuiltPage> page_;  // never null
  FocusList focus_;                  // holds elements of page_
  std::string source_;
  std::vector<std::string> styles_;  // the style sheets, each as sent
  size_t styleBytes_ = 0;
  PageStats stats_;
  bool clearType_ = true;
  int scroll_ = 0;
};

// The window procedure of "DISPLAYCLASS".
LRESULT CALLBACK HtmlControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace kel::html
