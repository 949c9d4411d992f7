// The cost of the simulated CPU: handing it from one thread of the phone to another.
#include <benchmark/benchmark.h>

#include "device_test.h"
#include <windows.h>

namespace {

// Two threads ping-pong through auto-reset events: each round trip is two switches.
void BM_ThreadSwitch(benchmark::State& state) {
  kel::test::TempDir dir;
  kel::DeviceOptions options;
  options.stateDir = dir.Path();
  kel::Device phone(options);
  phone.PowerOn();
  int64_t rounds = 0;
  phone.RunOnThread([&] {
    static HANDLE ping, pong;
    ping = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    pong = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HANDLE partner = CreateThread(nullptr, 0, [](LPVOID) -> DWORD {
      for (;;) {
        WaitForSingleObject(ping, INFINITE);
        SetEvent(pong);
      }
    }, nullptr, 0, nullptr);
    for (auto _ : state) {
      SetEvent(ping);
      WaitForSingleObject(pong, INFINITE);
      ++rounds;
    }
    TerminateThread(partner, 0);
    CloseHandle(partner);
    return 0;
  });
  state.counters["switches/s"] = benchmark::Counter(static_cast<double>(rounds * 2), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ThreadSwitch)->UseRealTime();

}  // namespace
