// The HTML control: pieces in, a laid-out page out, the link focus moved with the navigation
// keys and the chosen link reported to the parent. The control never follows a link itself.
#include "html/html_control.h"

#include <algorithm>

#include "core/device_core.h"
#include "html/clean_markup.h"
#include "html/html_controls.h"
#include "html/inline_blocks.h"
#include "html/master_css.h"
#include "html/page_source.h"
#include "user/window_manager.h"
#include <htmlctrl.h>
#include <kel/device.h>
#include <plat/kernel.h>
#include <plat/text.h>

namespace kel::html {

namespace {

constexpr COLORREF kBorder = RGB(0x80, 0x80, 0x80);
constexpr COLORREF kThumb = RGB(0x90, 0x90, 0x90);
constexpr size_t kMaxStyleSheets = 256;

// An opaque ExtTextOutW with no characters fills the rectangle with the background colour, so no
// brush has to be made or freed. The DC keeps that background colour afterwards.
void FillSolid(HDC dc, const RECT& rect, COLORREF color) {
  SetBkColor(dc, color);
  ExtTextOutW(dc, rect.left, rect.top, ETO_OPAQUE, &rect, u"", 0, nullptr);
}

// The colour behind the whole view: the root's background, or else the body's, as browsers
// paint a page's canvas.
COLORREF CanvasColor(litehtml::document& doc, litehtml::document_container* container) {
  litehtml::element::ptr root = doc.root();
  litehtml::element::ptr body = root ? root->select_one("body") : nullptr;
  // The order decides: a root with a visible background wins over the body. Without a document
  // root both are null and the loop finds nothing.
  for (const litehtml::element::ptr& el : {root, body}) {
    const char* value = el ? el->get_style_property("background-color", false) : nullptr;
    if (!value) continue;
    litehtml::web_color c = litehtml::web_color::from_string(value, container);
    // A wholly transparent colour counts as none, so the search goes on to the body and then to
    // the system's window colour.
    if (c.alpha) return RGB(c.red, c.green, c.blue);
  }
  return GetSysColor(COLOR_WINDOW);
}

}  // namespace

HtmlControl::HtmlControl(HWND hwnd) : hwnd_(hwnd), page_(std::make_unique<BuiltPage>()) {}

HtmlControl::~HtmlControl() { focus_.Clear(); }

std::unique_ptr<BuiltPage> HtmlControl::GiveUpPage() {
  // Taking the focus class off can change styles, and then the stored layout no longer fits the
  // document; the next control to take the page has to render it again.
  if (page_->doc && focus_.SetFocused(-1, *page_->doc)) page_->laidOut.reset();  // kept as a fresh parse leaves it
  focus_.Clear();
  // The focus list is emptied first because it holds elements of this page. An empty page takes
  // its place at once, since the other methods use page_ without a null check.
  std::unique_ptr<BuiltPage> page = std::move(page_);
  page_ = std::make_unique<BuiltPage>();
  return page;
}

RECT HtmlControl::View() const {
  RECT rc = {};
  GetClientRect(hwnd_, &rc);
  if (GetWindowLongW(hwnd_, GWL_STYLE) & WS_BORDER) InflateRect(&rc, -1, -1);
  // A client area under two pixels turns inside out when the border is taken off: a width of 1
  // gives left 1 and right 0, which becomes an empty view at 1.
  if (rc.right < rc.left) rc.right = rc.left;
  if (rc.bottom < rc.top) rc.bottom = rc.top;
  return rc;
}

void HtmlControl::Clear() {
  // The page goes to the kept ones, so the same source sent later can skip the parse.
  if (page_->doc) ControlsOf(Core()).Keep(GiveUpPage());
  source_.clear();
  styles_.clear();
  // This count must go back to zero together with the list, because the room for the next style
  // sheet is worked out from it.
  styleBytes_ = 0;
  stats_ = {};
  scroll_ = 0;
  Redraw();
}

void HtmlControl::AddText(LPCWSTR text, bool plain) {
  // Once the source is full, only a piece that holds something counts as cut; a null or empty one
  // loses nothing.
  if (!text || source_.size() >= kMaxSourceBytes) {
    if (text && *text) stats_.sourceCut = true;
    return;
  }
  // Only as much as can still be kept is converted.
  size_t length = 0;
  while (text[length] && length < kMaxSourceBytes) ++length;
  // Each UTF-16 unit becomes at least one byte of UTF-8, so units past the limit could never fit.
  // If text[length] is not the terminator, the loop stopped early and the piece was cut.
  std::string utf8 = ToUtf8(std::u16string_view(text, length));
  // Escaping comes before the bound, so the limit counts the bytes that are really kept.
  if (plain) utf8 = EscapeText(utf8);
  if (!AppendBounded(&source_, utf8, kMaxSourceBytes) || text[length]) stats_.sourceCut = true;
}

std::string HtmlControl::SourceKey() const {
  std::string key;
  // A zero byte ends each sheet and one more parts the sheets from the source, so different
  // divisions give different keys: sheets "a" and "b" with source "c" give a,0,b,0,0,c, while the
  // single sheet "ab" gives a,b,0,0,c.
  for (const std::string& sheet : styles_) key.append(sheet).push_back('\0');
  key.push_back('\0');
  return key.append(source_);
}

void HtmlControl::Parse() {
  // The nesting is capped before the markup is cleaned, so the cleaning and the layout engine both
  // work on the capped text.
  NestingScan scan = CapNesting(source_, kMaxScanDepth);
  CleanPage page = CleanMarkup(scan.html, styles_);
  // The cut was noted while the pieces came in and can't be found again from source_, so it
  // outlives the reset of the other figures.
  const bool cut = stats_.sourceCut;
  stats_ = {};
  stats_.sourceBytes = source_.size();
  stats_.sourceCut = cut;
  stats_.droppedTags = scan.dropped;
  stats_.scanDepth = scan.deepest;
  stats_.treeDepth = page.depth;
  stats_.elements = page.elements;
  RECT view = View();
  // The container needs the view's size before the document is made, because litehtml asks it for
  // the media features while parsing.
  page_->container.SetViewport(view.right - view.left, view.bottom - view.top);
  page_->doc = litehtml::document::createFromUTF8(page.html.c_str(), &page_->container, &ControlsOf(Core()).Context());
  if (page_->doc) ClearBackgroundsAroundBlocks(page_->doc->root());
}

void HtmlControl::Build() {
  HtmlControls& controls = ControlsOf(Core());
  // The page on show is kept before the search below, so a control told twice to build the same
  // source finds its own page again.
  if (page_->doc) controls.Keep(GiveUpPage());
  focus_.Clear();
  scroll_ = 0;
  // A page sent again as it was is taken up again, not parsed again.
  std::string key = SourceKey();
  std::unique_ptr<BuiltPage> kept = controls.Take(key);
  const bool taken = kept != nullptr;
  if (taken) {
    // The key covers only what was kept. A text that just fits and a longer one cut to the same
    // bytes share a page, so whether this one was cut comes from this control.
    const bool cut = stats_.sourceCut;
    page_ = std::move(kept);
    stats_ = page_->stats;
    stats_.sourceCut = cut;
  } else {
    page_->key = std::move(key);
    // Take compares this, so a page is handed only to a control running in the process that built
    // it.
    page_->process = GetCurrentProcessId();
    Parse();
    page_->stats = stats_;
  }
  // A kept page may come from a control with another setting. It is set before Layout, which
  // compares it with the one the page was laid out for.
  page_->container.SetClearType(clearType_);
  if (page_->doc) focus_.Collect(page_->doc->root());
  Layout();
  RECT view = View();
  // The search starts before the first target and covers the top screenful only, as scroll_ is 0
  // here. A page whose first link lies further down starts without a focus.
  int first = focus_.NextInView(-1, 1, 0, view.bottom - view.top);
  if (first >= 0) Focus(first);
  // A page taken up again as it was last drawn shows that picture; a new one is drawn.
  const Picture* picture = page_->picture.get();
  // A page left at scroll 120 is taken up at 0, so the views differ and it is drawn again. When
  // they are equal the picture stays fresh and Paint merely copies it.
  if (taken && picture && !picture->stale && picture->drawn == CurrentView()) InvalidateRect(hwnd_, nullptr, FALSE);
  else Redraw();
}

void HtmlControl::Layout() {
  if (!page_->doc) return;
  RECT view = View();
  page_->container.SetViewport(view.right - view.left, view.bottom - view.top);
  // A kept page taken up again in the same view and with the same styles is laid out as it was.
  const BuiltPage::Layout layout{view.right - view.left, view.bottom - view.top, GetSystemMetrics(SM_CXSCREEN),
                                 GetSystemMetrics(SM_CYSCREEN), clearType_};
  // The engine is given a width of at least 1, even when the view is empty.
  if (page_->laidOut != layout) {
    page_->doc->render(std::max<int>(view.right - view.left, 1));
    page_->laidOut = layout;
  }
  // The boxes are measured even when no render was needed, because Collect makes new targets with
  // empty boxes. The scroll is clamped last, against the height the page has now.
  focus_.MeasureBoxes();
  ClampScroll();
}

void HtmlControl::ClampScroll() {
  RECT view = View();
  // A page 500 high in a view of 200 scrolls to 300 at most; one that fits, or no page at all,
  // stays at 0.
  int most = page_->doc ? std::max(0, page_->doc->height() - static_cast<int>(view.bottom - view.top)) : 0;
  scroll_ = std::clamp(scroll_, 0, most);
}

void HtmlControl::ScrollIntoView(int target) {
  if (target < 0 || target >= static_cast<int>(focus_.Targets().size())) return;
  const RECT& box = focus_.Targets()[target].box;
  RECT view = View();
  const int height = view.bottom - view.top;
  if (box.top < scroll_) scroll_ = box.top;
  else if (box.bottom > scroll_ + height) scroll_ = std::min<int>(box.top, box.bottom - height);
  ClampScroll();
}

void HtmlControl::Focus(int target) {
  if (page_->doc && focus_.SetFocused(target, *page_->doc)) {  // a :focus style may change sizes
    page_->laidOut.reset();
    Layout();
  }
}

void HtmlControl::Key(UINT vk) {
  if (!page_->doc) return;
  RECT view = View();
  const int height = view.bottom - view.top;
  const int top = scroll_, bottom = scroll_ + height;
  const int count = static_cast<int>(focus_.Targets().size());
  const int step = (vk == VK_DOWN || vk == VK_RIGHT) ? 1 : -1;
  int from = focus_.Focused();
  // A focus outside the view is no starting point. The search then begins at the end of the list
  // that the key moves away from: with 5 targets, Up starts at 5 and tries 4 first.
  if (from >= 0 && !focus_.InView(from, top, bottom)) from = -1;
  if (from < 0) from = step > 0 ? -1 : count;
  int next = focus_.NextInView(from, step, top, bottom);
  if (next >= 0) {
    // Focus may lay the page out again and move the boxes, so scrolling to the target has to come
    // after it.
    Focus(next);
    ScrollIntoView(next);
  } else if (vk == VK_UP || vk == VK_DOWN) {
    // No further link in view: the page scrolls by a line.
    scroll_ += step * std::max(1, height / 8);
    ClampScroll();
    // The check uses the new scroll_, not the top and bottom taken at the start: a link that this
    // step moved out of view loses the focus.
    if (focus_.Focused() >= 0 && !focus_.InView(focus_.Focused(), scroll_, scroll_ + height)) Focus(-1);
  }
  Redraw();
}

void HtmlControl::Redraw() {
  // Without this mark Paint would only copy the old picture.
  if (page_->picture) page_->picture->stale = true;
  InvalidateRect(hwnd_, nullptr, FALSE);
}

ViewState HtmlControl::CurrentView() const {
  return {View(), scroll_, focus_.Focused(), clearType_, GetSysColor(COLOR_WINDOW)};
}

void HtmlControl::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  if (!dc) return;
  RECT client = {};
  GetClientRect(hwnd_, &client);
  const int w = client.right, h = client.bottom;
  if (w > 0 && h > 0) {
    // The picture belongs to the page, not to the control, so it goes along when the page is given
    // up.
    std::unique_ptr<Picture>& picture = page_->picture;
    if (!picture || picture->width != w || picture->height != h) {
      // The old picture is freed before the new one is made, so two bitmaps never exist side by
      // side.
      picture.reset();
      auto made = std::make_unique<Picture>();
      made->dc = Owned<HDC>(CreateCompatibleDC(dc));
      made->bitmap = Owned<HBITMAP>(CreateCompatibleBitmap(dc, w, h));
      if (made->dc && made->bitmap) made->old = SelectObject(made->dc.Get(), made->bitmap.Get());
      made->width = w;
      made->height = h;
      // The picture is stored only if the bitmap could be selected. Otherwise nothing is drawn
      // this time, and the next paint tries again.
      if (made->old) picture = std::move(made);
    }
    if (picture) {
      if (picture->stale) {
        Draw(picture->dc.Get(), client);
        // The state is recorded with the drawing, so that Build can tell later whether the picture
        // still fits.
        picture->drawn = CurrentView();
      }
      picture->stale = false;
      BitBlt(dc, 0, 0, w, h, picture->dc.Get(), 0, 0, SRCCOPY);
    }
  }
  EndPaint(hwnd_, &ps);
}

void HtmlControl::Draw(HDC back, const RECT& client) {
  const int w = client.right, h = client.bottom;
  RECT view = View();
  FillSolid(back, client, page_->doc ? CanvasColor(*page_->doc, &page_->container) : GetSysColor(COLOR_WINDOW));
  if (page_->doc) {
    litehtml::position clip(view.left, view.top, view.right - view.left, view.bottom - view.top);
    // The page is shifted up by the scroll: with the view's top at 1 and scroll 100 it is drawn
    // from -99, so its row 100 lands on the view's first row.
    page_->doc->draw(back.value, view.left, view.top - scroll_, &clip);
    const int pageHeight = page_->doc->height(), viewHeight = view.bottom - view.top;
    if (pageHeight > viewHeight && viewHeight > 0) {  // where the view is on the page
      // The thumb's share of the view is the view's share of the page: 200 of 800 gives a thumb of
      // 50. At scroll 300 of 600 it starts at 300 * 150 / 600 = 75, and at 600 it starts at 150
      // and so ends at the view's bottom. The products are taken in 64 bits so they can't
      // overflow.
      int thumb = std::max(8, static_cast<int>(static_cast<long long>(viewHeight) * viewHeight / pageHeight));
      int y = view.top + static_cast<int>(static_cast<long long>(scroll_) * (viewHeight - thumb) /
                                          std::max(1, pageHeight - viewHeight));
      FillSolid(back, {view.right - 3, y, view.right - 1, y + thumb}, kThumb);
    }
  }
  // The view starts right of 0 only when View took off a border. The frame is drawn last, over
  // whatever the page put there.
  if (view.left > 0) {
    FillSolid(back, {0, 0, w, 1}, kBorder);
    FillSolid(back, {0, h - 1, w, h}, kBorder);
    FillSolid(back, {0, 0, 1, h}, kBorder);
    FillSolid(back, {w - 1, 0, w, h}, kBorder);
  }
}

void HtmlControl::Notify(UINT code, const std::u16string& target) {
  HWND parent = GetParent(hwnd_);
  if (!parent) return;
  NM_HTMLVIEWW nm = {};
  nm.hdr.hwndFrom = hwnd_;
  nm.hdr.idFrom = static_cast<UINT_PTR>(GetWindowLongW(hwnd_, GWL_ID));
  nm.hdr.code = code;
  nm.szTarget = target.c_str();
  nm.szData = u"";
  nm.szExInfo = u"";
  // The parent handles this before the call returns and may destroy the control, so no member may
  // be used after it. The strings in nm are valid only during the call.
  SendMessageW(parent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

LRESULT HtmlControl::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case DTM_ADDSTYLE:
      if (const auto* css = reinterpret_cast<LPCWSTR>(lParam); css && styles_.size() < kMaxStyleSheets) {
        std::string sheet;
        // Each sheet gets only the room the earlier ones left of the total for all sheets.
        if (!AppendBounded(&sheet, ToUtf8(css), kMaxStyleBytes - styleBytes_)) stats_.sourceCut = true;
        styleBytes_ += sheet.size();
        styles_.push_back(std::move(sheet));
      }
      return TRUE;
    case DTM_ADDTEXTW:
      AddText(reinterpret_cast<LPCWSTR>(lParam), wParam == 1);
      return TRUE;
    case DTM_ENDOFSOURCE:
      // The source isn't cleared here: text added afterwards joins it, and the next build covers
      // the whole.
      Build();
      Notify(NM_DOCUMENTCOMPLETE, u"");
      return TRUE;
    case WM_SETTEXT: {
      const auto* text = reinterpret_cast<LPCWSTR>(lParam);
      // This drops the style sheets as well as the source, so sheets for a text set this way can't
      // be sent ahead of it.
      Clear();
      if (!text || !*text) return TRUE;
      AddText(text, false);
      Build();
      Notify(NM_DOCUMENTCOMPLETE, u"");
      return TRUE;
    }
    case DTM_ENABLECLEARTYPE:
      clearType_ = lParam != 0;
      page_->container.SetClearType(clearType_);
      Redraw();
      return TRUE;
    case DTM_ENABLESCRIPTING:  // there are no scripts to run
      return TRUE;
    case WM_SIZE:
      if (page_->doc) {
        Layout();
        // A new width moves the links, so the focused one is brought back into view.
        if (focus_.Focused() >= 0) ScrollIntoView(focus_.Focused());
      }
      Redraw();
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint covers everything
    case WM_PAINT:
      Paint();
      return 0;
    case WM_KEYDOWN:
      switch (wParam) {
        case VK_UP:
        case VK_DOWN:
        case VK_LEFT:
        case VK_RIGHT:
          Key(static_cast<UINT>(wParam));
          return 0;
        case VK_RETURN: {
          const FocusTarget* t = focus_.Current();
          RECT view = View();
          // Return reports only a link the user can see. The target is converted to a string of
          // its own, which lasts through the notification even if the control and its targets
          // don't.
          if (t && t->link && focus_.InView(focus_.Focused(), scroll_, scroll_ + (view.bottom - view.top)))
            Notify(NM_HOTSPOT, ToUtf16(t->href));
          return 0;
        }
        default: break;
      }
      break;
    default: break;
  }
  return DefWindowProcW(hwnd_, msg, wParam, lParam);
}

// --- the table and the class -------------------------------------------------------------------

// Pages kept for the controls to come: the viewer shows one at a time.
constexpr size_t kKeptPages = 2;

HtmlControls::HtmlControls() { context_.load_master_stylesheet(kMasterCss); }
HtmlControls::~HtmlControls() = default;

void HtmlControls::Keep(std::unique_ptr<BuiltPage> page) {
  if (!page || !page->doc) return;
  // The newest page is at the front, so a third one pushes out the oldest.
  kept_.push_front(std::move(page));
  if (kept_.size() > kKeptPages) kept_.pop_back();
}

std::unique_ptr<BuiltPage> HtmlControls::Take(const std::string& key) {
  const DWORD process = GetCurrentProcessId();
  for (auto it = kept_.begin(); it != kept_.end(); ++it) {
    if ((*it)->process != process || (*it)->key != key) continue;
    // The page leaves the list whether or not its pictures still match; when they don't, it is
    // freed here and the caller parses anew.
    std::unique_ptr<BuiltPage> page = std::move(*it);
    kept_.erase(it);
    // A picture changed on the storage: the page is made again.
    return page->container.Images().Unchanged() ? std::move(page) : nullptr;
  }
  return nullptr;
}

HtmlControl* HtmlControls::Find(HWND hwnd) const {
  auto it = controls_.find(hwnd.value);
  return it == controls_.end() ? nullptr : it->second.get();
}

HtmlControl& HtmlControls::Add(HWND hwnd) {
  WindowManager& wm = Windows();
  // Controls of windows that ended without WM_DESTROY are freed here, and their pages are not
  // kept.
  std::erase_if(controls_, [&wm](const auto& entry) { return !wm.Find(HWND(entry.first)); });
  auto& slot = controls_[hwnd.value];
  slot = std::make_unique<HtmlControl>(hwnd);
  return *slot;
}

void HtmlControls::Remove(HWND hwnd) {
  auto it = controls_.find(hwnd.value);
  if (it == controls_.end()) return;
  // The control leaves the table before its page is taken, so Find no longer returns it; it is
  // freed when this function ends.
  std::unique_ptr<HtmlControl> control = std::move(it->second);
  controls_.erase(it);
  Keep(control->GiveUpPage());
}

HtmlControls& ControlsOf(DeviceCore& core) {
  if (!core.html) core.html = std::make_unique<HtmlControls>();
  return *core.html;
}

LRESULT CALLBACK HtmlControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  HtmlControls& controls = ControlsOf(Core());
  if (msg == WM_CREATE) {
    controls.Add(hwnd);
    return 0;
  }
  HtmlControl* control = controls.Find(hwnd);
  // Messages that arrive before WM_CREATE or after WM_DESTROY find no control and get the default
  // handling.
  if (!control) return DefWindowProcW(hwnd, msg, wParam, lParam);
  if (msg == WM_DESTROY) {
    controls.Remove(hwnd);
    return 0;
  }
  // Nothing may use the control after this call, because a notification sent inside it can lead to
  // its removal.
  return control->Handle(msg, wParam, lParam);
}

}  // namespace kel::html

BOOL WINAPI InitHTMLControl(HINSTANCE instance) {
  if (!kel::CorePtr()) return FALSE;
  WNDCLASSW wc = {};
  wc.style = CS_GLOBALCLASS;  // one class for every process, as the platform's own controls
  wc.lpfnWndProc = &kel::html::HtmlControlProc;
  wc.hInstance = instance;
  wc.lpszClassName = DISPLAYCLASS;
  if (RegisterClassW(&wc)) return TRUE;
  // A second call finds the class already registered, which counts as success.
  return GetLastError() == ERROR_CLASS_ALREADY_EXISTS ? TRUE : FALSE;
}
