// The plugin language's speed: splitting a script into tags and building its page.
#include <benchmark/benchmark.h>

#include <string>

#include "device_test.h"
#include "script/builtin_scripts.h"
#include "script/interpreter.h"
#include <windows.h>

namespace {

// 1,000 tags: kelplugin and main, then blocks of set, if/else with echo, and a one-turn loop.
std::u16string ThousandTagScript() {
  std::u16string s = u"<kelplugin>\n<main>\n";
  for (int i = 0; i < 99; ++i)
    s += u"<set:$a,$a+1><if:(($a%%2)=0)><echo:\"even \"><else><echo:$a.\";\"></if>"
         u"<set:$i,0><while:($i<1)><set:$i,$i+1></while>\n";
  for (int i = 0; i < 6; ++i) s += u"<echo:\"tail\">";
  s += u"</main>\n</kelplugin>\n";
  return s;
}

LRESULT Discard(void*, UINT, WPARAM, LPARAM) { return 1; }

// Runs body on a thread of a freshly booted phone.
template <class F>
void OnPhone(F body) {
  kel::test::TempDir dir;
  kel::DeviceOptions options;
  options.stateDir = dir.Path();
  kel::Device phone(options);
  phone.PowerOn();
  phone.RunOnThread([&] {
    body();
    return DWORD{0};
  });
}

void Prepare(PluginPage* page, const std::u16string& script) {
  page->sink = Discard;
  page->script = script.c_str();
  page->scriptLen = static_cast<int>(script.size());
}

void BM_SplitThousandTags(benchmark::State& state) {
  std::u16string script = ThousandTagScript();
  OnPhone([&] {
    auto page = std::make_unique<PluginPage>();
    Prepare(page.get(), script);
    int tags = 0;
    for (auto _ : state) {
      SplitScript(page.get());
      tags += page->tags.count;
    }
    if (page->tags.count != 1000 || page->errorCode) state.SkipWithError("the script is not 1,000 good tags");
    state.counters["tags/s"] = benchmark::Counter(tags, benchmark::Counter::kIsRate);
    page->script = nullptr;
    FreePageScript(page.get());
  });
}
BENCHMARK(BM_SplitThousandTags)->UseRealTime();

// Builds a split script again and again. A script without loops visits each tag once; with
// loopVisits the tags the walk visits are counted from the build's work (no system values).
void BuildRepeatedly(benchmark::State& state, const std::u16string& script, bool loopVisits) {
  OnPhone([&] {
    auto page = std::make_unique<PluginPage>();
    Prepare(page.get(), script);
    SplitScript(page.get());
    double visits = 0;
    for (auto _ : state) {
      page->errorCode = 0;
      BuildPage(page.get());
      visits += loopVisits ? page->workMicros / SCRIPT_TAG_COST_US : page->tags.count;
      ClearVarTable(&page->vars);
    }
    if (page->errorCode) state.SkipWithError("the page did not build");
    state.counters["tags/s"] = benchmark::Counter(visits, benchmark::Counter::kIsRate);
    page->script = nullptr;
    FreePageScript(page.get());
  });
}

void BM_BuildThousandTags(benchmark::State& state) { BuildRepeatedly(state, ThousandTagScript(), true); }
BENCHMARK(BM_BuildThousandTags)->UseRealTime();

void BM_BuildResourcesInfo(benchmark::State& state) { BuildRepeatedly(state, GetBuiltinScript(PAGE_KIND_INFO), false); }
BENCHMARK(BM_BuildResourcesInfo)->UseRealTime();

}  // namespace
