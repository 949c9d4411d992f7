// Screen capture: the file's headers and size, its pixels read back with the imaging kit against
// the screen as it was captured, the first free file number, and the delays of the capture menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <kel/surface.h>
#include <kelimage.h>

#include "message_log.h"
#include "screens/screen_capture.h"
#include "task_phone.h"

namespace kel::test {
namespace {

class ScreenCaptureTest : public TaskPhone {
 protected:
  explicit ScreenCaptureTest(std::string profile = "240x320") : TaskPhone(std::move(profile)) {}

  static std::u16string CapturePath(int n) { return u"\\My Documents\\Captured-" + ToU16(std::to_string(n)) + u".bmp"; }
  static std::u16string ToU16(const std::string& s) { return std::u16string(s.begin(), s.end()); }
  static bool Exists(const std::u16string& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
  // The bytes of a phone file, read on the phone.
  static std::string ReadFile(const std::u16string& path) {
    std::string bytes;
    FILE* f = _wfopen(path.c_str(), u"rb");
    if (!f) return bytes;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    fclose(f);
    return bytes;
  }
  static uint32_t Le(const std::string& b, size_t at, int size) {
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
  }
  // Captures after delay on the phone and waits until its box has counted down and closed.
  void Capture(DWORD delay) {
    OnPhone([&] {
      StartProgram();
      StartScreenCapture(delay);
      Sleep(500 + delay + 12000);
      StopProgram();
    });
  }
};

class ScreenCaptureSmallTest : public ScreenCaptureTest {
 protected:
  ScreenCaptureSmallTest() : ScreenCaptureTest("176x220") {}
};

// The file holds the screen as it was when the delay ran out: decoded by the imaging kit it
// equals the composed screen pixel for pixel. The next capture takes the next number.
TEST_F(ScreenCaptureTest, TheFileHoldsTheScreenAsCapturedAndTheNextOneTheNextNumber) {
  Start(u"\\Windows\\tmail.exe");
  Surface screen;
  At(500 + 1000 - 1, [&] { screen = Framebuffer(Phone()); });
  Capture(1000);
  Capture(0);
  std::string bytes;
  std::vector<COLORREF> decoded;
  bool second = false;
  OnPhone([&] {
    bytes = ReadFile(CapturePath(1));
    second = Exists(CapturePath(2));
    HKELIMAGE image = KelImageCreate();
    ASSERT_TRUE(KelImageLoadFile(image, CapturePath(1).c_str()));
    int w = KelImageWidth(image), h = KelImageHeight(image);
    ASSERT_EQ(w, 240);
    ASSERT_EQ(h, 320);
    HDC screenDC = GetDC(HWND());
    HDC dc = CreateCompatibleDC(screenDC);
    HBITMAP bitmap = CreateCompatibleBitmap(screenDC, w, h);
    ReleaseDC(HWND(), screenDC);
    HGDIOBJ old = SelectObject(dc, bitmap);
    ASSERT_TRUE(KelImageDraw(image, dc, 0, 0, w, h));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) decoded.push_back(GetPixel(dc, x, y));
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    KelImageDestroy(image);
  });
  EXPECT_TRUE(second);
  ASSERT_EQ(bytes.size(), 54u + 240u * 320u * 3u);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  EXPECT_EQ(Le(bytes, 2, 4), bytes.size());
  EXPECT_EQ(Le(bytes, 6, 4), 0u);
  EXPECT_EQ(Le(bytes, 10, 4), 54u);
  EXPECT_EQ(Le(bytes, 14, 4), 40u);
  EXPECT_EQ(Le(bytes, 18, 4), 240u);
  EXPECT_EQ(Le(bytes, 22, 4), 320u);  // positive: bottom-up
  EXPECT_EQ(Le(bytes, 26, 2), 1u);
  EXPECT_EQ(Le(bytes, 28, 2), 24u);
  for (size_t at = 30; at < 54; at += 4) EXPECT_EQ(Le(bytes, at, 4), 0u) << "offset " << at;
  // The first stored row is the screen's last: blue, green, red.
  uint32_t bottomLeft = screen.Row(319)[0];
  EXPECT_EQ(static_cast<unsigned char>(bytes[54]), bottomLeft & 0xFF);
  EXPECT_EQ(static_cast<unsigned char>(bytes[56]), (bottomLeft >> 16) & 0xFF);
  ASSERT_EQ(screen.width, 240);
  ASSERT_EQ(decoded.size(), 240u * 320u);
  int differing = 0;
  for (int y = 0; y < 320; ++y)
    for (int x = 0; x < 240; ++x)
      if (decoded[y * 240 + x] != ColorOf(screen.Row(y)[x])) ++differing;
  EXPECT_EQ(differing, 0);
}

TEST_F(ScreenCaptureSmallTest, ASmallScreenMakesAFileOf116214Bytes) {
  Capture(0);
  std::string bytes;
  OnPhone([&] { bytes = ReadFile(CapturePath(1)); });
  EXPECT_EQ(bytes.size(), 54u + 176u * 220u * 3u);
  EXPECT_EQ(bytes.size(), 116214u);
}

// The first number without a file: after 1 and 2 it is 3, beside 2 alone it is 1.
TEST_F(ScreenCaptureTest, TheFirstFreeNumberIsTaken) {
  struct Case {
    std::vector<int> present;
    int expected;
  };
  for (const Case& c : std::vector<Case>{{{1, 2}, 3}, {{2}, 1}}) {
    OnPhone([&] {
      for (int n = 1; n <= 3; ++n) DeleteFileW(CapturePath(n).c_str());
    });
    for (int n : c.present) PutFile(CapturePath(n), "old");
    Capture(0);
    std::string written;
    OnPhone([&] { written = ReadFile(CapturePath(c.expected)); });
    EXPECT_EQ(written.size(), 54u + 240u * 320u * 3u) << "number " << c.expected;
  }
}

// A capture that cannot be written says so: a missing documents folder gets a box that names the
// folder and the reason, and no file; the box never claims a file that is not there.
TEST_F(ScreenCaptureTest, ACaptureThatCannotBeWrittenSaysWhy) {
  struct Case {
    const char16_t* folder;
    const char16_t* reason;
  } cases[] = {{u"\\Gone", u"The folder does not exist."}, {u"\\Windows\\notes.exe", u"The folder does not exist."}};
  for (const Case& c : cases) {
    std::u16string title, text;
    OnPhone([&] {
      StartProgram();
      wcscpy(GetAppState()->documentsFolder, c.folder);
      PhoneThread watcher([&] {
        HWND box = HWND();
        for (int i = 0; i < 200 && !(box = FindWindowW(u"KEL_MSGBOX", nullptr)); ++i) Sleep(20);
        WCHAR shown[512] = {};
        GetWindowTextW(box, shown, 512);
        title = shown;
        GetWindowTextW(GetWindow(box, GW_CHILD), shown, 512);
        text = shown;
      });
      StartScreenCapture(0);
      watcher.Join();
      Sleep(11000);
      StopProgram();
    });
    std::erase(text, u'\n');
    EXPECT_EQ(title, u"Screen Capture");
    EXPECT_EQ(text, u"The screen could not be saved in:" + std::u16string(c.folder) + c.reason);
    EXPECT_EQ(text.find(u".bmp"), std::u16string::npos);
    OnPhone([&] { EXPECT_FALSE(Exists(std::u16string(c.folder) + u"\\Captured-1.bmp")); });
  }
  // Saved, it names the file that is there.
  Capture(0);
  OnPhone([&] { EXPECT_TRUE(Exists(CapturePath(1))); });
}

// The capture menu's third "Capture After" entry is 15 seconds: the display is copied 15.5
// seconds after the choice (half a second to settle, then the delay).
TEST_F(ScreenCaptureTest, CaptureAfterFifteenSecondsWaitsFifteenSecondsAndAHalf) {
  Start(u"\\Windows\\tmail.exe");
  TapKeys(300, {'1', VK_RETURN, '3', '3'});  // the capture button, its menu, Capture After, 15
  int result = -1;
  bool before = true, after = false;
  OnPhone([&] {
    StartProgram();
    result = RunTaskManager();
    Sleep(15500 - 1);
    before = Exists(CapturePath(1));
    Sleep(2);
    after = Exists(CapturePath(1));
    Sleep(12000);
    StopProgram();
  });
  EXPECT_EQ(result, 0);  // a capture closes the taskbar too
  EXPECT_FALSE(before);
  EXPECT_TRUE(after);
}

}  // namespace
}  // namespace kel::test
