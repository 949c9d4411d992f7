// The phone's browser as programs start it: ":MSPIE" with an address journals it and shows it in
// full, however long; a second start shows the new address in the same window.
#include <gtest/gtest.h>

#include <kel/screen.h>

#include "phone_test.h"
#include "pixel_hash.h"

namespace kel::test {
namespace {

using BrowserTest = PhoneTest;

// What the browser's page shows below its heading.
uint64_t PageHash(Device& phone) {
  const Surface& screen = Framebuffer(phone);
  return PixelHash(screen, RECT{0, 60, screen.width, 200});
}

void OpenAddress(const char16_t* address) {
  SHELLEXECUTEINFO info = {};
  info.cbSize = sizeof(info);
  info.fMask = SEE_MASK_FLAG_NO_UI;
  info.lpFile = u":MSPIE";
  info.lpParameters = address;
  info.nShow = SW_SHOW;
  EXPECT_TRUE(ShellExecuteEx(&info));
}

int BrowserWindows(Device& phone) {
  int n = 0;
  for (const WindowInfo& w : TopLevelWindows(phone))
    if (w.className == u"IExplore" && w.visible) ++n;
  return n;
}

TEST_F(BrowserTest, ItJournalsAndShowsEachAddressInOneWindow) {
  const std::u16string first = u"http://example.org/a/very/long/path/that/cannot/fit/on/one/line?with=query";
  OnPhone([&] { OpenAddress(first.c_str()); });
  Phone().RunUntilIdle();
  EXPECT_TRUE(Phone().JournalContains(
      "app iexplore.exe http://example.org/a/very/long/path/that/cannot/fit/on/one/line?with=query"));
  EXPECT_EQ(ForegroundClass(), u"IExplore");
  const uint64_t shownFirst = PageHash(Phone());
  OnPhone([] { OpenAddress(u"http://example.org/b"); });
  Phone().RunUntilIdle();
  EXPECT_TRUE(Phone().JournalContains("app iexplore.exe http://example.org/b"));
  EXPECT_EQ(BrowserWindows(Phone()), 1);
  EXPECT_NE(PageHash(Phone()), shownFirst) << "the new address is shown";
  Press(VK_ESCAPE);
  EXPECT_EQ(BrowserWindows(Phone()), 0);
}

}  // namespace
}  // namespace kel::test
