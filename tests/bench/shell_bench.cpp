// What a user feels with the phone's shell running: a key press until the screen shows its
// frame, in the phone's Start menu (a list that redraws on every key) and for a soft key, which
// goes through the status bar ("Tray") to the bar that lights its button.
#include <benchmark/benchmark.h>

#include "device_test.h"
#include <kel/keypad.h>
#include <kel/screen.h>
#include <kel/sim/handset.h>
#include <windows.h>

namespace {

struct ShellPhone {
  kel::test::TempDir dir;
  std::unique_ptr<kel::Device> phone;

  ShellPhone() {
    kel::DeviceOptions options;
    options.stateDir = dir.Path();
    phone = std::make_unique<kel::Device>(options);
    kel::sim::SetUpHandset(*phone);
    phone->PowerOn();
  }
  bool InFront(const char16_t* cls) {
    const HWND fg = kel::ForegroundWindow(*phone);
    for (const kel::WindowInfo& w : kel::TopLevelWindows(*phone))
      if (w.hwnd == fg) return w.className == cls;
    return false;
  }
};

void BM_StartMenuKeyToComposedFrame(benchmark::State& state) {
  ShellPhone p;
  kel::sim::PressAndRelease(*p.phone, VK_TSOFT1);
  if (!p.InFront(u"MSStart")) state.SkipWithError("the Start menu did not open");
  for (auto _ : state) {
    kel::PressKeyDown(*p.phone, VK_DOWN);
    p.phone->RunUntilIdle();
    benchmark::DoNotOptimize(&kel::Framebuffer(*p.phone));
    state.PauseTiming();
    kel::PressKeyUp(*p.phone, VK_DOWN);
    p.phone->RunFor(600);  // past the auto-repeat's first due time
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartMenuKeyToComposedFrame)->Unit(benchmark::kMicrosecond);

void BM_SoftKeyThroughTheTrayToComposedFrame(benchmark::State& state) {
  ShellPhone p;
  for (auto _ : state) {
    kel::PressKeyDown(*p.phone, VK_TSOFT1);  // lights "Start" on the home screen's bar
    p.phone->RunUntilIdle();
    benchmark::DoNotOptimize(&kel::Framebuffer(*p.phone));
    state.PauseTiming();
    kel::PressKeyUp(*p.phone, VK_TSOFT1);  // opens the Start menu; Back closes it
    p.phone->RunUntilIdle();
    kel::sim::PressAndRelease(*p.phone, VK_TBACK);
    state.ResumeTiming();
  }
  if (!p.InFront(u"HomeScreen")) state.SkipWithError("the home screen is not in front");
}
BENCHMARK(BM_SoftKeyThroughTheTrayToComposedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
