// Starting programs, and the phone operations other parts call directly: restarting and
// switching off by the way the platform version offers, selecting a sound profile through the
// phone's own list, and the screen's power.
#include <aygshell.h>

#include "core/app_state.h"
#include "hotkeys/key_toolkit.h"
#include "hotkeys/phone_actions.h"

typedef DWORD (*PFNSETSYSTEMPOWERSTATE)(LPCWSTR, DWORD, DWORD);
typedef BOOL (*PFNEXITWINDOWSEX)(UINT, DWORD);

void ShellRun(LPCWSTR file, LPCWSTR parameters) {
  SHELLEXECUTEINFO info = {};
  info.cbSize = sizeof(info);
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
  info.hwnd = GetAppState()->mainWnd;
  info.lpFile = file;
  info.lpParameters = parameters;
  info.nShow = SW_SHOW;
  // The process is not waited for; its handle only goes back.
  if (ShellExecuteEx(&info) && info.hProcess) CloseHandle(info.hProcess);
}

// ExitWindowsEx of the shell library, looked up at run time; nothing when it is missing.
static void ShellExitWindows(UINT flags) {
  HMODULE shell = LoadLibraryW(TEXT("aygshell.dll"));
  if (!shell) return;
  PFNEXITWINDOWSEX exitWindows = reinterpret_cast<PFNEXITWINDOWSEX>(GetProcAddressW(shell, TEXT("ExitWindowsEx")));
  if (exitWindows) exitWindows(flags, 0);
  FreeLibrary(shell);
}

void RebootPhone() {
  OSVERSIONINFOW version = {};
  version.dwOSVersionInfoSize = sizeof(version);
  GetVersionExW(&version);
  if (version.dwMajorVersion >= 5) {
    ShellExitWindows(EWX_REBOOT);
  } else if (version.dwMajorVersion == 4 && version.dwMinorVersion >= 20) {
    HMODULE core = LoadLibraryW(TEXT("Coredll.dll"));
    if (!core) return;
    PFNSETSYSTEMPOWERSTATE setState =
        reinterpret_cast<PFNSETSYSTEMPOWERSTATE>(GetProcAddressW(core, TEXT("SetSystemPowerState")));
    if (setState) setState(nullptr, POWER_STATE_RESET, 0);
    FreeLibrary(core);
  } else {
    KernelIoControl(IOCTL_HAL_REBOOT, nullptr, 0, nullptr, 0, nullptr);
  }
}

void PowerOffPhone() {
  if (GetAppState()->oldOs) {
    // The power key held for a second.
    KeyDown(VK_OFF);
    Sleep(1000);
    KeyUp(VK_OFF);
    return;
  }
  ShellExitWindows(EWX_POWEROFF);
}

void SwitchProfile(BYTE position) {
  // No key may be down while the phone's list is driven, and the user's keys stay out of it.
  WaitAllKeysReleased();
  EnableHardwareKeyboard(FALSE);
  SetForegroundWindow(GetDesktopWindow());
  Sleep(500);
  HWND before = GetForegroundWindow();
  ShellRun(TEXT(":MSProfiles"));
  DWORD start = GetTickCount();
  while (GetForegroundWindow() == before && GetTickCount() - start < 5000) Sleep(1);
  HWND list = GetForegroundWindow();
  if (list != before) {
    HWND bar = SHFindMenuBar(list);
    const AppState* app = GetAppState();
    int w = app->screenW ? app->screenW : GetSystemMetrics(SM_CXSCREEN);
    int h = app->screenH ? app->screenH : GetSystemMetrics(SM_CYSCREEN);
    // Out of sight while it is driven.
    SetWindowPos(list, HWND(), w, h, w, w, SWP_FRAMECHANGED);
    Sleep(50);
    ForwardKey(static_cast<BYTE>('0' + position));
    Sleep(300);
    // The left soft key pressed and released confirms the list.
    PostHotkeyPressAndRelease(bar, VK_TSOFT1);
  }
  EnableHardwareKeyboard(TRUE);
}

void SetDisplayPower(int on) {
  VIDEO_POWER_MANAGEMENT power = {};
  power.Length = sizeof(power);
  power.DPMSVersion = 1;
  power.PowerState = on ? VideoPowerOn : VideoPowerOff;
  HDC screen = GetDC(HWND());
  ExtEscape(screen, SETPOWERMANAGEMENT, sizeof(power), reinterpret_cast<LPCSTR>(&power), 0, nullptr);
  ReleaseDC(HWND(), screen);
}
