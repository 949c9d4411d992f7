// The HTML control's speed: the program's "Resources Info" page built into a control and laid
// out at 240 x 320, as the viewer shows it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "device_test.h"
#include "script/builtin_scripts.h"
#include "script/interpreter.h"
#include <htmlctrl.h>
#include <kel/html_probe.h>
#include <windows.h>

namespace {

struct Piece {
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;        // for the messages that carry no text
  std::u16string text;  // for those that do
  bool HasText() const { return msg == DTM_ADDTEXTW || msg == DTM_ADDSTYLE || msg == WM_SETTEXT; }
};

LRESULT Record(void* context, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* pieces = static_cast<std::vector<Piece>*>(context);
  Piece p{msg, wParam, lParam, {}};
  if (p.HasText() && lParam) p.text = reinterpret_cast<const WCHAR*>(lParam);
  pieces->push_back(std::move(p));
  return 1;
}

// Runs body on a thread of a freshly booted phone, with a 240 x 320 HTML control.
template <class F>
void WithControl(F body) {
  kel::test::TempDir dir;
  kel::DeviceOptions options;
  options.stateDir = dir.Path();
  kel::Device phone(options);
  phone.PowerOn();
  phone.RunOnThread([&] {
    HMODULE module = LoadLibraryW(u"htmlview.dll");
    auto init = reinterpret_cast<PFNINITHTMLCONTROL>(GetProcAddressW(module, u"InitHTMLControl"));
    HWND control = init && init(HINSTANCE())
                       ? CreateWindowExW(0, DISPLAYCLASS, u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, HWND(), HMENU(),
                                         HINSTANCE(), nullptr)
                       : HWND();
    body(control);
    DestroyWindow(control);
    return DWORD{0};
  });
}

// The script run, the pieces sent, the page parsed and laid out: what opening the page costs.
void BM_HtmlResourcesInfoPage(benchmark::State& state) {
  WithControl([&](HWND control) {
    if (!control) return state.SkipWithError("no HTML control");
    auto page = std::make_unique<PluginPage>();
    page->htmlWnd = control;
    page->kind = PAGE_KIND_INFO;
    const WCHAR* script = GetBuiltinScript(PAGE_KIND_INFO);
    page->script = script;
    page->scriptLen = static_cast<int>(wcslen(script));
    SplitScript(page.get());
    for (auto _ : state) {
      page->errorCode = 0;
      BuildPage(page.get());
      ClearVarTable(&page->vars);
    }
    kel::HtmlControlProbe probe;
    if (page->errorCode || !kel::ProbeHtmlControl(control, &probe) || !probe.laidOut)
      return state.SkipWithError("the page did not build");
    state.counters["elements"] = static_cast<double>(probe.elements);
    state.counters["height"] = probe.pageHeight;
    page->script = nullptr;
    FreePageScript(page.get());
  });
}
BENCHMARK(BM_HtmlResourcesInfoPage)->Unit(benchmark::kMillisecond)->UseRealTime();

// The control's share alone: the same pieces replayed, parsed and laid out.
void BM_HtmlResourcesInfoLayout(benchmark::State& state) {
  WithControl([&](HWND control) {
    if (!control) return state.SkipWithError("no HTML control");
    std::vector<Piece> pieces;
    auto page = std::make_unique<PluginPage>();
    page->sink = Record;
    page->sinkContext = &pieces;
    const WCHAR* script = GetBuiltinScript(PAGE_KIND_INFO);
    page->script = script;
    page->scriptLen = static_cast<int>(wcslen(script));
    SplitScript(page.get());
    BuildPage(page.get());
    for (auto _ : state)
      for (const Piece& p : pieces)
        SendMessageW(control, p.msg, p.wParam, p.HasText() ? reinterpret_cast<LPARAM>(p.text.c_str()) : p.lParam);
    state.counters["pieces"] = static_cast<double>(pieces.size());
    page->script = nullptr;
    FreePageScript(page.get());
  });
}
BENCHMARK(BM_HtmlResourcesInfoLayout)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
