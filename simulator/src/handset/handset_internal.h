// What the handset's programs share: their entry points, their windows and their states, their
// soft-key bars, and the messages they send each other.
#pragma once

#include <string>

#include <windows.h>


namespace kel {
class Device;
}  // namespace kel

namespace kel::sim {

// --- programs (each the main thread of its own process) ---

// The resource table a program of the handset is registered with (handset.krc): its icon and
// the handset's soft-key bars; null for a program without one.
const KelResourceTable* HandsetResources(std::u16string_view programPath);

int ShellMain(HINSTANCE instance, LPWSTR commandLine);      // shell32.exe
int HomeMain(HINSTANCE instance, LPWSTR commandLine);       // home.exe
int StartMenuMain(HINSTANCE instance, LPWSTR commandLine);  // appman.exe
int SoundPlayerMain(HINSTANCE instance, LPWSTR commandLine);  // sndmgr.exe
int ProfilesMain(HINSTANCE instance, LPWSTR commandLine);     // profiles.exe
int DialerMain(HINSTANCE instance, LPWSTR commandLine);       // cprog.exe
int InstallerMain(HINSTANCE instance, LPWSTR commandLine);  // wceload.exe
int SettingsMain(HINSTANCE instance, LPWSTR commandLine);   // settings.exe
int ContactsMain(HINSTANCE instance, LPWSTR commandLine);   // poutlook.exe
int NotesMain(HINSTANCE instance, LPWSTR commandLine);      // notes.exe
int BrowserMain(HINSTANCE instance, LPWSTR commandLine);    // iexplore.exe

// The browser that ":MSPIE" names.
inline constexpr char16_t kBrowserProgram[] = u"\\Windows\\iexplore.exe";

// HKEY_LOCAL_MACHINE: packages the shell installs once it has run the StartUp folder, one value
// per package holding its path; each value goes once its installation has started.
inline constexpr char16_t kBootInstallsKey[] = u"System\\Shell\\InstallAtBoot";

// A stock application that is not built yet: it shows a titled window with its command line and
// journals "app NAME COMMANDLINE"; a second start brings the first one's window forward.
struct StockApp {
  const char16_t* path;
  const char16_t* windowClass;
  const char16_t* title;
  // What the window keeps until the phone asks it to hibernate (WM_HIBERNATE), in local memory.
  uint32_t cacheBytes = 48 * 1024;
  bool ignoresClose = false;  // WM_CLOSE leaves it open, as a program with unsaved work does
};
const StockApp* StockApps(size_t* count);
// The phone's services ("services", "connmgr", "srvtrust"): registered with the programs and
// started at every boot after the shell; each keeps a hidden window and some local memory.
void RegisterPhoneServices(Device& device);
void StartPhoneServices(Device& device);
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

// --- pages: the windows of the handset's programs, between the status bar and the bottom of
// the screen, each with its soft-key bar ---

// Registers a window class of the calling program; true also when the program registered it
// before (classes are the process's own).
bool RegisterProgramClass(HINSTANCE instance, const char16_t* name, WNDPROC proc);
// The program's page window, shown, with state as its creation parameter (see StateOf); null
// when the class or the window cannot be made.
HWND CreatePage(HINSTANCE instance, const char16_t* windowClass, WNDPROC proc, const WCHAR* title, void* state);
// The calling thread's message loop, until WM_QUIT; gives 0.
int RunMessages();
// What every page does alike, for its window procedure's other messages: it ends its thread's
// loop when it goes (WM_DESTROY), fits itself to a turned screen (WM_SETTINGCHANGE) and paints
// all of itself (WM_ERASEBKGND does nothing).
LRESULT DefPageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The same for a page that only shows something (the browser, a contact, the stock programs):
// its bar has "Close" (kCloseBar), which closes it, as Back does.
LRESULT DefViewPageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// A page takes the screen's size after it turned; its soft-key bar moves itself.
void FitPage(HWND page);

// The phone's own soft-key bars of the handset's programs, from handset.krc: made with
// SHCreateMenuBar, so that programs find them (SHFindMenuBar) and dress them as on the phone.
enum : UINT {
  kLockBar = 31001,
  kUnlockCommand = 31011,
  kPlayerBar = 31002,
  kPlayerDoneCommand = 31021,
  kProfilesBar = 31003,
  kProfilesSelectCommand = 31031,
  kProfilesCancelCommand = 31032,
  kDialerBar = 31004,
  kDialerCallCommand = 31041,
  kDialerCancelCommand = 31042,
  kNotesBar = 31005,
  kNotesDoneCommand = 31051,
  kNotesClearCommand = 31053,
  kHomeBar = 31006,
  kHomeStartCommand = 31061,
  kHomeContactsCommand = 31062,
  kCallBar = 31007,
  kCallEndCommand = 31071,
  kCloseBar = 31008,  // the stock programs that only show something: the browser, contacts, ...
  kCloseCommand = 31081,
  kStartBar = 31009,
  kStartSelectCommand = 31091,
  kStartBackCommand = 31092,
  kSettingsBar = 31010,  // its texts change with the page (Remove Programs: "Remove", "Back")
  kSettingsTakeCommand = 31101,
  kSettingsBackCommand = 31102,
};
HWND CreatePhoneBar(HWND owner, HINSTANCE instance, UINT barId);

// --- the shell's windows (shell32.exe, one thread; the home screen is home.exe's) ---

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

// The keypad lock screen, which the lock key opens over whatever is in front.
struct LockState {
  HWND previous;          // in front before the lock, brought back after it
  bool armed = false;     // "Unlock" was pressed: the second key is awaited
  BYTE secondKey = 0;     // * (# on version 4.x phones)
};
struct TrayState {
  HINSTANCE instance;
  LockState* lock;        // the shell's lock screen, opened by the lock key
  HeldKey keys[8];        // by hotkey id
  bool backSent = false;  // the Back press went to a window, so its release does too
};
// The call window: the call the phone library placed, shown until End hangs it up.
struct CallState {
  HINSTANCE instance;
  HeldKey end;
  std::u16string number;  // empty: no call
  DWORD startedAt = 0;    // tick of the call's start
  HWND bar;               // its soft-key bar while a call is shown
};

HWND CreateTray(HINSTANCE instance, TrayState* state);
HWND CreateCallProgress(HINSTANCE instance, CallState* state);
// Opens the lock screen on the calling (the shell's) thread; once, while it stands.
HWND OpenKeypadLock(HINSTANCE instance, LockState* state);
// The lock screen stands: keys other than its own do nothing.
bool KeypadLocked();
// The volume popup at a level of 0 to 10 tenths, shown (again) for two seconds; on the calling
// (the shell's) thread.
void ShowVolumePopup(HINSTANCE instance, int level);
// The Tray's hotkeys: the shell's keys of the hand-back table, ids 0 to 7.
void RegisterTrayKeys(HWND tray);
void TrayHotkey(TrayState& state, WPARAM id, LPARAM lParam);

}  // namespace kel::sim
