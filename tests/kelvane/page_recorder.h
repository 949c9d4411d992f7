// Test support for the plugin language: a page record whose HTML pieces are recorded, and the
// page as the HTML control would receive it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <htmlctrl.h>
#include <kel/device.h>
#include <windows.h>

#include "script/interpreter.h"

namespace kel::test {

struct HtmlPiece {
  UINT msg;
  WPARAM wParam;
  std::u16string text;  // DTM_ADDTEXTW, DTM_ADDSTYLE and WM_SETTEXT texts
};

// A zeroed page record whose HTML control is a window that records every message it gets.
// Create it on a thread of the phone; it stays usable on that thread.
class RecordedPage {
 public:
  static constexpr int kWidth = 232, kHeight = 180;

  RecordedPage() : page_(std::make_unique<PluginPage>()) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = &RecordedPage::WndProc;
    wc.lpszClassName = u"KEL_TEST_HTMLCONTROL";
    RegisterClassW(&wc);  // once per process; a second registration fails harmlessly
    window_ = CreateWindowExW(0, wc.lpszClassName, u"", WS_POPUP, 0, 0, kWidth, kHeight, HWND(), HMENU(), HINSTANCE(), nullptr);
    EXPECT_TRUE(window_) << "no recording window";
    SetWindowLongW(window_, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
    page_->htmlWnd = window_;
    wcscpy(page_->path, u"\\Program Files\\Kelvane\\plugins\\test\\index.plug");
    page_->kind = PAGE_KIND_FILE;
  }
  ~RecordedPage() {
    FreePageScript(page_.get());
    ClearVarTable(&page_->params);
    DestroyWindow(window_);
  }
  RecordedPage(const RecordedPage&) = delete;
  RecordedPage& operator=(const RecordedPage&) = delete;

  PluginPage* operator->() { return page_.get(); }
  PluginPage* get() { return page_.get(); }
  const std::vector<HtmlPiece>& Pieces() const { return pieces_; }
  void ClearPieces() { pieces_.clear(); }

  // Splits and builds script (on a thread of the phone).
  void Build(const std::u16string& script) {
    script_ = script;
    FreePageScript(page_.get());
    page_->script = script_.c_str();
    page_->scriptLen = static_cast<int>(script_.size());
    page_->errorCode = 0;
    page_->errorLine = 0;
    pieces_.clear();
    SplitScript(page_.get());
    BuildPage(page_.get());
  }

  // The document text since the last WM_SETTEXT, with plain pieces escaped as the control
  // shows them.
  std::u16string Document() const {
    std::u16string doc;
    for (const HtmlPiece& p : pieces_) {
      if (p.msg == WM_SETTEXT) doc.clear();
      if (p.msg != DTM_ADDTEXTW) continue;
      if (p.wParam == 0) {
        doc += p.text;
        continue;
      }
      for (char16_t c : p.text) {
        switch (c) {
          case u'<': doc += u"&lt;"; break;
          case u'>': doc += u"&gt;"; break;
          case u'&': doc += u"&amp;"; break;
          case u'"': doc += u"&quot;"; break;
          default: doc += c;
        }
      }
    }
    return doc;
  }

  // What the page body holds between the opening markup and the closing markup.
  std::string Body() const {
    std::string doc = ToUtf8(Document());
    const std::string open = "<html><head></head><body><div><span>";
    const std::string close = "</span></div></body></html>";
    size_t a = doc.find(open);
    size_t b = doc.rfind(close);
    if (a == std::string::npos || b == std::string::npos || b < a) return "(no page: " + doc + ")";
    return doc.substr(a + open.size(), b - a - open.size());
  }

  std::string Var(const std::u16string& name) {
    int len = 0;
    const WCHAR* v = GetVar(&page_->vars, name.c_str(), static_cast<int>(name.size()), &len);
    return v ? ToUtf8(std::u16string(v, static_cast<size_t>(len))) : "(absent)";
  }

 private:
  static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<RecordedPage*>(GetWindowLongW(hwnd, GWL_USERDATA));
    bool piece = msg == DTM_ADDTEXTW || msg == DTM_ADDSTYLE || msg == DTM_ENDOFSOURCE || msg == WM_SETTEXT ||
                 msg == DTM_ENABLESCRIPTING || msg == DTM_ENABLECLEARTYPE;
    if (!self || !piece) return DefWindowProcW(hwnd, msg, wParam, lParam);
    HtmlPiece p{msg, wParam, {}};
    if (msg != DTM_ENDOFSOURCE && msg != DTM_ENABLESCRIPTING && msg != DTM_ENABLECLEARTYPE && lParam)
      p.text = reinterpret_cast<const WCHAR*>(lParam);
    self->pieces_.push_back(std::move(p));
    return 1;
  }

  std::unique_ptr<PluginPage> page_;
  HWND window_;
  std::u16string script_;
  std::vector<HtmlPiece> pieces_;
};

// A script in a plugin's frame: kelplugin and main around the given main section.
inline std::u16string InMain(const std::u16string& body) {
  return u"<kelplugin><main>" + body + u"</main></kelplugin>";
}

}  // namespace kel::test
