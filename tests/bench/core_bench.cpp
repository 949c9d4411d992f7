// Start-up cost: InitApp on a freshly booted phone with its shell (settings read with their
// defaults, the texts, the look, the hidden main window, the key-inject probe and the
// first-start hotkeys). The phone has no Kelvane of its own installed, so the keys are free.
#include <benchmark/benchmark.h>

#include <string.h>

#include <chrono>

#include <kel/sim/handset.h>

#include "core/app_state.h"
#include "device_test.h"
#include "program/program.h"
#include <windows.h>

namespace {

void BM_InitAppOnAFreshPhone(benchmark::State& state) {
  for (auto _ : state) {
    kel::test::TempDir dir;
    kel::DeviceOptions options;
    options.stateDir = dir.Path();
    kel::Device phone(options);
    kel::sim::SetUpHandset(phone);
    if (!phone.PowerOn()) {
      state.SkipWithError("the phone did not switch on");
      break;
    }
    memset(static_cast<void*>(GetAppState()), 0, sizeof(AppState));
    double seconds = 0;
    int ok = 0;
    phone.RunOnThread(
        [&] {
          auto start = std::chrono::steady_clock::now();
          ok = InitApp(GetModuleHandleW(nullptr));
          seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
          return DWORD{0};
        },
        60'000, u"\\Program Files\\Kelvane\\Kelvane.exe");
    if (!ok) {
      state.SkipWithError("InitApp failed");
      break;
    }
    state.SetIterationTime(seconds);
  }
}
// Each iteration boots a phone of its own, which costs far more than what is timed: a fixed
// number of them, not as many as half a second of InitApp would take.
BENCHMARK(BM_InitAppOnAFreshPhone)->UseManualTime()->Iterations(50)->Unit(benchmark::kMicrosecond);

}  // namespace
