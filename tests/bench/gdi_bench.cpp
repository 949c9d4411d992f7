// The drawing layer at the sizes the program draws: whole 240 x 320 screens and a line of text.
#include <benchmark/benchmark.h>

#include <memory>

#include "device_test.h"
#include <windows.h>

namespace {

// A phone and two full-screen memory DCs, from the host context (drawing never blocks).
class Screens {
 public:
  Screens() {
    kel::DeviceOptions options;
    options.stateDir = dir_.Path();
    phone_ = std::make_unique<kel::Device>(options);
    phone_->PowerOn();
    for (HDC& dc : dcs_) {
      dc = CreateCompatibleDC(HDC());
      // A new memory DC starts with a 1x1 bitmap, so without this one selected in, drawing would
      // be clipped to a single pixel.
      SelectObject(dc, CreateCompatibleBitmap(dc, kWidth, kHeight));
      PatBlt(dc, 0, 0, kWidth, kHeight, WHITENESS);
    }
  }
  HDC Source() const { return dcs_[0]; }
  HDC Target() const { return dcs_[1]; }
  kel::Device& Phone() { return *phone_; }

  static constexpr int kWidth = 240, kHeight = 320;

 private:
  // Declared before the phone so that it is destroyed after it: the state folder must outlive the
  // device using it.
  kel::test::TempDir dir_;
  std::unique_ptr<kel::Device> phone_;
  HDC dcs_[2];
};

void BM_BitBltFullScreen(benchmark::State& state) {
  Screens s;
  for (auto _ : state) BitBlt(s.Target(), 0, 0, Screens::kWidth, Screens::kHeight, s.Source(), 0, 0, SRCCOPY);
}
BENCHMARK(BM_BitBltFullScreen)->Unit(benchmark::kMicrosecond);

void BM_AlphaBlendFullScreen(benchmark::State& state) {
  Screens s;
  PFNALPHABLEND alphaBlend = nullptr;
  s.Phone().RunOnThread([&] {
    // The library is not freed here, so the pointer stays valid for the timed loop, which runs
    // outside this thread.
    alphaBlend = reinterpret_cast<PFNALPHABLEND>(GetProcAddressW(LoadLibraryW(u"coredll.dll"), u"AlphaBlend"));
    return DWORD{0};
  });
  // Constant alpha 80 with no per-pixel alpha: each result is 80/255 source plus 175/255 target,
  // so white over white stays white.
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 80, 0};
  for (auto _ : state)
    alphaBlend(s.Target(), 0, 0, Screens::kWidth, Screens::kHeight, s.Source(), 0, 0, Screens::kWidth,
               Screens::kHeight, blend);
}
BENCHMARK(BM_AlphaBlendFullScreen)->Unit(benchmark::kMicrosecond);

void BM_GradientFillFullScreen(benchmark::State& state) {
  Screens s;
  // Colour channels are 16 bits wide with the 8-bit value in the high byte: red runs from 0x10 to
  // 0xFF while blue falls from 0x80 to 0x20.
  TRIVERTEX v[2] = {{0, 0, 0x1000, 0x4000, 0x8000, 0}, {Screens::kWidth, Screens::kHeight, 0xFF00, 0xC000, 0x2000, 0}};
  GRADIENT_RECT r{0, 1};
  const ULONG mode = state.range(0) ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H;
  for (auto _ : state) GradientFill(s.Target(), v, 2, &r, 1, mode);
}
BENCHMARK(BM_GradientFillFullScreen)->Arg(0)->Arg(1)->ArgName("vertical")->Unit(benchmark::kMicrosecond);

void BM_DrawTextLine(benchmark::State& state) {
  Screens s;
  LOGFONTW lf{};
  // A negative height asks for 15-pixel characters, not counting internal leading.
  lf.lfHeight = -15;
  lf.lfWeight = FW_NORMAL;
  lf.lfQuality = CLEARTYPE_COMPAT_QUALITY;
  SelectObject(s.Target(), CreateFontIndirectW(&lf));
  SetBkMode(s.Target(), TRANSPARENT);
  RECT r{0, 0, Screens::kWidth, 26};
  const char16_t* text = u"Quick launch: Photos";  // 20 characters
  // DT_VCENTER takes effect only together with DT_SINGLELINE; each pass draws over the last one's
  // text, since nothing clears the row.
  for (auto _ : state) DrawTextW(s.Target(), text, 20, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}
BENCHMARK(BM_DrawTextLine)->Unit(benchmark::kMicrosecond);

}  // namespace
