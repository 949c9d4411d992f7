// What opening a page in the plugin viewer costs at 240 x 320: the script loaded, split and run,
// its pieces parsed and laid out by an HTML control of the viewer's size. The built-in
// "Resources Info" and every shipped plugin.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "core/app_state.h"
#include "device_test.h"
#include "script/builtin_scripts.h"
#include "script/interpreter.h"
#include "script/page_load.h"
#include "script/viewer.h"
#include <htmlctrl.h>
#include <kel/html_probe.h>
#include <windows.h>

namespace {

// The shipped plugin file's bytes, as the installer copies them onto the phone.
std::string ShippedBytes(const std::string& file) {
  // Binary mode keeps line ends and encoding bytes unchanged. A file that cannot be opened gives
  // an empty string.
  std::ifstream in(std::string(KEL_SOURCE_DIR) + "/deploy/plugins/" + file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// file empty: the built-in "Resources Info".
void BM_ViewerPage(benchmark::State& state, const std::string& file) {
  kel::test::TempDir dir;
  kel::DeviceOptions options;
  options.stateDir = dir.Path();
  kel::Device phone(options);
  phone.PowerOn();
  phone.RunOnThread([&] {
    AppState* app = GetAppState();
    // The screen and row sizes have to be in place before ComputeViewerGeometry, which is handed
    // nothing but the page.
    app->screenW = 240;
    app->screenH = 320;
    app->rowH = 26;
    auto page = std::make_unique<PluginPage>();
    ComputeViewerGeometry(page.get());
    // Works on a copy, so the page keeps its own rectangle. Two pixels come off every side: a
    // width of 240 would become 236.
    RECT r = page->htmlRect;
    InflateRect(&r, -2, -2);
    // The control's window class exists only after InitHTMLControl has run, so this precedes
    // CreateWindowExW. If the entry point is not found, init is null and the benchmark is skipped.
    HMODULE module = LoadLibraryW(u"htmlview.dll");
    auto init = reinterpret_cast<PFNINITHTMLCONTROL>(GetProcAddressW(module, u"InitHTMLControl"));
    if (!init || !init(HINSTANCE())) {
      state.SkipWithError("no HTML control");
      return DWORD{0};
    }
    page->htmlWnd = CreateWindowExW(0, DISPLAYCLASS, u"", WS_POPUP | WS_VISIBLE, 0, 0, r.right - r.left,
                                    r.bottom - r.top, HWND(), HMENU(), HINSTANCE(), nullptr);
    if (file.empty()) {
      page->kind = PAGE_KIND_INFO;
      wcscpy(page->path, BUILTIN_INFO_NAME);
    } else {
      std::string bytes = ShippedBytes(file);
      // Only this one file is copied, under a fixed name, so a page does not find its folder's
      // other files beside it.
      CreateDirectoryW(u"\\Plugin", nullptr);
      HANDLE h = CreateFileW(u"\\Plugin\\page.plug", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, HANDLE());
      DWORD written = 0;
      WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
      // The handle was opened with no sharing, so it must be closed before the page can be read
      // from this path.
      CloseHandle(h);
      page->kind = PAGE_KIND_FILE;
      wcscpy(page->path, u"\\Plugin\\page.plug");
    }
    // One page object and one control serve all iterations, which keeps their creation out of the
    // timing. The last load stays in place for the probe.
    for (auto _ : state) LoadAndBuildPage(page.get());
    kel::HtmlControlProbe probe;
    // The order matters: probe.laidOut is read only once ProbeHtmlControl has succeeded. Only the
    // last load is checked.
    if (page->errorCode || !kel::ProbeHtmlControl(page->htmlWnd, &probe) || !probe.laidOut)
      state.SkipWithError("the page did not build");
    state.counters["elements"] = static_cast<double>(probe.elements);
    state.counters["height"] = probe.pageHeight;
    // Releases what the last load left in the page, while the page object and its control still
    // exist.
    FreePageScript(page.get());
    ClearVarTable(&page->params);
    DestroyWindow(page->htmlWnd);
    return DWORD{0};
  });
}

// UseRealTime makes wall-clock time, not CPU time, decide how many iterations run. The empty
// string selects the built-in page.
BENCHMARK_CAPTURE(BM_ViewerPage, ResourcesInfo, std::string())->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ViewerPage, Battery, std::string("Battery/index.plug"))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ViewerPage, Calendar, std::string("Calendar/index.plug"))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ViewerPage, Toolbox, std::string("Toolbox/index.plug"))->Unit(benchmark::kMillisecond)->UseRealTime();
// The second argument names the case, so this one can be picked with a filter on
// BM_ViewerPage/ToolboxPrograms.
BENCHMARK_CAPTURE(BM_ViewerPage, ToolboxPrograms, std::string("Toolbox/programs.plug"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ViewerPage, ToolboxConverter, std::string("Toolbox/convert.plug"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
