// What the handset's programs share: their entry points, their windows and their states, the
// handset's own soft-key bar, and the messages they send each other.
#pragma once

#include <string>

#include <windows.h>

namespace kel::sim {

// --- programs (each the main thread of its own process) ---

int ShellMain(HINSTANCE instance, LPWSTR commandLine);      // shell32.exe
int StartMenuMain(HINSTANCE instance, LPWSTR commandLine);  // appman.exe

// A stock application that is not built yet: it shows a titled window with its command line and
// journals "app NAME COMMANDLINE"; a second start brings the first one's window forward.
struct StockApp {
  const char16_t* path;
  const char16_t* windowClass;
  const char16_t* title;
};
const StockApp* StockApps(size_t* count);
int StockAppMain(const StockApp& app, HINSTANCE instance, LPWSTR commandLine);

// ShellExecuteEx as the shell calls it (no error box); false when nothing started.
bool ShellRun(const WCHAR* file, const WCHAR* parameters);

// One line of the phone's journal ("word details").
void JournalLine(const std::string& line);
std::string Utf8(const WCHAR* text);

// A window's state lives with whoever made the window (its thread's entry), handed over as the
// creation parameter and kept in GWL_USERDATA.
template <class T>
T* StateOf(HWND hwnd, UINT message, LPARAM lParam) {
  if (message == WM_CREATE)
    SetWindowLongW(hwnd, GWL_USERDATA,
                   reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
  return reinterpret_cast<T*>(GetWindowLongW(hwnd, GWL_USERDATA));
}

// --- soft-key bars ---
// The phone's own soft-key bars are made from menu-bar resources, which the handset's built-in
// programs do not carry; until they can, the handset's windows show their soft keys in a bar of
// their own, made and found only through these two calls. The bar takes the soft keys as the
// phone's bars do (WM_HOTKEY with the key in the high word of lParam, MOD_KEYUP on the release)
// and posts WM_COMMAND with the button's command to its window on the release.

struct SoftKeys {
  const char16_t* left = nullptr;  // null: no button
  UINT leftCommand = 0;
  const char16_t* right = nullptr;
  UINT rightCommand = 0;
  bool pressed[2] = {false, false};  // the bar's own: left, right
};
// The bar uses *keys, which must live as long as the bar.
HWND CreateSoftKeys(HWND owner, HINSTANCE instance, SoftKeys* keys);
// The bar of a window: the phone's (SHFindMenuBar) or the handset's own; null when it has none.
HWND FindSoftKeyBar(HWND window);

// --- the shell's windows (shell32.exe, one thread) ---

inline constexpr char16_t kHomeScreenClass[] = u"HomeScreen";
inline constexpr char16_t kTrayClass[] = u"Tray";
inline constexpr char16_t kCallProgressClass[] = u"MSCProg";

// Posted to the home screen: bring it to the front (the Home key).
inline constexpr UINT WM_SHELL_GOHOME = WM_APP + 1;

// How a key the shell holds (a MOD_KEYUP hotkey) arrived. The keypad sends a press and then a
// release; a key forwarded by a program (handed back to the phone) comes as a release alone.
// Programs that hand a key on as a press, a press, a release and a release (so that either
// reading of the hotkey id gives one key) have the second press and the second release taken
// as echoes.
enum class KeyArrival { Press, Release, Forwarded, Echo };
struct HeldKey {
  bool pressed = false;   // a press whose release is due
  bool released = false;  // releasedAt holds the tick of the last release
  DWORD releasedAt = 0;
};
KeyArrival Arrival(HeldKey* key, LPARAM lParam);

struct HomeState {
  SoftKeys keys;
};
struct TrayState {
  HeldKey keys[8];        // by hotkey id
  bool backSent = false;  // the Back press went to a window, so its release does too
};
struct CallState {
  HeldKey end;
};

HWND CreateHomeScreen(HINSTANCE instance, HomeState* state);
HWND CreateTray(HINSTANCE instance, TrayState* state);
HWND CreateCallProgress(HINSTANCE instance, CallState* state);
// The Tray's hotkeys: the shell's keys of the hand-back table, ids 0 to 7.
void RegisterTrayKeys(HWND tray);
void TrayHotkey(TrayState& state, WPARAM id, LPARAM lParam);

}  // namespace kel::sim
