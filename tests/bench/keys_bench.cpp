// What a user feels: one key press, through the window manager to the focused window, which
// repaints itself, until the screen shows the new frame; with ten top-level windows on screen.
#include <benchmark/benchmark.h>

#include "device_test.h"
#include <kel/keypad.h>
#include <kel/screen.h>
#include <windows.h>

namespace {

int g_presses = 0;  // the frame the focused window shows

LRESULT CALLBACK ListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
      ++g_presses;
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT client;
      GetClientRect(hwnd, &client);
      HBRUSH brush = CreateSolidBrush(RGB(g_presses & 0xFF, 0x40, 0x80));
      FillRect(dc, &client, brush);
      DeleteObject(brush);
      EndPaint(hwnd, &ps);
      return 0;
    }
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

// Ten full-width windows stacked over each other; the front one (a list, the focused window)
// covers the lower half of the screen and repaints on every key.
int WINAPI Program(HINSTANCE, LPWSTR) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = ListProc;
  wc.lpszClassName = u"BenchList";
  RegisterClassW(&wc);
  for (int i = 0; i < 10; ++i)
    CreateWindowExW(0, u"BenchList", u"", WS_POPUP | WS_VISIBLE, 0, i * 16, 240, 320 - i * 16, HWND(), HMENU(),
                    HINSTANCE(), nullptr);
  MSG msg;
  while (GetMessageW(&msg, HWND(), 0, 0)) DispatchMessageW(&msg);
  return 0;
}

void BM_KeyPressToComposedFrame(benchmark::State& state) {
  kel::test::TempDir dir;
  kel::DeviceOptions options;
  options.stateDir = dir.Path();
  kel::Device phone(options);
  phone.PowerOn();
  phone.RegisterProgram(u"\\Windows\\bench.exe", [](HINSTANCE i, LPWSTR c) { return Program(i, c); });
  phone.StartProcess(u"\\Windows\\bench.exe", u"");
  phone.RunUntilIdle();
  g_presses = 0;
  for (auto _ : state) {
    kel::PressKeyDown(phone, VK_DOWN);
    phone.RunUntilIdle();
    benchmark::DoNotOptimize(&kel::Framebuffer(phone));
    state.PauseTiming();
    kel::PressKeyUp(phone, VK_DOWN);
    phone.RunFor(600);  // past the auto-repeat's first due time, so no repeat waits on
    state.ResumeTiming();
  }
  if (g_presses != static_cast<int>(state.iterations())) state.SkipWithError("a key press was lost");
  // The screen shows the last frame.
  COLORREF shown = 0;
  phone.RunOnThread([&shown] {
    HDC screen = GetDC(HWND());
    shown = GetPixel(screen, 120, 300);
    ReleaseDC(HWND(), screen);
    return DWORD{0};
  });
  if (shown != RGB(g_presses & 0xFF, 0x40, 0x80)) state.SkipWithError("the screen does not show the last frame");
  state.counters["windows"] = static_cast<double>(kel::TopLevelWindows(phone).size());
}
BENCHMARK(BM_KeyPressToComposedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
