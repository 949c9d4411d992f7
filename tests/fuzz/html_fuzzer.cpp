// Feeds arbitrary pages to an HTML control on a phone: style sheets, HTML and plain text in
// pieces, then the end of the source, keys and a change of size. Every page is laid out within
// the control's bounds.
#include <cstdlib>
#include <string>
#include <vector>

#include "phone_fuzz_harness.h"

#include <htmlctrl.h>
#include <kel/html_probe.h>
#include "html/clean_markup.h"
#include "html/page_source.h"

namespace {

HWND MakeControl() {
  HMODULE module = LoadLibraryW(u"htmlview.dll");
  auto init = reinterpret_cast<PFNINITHTMLCONTROL>(GetProcAddressW(module, u"InitHTMLControl"));
  if (!init || !init(HINSTANCE())) std::abort();
  WNDCLASSW wc = {};
  wc.lpfnWndProc = &DefWindowProcW;
  wc.lpszClassName = u"FUZZ_HTML_PARENT";
  RegisterClassW(&wc);
  HWND parent = CreateWindowExW(0, wc.lpszClassName, u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, HWND(), HMENU(),
                                HINSTANCE(), nullptr);
  HWND control = CreateWindowExW(0, DISPLAYCLASS, u"", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0, 240, 320, parent, HMENU(1),
                                 HINSTANCE(), nullptr);
  if (!control) std::abort();
  return control;
}

}  // namespace

// The first byte chooses how the rest is read: as UTF-16LE code units (bit 0) or as UTF-8. The
// text is cut into pieces at every NUL; a piece that starts with '{' is a style sheet, one that
// starts with '!' plain text, any other HTML. Bits 1 to 3 choose keys and a new size.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static kel::fuzz::PhoneHarness harness;
  static HWND control;
  if (size == 0) return 0;
  const uint8_t mode = data[0];
  std::u16string text;
  if (mode & 1) {
    for (size_t i = 1; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  } else {
    text = kel::ToUtf16(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  }
  std::vector<std::u16string> pieces(1);
  for (char16_t c : text) {
    if (c == 0) pieces.emplace_back();
    else pieces.back() += c;
  }
  harness.Run([&] {
    if (!control) control = MakeControl();
    SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u""));
    for (const std::u16string& piece : pieces) {
      UINT msg = !piece.empty() && piece[0] == u'{' ? DTM_ADDSTYLE : DTM_ADDTEXTW;
      WPARAM plain = !piece.empty() && piece[0] == u'!';
      SendMessageW(control, msg, plain, reinterpret_cast<LPARAM>(piece.c_str()));
    }
    SendMessageW(control, DTM_ENDOFSOURCE, 0, 0);
    if (mode & 2) SendMessageW(control, WM_KEYDOWN, VK_DOWN, 0);
    if (mode & 4) SendMessageW(control, WM_KEYDOWN, VK_UP, 0);
    if (mode & 8) MoveWindow(control, 0, 0, 100 + mode, 200, TRUE);
    SendMessageW(control, WM_KEYDOWN, VK_RETURN, 0);
    UpdateWindow(control);
    kel::HtmlControlProbe p;
    if (!kel::ProbeHtmlControl(control, &p) || !p.laidOut || p.treeDepth > kel::html::kMaxTreeDepth ||
        p.elements > kel::html::kMaxElements || p.sourceBytes > kel::html::kMaxSourceBytes || p.images != 0)
      std::abort();
    if (mode & 8) MoveWindow(control, 0, 0, 240, 320, TRUE);
  });
  return 0;
}
