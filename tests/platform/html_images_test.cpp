// Pictures on a page: files of the phone draw; anything else draws nothing and is never read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "device_test.h"
#include "gdi/image/image_codec.h"
#include "html_test_util.h"

namespace kel::test {
namespace {

// Writes small one-colour PNG files on the host, under the phone's root or beside it, then loads
// pages that name them and looks at what the control shows. Files are written before OnPhone,
// because the page has to be made and used on a thread of the phone. Counting the pixels of one
// colour in a box tells whether a picture was drawn and how large, while the probe reports how
// many pictures the page holds.
constexpr COLORREF kRed = RGB(255, 0, 0);

class HtmlImagesTest : public DeviceTest {
 protected:
  // A red PNG of 20 x 10 pixels at a host path (or another colour, as 0xAARRGGBB).
  static void WriteRedPng(const std::filesystem::path& path, uint32_t argb = 0xFFFF0000u) {
    // PNG pixels are 0xAARRGGBB but a COLORREF is 0x00BBGGRR, so the default 0xFFFF0000 is the
    // opaque red that kRed names as 0x000000FF.
    std::vector<uint32_t> pixels(20 * 10, argb);
    std::vector<uint8_t> png;
    ASSERT_TRUE(EncodePng(20, 10, pixels.data(), &png));
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
  }
};

TEST_F(HtmlImagesTest, APictureOfThePhoneDraws) {
  WriteRedPng(Phone().RootDir() / "My Documents" / "red.png");
  OnPhone([&] {
    for (const std::string src : {"file://\\My Documents/red.png", "file:///My Documents/red.png", "\\my documents\\RED.png"}) {
      HtmlPage page;
      page.Load("<img src=\"" + src + "\" alt=\"\"  width=\"40\" height=\"20\" />");
      HtmlControlProbe p = page.Probe();
      EXPECT_EQ(p.images, 1u) << src;
      // The file has 20 * 10 = 200 pixels and the page asks for 800, so a picture left at its own
      // size would fail.
      EXPECT_GE(page.Count({0, 0, 60, 30}, kRed), 40 * 20) << src << ": drawn at the size the page asks";
    }
  });
}

TEST_F(HtmlImagesTest, OtherAddressesDrawNothingAndReadNothingOutsideTheRoot) {
  // A picture beside the device root, which no page may reach.
  const std::filesystem::path outside = StateDir() / "outside.png";
  WriteRedPng(outside);
  const std::string host = outside.string();
  OnPhone([&] {
    for (const std::string& src : std::vector<std::string>{"file://../outside.png", "file://\\..\\outside.png", "file://../../etc/passwd",
                                  "file://" + host, host, "/etc/passwd", "http://example.com/red.png", "red.png",
                                  "file://\\My Documents\\missing.png", "file://C:\\red.png", ""}) {
      HtmlPage page;
      // Each address is tried both as an image and as a style background.
      page.Load("<p>x<img src=\"" + src + "\" width=\"40\" height=\"20\" />x</p>"
                "<div style=\"background:url(" + src + ");height:40px\">y</div>");
      HtmlControlProbe p = page.Probe();
      EXPECT_EQ(p.images, 0u) << src;
      EXPECT_EQ(page.Count({0, 0, 240, 100}, kRed), 0) << src;
      // With no alt text the missing picture adds nothing between the two x's.
      EXPECT_EQ(p.text, "xx y") << src;
    }
  });
}

TEST_F(HtmlImagesTest, ABackgroundPictureRepeatsWithinItsBox) {
  WriteRedPng(Phone().RootDir() / "pics" / "tile.png");
  OnPhone([&] {
    HtmlPage page;
    page.Load("<div style=\"background:url(file://\\pics/tile.png) repeat-x;height:30px;width:100px\"></div>");
    // Five tiles of 20 pixels fill the 100, one tile of 10 high; repeating downwards too would
    // give 3000 red pixels.
    EXPECT_EQ(page.Count({0, 0, 240, 60}, kRed), 100 * 10) << "one row of tiles across the box, cut at its edge";
  });
}

TEST_F(HtmlImagesTest, APageSentAgainShowsItsPictureAsItIsNow) {
  const std::filesystem::path file = Phone().RootDir() / "My Documents" / "pic.png";
  const std::string html = "<img src=\"file://\\My Documents/pic.png\" width=\"20\" height=\"10\" />";
  WriteRedPng(file);
  OnPhone([&] {
    HtmlPage page;
    page.Load(html);
    EXPECT_EQ(page.Count({0, 0, 60, 30}, kRed), 20 * 10);
  });
  // The same page again, once the picture has changed on the storage (and once it is gone).
  WriteRedPng(file, 0xFF0000FFu);
  OnPhone([&] {
    HtmlPage page;
    page.Load(html);
    // The address is unchanged, so a picture kept from the first page would show here as red.
    EXPECT_EQ(page.Count({0, 0, 60, 30}, kRed), 0);
    EXPECT_EQ(page.Count({0, 0, 60, 30}, RGB(0, 0, 255)), 20 * 10);
  });
  std::filesystem::remove(file);
  OnPhone([&] {
    HtmlPage page;
    page.Load(html);
    EXPECT_EQ(page.Probe().images, 0u);
    EXPECT_EQ(page.Count({0, 0, 60, 30}, RGB(0, 0, 255)), 0);
  });
}

}  // namespace
}  // namespace kel::test
