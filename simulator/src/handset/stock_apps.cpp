// The stock applications that later work fills in: each shows its title and the command line it
// was started with, journals "app NAME COMMANDLINE", and closes on Back or its left soft key.
#include <memory>

#include "handset/handset_internal.h"
#include "handset/shell_look.h"

namespace kel::sim {

namespace {

// The fourth value, where given, is the size in bytes of the cache that hibernation frees; the
// fifth makes the app ignore WM_CLOSE.
constexpr StockApp kApps[] = {
    {u"\\Windows\\tmail.exe", u"tmail", u"Messaging"},
    {u"\\Windows\\pimg.exe", u"Pictures", u"Pictures"},
    {u"\\Windows\\sync.exe", u"Sync", u"Sync"},
    {u"\\Windows\\calendar.exe", u"Calendar", u"Calendar", 40 * 1024},
    {u"\\Windows\\calc.exe", u"Calculator", u"Calculator", 16 * 1024},
    {u"\\Windows\\marbles.exe", u"MarblesGame", u"Marbles", 96 * 1024, true},
};

struct AppWindow {
  const StockApp* app;
  std::u16string commandLine;
  HLOCAL cache;  // freed when the phone asks the window to hibernate
};

void Paint(HWND hwnd, const AppWindow& w) {
  PaintPage(hwnd, w.app->title, [&w](HDC dc, const RECT& client, const Metrics& m) {
    const int pad = m.row / 4;
    ScopedFont font(dc, m.row / 2, false);
    RECT r{pad, m.row + pad, client.right - pad, client.bottom - m.row - pad};
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour::kPageText);
    DrawTextW(dc, w.commandLine.c_str(), -1, &r, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  });
}

// Without a backslash find_last_of gives npos, and npos + 1 wraps to 0, so the whole string comes
// back. "\Windows\calc.exe" gives "calc.exe".
std::u16string FileName(const char16_t* path) {
  std::u16string p(path);
  return p.substr(p.find_last_of(u'\\') + 1);
}

LRESULT CALLBACK AppProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  AppWindow* w = StateOf<AppWindow>(hwnd, message, lParam);
  if (!w) return DefWindowProcW(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_CLOSE:
      if (w->app->ignoresClose) return 0;
      return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_HIBERNATE:
      // The request comes in several ways at once: the cache goes on the first.
      if (w->cache) {
        LocalFree(w->cache);
        w->cache = HLOCAL();
        JournalLine("app " + Utf8(FileName(w->app->path).c_str()) + " hibernates");
      }
      return 0;
    case WM_PAINT:
      Paint(hwnd, *w);
      return 0;
    default:
      return DefViewPageProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

const StockApp* StockApps(size_t* count) {
  *count = std::size(kApps);
  return kApps;
}

int StockAppMain(const StockApp& app, HINSTANCE instance, LPWSTR commandLine) {
  const std::u16string line = commandLine ? commandLine : u"";
  JournalLine("app " + Utf8(FileName(app.path).c_str()) + (line.empty() ? "" : " " + Utf8(line.c_str())));
  if (HWND shown = FindWindowW(app.windowClass, app.title)) {
    SetForegroundWindow(shown);
    return 0;
  }
  auto w = std::make_unique<AppWindow>();
  w->app = &app;
  w->commandLine = line;
  w->cache = LocalAlloc(LPTR, app.cacheBytes);
  if (!CreatePage(instance, app.windowClass, AppProc, app.title, w.get())) return 1;
  return RunMessages();
}

}  // namespace kel::sim
