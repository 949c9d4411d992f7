// The handset's own programs: the shell (home screen, status bar, the call keys' window), the
// phone's Start menu and its stock applications. SetUpHandset registers them with a phone
// before it is switched on; at every power-on the phone then lays out what a first boot needs,
// starts the shell, and the shell runs the StartUp folder.
//
// What the handset writes in the phone's journal (besides the platform's "start PATH ARGS"):
//   forward KEY        a key a program handed to the shell (KEY as scenarios name it: SOFT1, END)
//   volume N           the volume keys set the volume to N tenths
//   keylock            the lock key asked for the keypad lock (the lock screen opens)
//   unlock             the lock screen's sequence (Unlock, then * or #) ended the lock
//   record             the record key
//   app NAME ARGS      a stock application, the profile list or the dialer was started (again)
//   sound FILE         the sound player was asked to play a file
//   profile NAME       the profile list made NAME the active profile
//   note-saved PATH    Notes saved the note (its file, or a new one in My Documents)
//   hangup NUMBER      End hung up the call the call window showed
// and the platform's own: call NUMBER, vibrate on|off, display on|off, reboot, power-off.
//   install NAME FOLDER, install-refused PATH: WHY, uninstall NAME, uninstall-incomplete NAME
//                      the package installer's work
#pragma once

#include <cstdint>

#include <kel/device.h>
#include <plat/types.h>

namespace kel::sim {

// Programs of the handset, by their phone paths.
inline constexpr char16_t kShellProgram[] = u"\\Windows\\shell32.exe";      // "Tray", "MSCProg"
inline constexpr char16_t kHomeProgram[] = u"\\Windows\\home.exe";  // the home screen, the desktop window
inline constexpr char16_t kStartMenuProgram[] = u"\\Windows\\appman.exe";  // "MSStart"
inline constexpr char16_t kDialerProgram[] = u"\\Windows\\cprog.exe";      // "MSCDial"
inline constexpr char16_t kContactsProgram[] = u"\\Windows\\poutlook.exe";  // "MSContactsUI"
inline constexpr char16_t kSoundPlayerProgram[] = u"\\Windows\\sndmgr.exe";  // "Dialog"
inline constexpr char16_t kProfilesProgram[] = u"\\Windows\\profiles.exe";   // "MSProfiles"
inline constexpr char16_t kInstallerProgram[] = u"\\Windows\\wceload.exe";  // opens "*.kpk" packages
inline constexpr char16_t kSettingsProgram[] = u"\\Windows\\settings.exe";  // "Settings", with Remove Programs
inline constexpr char16_t kNotesProgram[] = u"\\Windows\\notes.exe";  // "Notes", a multi-line edit

// The phone's own Start command, which it writes at its first boot.
inline constexpr char16_t kPhoneStartCommand[] = u"appman.exe -s BootApps :MSStart tpcutil.dll AMStart";

// A plain key press: the key held this long unless a scenario or test says otherwise.
inline constexpr uint32_t kTapMs = 100;

// What a handset comes with beyond its own programs.
struct HandsetOptions {
  // Kelvane on the phone after the first boot: the first boot installs its package (with the
  // setup's offer to start it answered "Yes"), which also makes its StartUp shortcut.
  bool installKelvane = true;
};

void SetUpHandset(Device& device, const HandsetOptions& options = {});

// The handset's condition (battery, charger, signal) or its clock changed: the phone's state
// values follow it and the status bar and home screen show it.
void ConditionChanged(Device& device);

// Presses a key as a finger does: down, held for holdMs, up, then runs until the phone is idle.
void PressAndRelease(Device& device, BYTE vk, uint32_t holdMs = kTapMs);

}  // namespace kel::sim
