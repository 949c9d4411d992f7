// iexplore.exe (":MSPIE"): the phone's browser, as far as programs hand it an address. It shows
// the address it was given under its heading, broken into as many lines as the screen needs,
// and journals "app iexplore.exe ADDRESS"; a second start shows the new address in the same
// window. Back or "Close" closes it.
#include <memory>
#include <string>

#include "handset/handset_internal.h"
#include "handset/shell_look.h"

namespace kel::sim {

namespace {

constexpr char16_t kBrowserClass[] = u"IExplore";
constexpr char16_t kBrowserTitle[] = u"Internet Explorer";
constexpr UINT kShowAddress = WM_APP + 1;  // lParam: the address (a std::u16string) to copy
constexpr size_t kAddressMax = 4096;       // longer addresses are shown cut

struct Browser {
  std::u16string address;
};

// The address in lines that fit width: a line ends where the next character would not fit.
void DrawAddress(HDC dc, const std::u16string& address, RECT area) {
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour::kPageText);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  const int lineH = tm.tmHeight > 0 ? tm.tmHeight : 1;
  size_t start = 0;
  for (int y = area.top; start < address.size() && y + lineH <= area.bottom; y += lineH) {
    size_t end = start + 1;
    SIZE size{};
    while (end < address.size() &&
           GetTextExtentPoint32W(dc, address.c_str() + start, static_cast<int>(end + 1 - start), &size) &&
           size.cx <= area.right - area.left)
      ++end;
    ExtTextOutW(dc, area.left, y, 0, nullptr, address.c_str() + start, static_cast<UINT>(end - start), nullptr);
    start = end;
  }
}

void Paint(HWND hwnd, const Browser& b) {
  PaintPage(hwnd, kBrowserTitle, [&b](HDC dc, const RECT& client, const Metrics& m) {
    const int pad = m.row / 4;
    ScopedFont font(dc, m.row / 2, false);
    DrawAddress(dc, b.address, RECT{pad, m.row + pad, client.right - pad, client.bottom - m.row - pad});
  });
}

LRESULT CALLBACK BrowserProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Browser* b = StateOf<Browser>(hwnd, message, lParam);
  if (!b) return DefWindowProcW(hwnd, message, wParam, lParam);
  switch (message) {
    case kShowAddress:
      b->address = *reinterpret_cast<const std::u16string*>(lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_PAINT:
      Paint(hwnd, *b);
      return 0;
    default:
      return DefViewPageProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

int BrowserMain(HINSTANCE instance, LPWSTR commandLine) {
  std::u16string address = commandLine ? commandLine : u"";
  if (address.size() > kAddressMax) address.resize(kAddressMax);
  JournalLine("app iexplore.exe" + (address.empty() ? std::string() : " " + Utf8(address.c_str())));
  if (HWND shown = FindWindowW(kBrowserClass, kBrowserTitle)) {
    // The window belongs to the first start's thread, which copies the address while this waits.
    SendMessageW(shown, kShowAddress, 0, reinterpret_cast<LPARAM>(&address));
    SetForegroundWindow(shown);
    return 0;
  }
  auto b = std::make_unique<Browser>();
  b->address = address;
  if (!CreatePage(instance, kBrowserClass, BrowserProc, kBrowserTitle, b.get())) return 1;
  return RunMessages();
}

}  // namespace kel::sim
