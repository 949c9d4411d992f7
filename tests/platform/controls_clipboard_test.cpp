// The phone's clipboard: one for every process, open to one thread at a time, holding what it
// was given until it is emptied.
#include <cstring>
#include <string>

#include "device_test.h"
#include "message_log.h"
#include <windows.h>

namespace kel::test {
namespace {

class ClipboardTest : public DeviceTest {};

HLOCAL Block(const std::u16string& text, size_t extra = 0) {
  HLOCAL block = LocalAlloc(LMEM_FIXED, (text.size() + 1 + extra) * sizeof(WCHAR));
  std::memcpy(LocalLock(block), text.c_str(), (text.size() + 1) * sizeof(WCHAR));
  return block;
}

std::u16string Read(HANDLE data) {
  const auto* p = static_cast<const WCHAR*>(LocalLock(HLOCAL(data.value)));
  return p ? std::u16string(p) : u"<none>";
}

TEST_F(ClipboardTest, ATextStaysForOtherProcessesAfterItsWriterEnded) {
  RunOnThread([] {
    EXPECT_TRUE(OpenClipboard(HWND()));
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_TRUE(SetClipboardData(CF_UNICODETEXT, Block(u"shared text")));
    EXPECT_TRUE(CloseClipboard());
    return DWORD{0};
  });
  OnPhone([] {
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    ASSERT_TRUE(OpenClipboard(HWND()));
    const HANDLE data = GetClipboardData(CF_UNICODETEXT);
    EXPECT_EQ(Read(data), u"shared text");
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_EQ(Read(data), u"<none>");  // emptying frees it
    EXPECT_FALSE(GetClipboardData(CF_UNICODETEXT));
    CloseClipboard();
  });
}

TEST_F(ClipboardTest, OneThreadAtATimeAndOnlyWhatCanBeReadSafely) {
  OnPhone([] {
    EXPECT_FALSE(SetClipboardData(CF_UNICODETEXT, Block(u"not open")));
    EXPECT_FALSE(GetClipboardData(CF_UNICODETEXT));
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_FALSE(CloseClipboard());
    ASSERT_TRUE(OpenClipboard(HWND()));
    bool otherOpened = true;
    PhoneThread other([&] { otherOpened = OpenClipboard(HWND()) != 0; });
    EXPECT_TRUE(other.Join(1000));
    EXPECT_FALSE(otherOpened);
    EXPECT_TRUE(OpenClipboard(HWND()));  // the same thread again is fine

    // A text without its terminator inside the block, a stale block, no block at all.
    HLOCAL unterminated = LocalAlloc(LMEM_FIXED, 4);
    std::memcpy(LocalLock(unterminated), u"ab", 4);
    EXPECT_FALSE(SetClipboardData(CF_UNICODETEXT, unterminated));
    HLOCAL freed = Block(u"gone");
    LocalFree(freed);
    EXPECT_FALSE(SetClipboardData(CF_UNICODETEXT, freed));
    EXPECT_FALSE(SetClipboardData(CF_UNICODETEXT, HANDLE()));
    // Setting a format again replaces (and frees) what it held.
    const HANDLE first = SetClipboardData(CF_UNICODETEXT, Block(u"first"));
    SetClipboardData(CF_UNICODETEXT, Block(u"second"));
    EXPECT_EQ(Read(first), u"<none>");
    EXPECT_EQ(Read(GetClipboardData(CF_UNICODETEXT)), u"second");
    EXPECT_TRUE(CloseClipboard());
  });
  // A thread that ends with the clipboard open leaves it open to others.
  RunOnThread([] { return OpenClipboard(HWND()) ? DWORD{0} : DWORD{1}; });
  EXPECT_EQ(RunOnThread([] { return OpenClipboard(HWND()) ? DWORD{0} : DWORD{1}; }), 0u);
}

}  // namespace
}  // namespace kel::test
