// sndmgr.exe: the phone's sound player. Started with a sound file it "plays" it: it journals
// "sound FILE" and shows a window of class "Dialog" with the file's name and a soft-key bar
// ("Done"). A second start hands its file to the player that runs and brings it forward. Done,
// Back and WM_CLOSE end it.
#include <memory>
#include <string>

#include <kel/sim/handset.h>

#include "handset/handset_internal.h"
#include "handset/shell_look.h"

namespace kel::sim {

namespace {

constexpr char16_t kPlayerClass[] = u"Dialog";
constexpr char16_t kPlayerTitle[] = u"Sounds";
// Sent by a second start: lParam is the file, in the one address space of the phone.
constexpr UINT WM_PLAYER_PLAY = WM_APP + 1;

struct Player {
  std::u16string file;
};

// The command line without the quotes around it.
std::u16string FileOf(const WCHAR* line) {
  std::u16string file = line ? line : u"";
  if (file.size() >= 2 && file.front() == u'"' && file.back() == u'"') file = file.substr(1, file.size() - 2);
  return file;
}

void Paint(HWND hwnd, const Player& player) {
  PaintPage(hwnd, kPlayerTitle, [&player](HDC dc, const RECT& client, const Metrics& m) {
    const int pad = m.row / 4;
    ScopedFont font(dc, m.row / 2, false);
    const size_t slash = player.file.find_last_of(u'\\');
    const std::u16string name = slash == std::u16string::npos ? player.file : player.file.substr(slash + 1);
    const std::u16string line = name.empty() ? u"Nothing to play" : u"Playing " + name;
    Text(dc, line.c_str(), RECT{pad, m.row + pad, client.right - pad, 2 * m.row + pad}, DT_LEFT | DT_VCENTER,
         colour::kPageText);
  });
}

LRESULT CALLBACK PlayerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Player* player = StateOf<Player>(hwnd, message, lParam);
  if (!player) return DefWindowProcW(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      CreatePhoneBar(hwnd, reinterpret_cast<CREATESTRUCTW*>(lParam)->hInstance, kPlayerBar);
      return 0;
    case WM_PAINT:
      Paint(hwnd, *player);
      return 0;
    case WM_PLAYER_PLAY:
      player->file = reinterpret_cast<const WCHAR*>(lParam);
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_TBACK) DestroyWindow(hwnd);
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kPlayerDoneCommand) DestroyWindow(hwnd);
      return 0;
    default:
      return DefPageProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

int SoundPlayerMain(HINSTANCE instance, LPWSTR commandLine) {
  const std::u16string file = FileOf(commandLine);
  JournalLine(file.empty() ? "sound" : "sound " + Utf8(file.c_str()));
  if (HWND shown = FindWindowW(kPlayerClass, kPlayerTitle)) {
    SendMessageW(shown, WM_PLAYER_PLAY, 0, reinterpret_cast<LPARAM>(file.c_str()));
    SetForegroundWindow(shown);
    return 0;
  }
  auto player = std::make_unique<Player>();
  player->file = file;
  HWND hwnd = CreatePage(instance, kPlayerClass, PlayerProc, kPlayerTitle, player.get());
  if (!hwnd) return 1;
  SetForegroundWindow(hwnd);
  return RunMessages();
}

}  // namespace kel::sim
