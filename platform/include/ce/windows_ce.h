// What the phone's core headers (windows.h and the common controls, tool help and shell parts
// it brings) declare beyond a desktop Win32 SDK: the phone's keys, key injection, power, timed
// starts, shortcuts, the keyed picture copy. The host's windows.h ends by including this; the
// port check includes it after the desktop SDK's windows.h, so that both read one copy.
#pragma once

#include <windows.h>

// --- modules ---------------------------------------------------------------------------------

// The phone names exports in UTF-16.
FARPROC GetProcAddressW(HMODULE module, LPCWSTR procName);

// --- windows and keys ------------------------------------------------------------------------

// Sent to a program when memory runs low: it should give back what it can.
#define WM_HIBERNATE 0x03FF

#define VK_OFF 0xDF
// The phone's keys.
#define VK_TSOFT1 VK_F1
#define VK_TSOFT2 VK_F2
#define VK_TTALK VK_F3
#define VK_TEND VK_F4
#define VK_THOME VK_LWIN
#define VK_TBACK VK_ESCAPE
#define VK_TACTION VK_RETURN
#define VK_TUP VK_UP
#define VK_TDOWN VK_DOWN
#define VK_TLEFT VK_LEFT
#define VK_TRIGHT VK_RIGHT
#define VK_TVOLUMEUP VK_F6
#define VK_TVOLUMEDOWN VK_F7
#define VK_TSTAR VK_F8
#define VK_TPOUND VK_F9
#define VK_TRECORD VK_F10
#define VK_TKEYLOCK 0xC6

// RegisterHotKey: the registration also hears the key's release.
#define MOD_KEYUP 0x1000
// Takes the key with those modifiers away from whichever window holds it.
BOOL UnregisterFunc1(UINT modifiers, UINT vk);

// keybd_event: no key click.
#define KEYEVENTF_SILENT 0x0004

// Flags of PostKeybdMessage.
#define KeyStateToggledFlag 0x0001
#define KeyStatePrevDownFlag 0x0040
#define KeyStateDownFlag 0x0080
#define KeyShiftNoCharacterFlag 0x00010000
#define KeyShiftAnyShiftFlag 0x20000000
typedef UINT KEY_STATE_FLAGS;
// Posts WM_KEYDOWN (KeyStateDownFlag set) or WM_KEYUP for vk (none for vk 0) to hwnd, or to the
// focus window for (HWND)-1; with a key-down and no KeyShiftNoCharacterFlag, each of the
// characters follows as WM_CHAR. Hotkeys and the key state are not touched.
BOOL PostKeybdMessage(HWND hwnd, UINT vk, KEY_STATE_FLAGS flags, UINT characterCount, UINT* shiftStates,
                      UINT* characters);
// FALSE: the keypad's events are dropped (a release still clears the key's state).
BOOL EnableHardwareKeyboard(BOOL enable);

// --- threads and the system ------------------------------------------------------------------

#define THREAD_PRIORITY_ABOVE_IDLE 6
#define VER_PLATFORM_WIN32_CE 3

// --- power -----------------------------------------------------------------------------------

#define BATTERY_CHEMISTRY_LION 0x05

struct SYSTEM_POWER_STATUS_EX2 {
  BYTE ACLineStatus;
  BYTE BatteryFlag;
  BYTE BatteryLifePercent;
  BYTE Reserved1;
  DWORD BatteryLifeTime;
  DWORD BatteryFullLifeTime;
  BYTE Reserved2;
  BYTE BackupBatteryFlag;
  BYTE BackupBatteryLifePercent;
  BYTE Reserved3;
  DWORD BackupBatteryLifeTime;
  DWORD BackupBatteryFullLifeTime;
  DWORD BatteryVoltage;  // millivolts
  DWORD BatteryCurrent;  // milliamperes
  DWORD BatteryAverageCurrent;
  DWORD BatteryAverageInterval;
  DWORD BatterymAHourConsumed;
  DWORD BatteryTemperature;  // tenths of a degree Celsius
  DWORD BackupBatteryVoltage;
  BYTE BatteryChemistry;
};
typedef SYSTEM_POWER_STATUS_EX2* PSYSTEM_POWER_STATUS_EX2;
static_assert(sizeof(SYSTEM_POWER_STATUS_EX2) == 56, "the phone's power record is 56 bytes");
// Fills at most length bytes; returns the number of bytes filled, 0 on failure.
DWORD GetSystemPowerStatusEx2(PSYSTEM_POWER_STATUS_EX2 status, DWORD length, BOOL update);

// The power manager's system states. POWER_STATE_RESET restarts the phone, POWER_STATE_OFF
// switches it off; the state name is not looked at. Returns ERROR_SUCCESS, or
// ERROR_INVALID_PARAMETER for any other state. (On the phone it is looked up in coredll.dll.)
#define POWER_STATE_ON 0x00010000u
#define POWER_STATE_OFF 0x00020000u
#define POWER_STATE_RESET 0x00800000u
DWORD SetSystemPowerState(LPCWSTR stateName, DWORD state, DWORD options);

// The hardware layer's controls; IOCTL_HAL_REBOOT restarts the phone. Any other code fails
// with ERROR_NOT_SUPPORTED.
#define IOCTL_HAL_REBOOT 0x0101003Cu
BOOL KernelIoControl(DWORD code, LPVOID in, DWORD inSize, LPVOID out, DWORD outSize, LPDWORD returned);

// --- files and the shell ---------------------------------------------------------------------

#define FILE_ATTRIBUTE_INROM 0x0040

// Shortcut files hold one line "N#target", N being the length of the text after '#': the target
// is a path, often quoted, followed by its parameters. A shortcut that cannot be written whole
// is not left: FALSE, with the last error saying why.
BOOL SHCreateShortcut(LPWSTR shortcut, LPWSTR target);
BOOL SHGetShortcutTarget(LPCWSTR shortcut, LPWSTR target, int size);

// One timed start per program: at the local time given the phone starts the program with the
// command line "AppRunAtTime". A null time cancels it. Registrations survive a reboot.
BOOL CeRunAppAtTime(LPCWSTR program, const SYSTEMTIME* localTime);

// --- drawing ---------------------------------------------------------------------------------

#define CLEARTYPE_COMPAT_QUALITY 6

// The phone's system colour indices carry this flag; GetSysColor takes them with or without it.
#define SYS_COLOR_INDEX_FLAG 0x40000000
#define COLOR_STATIC (25 | SYS_COLOR_INDEX_FLAG)
#define COLOR_STATICTEXT (26 | SYS_COLOR_INDEX_FLAG)
#define C_SYS_COLOR_TYPES 29

// A scaled copy that leaves out every source pixel of the transparent colour. The source is a
// DC or a bitmap.
BOOL TransparentImage(HDC dst, int x, int y, int width, int height, HANDLE src, int srcX, int srcY,
                      int srcWidth, int srcHeight, COLORREF transparent);

// Escapes to the display driver (ExtEscape). SETPOWERMANAGEMENT takes a VIDEO_POWER_MANAGEMENT
// record (Length at least 12) and switches the screen on (VideoPowerOn) or off (any other state);
// the phone journals "display on" and "display off" when it changes.
#define SETPOWERMANAGEMENT 6147
#define GETPOWERMANAGEMENT 6148
enum VIDEO_POWER_STATE { VideoPowerOn = 1, VideoPowerStandBy, VideoPowerSuspend, VideoPowerOff };
struct VIDEO_POWER_MANAGEMENT {
  ULONG Length;
  ULONG DPMSVersion;
  ULONG PowerState;
};

// --- sound -----------------------------------------------------------------------------------

// The sound driver reads "ControlPanel\Volume" "Volume" again and plays at it.
void AudioUpdateFromRegistry();

// --- common controls -------------------------------------------------------------------------

// An up-down control whose buddy is a list: the phone's spinner.
#define UDS_EXPANDABLE 0x0100

// --- tool help -------------------------------------------------------------------------------

BOOL CloseToolhelp32Snapshot(HANDLE snapshot);
