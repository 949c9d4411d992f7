// An HTML control in a window of its own, for the control's tests: created through htmlview.dll
// as a program would, fed with the control's messages, its notifications recorded.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <htmlctrl.h>
#include <kel/device.h>
#include <kel/html_probe.h>
#include <windows.h>

namespace kel::test {

struct HtmlNote {
  UINT code;
  std::u16string target;
};

// Create it on a thread of the phone and use it there.
class HtmlPage {
 public:
  static constexpr int kControlId = 7;

  explicit HtmlPage(int width = 240, int height = 320, DWORD style = WS_CHILD | WS_VISIBLE) {
    HMODULE module = LoadLibraryW(u"htmlview.dll");
    auto init = reinterpret_cast<PFNINITHTMLCONTROL>(GetProcAddressW(module, u"InitHTMLControl"));
    EXPECT_TRUE(init && init(HINSTANCE())) << "no HTML control";
    WNDCLASSW wc = {};
    wc.lpfnWndProc = &HtmlPage::ParentProc;
    wc.lpszClassName = u"HTML_TEST_PARENT";
    RegisterClassW(&wc);  // once per process
    parent_ = CreateWindowExW(0, wc.lpszClassName, u"", WS_POPUP | WS_VISIBLE, 0, 0, width, height, HWND(), HMENU(),
                              HINSTANCE(), nullptr);
    SetWindowLongW(parent_, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
    control_ = CreateWindowExW(0, DISPLAYCLASS, u"", style, 0, 0, width, height, parent_, HMENU(kControlId), HINSTANCE(),
                               nullptr);
    EXPECT_TRUE(control_) << "no DISPLAYCLASS window";
  }
  ~HtmlPage() { DestroyWindow(parent_); }
  HtmlPage(const HtmlPage&) = delete;
  HtmlPage& operator=(const HtmlPage&) = delete;

  HWND control() const { return control_; }
  LRESULT Send(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) { return SendMessageW(control_, msg, wParam, lParam); }
  void Style(const std::string& css) { SendText(DTM_ADDSTYLE, 0, css); }
  void Html(const std::string& html) { SendText(DTM_ADDTEXTW, 0, html); }
  void Plain(const std::string& text) { SendText(DTM_ADDTEXTW, 1, text); }
  void End() { Send(DTM_ENDOFSOURCE); }
  // Clears the page, as a program starts each new one.
  void Clear() { Send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"")); }
  // The HTML of a page (after the style sheets sent so far), then its end.
  void Load(const std::string& html) {
    Html(html);
    End();
  }
  void Key(UINT vk) { Send(WM_KEYDOWN, vk, 1); }

  HtmlControlProbe Probe() const {
    HtmlControlProbe p;
    EXPECT_TRUE(ProbeHtmlControl(control_, &p));
    return p;
  }

  // The control's pixels as painted.
  COLORREF Pixel(int x, int y) {
    UpdateWindow(control_);
    HDC dc = GetDC(control_);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(control_, dc);
    return c;
  }
  // How many pixels of the box show the colour.
  int Count(const RECT& box, COLORREF colour) {
    UpdateWindow(control_);
    HDC dc = GetDC(control_);
    int n = 0;
    for (int y = box.top; y < box.bottom; ++y)
      for (int x = box.left; x < box.right; ++x) n += GetPixel(dc, x, y) == colour;
    ReleaseDC(control_, dc);
    return n;
  }

  const std::vector<HtmlNote>& Notes() const { return notes_; }
  void ClearNotes() { notes_.clear(); }

 private:
  void SendText(UINT msg, WPARAM wParam, const std::string& text) {
    std::u16string wide = ToUtf16(text);
    Send(msg, wParam, reinterpret_cast<LPARAM>(wide.c_str()));
  }

  static LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<HtmlPage*>(GetWindowLongW(hwnd, GWL_USERDATA));
    if (self && msg == WM_NOTIFY) {
      const auto* nm = reinterpret_cast<const NM_HTMLVIEWW*>(lParam);
      EXPECT_EQ(nm->hdr.hwndFrom, self->control_);
      EXPECT_EQ(nm->hdr.idFrom, static_cast<UINT_PTR>(kControlId));
      self->notes_.push_back({nm->hdr.code, nm->szTarget ? nm->szTarget : u"(null)"});
      return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
  }

  HWND parent_;
  HWND control_;
  std::vector<HtmlNote> notes_;
};

}  // namespace kel::test
