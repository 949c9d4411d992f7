// wceload.exe: the phone's package installer, which opens a package file (the shell starts it
// for "*.kpk" documents). Its command line is the package's path, quoted or not, after an
// optional "/yes": the installation the phone makes at its first boot, where nobody is there to
// answer, takes every question of the installation and of the package's setup library as
// answered with its first choice ("Yes", "OK").
#include <memory>

#include "handset/handset_internal.h"
#include "handset/installer.h"
#include "handset/shell_look.h"

namespace kel::sim {

namespace {

constexpr char16_t kInstallerClass[] = u"wceload";
constexpr UINT_PTR kAnswerTimer = 1;
constexpr UINT kAnswerMs = 20;

struct Request {
  bool answerYes = false;
  std::u16string package;
};

Request ParseCommandLine(std::u16string_view line) {
  Request r;
  auto trim = [&line] {
    while (!line.empty() && line.front() == u' ') line.remove_prefix(1);
    while (!line.empty() && line.back() == u' ') line.remove_suffix(1);
  };
  trim();
  if (line.substr(0, 4) == u"/yes" && (line.size() == 4 || line[4] == u' ')) {
    r.answerYes = true;
    line.remove_prefix(4);
    trim();
  }
  if (line.size() >= 2 && line.front() == u'"' && line.back() == u'"') line = line.substr(1, line.size() - 2);
  r.package = line;
  return r;
}

struct InstallerWindow {
  std::u16string text;
};

void Paint(HWND hwnd, const InstallerWindow& w) {
  PaintPage(hwnd, u"Installation", [&w](HDC dc, const RECT& client, const Metrics& m) {
    const int pad = m.row / 4;
    ScopedFont font(dc, m.row / 2, false);
    RECT r{pad, m.row + pad, client.right - pad, client.bottom - pad};
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour::kPageText);
    DrawTextW(dc, w.text.c_str(), -1, &r, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  });
}

LRESULT CALLBACK InstallerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  InstallerWindow* w = StateOf<InstallerWindow>(hwnd, message, lParam);
  if (w && message == WM_PAINT) {
    Paint(hwnd, *w);
    return 0;
  }
  return DefPageProc(hwnd, message, wParam, lParam);
}

BOOL CALLBACK AnswerBox(HWND window, LPARAM installer) {
  if (GetWindow(window, GW_OWNER) == HWND(static_cast<uint32_t>(installer)) && IsWindowVisible(window))
    PostMessageW(window, WM_COMMAND, IDOK, 0);
  return TRUE;
}

// Answers every message box the installer's window owns with its first choice.
void CALLBACK AnswerQuestions(HWND installer, UINT, UINT_PTR, DWORD) {
  EnumWindows(AnswerBox, static_cast<LPARAM>(installer.value));
}

}  // namespace

int InstallerMain(HINSTANCE instance, LPWSTR commandLine) {
  const Request request = ParseCommandLine(commandLine ? commandLine : u"");
  RollBackInterruptedInstalls();
  auto w = std::make_unique<InstallerWindow>();
  const std::u16string shown = request.package.substr(request.package.find_last_of(u'\\') + 1);
  w->text = u"Installing " + shown + u"...";
  HWND hwnd = CreatePage(instance, kInstallerClass, InstallerProc, u"Installation", w.get());
  if (!hwnd) return 1;
  UpdateWindow(hwnd);
  if (request.answerYes) SetTimer(hwnd, kAnswerTimer, kAnswerMs, AnswerQuestions);
  const bool installed = InstallPackage(hwnd, request.package);
  DestroyWindow(hwnd);
  return installed ? 0 : 1;
}

}  // namespace kel::sim
