#include "plugin_check.h"

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <htmlctrl.h>
#include <kel/sim/install_kelvane.h>
#include <windows.h>

#include "appearance/lang_table.h"
#include "appearance/skin.h"
#include "core/app_state.h"
#include "script/interpreter.h"
#include "script/page_load.h"
#include "script/viewer.h"

#include "author_files.h"

namespace kel::sim {

namespace {

// The phone's HTML control keeps this much of a page; so does the page file.
constexpr size_t kMaxPageUnits = 1u << 20;
// A script is at most TAG_TEXT_MAX code units: the byte more that a longer file reads as is
// enough to let the program see that it is too long, without reading all of a huge one.
constexpr size_t kMaxScriptBytes = TAG_TEXT_MAX * 2 + 1;

// The pieces the page build sends to the HTML control, kept as the control keeps them: a
// WM_SETTEXT starts a new document, plain pieces are escaped.
class PageRecorder {
 public:
  static LRESULT Record(void* context, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<PageRecorder*>(context);
    const auto* text = reinterpret_cast<const WCHAR*>(lParam);
    switch (msg) {
      case WM_SETTEXT:
        self->source_.clear();
        self->styles_.clear();
        if (text) self->Add(text, false);
        break;
      case DTM_ADDSTYLE:
        if (text) self->styles_ += text;
        break;
      case DTM_ADDTEXTW:
        if (text) self->Add(text, wParam == 1);
        break;
    }
    return 1;
  }

  // One HTML file: the page with its style sheets in its head.
  std::string Page() const {
    std::u16string page = source_;
    const std::u16string head = u"<head>";
    const std::u16string style = u"<meta charset=\"utf-8\"><style>" + styles_ + u"</style>";
    size_t at = page.find(head);
    if (at == std::u16string::npos) page.insert(0, style);
    else page.insert(at + head.size(), style);
    return ToUtf8(page);
  }
  bool Cut() const { return cut_; }

 private:
  void Add(const WCHAR* text, bool plain) {
    for (const WCHAR* p = text; *p; ++p) {
      if (source_.size() >= kMaxPageUnits) {
        cut_ = true;
        return;
      }
      switch (plain ? *p : 0) {
        case u'&': source_ += u"&amp;"; break;
        case u'<': source_ += u"&lt;"; break;
        case u'>': source_ += u"&gt;"; break;
        case u'"': source_ += u"&quot;"; break;
        case u'\'': source_ += u"&#39;"; break;
        default: source_ += *p;
      }
    }
  }

  std::u16string source_;
  std::u16string styles_;
  bool cut_ = false;
};

struct BuildResult {
  int error = 0;
  DWORD line = 0;
};

// Builds the page on a thread of the phone, as the viewer does after its language table and
// the screen layout are ready.
BuildResult BuildOnPhone(Device& phone, const std::u16string& path, PageRecorder* recorder) {
  BuildResult result;
  phone.RunOnThread([&] {
    AppState* app = GetAppState();
    wcscpy(app->programFolder, kKelvaneFolder);
    BuildLangTable();
    GetBarImage();
    auto page = std::make_unique<PluginPage>();
    page->kind = PAGE_KIND_FILE;
    StringCchCopyW(page->path, MAX_PATH, path.c_str());
    page->sink = &PageRecorder::Record;
    page->sinkContext = recorder;
    // A window of the viewer's HTML control's size stands in for it, so that the page's size
    // values are the viewer's; the pieces of the page go to the recorder.
    ComputeViewerGeometry(page.get());
    RECT r = page->htmlRect;
    InflateRect(&r, -2, -2);
    page->htmlWnd = CreateWindowExW(0, TEXT("static"), TEXT(""), WS_POPUP | WS_BORDER, r.left, r.top, r.right - r.left,
                                    r.bottom - r.top, HWND(), HMENU(), HINSTANCE(), nullptr);
    LoadAndBuildPage(page.get());
    result = {page->errorCode, page->errorLine};
    if (page->htmlWnd) DestroyWindow(page->htmlWnd);
    FreePageScript(page.get());
    ClearVarTable(&page->params);
    FreeBarImage();
    FreeLangTable();
    return DWORD{0};
  });
  return result;
}

}  // namespace

int CheckPlugin(const PluginCheckOptions& options, std::ostream& out, std::ostream& err) {
  const std::optional<std::string> bytes = ReadAuthorFile(options.file, kMaxScriptBytes);
  if (!bytes) {
    err << options.file.string() << ": cannot be read\n";
    return kPluginUnreadable;
  }
  BarePhone phone(options.profile);
  // The script stands where the viewer finds plugins, in a folder named like the file's own.
  const std::filesystem::path absolute = std::filesystem::absolute(options.file);
  const std::u16string path = std::u16string(kKelvaneFolder) + u"\\plugins\\" +
                              PhoneName(absolute.parent_path().filename(), u"plugin") + u"\\" +
                              PhoneName(absolute.filename(), u"index.plug");
  if (!phone.Put(path, *bytes)) {
    err << "kelvane-sim: the phone did not take the plugin\n";
    return kPluginUnreadable;
  }
  PageRecorder recorder;
  const BuildResult result = BuildOnPhone(phone.Phone(), path, &recorder);

  if (result.error) {
    out << "Error " << result.error << ": " << ToUtf8(ScriptErrorMessage(result.error)) << " on line " << result.line
        << "\n";
  } else {
    out << "OK\n";
  }
  if (!options.pageFile.empty()) {
    std::ofstream page(options.pageFile, std::ios::binary | std::ios::trunc);
    if (!(page << recorder.Page()) || !page.flush()) {
      err << options.pageFile.string() << ": cannot be written\n";
      return kPluginUnreadable;
    }
    if (recorder.Cut()) err << options.pageFile.string() << ": the page was cut where the phone cuts it\n";
  }
  return result.error ? kPluginError : kPluginOk;
}

}  // namespace kel::sim
