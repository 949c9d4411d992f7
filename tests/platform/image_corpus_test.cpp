// The image readers against the outside corpus: the PNG test suite and the BMP suite.
#include <algorithm>
#include <cctype>

#include "image_test_util.h"

namespace kel::test {
namespace {

namespace fs = std::filesystem;

// Runs the PNG and BMP readers over two public image suites found under the corpus directory, and
// skips a test when its suite is absent. PNG results are checked against the file's own header,
// against other files that hold the same picture, and against small tables. BMP results are
// checked against a table that names a reference PNG or a refusal for each file. Those references
// are decoded by this project too, so a fault in PNG decoding can appear as a BMP failure.
const fs::path kCorpus = KEL_CORPUS_DIR;

// This has to be a macro: it declares dir in the test's own scope, and GTEST_SKIP returns from the
// function it is written in. It expands to more than one statement, so it belongs at the top of a
// test body and not under an unbraced if.
#define REQUIRE_CORPUS(sub)                                                              \
  const fs::path dir = kCorpus / (sub);                                                  \
  if (!fs::is_directory(dir)) GTEST_SKIP() << "image corpus not found at " << dir.string()

// A leading 'x' in the name marks the corrupt files of the suite. With corrupt set this returns
// only those, otherwise only the others.
std::vector<std::string> PngSuiteNames(const fs::path& dir, bool corrupt) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() == ".png" && (name[0] == 'x') == corrupt) names.push_back(name);
  }
  // Directory order is unspecified; sorting makes the tests visit files in the same order on each
  // run.
  std::sort(names.begin(), names.end());
  return names;
}

// The caller must make sure that four bytes exist at the offset. Each of the upper bytes is
// widened to unsigned before its shift, since a byte of 0x80 or more shifted by 24 would not fit a
// signed int. Bytes 00 00 01 02 give 258.
uint32_t BigEndian32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

TEST(PngSuite, EveryGoodImageDecodesAtItsSize) {
  REQUIRE_CORPUS("pngsuite/png");
  const auto names = PngSuiteNames(dir, false);
  // The exact count catches an incomplete corpus, which would otherwise pass with fewer files
  // checked.
  EXPECT_EQ(names.size(), 161u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // The raw bytes are kept beside the decoded image so that the header can be read without the
    // decoder's help.
    const std::vector<uint8_t> bytes = ReadBytes(dir / name);
    const Decoded d = Decode(bytes);
    ASSERT_TRUE(d.ok) << d.error;
    // The size read straight from IHDR, and for the sNN images from the name as well.
    ASSERT_GE(bytes.size(), 24u);
    // A PNG starts with an 8-byte signature, then the 4-byte length and 4-byte type of IHDR. Width
    // therefore sits at offset 16 and height at 20, and the two end at byte 24.
    EXPECT_EQ(uint32_t(d.image.width), BigEndian32(bytes, 16));
    EXPECT_EQ(uint32_t(d.image.height), BigEndian32(bytes, 20));
    // The digit test keeps std::stoi from throwing on names where a letter follows the 's'. The
    // cast is needed because isdigit is undefined for negative char values.
    if (name[0] == 's' && std::isdigit(static_cast<unsigned char>(name[1]))) {
      // For s33i3p04.png the two characters after the 's' give 33, so the image must be 33 x 33.
      const int side = std::stoi(name.substr(1, 2));
      EXPECT_EQ(d.image.width, side);
      EXPECT_EQ(d.image.height, side);
    }
    // One entry per pixel, with no padding at the end of a row.
    EXPECT_EQ(d.image.pixels.size(), size_t(d.image.width) * size_t(d.image.height));
  }
}

TEST(PngSuite, EveryCorruptImageIsRefused) {
  REQUIRE_CORPUS("pngsuite/png");
  const auto names = PngSuiteNames(dir, true);
  EXPECT_EQ(names.size(), 14u);
  for (const std::string& name : names) {
    const std::vector<uint8_t> bytes = ReadBytes(dir / name);
    // The reader is called directly to see what it leaves behind on failure. Both outputs are
    // fresh for each file, so neither the message nor the pixels can come from an earlier one.
    DecodedImage image;
    std::string error;
    EXPECT_FALSE(DecodePng(bytes.data(), bytes.size(), &image, &error)) << name;
    EXPECT_FALSE(error.empty()) << name;
    // A refused file must not hand back a partly decoded picture.
    EXPECT_TRUE(image.pixels.empty()) << name;
  }
}

TEST(PngSuite, InterlacedImagesEqualTheirProgressiveTwins) {
  REQUIRE_CORPUS("pngsuite/png");
  int pairs = 0;
  for (const std::string& name : PngSuiteNames(dir, false)) {
    // basi0g08 pairs with basn0g08, s33i3p04 with s33n3p04.
    if (!name.starts_with("basi") && !(name[0] == 's' && name[3] == 'i')) continue;
    std::string twin = name;
    // Both naming schemes keep the interlace letter at index 3, so one replacement serves them
    // both.
    twin[3] = 'n';
    SCOPED_TRACE(name);
    const Decoded interlaced = DecodeFile(dir / name), progressive = DecodeFile(dir / twin);
    ASSERT_TRUE(interlaced.ok && progressive.ok);
    EXPECT_TRUE(SamePixels(interlaced.image, progressive.image));
    ++pairs;
  }
  // 15 names of the basi kind and 18 of the sNN kind. Without this count, a filter that matched
  // nothing would let the test pass.
  EXPECT_EQ(pairs, 15 + 18);
}

// Files of the suite that hold one picture in different encodings: bit depths, palette or
// truecolour, tRNS or alpha, IDAT splits, filters, compression levels, ancillary chunks.
TEST(PngSuite, OnePictureInManyEncodingsDecodesAlike) {
  REQUIRE_CORPUS("pngsuite/png");
  struct Group {
    // The first file is the yardstick that the others are compared with, so a group needs at least
    // one entry.
    std::vector<const char*> files;
    int tolerance;
  };
  // Only files that show the same picture may share a group. A file whose samples cannot be
  // reproduced exactly in 8 bits needs a tolerance above 0.
  const Group groups[] = {
      {{"basn2c16.png", "z00n2c08.png", "z03n2c08.png", "z06n2c08.png", "z09n2c08.png",
        "oi1n2c16.png", "oi2n2c16.png", "oi4n2c16.png", "oi9n2c16.png", "pp0n2c16.png",
        "ps1n2c16.png", "ps2n2c16.png"}, 0},
      {{"basn0g16.png", "oi1n0g16.png", "oi2n0g16.png", "oi4n0g16.png", "oi9n0g16.png"}, 0},
      {{"basn0g08.png", "ps1n0g08.png", "ps2n0g08.png"}, 0},
      {{"basn3p04.png", "ch1n3p04.png"}, 0},
      {{"basn3p08.png", "ch2n3p08.png"}, 0},
      {{"basn4a08.png", "bgai4a08.png", "bgbn4a08.png"}, 0},
      {{"basn4a16.png", "bgai4a16.png", "bggn4a16.png"}, 0},
      {{"basn6a08.png", "bgan6a08.png", "bgwn6a08.png"}, 0},
      {{"basn6a16.png", "bgan6a16.png", "bgyn6a16.png"}, 0},
      {{"cm0n0g04.png", "cm7n0g04.png", "cm9n0g04.png", "ct0n0g04.png", "ct1n0g04.png",
        "ctzn0g04.png"}, 0},
      {{"tbbn2c16.png", "tbgn2c16.png", "tbrn2c08.png"}, 0},  // 16-bit and 8-bit tRNS colour
      {{"tbbn3p08.png", "tbgn3p08.png", "tbwn3p08.png", "tbyn3p08.png", "tp1n3p08.png"}, 0},
      {{"cs5n2c08.png", "cs5n3p08.png"}, 0},
      {{"cs8n2c08.png", "cs8n3p08.png", "cs3n2c16.png"}, 1},  // 16 bits scaled to 8: rounding
  };
  for (const Group& group : groups) {
    // Decoded once per group. If it fails, the ASSERT ends the whole test, because the rest of the
    // group would have nothing to compare with.
    const Decoded first = DecodeFile(dir / group.files[0]);
    ASSERT_TRUE(first.ok) << group.files[0];
    // Starts at 1, as comparing the first file with itself would prove nothing.
    for (size_t i = 1; i < group.files.size(); ++i) {
      SCOPED_TRACE(group.files[i]);
      const Decoded other = DecodeFile(dir / group.files[i]);
      ASSERT_TRUE(other.ok) << other.error;
      EXPECT_TRUE(SamePixels(other.image, first.image, group.tolerance)) << "vs " << group.files[0];
    }
  }
}

// Covers both sources of transparency: a stored alpha channel, as in basn6a08, and a tRNS chunk,
// as in tp1n3p08. The opaque files make sure that the flag is not simply always set.
TEST(PngSuite, TransparencyComesFromAlphaOrTrns) {
  REQUIRE_CORPUS("pngsuite/png");
  struct Case {
    const char* file;
    // The flag the decoder reports and the pixels it produces are separate expectations, so a
    // decoder that gets only one of them right still fails.
    bool hasAlpha;
    bool someFullyClear;
  };
  const Case cases[] = {
      {"tp0n3p08.png", false, false}, {"tp1n3p08.png", true, true},
      {"tbbn0g04.png", true, true},   {"tbrn2c08.png", true, true},
      {"tbbn2c16.png", true, true},   {"tm3n3p02.png", true, true},
      {"basn6a08.png", true, true},   {"basn2c08.png", false, false},
      {"basn3p08.png", false, false}, {"basn0g16.png", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const Decoded d = DecodeFile(dir / c.file);
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.image.hasAlpha, c.hasAlpha);
    // Alpha is the top byte, so a shift by 24 leaves it alone. The comparison works both ways: an
    // opaque file fails if even one pixel comes out fully clear.
    EXPECT_EQ(std::any_of(d.image.pixels.begin(), d.image.pixels.end(),
                          [](uint32_t p) { return (p >> 24) == 0; }),
              c.someFullyClear);
  }
}

// What the BMP suite's own description says of each file, and the reference picture it gives.
enum class Expect { Reference, RedGreenSwapped, Refused };
// One row of the verdict table. The file is given with its folder, relative to the suite; the
// reference is a bare name inside the suite's html folder.
struct BmpCase {
  const char* file;
  Expect expect;
  // Null for refused files, which have no picture to compare. Any other row must name a file,
  // since the test builds a path from it.
  const char* reference;
  int tolerance;
};

// Many rows share a reference, because the suite stores one picture in many BMP layouts: pal8.bmp,
// pal8rle.bmp and pal8topdown.bmp must all come out as pal8.png. Adding a file to the suite's g,
// q, b or x folder means adding a row here, or the coverage test at the end fails.
const BmpCase kBmpCases[] = {
    // Good: every one decodes to its reference.
    {"g/pal1.bmp", Expect::Reference, "pal1.png", 0},
    {"g/pal1wb.bmp", Expect::Reference, "pal1.png", 0},
    {"g/pal1bg.bmp", Expect::Reference, "pal1bg.png", 0},
    {"g/pal4.bmp", Expect::Reference, "pal4.png", 0},
    {"g/pal4gs.bmp", Expect::Reference, "pal4gs.png", 0},
    {"g/pal4rle.bmp", Expect::Reference, "pal4.png", 0},
    {"g/pal8.bmp", Expect::Reference, "pal8.png", 0},
    {"g/pal8-0.bmp", Expect::Reference, "pal8.png", 0},
    {"g/pal8gs.bmp", Expect::Reference, "pal8gs.png", 0},
    {"g/pal8rle.bmp", Expect::Reference, "pal8.png", 0},
    {"g/pal8w126.bmp", Expect::Reference, "pal8w126.png", 0},
    {"g/pal8w125.bmp", Expect::Reference, "pal8w125.png", 0},
    {"g/pal8w124.bmp", Expect::Reference, "pal8w124.png", 0},
    {"g/pal8topdown.bmp", Expect::Reference, "pal8.png", 0},
    {"g/pal8nonsquare.bmp", Expect::Reference, "pal8nonsquare-e.png", 0},  // pixels as stored
    {"g/pal8os2.bmp", Expect::Reference, "pal8.png", 0},
    {"g/pal8v4.bmp", Expect::Reference, "pal8.png", 0},
    {"g/pal8v5.bmp", Expect::Reference, "pal8.png", 0},
    {"g/rgb16.bmp", Expect::Reference, "rgb16.png", 0},
    {"g/rgb16bfdef.bmp", Expect::Reference, "rgb16.png", 0},
    {"g/rgb16-565.bmp", Expect::Reference, "rgb16-565.png", 0},
    {"g/rgb16-565pal.bmp", Expect::Reference, "rgb16-565.png", 0},
    {"g/rgb24.bmp", Expect::Reference, "rgb24.png", 0},
    {"g/rgb24pal.bmp", Expect::Reference, "rgb24.png", 0},
    {"g/rgb32.bmp", Expect::Reference, "rgb24.png", 0},
    {"g/rgb32bfdef.bmp", Expect::Reference, "rgb24.png", 0},
    {"g/rgb32bf.bmp", Expect::Reference, "rgb24.png", 0},
    // Questionable: decoded where the phone's own formats allow it (2-bit palettes, the
    // four-mask alpha bit-fields), refused where they are printer formats or beyond 32 bits.
    {"q/pal1p1.bmp", Expect::Reference, "pal1p1.png", 0},
    {"q/pal2.bmp", Expect::Reference, "pal2.png", 0},
    {"q/pal2color.bmp", Expect::Reference, "pal2color.png", 0},
    {"q/pal4rletrns.bmp", Expect::Reference, "pal4rletrns.png", 0},  // skipped pixels clear
    {"q/pal4rlecut.bmp", Expect::Reference, "pal4rlecut.png", 0},
    {"q/pal8rletrns.bmp", Expect::Reference, "pal8rletrns.png", 0},
    {"q/pal8rlecut.bmp", Expect::Reference, "pal8rlecut.png", 0},
    {"q/pal8offs.bmp", Expect::Reference, "pal8.png", 0},
    {"q/pal8oversizepal.bmp", Expect::Reference, "pal8.png", 0},
    {"q/pal8os2-sz.bmp", Expect::Reference, "pal8.png", 0},
    {"q/pal8os2-hs.bmp", Expect::Reference, "pal8.png", 0},
    {"q/pal8os2sp.bmp", Expect::Reference, "pal8.png", 0},
    {"q/pal8os2v2.bmp", Expect::Reference, "pal8.png", 0},
    {"q/pal8os2v2-16.bmp", Expect::Reference, "pal8.png", 0},
    {"q/pal8os2v2-sz.bmp", Expect::Reference, "pal8.png", 0},
    {"q/pal8os2v2-40sz.bmp", Expect::Reference, "pal8.png", 0},
    {"q/rgb24rle24.bmp", Expect::Refused, nullptr, 0},
    {"q/pal1huffmsb.bmp", Expect::Refused, nullptr, 0},
    {"q/rgb16faketrns.bmp", Expect::Reference, "rgb16.png", 0},  // the unused bit is not alpha
    {"q/rgb16-231.bmp", Expect::Reference, "rgb16-231.png", 0},
    {"q/rgb16-3103.bmp", Expect::Reference, "rgb16-3103.png", 0},
    {"q/rgba16-4444.bmp", Expect::Reference, "rgba16-4444.png", 0},
    {"q/rgba16-5551.bmp", Expect::Reference, "rgba16-5551.png", 0},
    {"q/rgba16-1924.bmp", Expect::Reference, "rgba16-1924.png", 0},
    {"q/rgb24largepal.bmp", Expect::Reference, "rgb24.png", 0},
    {"q/rgb24prof.bmp", Expect::Reference, "rgb24.png", 0},
    // Colour profiles are not applied: this one's samples are stored with red and green swapped.
    {"q/rgb24prof2.bmp", Expect::RedGreenSwapped, "rgb24.png", 0},
    {"q/rgb24lprof.bmp", Expect::Reference, "rgb24.png", 0},
    {"q/rgb24jpeg.bmp", Expect::Refused, nullptr, 0},
    {"q/rgb24png.bmp", Expect::Refused, nullptr, 0},
    {"q/rgb32h52.bmp", Expect::Reference, "rgb24.png", 0},
    {"q/rgb32-xbgr.bmp", Expect::Reference, "rgb24.png", 0},
    {"q/rgb32fakealpha.bmp", Expect::Reference, "rgb24.png", 0},  // no alpha mask: opaque
    {"q/rgb32-111110.bmp", Expect::Reference, "rgb24.png", 1},
    {"q/rgb32-7187.bmp", Expect::Reference, "rgb32-7187.png", 0},
    {"q/rgba32-1.bmp", Expect::Reference, "rgba32.png", 0},
    {"q/rgba32-2.bmp", Expect::Reference, "rgba32.png", 0},
    {"q/rgba32-1010102.bmp", Expect::Reference, "rgba32-1010102.png", 0},
    {"q/rgba32-81284.bmp", Expect::Reference, "rgba32-81284.png", 0},
    {"q/rgba32-61754.bmp", Expect::Reference, "rgba32-61754.png", 0},
    {"q/rgba32abf.bmp", Expect::Reference, "rgba32.png", 0},
    {"q/rgba32h56.bmp", Expect::Reference, "rgba32.png", 0},
    {"q/rgba64.bmp", Expect::Refused, nullptr, 0},
    {"x/ba-bm.bmp", Expect::Refused, nullptr, 0},  // a bitmap array, not a bitmap
    // Bad: refused, except three whose only fault is in a field the phone does not use (the
    // pixel density, read by nobody) or one the suite itself leaves open (a 16-bit layout with
    // no blue bits, for which it gives a reference).
    {"b/badbitcount.bmp", Expect::Refused, nullptr, 0},
    {"b/badbitssize.bmp", Expect::Refused, nullptr, 0},
    {"b/baddens1.bmp", Expect::Reference, "pal1.png", 0},
    {"b/baddens2.bmp", Expect::Reference, "pal1.png", 0},
    {"b/badfilesize.bmp", Expect::Refused, nullptr, 0},
    {"b/badheadersize.bmp", Expect::Refused, nullptr, 0},
    {"b/badpalettesize.bmp", Expect::Refused, nullptr, 0},
    {"b/badplanes.bmp", Expect::Refused, nullptr, 0},
    {"b/badrle.bmp", Expect::Refused, nullptr, 0},
    {"b/badrle4.bmp", Expect::Refused, nullptr, 0},
    {"b/badrle4bis.bmp", Expect::Refused, nullptr, 0},
    {"b/badrle4ter.bmp", Expect::Refused, nullptr, 0},
    {"b/badrlebis.bmp", Expect::Refused, nullptr, 0},
    {"b/badrleter.bmp", Expect::Refused, nullptr, 0},
    {"b/badwidth.bmp", Expect::Refused, nullptr, 0},
    {"b/pal8badindex.bmp", Expect::Refused, nullptr, 0},
    {"b/reallybig.bmp", Expect::Refused, nullptr, 0},
    {"b/rgb16-880.bmp", Expect::Reference, "rgb16-880.png", 0},
    {"b/rletopdown.bmp", Expect::Refused, nullptr, 0},
    {"b/shortfile.bmp", Expect::Refused, nullptr, 0},
};

// Takes the image by value and changes that copy, so the caller's reference stays as decoded.
DecodedImage SwapRedGreen(DecodedImage image) {
  for (uint32_t& p : image.pixels) {
    // Alpha and blue stay in place while red moves down 8 bits and green moves up 8. For example,
    // 0xFF102030 becomes 0xFF201030.
    p = (p & 0xFF0000FFu) | (p & 0x00FF0000u) >> 8 | (p & 0x0000FF00u) << 8;
  }
  return image;
}

TEST(BmpSuite, EveryFileGetsTheSuitesVerdict) {
  REQUIRE_CORPUS("bmpsuite");
  for (const BmpCase& c : kBmpCases) {
    SCOPED_TRACE(c.file);
    const std::vector<uint8_t> bytes = ReadBytes(dir / c.file);
    // A missing or unreadable file must stop the test here; otherwise a row that expects a refusal
    // could pass without its file.
    ASSERT_FALSE(bytes.empty());
    DecodedImage image;
    std::string error;
    // Goes straight to the BMP reader, so the verdict is that reader's own.
    const bool ok = DecodeBmp(bytes.data(), bytes.size(), &image, &error);
    if (c.expect == Expect::Refused) {
      EXPECT_FALSE(ok);
      // A refusal has to say why, not just return false.
      EXPECT_FALSE(error.empty());
      // Must come before the reference is loaded, as refused rows have a null name there.
      continue;
    }
    ASSERT_TRUE(ok) << error;
    const Decoded reference = DecodeFile(dir / "html" / c.reference);
    ASSERT_TRUE(reference.ok) << reference.error;
    // The swap is applied to the reference and not to the decoded BMP, so the check shows that the
    // stored samples come through unchanged.
    const DecodedImage expected = c.expect == Expect::RedGreenSwapped
                                      ? SwapRedGreen(reference.image) : reference.image;
    EXPECT_TRUE(SamePixels(image, expected, c.tolerance)) << "vs html/" << c.reference;
    // Compared with the unswapped reference, which is fine because swapping red and green does not
    // touch alpha.
    EXPECT_EQ(image.hasAlpha, reference.image.hasAlpha);
  }
}

// Keeps the table and the folders in step in both directions: a file without a row fails, and so
// does a row without a file or a row listed twice.
TEST(BmpSuite, TheTableCoversEveryFile) {
  REQUIRE_CORPUS("bmpsuite");
  std::vector<std::string> listed, present;
  for (const BmpCase& c : kBmpCases) listed.push_back(c.file);
  // The html folder is left out because it holds the references, not files under test.
  for (const char* sub : {"g", "q", "b", "x"}) {
    for (const auto& entry : fs::directory_iterator(dir / sub)) {
      // Joined with a plain slash to match the spelling in the table, whatever separator the
      // platform's paths use.
      present.push_back(std::string(sub) + "/" + entry.path().filename().string());
    }
  }
  // Both lists are sorted because the table is grouped by verdict and the directory order is
  // unspecified, while the vector comparison depends on order.
  std::sort(listed.begin(), listed.end());
  std::sort(present.begin(), present.end());
  EXPECT_EQ(listed, present);
}

}  // namespace
}  // namespace kel::test
