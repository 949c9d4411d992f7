// Copies, raster operations, colour keys, alpha blends, gradients and scaled pictures.
#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "gdi/raster.h"

namespace kel::raster {

namespace {

// Copies, blends and scales pixels between surfaces, and fills gradients. Stretch, StretchKeyed
// and AlphaBlend first wrap the source in SafeSource, then either work on whole rows, when
// DirectArea finds equal sizes and the operation allows it, or build a Mapping of source columns
// and rows. Run walks such a mapping and applies one operation per pixel; a scaled constant blend
// walks it by itself to join runs. DrawPicture handles straight alpha at the picture's own size,
// and Resample makes a new surface at another. Clips and source bounds must lie within their
// surfaces, because rows are indexed without further checks.
constexpr uint32_t kRgb = 0x00FFFFFFu;

// One row of a constant-alpha blend: each byte (alpha too) becomes s * a / 255 + d * (255 - a) / 255,
// each term truncated. For 0 < a < 255 and c <= 255, c * a / 255 truncated is c * m / 65536 with
// m = ceil(a * 65536 / 255), which a 16-bit high multiply gives directly.
void BlendRow(uint32_t* out, const uint32_t* in, int count, uint32_t a) {
  if (a == 0) return;
  if (a == 255) {
    CopyPixels(out, in, static_cast<size_t>(count));
    return;
  }
  const uint32_t take = (a * 65536 + 254) / 255, keep = ((255 - a) * 65536 + 254) / 255;
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i mTake = _mm_set1_epi16(static_cast<short>(take)), mKeep = _mm_set1_epi16(static_cast<short>(keep));
  for (; i + 4 <= count; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
    const __m128i lo = _mm_add_epi16(_mm_mulhi_epu16(_mm_unpacklo_epi8(s, zero), mTake),
                                     _mm_mulhi_epu16(_mm_unpacklo_epi8(d, zero), mKeep));
    const __m128i hi = _mm_add_epi16(_mm_mulhi_epu16(_mm_unpackhi_epi8(s, zero), mTake),
                                     _mm_mulhi_epu16(_mm_unpackhi_epi8(d, zero), mKeep));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; i < count; ++i) {
    uint32_t v = 0;
    for (int shift = 0; shift < 32; shift += 8)
      v |= ((((in[i] >> shift) & 0xFF) * take >> 16) + (((out[i] >> shift) & 0xFF) * keep >> 16)) << shift;
    out[i] = v;
  }
}

// x / 255 truncated, for any x below 65536: (x * 0x8081) >> 23 is exact there.
#if defined(__SSE2__)
__m128i Div255(__m128i x) { return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(0x8081))), 7); }

// Two premultiplied pixels (as 16-bit channels) over two destination pixels.
__m128i OverPremultiplied(__m128i s, __m128i d, uint32_t a) {
  if (a != 255) s = Div255(_mm_mullo_epi16(s, _mm_set1_epi16(static_cast<short>(a))));
  const __m128i sa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
  const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), sa);
  return _mm_add_epi16(s, Div255(_mm_mullo_epi16(d, keep)));
}
#endif

// One premultiplied pixel, scaled by a, over one destination pixel: each channel is
// s * a / 255 + d * (255 - sa) / 255, each term truncated, at most 255.
uint32_t OverPremultiplied(uint32_t sp, uint32_t d, uint32_t a) {
  const uint32_t sa = ((sp >> 24) * a) / 255u;
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t sc = shift == 24 ? sa : (((sp >> shift) & 0xFF) * a) / 255u;
    const uint32_t v = sc + (((d >> shift) & 0xFF) * (255u - sa)) / 255u;
    out |= std::min<uint32_t>(v, 255u) << shift;
  }
  return out;
}

// One row of a per-pixel blend. Runs of clear source pixels leave the destination as it is and,
// at full constant alpha, opaque ones replace it: both give what the sum above gives.
void BlendPremultipliedRow(uint32_t* out, const uint32_t* in, int count, uint32_t a) {
  if (a == 0) return;
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), opaque = _mm_set1_epi32(static_cast<int>(kOpaque));
  for (; i + 4 <= count; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xFFFF) continue;
    if (a == 255 && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, opaque), opaque)) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), s);
      continue;
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
    const __m128i lo = OverPremultiplied(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), a);
    const __m128i hi = OverPremultiplied(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), a);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; i < count; ++i) out[i] = OverPremultiplied(in[i], out[i], a);
}

// For each destination pixel of the clipped range [from, to), the source coordinate it reads, or
// -1 where that falls outside [srcLo, srcHi).
std::vector<int> MapAxis(int from, int to, int64_t dstStart, int64_t dstLen, int64_t srcStart, int64_t srcLen,
                         bool mirror, int64_t srcLo, int64_t srcHi) {
  std::vector<int> map(static_cast<size_t>(std::max(to - from, 0)));
  // Samples at the centre of each destination pixel: 2 source pixels over 4 give 0, 0, 1, 1, and 4
  // over 2 give 1 and 3. dstLen must be above zero, which callers ensure by returning early for an
  // empty box. The wide type keeps the product exact for large boxes.
  for (int d = from; d < to; ++d) {
    const __int128 i = d - dstStart;
    int64_t j = srcLen == dstLen ? static_cast<int64_t>(i)
                                 : static_cast<int64_t>((2 * i + 1) * srcLen / (2 * static_cast<__int128>(dstLen)));
    // Mirroring comes after scaling, so the mirrored picture picks the same source pixels in
    // reverse order.
    if (mirror) j = srcLen - 1 - j;
    const int64_t s = srcStart + j;
    map[static_cast<size_t>(d - from)] = s >= srcLo && s < srcHi ? static_cast<int>(s) : -1;
  }
  return map;
}

// cols and rows hold one entry per clipped destination pixel, indexed from dst.left and dst.top,
// so their size depends on the clip and not on the box.
struct Mapping {
  RECT dst;  // the clipped destination
  std::vector<int> cols, rows;
};

Mapping Map(const Canvas& dst, const Box& dstBox, const Source* src, const Box& srcBox, bool mirrorX, bool mirrorY) {
  Mapping m;
  m.dst = Clipped(dst.clip, dstBox);
  const int64_t dw = dstBox.right - dstBox.left, dh = dstBox.bottom - dstBox.top;
  const int64_t sw = srcBox.right - srcBox.left, sh = srcBox.bottom - srcBox.top;
  // Without a source there is no picture edge to respect, so the bounds span the whole int range.
  const RECT b = src ? src->bounds : RECT{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  m.cols = MapAxis(m.dst.left, m.dst.right, dstBox.left, dw, srcBox.left, sw, mirrorX, b.left, b.right);
  m.rows = MapAxis(m.dst.top, m.dst.bottom, dstBox.top, dh, srcBox.top, sh, mirrorY, b.top, b.bottom);
  return m;
}

// The ternary operation: bit (4 * pattern bit + 2 * source bit + destination bit) of rop.
uint32_t Rop3(uint8_t rop, uint32_t p, uint32_t s, uint32_t d) {
  uint32_t r = 0;
  // Each set bit of rop adds the pixels' bits where that combination of inputs holds. For 0x88,
  // bits 3 and 7 are set: source and destination both 1, with the pattern 0 or 1, which comes to s
  // & d.
  for (int m = 0; m < 8; ++m) {
    if (!((rop >> m) & 1)) continue;
    r |= ((m & 4) ? p : ~p) & ((m & 2) ? s : ~s) & ((m & 1) ? d : ~d);
  }
  return (r & kRgb) | kOpaque;
}

// Calls op with the source and the present destination pixel and stores the result. A negative row
// or column entry leaves the destination alone. With a null src, op gets 0 as its source, so it
// suits operations that ignore it.
template <class Op>
void Run(const Canvas& dst, const Mapping& m, const Surface* src, Op op) {
  for (int y = m.dst.top; y < m.dst.bottom; ++y) {
    const int sy = m.rows[static_cast<size_t>(y - m.dst.top)];
    if (sy < 0) continue;
    uint32_t* out = dst.surface->Row(y);
    const uint32_t* in = src ? src->Row(sy) : nullptr;
    for (int x = m.dst.left; x < m.dst.right; ++x) {
      const int sx = m.cols[static_cast<size_t>(x - m.dst.left)];
      if (sx >= 0) out[x] = op(in ? in[sx] : 0u, out[x]);
    }
  }
}

// For a copy at the same size without mirroring: the destination pixels whose source can be
// read, and the offset from them to the source.
bool DirectArea(const Canvas& dst, const Box& dstBox, const Source& src, const Box& srcBox, RECT* area, int64_t* dx,
                int64_t* dy) {
  if (dstBox.right - dstBox.left != srcBox.right - srcBox.left || dstBox.bottom - dstBox.top != srcBox.bottom - srcBox.top)
    return false;
  *dx = srcBox.left - dstBox.left;
  *dy = srcBox.top - dstBox.top;
  // Moves the source's bounds into destination coordinates before intersecting. With readable
  // columns 0 to 10, a source box from 3 and a destination from 20 to 30, dx is -17, the bounds
  // become 17 to 27, and 20 to 27 is left.
  const Box both{std::max(dstBox.left, src.bounds.left - *dx), std::max(dstBox.top, src.bounds.top - *dy),
                 std::min(dstBox.right, src.bounds.right - *dx), std::min(dstBox.bottom, src.bounds.bottom - *dy)};
  *area = both.Empty() ? RECT{0, 0, 0, 0} : Clipped(dst.clip, both);
  // An empty area also counts as success, and the callers' row loops then do nothing. When the
  // sizes differ, the outputs are not written.
  return true;
}

// A plain copy of the same size, from another surface: whole rows at once.
void CopyRows(const Canvas& dst, const RECT& r, const Surface& src, int64_t dx, int64_t dy) {
  const int width = dst.surface->width;
  if (r.left == 0 && r.right == width && dx == 0 && src.width == width && r.top < r.bottom) {
    // Whole rows on both sides: one run.
    CopyPixels(dst.surface->Row(r.top), src.Row(static_cast<int>(r.top + dy)),
               static_cast<size_t>(width) * static_cast<size_t>(r.bottom - r.top));
    return;
  }
  for (int y = r.top; y < r.bottom; ++y)
    CopyPixels(dst.surface->Row(y) + r.left, src.Row(static_cast<int>(y + dy)) + (r.left + dx),
               static_cast<size_t>(r.right - r.left));
}

// The source of a copy, read from a copy of its picture when it is also the destination, so
// that the copy reads the picture as it was before it started.
class SafeSource {
 public:
  SafeSource(const Source* src, const Surface* dst) : source_(src) {
    // The whole picture is copied, but only when both sides are the same Surface object; otherwise
    // the source is used in place at no cost.
    if (src && src->surface == dst) {
      copy_ = *src->surface;
      own_ = {&copy_, src->bounds};
      source_ = &own_;
    }
  }
  // source_ may point at own_ inside this object, so a copied object would point into the old one.
  // For the same reason the result of Get must not outlive the SafeSource.
  SafeSource(const SafeSource&) = delete;
  SafeSource& operator=(const SafeSource&) = delete;
  const Source* Get() const { return source_; }

 private:
  Surface copy_;
  Source own_{};
  const Source* source_;
};

}  // namespace

// Compares the result bits for source 1 with those for source 0; any difference means that the
// source matters. 0xCC leaves 0x33 and so reads it, while 0xF0 leaves 0 and does not.
bool RopUsesSource(uint8_t rop) { return ((rop >> 2) ^ rop) & 0x33; }
// The same test on the pattern bit, which splits the byte into its two halves: they differ in 0xF0
// and match in 0xCC.
bool RopUsesPattern(uint8_t rop) { return ((rop >> 4) ^ rop) & 0x0F; }

void Stretch(const Canvas& dst, const Box& dstBox, const Source* src, const Box& srcBox, bool mirrorX,
             bool mirrorY, uint8_t rop, uint32_t pattern) {
  if (dstBox.Empty() || (src && srcBox.Empty())) return;
  SafeSource safe(src, dst.surface);
  src = safe.Get();
  const Surface* s = src ? src->surface : nullptr;
  // Mirroring rules out the row copy too, since CopyRows cannot reverse the order of pixels.
  const bool sameSize = dstBox.right - dstBox.left == srcBox.right - srcBox.left &&
                        dstBox.bottom - dstBox.top == srcBox.bottom - srcBox.top && !mirrorX && !mirrorY;
  RECT area;
  int64_t dx, dy;
  if (rop == 0xCC && sameSize && s && DirectArea(dst, dstBox, *src, srcBox, &area, &dx, &dy)) {
    CopyRows(dst, area, *s, dx, dy);
    return;
  }
  Mapping m = Map(dst, dstBox, src, srcBox, mirrorX, mirrorY);
  const uint32_t p = pattern;
  // The listed codes have direct forms that spare Rop3's loop over eight bits for each pixel. 0xCC
  // differs in more than speed: it keeps the source's alpha, where Rop3 would make the result
  // opaque.
  switch (rop) {
    case 0xCC: Run(dst, m, s, [](uint32_t sp, uint32_t) { return sp; }); break;
    case 0x88: Run(dst, m, s, [](uint32_t sp, uint32_t d) { return (sp & d) | kOpaque; }); break;
    case 0xEE: Run(dst, m, s, [](uint32_t sp, uint32_t d) { return (sp | d) | kOpaque; }); break;
    case 0x66: Run(dst, m, s, [](uint32_t sp, uint32_t d) { return ((sp ^ d) & kRgb) | kOpaque; }); break;
    // These operations read no source, but the mapping still holds: if src was given, pixels that
    // fall outside its bounds stay as they are.
    case 0x00: Run(dst, m, nullptr, [](uint32_t, uint32_t) { return kOpaque; }); break;
    case 0xFF: Run(dst, m, nullptr, [](uint32_t, uint32_t) { return 0xFFFFFFFFu; }); break;
    case 0xF0: Run(dst, m, nullptr, [p](uint32_t, uint32_t) { return p | kOpaque; }); break;
    case 0xAA: break;  // the destination as it is
    default: Run(dst, m, s, [rop, p](uint32_t sp, uint32_t d) { return Rop3(rop, p, sp, d); }); break;
  }
}

void StretchKeyed(const Canvas& dst, const Box& dstBox, const Source& src, const Box& srcBox, uint32_t key) {
  if (dstBox.Empty() || srcBox.Empty()) return;
  SafeSource safe(&src, dst.surface);
  const Source* s = safe.Get();
  Mapping m = Map(dst, dstBox, s, srcBox, false, false);
  // Alpha is taken off both the key and the pixel, so a key with any high byte matches. Pixels
  // that do not match are copied with their alpha.
  key &= kRgb;
  Run(dst, m, s->surface, [key](uint32_t sp, uint32_t d) { return (sp & kRgb) == key ? d : sp; });
}

void AlphaBlend(const Canvas& dst, const Box& dstBox, const Source& src, const Box& srcBox, uint8_t alpha,
                bool perPixel) {
  if (dstBox.Empty() || srcBox.Empty()) return;
  SafeSource safe(&src, dst.surface);
  const Source* s = safe.Get();
  RECT area;
  int64_t dx, dy;
  if (DirectArea(dst, dstBox, *s, srcBox, &area, &dx, &dy)) {
    // Each term is truncated on its own, as the phone computes it.
    for (int y = area.top; y < area.bottom; ++y) {
      uint32_t* out = dst.surface->Row(y) + area.left;
      const uint32_t* in = s->surface->Row(static_cast<int>(y + dy)) + (area.left + dx);
      if (perPixel)
        BlendPremultipliedRow(out, in, area.right - area.left, alpha);
      else
        BlendRow(out, in, area.right - area.left, alpha);
    }
    return;
  }
  Mapping m = Map(dst, dstBox, s, srcBox, false, false);
  if (!perPixel) {
    // Scaled: runs of consecutive source pixels blend at once.
    for (int y = m.dst.top; y < m.dst.bottom; ++y) {
      const int sy = m.rows[static_cast<size_t>(y - m.dst.top)];
      if (sy < 0) continue;
      uint32_t* out = dst.surface->Row(y);
      const uint32_t* in = s->surface->Row(sy);
      for (int x = m.dst.left; x < m.dst.right;) {
        const int sx = m.cols[static_cast<size_t>(x - m.dst.left)];
        int run = 1;
        while (x + run < m.dst.right && sx >= 0 && m.cols[static_cast<size_t>(x + run - m.dst.left)] == sx + run) ++run;
        if (sx >= 0) BlendRow(out + x, in + sx, run, alpha);
        x += run;
      }
    }
    return;
  }
  Run(dst, m, s->surface, [alpha](uint32_t sp, uint32_t d) { return OverPremultiplied(sp, d, alpha); });
}

namespace {

// c0 + (c1 - c0) * i / n (the division truncating) for i = first, first + 1, ..., stepped without
// dividing: the quotient of |c1 - c0| * i by n and its remainder grow by fixed amounts.
class Ramp {
 public:
  Ramp(uint16_t c0, uint16_t c1, int64_t n, int64_t first) : c0_(c0), n_(n) {
    const int64_t d = static_cast<int64_t>(c1) - c0;
    negative_ = d < 0;
    const int64_t m = negative_ ? -d : d;
    q_ = m * first / n;
    r_ = m * first % n;
    stepQ_ = m / n;
    stepR_ = m % n;
  }
  int64_t Value() const { return negative_ ? c0_ - q_ : c0_ + q_; }
  void Next() {
    q_ += stepQ_;
    r_ += stepR_;
    if (r_ >= n_) {
      ++q_;
      r_ -= n_;
    }
  }

 private:
  int64_t c0_, n_, q_ = 0, r_ = 0, stepQ_ = 0, stepR_ = 0;
  bool negative_ = false;
};

// The pixels of a horizontal gradient row four at a time, each lane a pixel with its own
// quotient and remainder of |c1 - c0| * i by n, stepped by those of |c1 - c0| * 4: exactly what
// Ramp gives. Returns how many pixels of the row it wrote (a multiple of four), none where the
// remainders could overflow their 32-bit lanes or the row is too short to repay setting the lanes up.
int GradientRow(uint32_t* out, int count, const uint16_t c0[3], const uint16_t c1[3], int64_t n, int64_t first) {
#if defined(__SSE2__)
  if (n > (int64_t{1} << 30) || count < 16) return 0;
  struct Channel {
    __m128i value, rest, valueStep, restStep, carry;
  };
  Channel ch[3];
  for (int c = 0; c < 3; ++c) {
    const int64_t d = static_cast<int64_t>(c1[c]) - c0[c];
    const int64_t m = d < 0 ? -d : d;
    const int64_t sign = d < 0 ? -1 : 1;
    int32_t value[4], rest[4];
    for (int j = 0; j < 4; ++j) {
      value[j] = static_cast<int32_t>(c0[c] + sign * (m * (first + j) / n));
      rest[j] = static_cast<int32_t>(m * (first + j) % n);
    }
    ch[c].value = _mm_setr_epi32(value[0], value[1], value[2], value[3]);
    ch[c].rest = _mm_setr_epi32(rest[0], rest[1], rest[2], rest[3]);
    ch[c].valueStep = _mm_set1_epi32(static_cast<int32_t>(sign * (4 * m / n)));
    ch[c].restStep = _mm_set1_epi32(static_cast<int32_t>(4 * m % n));
    ch[c].carry = _mm_set1_epi32(static_cast<int32_t>(sign));
  }
  const __m128i limit = _mm_set1_epi32(static_cast<int32_t>(n - 1)), whole = _mm_set1_epi32(static_cast<int32_t>(n));
  const __m128i redMask = _mm_set1_epi32(0xFF0000), greenMask = _mm_set1_epi32(0xFF00);
  const __m128i opaque = _mm_set1_epi32(static_cast<int32_t>(kOpaque));
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i px = _mm_or_si128(
        _mm_or_si128(opaque, _mm_and_si128(_mm_slli_epi32(ch[0].value, 8), redMask)),
        _mm_or_si128(_mm_and_si128(ch[1].value, greenMask), _mm_srli_epi32(ch[2].value, 8)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), px);
    for (Channel& k : ch) {
      k.rest = _mm_add_epi32(k.rest, k.restStep);
      const __m128i over = _mm_cmpgt_epi32(k.rest, limit);
      k.rest = _mm_sub_epi32(k.rest, _mm_and_si128(over, whole));
      k.value = _mm_add_epi32(_mm_add_epi32(k.value, k.valueStep), _mm_and_si128(over, k.carry));
    }
  }
  return i;
#else
  (void)out, (void)count, (void)c0, (void)c1, (void)n, (void)first;
  return 0;
#endif
}

}  // namespace

void Gradient(const Canvas& dst, const Box& box, const uint16_t c0[3], const uint16_t c1[3], bool vertical) {
  const RECT r = Clipped(dst.clip, box);
  if (r.left >= r.right || r.top >= r.bottom) return;
  const int64_t n = vertical ? box.bottom - box.top : box.right - box.left;
  const int64_t first = vertical ? r.top - box.top : r.left - box.left;
  Ramp red(c0[0], c1[0], n, first), green(c0[1], c1[1], n, first), blue(c0[2], c1[2], n, first);
  auto next = [&] {
    const uint32_t px = kOpaque | static_cast<uint32_t>((red.Value() >> 8) & 0xFF) << 16 |
                        static_cast<uint32_t>((green.Value() >> 8) & 0xFF) << 8 |
                        static_cast<uint32_t>((blue.Value() >> 8) & 0xFF);
    red.Next();
    green.Next();
    blue.Next();
    return px;
  };
  if (vertical) {
    for (int y = r.top; y < r.bottom; ++y)
      FillPixels(dst.surface->Row(y) + r.left, static_cast<size_t>(r.right - r.left), next());
    return;
  }
  uint32_t* firstRow = dst.surface->Row(r.top);
  const int done = GradientRow(firstRow + r.left, r.right - r.left, c0, c1, n, first);
  if (done > 0 && done < r.right - r.left) {
    red = Ramp(c0[0], c1[0], n, first + done);
    green = Ramp(c0[1], c1[1], n, first + done);
    blue = Ramp(c0[2], c1[2], n, first + done);
  }
  for (int x = r.left + done; x < r.right; ++x) firstRow[x] = next();
  for (int y = r.top + 1; y < r.bottom; ++y)
    CopyPixels(dst.surface->Row(y) + r.left, firstRow + r.left, static_cast<size_t>(r.right - r.left));
}

namespace {

// One pixel of s over d with alpha a (1 to 254): (c * a + d * (255 - a) + 127) / 255 for each
// channel, the division done as (y + 1 + y / 256) / 256, exact for these sums; opaque.
uint32_t Over(uint32_t s, uint32_t d, uint32_t a) {
  const uint32_t b = 255 - a;
  // Red and blue side by side in 16-bit lanes, then green.
  uint32_t rb = (s & 0xFF00FF) * a + (d & 0xFF00FF) * b + 0x007F007F;
  rb = ((rb + 0x00010001 + ((rb >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
  uint32_t g = ((s >> 8) & 0xFF) * a + ((d >> 8) & 0xFF) * b + 127;
  g = (g + 1 + (g >> 8)) >> 8;
  return kOpaque | rb | (g << 8);
}

#if defined(__SSE2__)
// The same for two pixels as 16-bit channels, each pixel's alpha spread over its lanes.
__m128i Over(__m128i s, __m128i d, __m128i a) {
  const __m128i y = _mm_add_epi16(
      _mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), a))),
      _mm_set1_epi16(127));
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(y, _mm_set1_epi16(1)), _mm_srli_epi16(y, 8)), 8);
}

// Four pixels of s over out with the alphas of a32 (one per 32-bit lane, 0 to 255): opaque where
// an alpha is not 0, as out was where it is.
void OverFour(uint32_t* out, __m128i s, __m128i a32) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
  const __m128i a16 = _mm_packs_epi32(a32, zero);  // a0 a1 a2 a3
  const __m128i pairs = _mm_unpacklo_epi16(a16, a16);
  const __m128i lo = Over(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(pairs, pairs));
  const __m128i hi = Over(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(pairs, pairs));
  __m128i v = _mm_or_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(static_cast<int>(kOpaque)));
  const __m128i none = _mm_cmpeq_epi32(a32, zero);
  v = _mm_or_si128(_mm_and_si128(none, d), _mm_andnot_si128(none, v));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
}
#endif

// One row of a straight-alpha picture, its alpha scaled by opacity / 255, over out.
void PictureRow(uint32_t* out, const uint32_t* in, int count, uint32_t opacity) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi32(255);
  for (; i + 4 <= count; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    __m128i a = _mm_srli_epi32(s, 24);
    if (opacity != 255) a = Div255(_mm_mullo_epi16(a, _mm_set1_epi32(static_cast<int>(opacity))));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) continue;
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, full)) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(s, _mm_set1_epi32(static_cast<int>(kOpaque))));
      continue;
    }
    OverFour(out + i, s, a);
  }
#endif
  for (; i < count; ++i) {
    const uint32_t sp = in[i];
    const uint32_t a = (sp >> 24) * opacity / 255u;
    if (a == 0) continue;
    out[i] = a == 255 ? sp | kOpaque : Over(sp, out[i], a);
  }
}

#if defined(__x86_64__)
// Over for eight pixels, as OverFour does it for four; each 128-bit half works as OverFour's
// register does, so the pixels come back in their order.
__attribute__((target("avx2"))) __m256i Over(__m256i s, __m256i d, __m256i a) {
  const __m256i y = _mm256_add_epi16(
      _mm256_add_epi16(_mm256_mullo_epi16(s, a), _mm256_mullo_epi16(d, _mm256_sub_epi16(_mm256_set1_epi16(255), a))),
      _mm256_set1_epi16(127));
  return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(y, _mm256_set1_epi16(1)), _mm256_srli_epi16(y, 8)), 8);
}

__attribute__((target("avx2"))) void OverEight(uint32_t* out, __m256i s, __m256i a32) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out));
  const __m256i a16 = _mm256_packs_epi32(a32, zero);
  const __m256i pairs = _mm256_unpacklo_epi16(a16, a16);
  const __m256i lo =
      Over(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi32(pairs, pairs));
  const __m256i hi =
      Over(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi32(pairs, pairs));
  const __m256i v = _mm256_or_si256(_mm256_packus_epi16(lo, hi), _mm256_set1_epi32(static_cast<int>(kOpaque)));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_blendv_epi8(v, d, _mm256_cmpeq_epi32(a32, zero)));
}

#endif

// One row of CoverRows four pixels at a time, the rest one by one.
void CoverRowFour(uint32_t* out, const uint8_t* cover, int count, uint32_t colour) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i ink = _mm_set1_epi32(static_cast<int>(colour));
  for (; i + 4 <= count; i += 4) {
    uint32_t four;
    std::memcpy(&four, cover + i, 4);
    if (four == 0) continue;
    if (four == 0xFFFFFFFFu) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), ink);
      continue;
    }
    const __m128i zero = _mm_setzero_si128();
    const __m128i a = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(four)), zero), zero);
    OverFour(out + i, ink, a);
  }
#endif
  for (; i < count; ++i) {
    const uint32_t a = cover[i];
    if (a == 0) continue;
    out[i] = a == 255 ? colour : Over(colour, out[i], a);
  }
}

#if defined(__x86_64__)
// CoverRows eight pixels at a time. Where both buffers go on past a row's end, its last part
// shorter than eight is read and blended as eight with no cover past the end, which leaves those
// pixels as they are.
__attribute__((target("avx2"))) void CoverRowsAvx2(uint32_t* out, size_t stride, size_t room, const uint8_t* cover,
                                                   size_t coverStride, size_t coverRoom, int width, int rows,
                                                   uint32_t colour) {
  const __m256i ink = _mm256_set1_epi32(static_cast<int>(colour));
  for (int y = 0; y < rows; ++y) {
    uint32_t* row = out + static_cast<size_t>(y) * stride;
    const uint8_t* c = cover + static_cast<size_t>(y) * coverStride;
    const size_t rowRoom = room - static_cast<size_t>(y) * stride;
    const size_t rowCoverRoom = coverRoom - static_cast<size_t>(y) * coverStride;
    int i = 0;
    for (; i < width; i += 8) {
      const int n = width - i;
      const size_t reach = static_cast<size_t>(i) + 8;
      if (n < 8 && (rowRoom < reach || rowCoverRoom < reach)) break;
      uint64_t eight;
      std::memcpy(&eight, c + i, 8);
      if (n < 8) eight &= (uint64_t{1} << (8 * n)) - 1;
      if (eight == 0) continue;
      if (eight == ~uint64_t{0}) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + i), ink);
        continue;
      }
      OverEight(row + i, ink, _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<long long>(eight))));
    }
    for (; i < width; ++i) {
      const uint32_t a = c[i];
      if (a == 0) continue;
      row[i] = a == 255 ? colour : Over(colour, row[i], a);
    }
  }
}
#endif

}  // namespace

void CoverRows(uint32_t* out, size_t stride, size_t room, const uint8_t* cover, size_t coverStride, size_t coverRoom,
               int width, int rows, uint32_t colour) {
  if (width <= 0 || rows <= 0) return;
#if defined(__x86_64__)
  if (__builtin_cpu_supports("avx2")) {
    CoverRowsAvx2(out, stride, room, cover, coverStride, coverRoom, width, rows, colour);
    return;
  }
#endif
  for (int y = 0; y < rows; ++y)
    CoverRowFour(out + static_cast<size_t>(y) * stride, cover + static_cast<size_t>(y) * coverStride, width, colour);
}

void DrawPicture(const Canvas& dst, int64_t x, int64_t y, const Surface& picture, uint8_t opacity) {
  const RECT r = Clipped(dst.clip, {x, y, x + picture.width, y + picture.height});
  for (int py = r.top; py < r.bottom; ++py)
    PictureRow(dst.surface->Row(py) + r.left, picture.Row(static_cast<int>(py - y)) + (r.left - x), r.right - r.left,
               opacity);
}

Surface Resample(const Surface& picture, int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  Surface out(width, height, 0);
  // An empty picture gives a fully transparent copy of the size asked for.
  if (picture.width <= 0 || picture.height <= 0) return out;
  // Each output pixel averages the source pixels its area covers (at least the one under its
  // centre), in premultiplied form so that transparent pixels lend no colour.
  auto range = [](int i, int outLen, int inLen, int* from, int* to) {
    *from = static_cast<int>(static_cast<int64_t>(i) * inLen / outLen);
    *to = static_cast<int>((static_cast<int64_t>(i) + 1) * inLen / outLen);
    // The range is empty only when growing, and then the single pixel under the centre is taken.
    // When shrinking 5 pixels to 2, the ranges are 0 to 2 and 2 to 5, with neither gap nor
    // overlap.
    if (*to <= *from) {
      *from = static_cast<int>((2 * static_cast<int64_t>(i) + 1) * inLen / (2 * static_cast<int64_t>(outLen)));
      *to = *from + 1;
    }
  };
  for (int oy = 0; oy < height; ++oy) {
    int y0, y1;
    range(oy, height, picture.height, &y0, &y1);
    for (int ox = 0; ox < width; ++ox) {
      int x0, x1;
      range(ox, width, picture.width, &x0, &x1);
      // Each pixel can add 255 * 255 to a colour sum, so 32 bits could overflow after 66051
      // pixels.
      uint64_t sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy) {
        const uint32_t* row = picture.Row(sy);
        for (int sx = x0; sx < x1; ++sx) {
          const uint32_t p = row[sx], a = p >> 24;
          sum[3] += a;
          for (int ch = 0; ch < 3; ++ch) sum[ch] += ((p >> (8 * ch)) & 0xFF) * a;
        }
      }
      const uint64_t count = static_cast<uint64_t>(y1 - y0) * static_cast<uint64_t>(x1 - x0);
      uint32_t v = 0;
      // Where the covered pixels are all transparent the result stays 0, which also avoids
      // dividing by zero.
      if (sum[3] > 0) {
        // Alpha is averaged over the number of pixels, but colour is divided by the alpha sum,
        // which returns it to straight form. One opaque red pixel beside one transparent pixel
        // gives alpha 128 and red still 255.
        v = static_cast<uint32_t>((sum[3] + count / 2) / count) << 24;
        for (int ch = 0; ch < 3; ++ch) v |= static_cast<uint32_t>((sum[ch] + sum[3] / 2) / sum[3]) << (8 * ch);
      }
      out.Row(oy)[ox] = v;
    }
  }
  return out;
}

}  // namespace kel::raster
