// The drawing layer at the sizes the program draws: whole 240 x 320 screens and a line of text.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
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

// The three drawing rows (an opaque copy, a fill, a copy with per-pixel alpha) over a whole
// 240 x 320 screen, each beside memcpy or memset of the same 307,200 bytes in this program, so
// that the ratio does not depend on the machine.
constexpr size_t kScreenBytes = size_t{Screens::kWidth} * Screens::kHeight * sizeof(uint32_t);

// Buffers aligned to a cache line: glibc's memcpy here is ten times slower for some relative
// alignments of its two buffers, and the yardstick should be memcpy at its best.
struct ScreenBytes {
  std::unique_ptr<uint8_t, decltype(&std::free)> bytes{static_cast<uint8_t*>(std::aligned_alloc(64, kScreenBytes)),
                                                       &std::free};
  explicit ScreenBytes(int value) { std::memset(bytes.get(), value, kScreenBytes); }
};

void BM_MemcpyFullScreen(benchmark::State& state) {
  ScreenBytes from(0x30), to(0);
  for (auto _ : state) {
    std::memcpy(to.bytes.get(), from.bytes.get(), kScreenBytes);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemcpyFullScreen)->Unit(benchmark::kMicrosecond);

void BM_BitBltFullScreen(benchmark::State& state) {
  Screens s;
  for (auto _ : state) BitBlt(s.Target(), 0, 0, Screens::kWidth, Screens::kHeight, s.Source(), 0, 0, SRCCOPY);
}
BENCHMARK(BM_BitBltFullScreen)->Unit(benchmark::kMicrosecond);

void BM_MemsetFullScreen(benchmark::State& state) {
  ScreenBytes to(0);
  for (auto _ : state) {
    std::memset(to.bytes.get(), 0x5A, kScreenBytes);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemsetFullScreen)->Unit(benchmark::kMicrosecond);

void BM_FillRectFullScreen(benchmark::State& state) {
  Screens s;
  HBRUSH brush = CreateSolidBrush(RGB(0x20, 0x60, 0xA0));
  const RECT r{0, 0, Screens::kWidth, Screens::kHeight};
  for (auto _ : state) FillRect(s.Target(), &r, brush);
  DeleteObject(brush);
}
BENCHMARK(BM_FillRectFullScreen)->Unit(benchmark::kMicrosecond);

PFNALPHABLEND FindAlphaBlend(kel::Device& phone) {
  PFNALPHABLEND alphaBlend = nullptr;
  phone.RunOnThread([&] {
    alphaBlend = reinterpret_cast<PFNALPHABLEND>(GetProcAddressW(LoadLibraryW(u"coredll.dll"), u"AlphaBlend"));
    return DWORD{0};
  });
  return alphaBlend;
}

// Constant alpha, as the menus' fades use it.
void BM_AlphaBlendFullScreen(benchmark::State& state) {
  Screens s;
  const PFNALPHABLEND alphaBlend = FindAlphaBlend(s.Phone());
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 80, 0};
  for (auto _ : state)
    alphaBlend(s.Target(), 0, 0, Screens::kWidth, Screens::kHeight, s.Source(), 0, 0, Screens::kWidth,
               Screens::kHeight, blend);
}
BENCHMARK(BM_AlphaBlendFullScreen)->Unit(benchmark::kMicrosecond);

// Per-pixel alpha from a premultiplied picture (the HTML control's images): a mix of clear,
// opaque and partly covered pixels, as a picture with soft edges has. Arg 255 is a plain
// per-pixel copy, a lower one also scales the picture by a constant alpha.
void BM_AlphaBlendPerPixelFullScreen(benchmark::State& state) {
  Screens s;
  const PFNALPHABLEND alphaBlend = FindAlphaBlend(s.Phone());
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), Screens::kWidth, -Screens::kHeight, 1, 32, BI_RGB};
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(HDC(), &info, DIB_RGB_COLORS, &bits, HANDLE(), 0);
  auto* px = static_cast<uint32_t*>(bits);
  for (size_t i = 0; i < kScreenBytes / 4; ++i) {
    const uint32_t a = (i * 37) % 3 == 0 ? 0 : (i % 5 == 0 ? (i * 13) & 0xFF : 255);
    const uint32_t c = (i * 2654435761u) >> 8;
    uint32_t v = a << 24;
    for (int shift = 0; shift < 24; shift += 8) v |= (((c >> shift) & 0xFF) * a / 255) << shift;
    px[i] = v;
  }
  HDC src = CreateCompatibleDC(HDC());
  SelectObject(src, dib);
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(state.range(0)), AC_SRC_ALPHA};
  for (auto _ : state)
    alphaBlend(s.Target(), 0, 0, Screens::kWidth, Screens::kHeight, src, 0, 0, Screens::kWidth, Screens::kHeight,
               blend);
  DeleteDC(src);
  DeleteObject(dib);
}
BENCHMARK(BM_AlphaBlendPerPixelFullScreen)->Arg(255)->Arg(160)->ArgName("alpha")->Unit(benchmark::kMicrosecond);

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
