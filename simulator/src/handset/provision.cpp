// What a phone holds from its first boot: the shell's commands, the owner, the volume, the
// documents' programs and the Start Menu.
#include <iterator>
#include <string>
#include <vector>

#include <kel/sim/handset.h>
#include <windows.h>

#include "handset/provision.h"

namespace kel::sim {

namespace {

// Opens the key, creating it if absent, and writes one REG_SZ value over whatever stood there. A
// null name writes the key's default value, which is how the associations are stored. A failure is
// not reported: if the key can't be opened, the value is simply not written.
void SetText(HKEY root, const char16_t* key, const char16_t* name, const std::u16string& text) {
  HKEY k;
  if (RegCreateKeyExW(root, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr) != ERROR_SUCCESS) return;
  // The size is in bytes and counts the terminator, as REG_SZ requires: "Normal" is six
  // characters, so (6 + 1) * 2 = 14 bytes.
  RegSetValueExW(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                 static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
  RegCloseKey(k);
}

// The REG_DWORD counterpart of SetText, with the same create-or-open step and the same silence on
// failure.
void SetNumber(HKEY root, const char16_t* key, const char16_t* name, DWORD value) {
  HKEY k;
  if (RegCreateKeyExW(root, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr) != ERROR_SUCCESS) return;
  RegSetValueExW(k, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
  RegCloseKey(k);
}

// The shell commands that programs start by name (ShellExecuteEx ":MSPIE").
struct Command {
  const char16_t* name;
  const char16_t* line;
};
constexpr Command kCommands[] = {
    {u":MSStart", kPhoneStartCommand},
    {u":MSPIE", u"iexplore.exe"},
    {u":MSProfiles", u"profiles.exe"},
};

// Documents and the programs that open them.
struct Association {
  const char16_t* extension;
  const char16_t* progId;
  const char16_t* typeName;
  // "%1" stands for the document's path and is quoted so that a path with spaces stays one
  // argument.
  const char16_t* command;  // null: the shell opens it itself
};
// Extensions may share a progId, as .htm and .html do. Each such row must then repeat the same
// type name and command, because ProvisionFirstBoot writes the progId's values once per row and
// the last row wins.
constexpr Association kAssociations[] = {
    {u".htm", u"htmlfile", u"HTML Document", u"\"\\Windows\\iexplore.exe\" \"%1\""},
    {u".html", u"htmlfile", u"HTML Document", u"\"\\Windows\\iexplore.exe\" \"%1\""},
    {u".txt", u"txtfile", u"Text Document", u"\"\\Windows\\notes.exe\" \"%1\""},
    {u".wav", u"wavfile", u"Wave Sound", u"\"\\Windows\\sndmgr.exe\" \"%1\""},
    {u".mp3", u"mp3file", u"MP3 Sound", u"\"\\Windows\\sndmgr.exe\" \"%1\""},
    {u".jpg", u"jpegfile", u"JPEG Image", u"\"\\Windows\\pimg.exe\" \"%1\""},
    {u".jpeg", u"jpegfile", u"JPEG Image", u"\"\\Windows\\pimg.exe\" \"%1\""},
    {u".lnk", u"lnkfile", u"Shortcut", nullptr},
    {u".kpk", u"kpkfile", u"Program Package", u"\"\\Windows\\wceload.exe\" \"%1\""},
};

// The sound profiles, in the phone's order (their "Order" values count from 1).
constexpr const char16_t* kProfiles[] = {u"Normal", u"Silent", u"Meeting", u"Outdoor", u"Automatic"};

// The Start Menu's shortcuts, in the phone's order.
struct Shortcut {
  const char16_t* file;
  // Either a quoted program path or the name of one of kCommands, with its colon.
  const char16_t* target;
};
// The sequence of the rows matters: ProvisionFirstBoot copies the file names in this order into
// the "Order" value that the Start menu sorts by.
constexpr Shortcut kStartMenu[] = {
    {u"Phone.lnk", u"\"\\Windows\\cprog.exe\""},
    {u"Contacts.lnk", u"\"\\Windows\\poutlook.exe\""},
    {u"Messaging.lnk", u"\"\\Windows\\tmail.exe\""},
    {u"Internet Explorer.lnk", u":MSPIE"},
    {u"Profiles.lnk", u":MSProfiles"},
    {u"Pictures.lnk", u"\"\\Windows\\pimg.exe\""},
    {u"Sounds.lnk", u"\"\\Windows\\sndmgr.exe\""},
    {u"Notes.lnk", u"\"\\Windows\\notes.exe\""},
};
// Shortcuts the Start Menu lists after the phone's order, with its folders, by name.
constexpr Shortcut kStartMenuMore[] = {
    {u"Settings.lnk", u"\"\\Windows\\settings.exe\""},
};

// The Programs folder of the Start Menu: the programs the phone's own order leaves out.
constexpr Shortcut kPrograms[] = {
    {u"Calculator.lnk", u"\"\\Windows\\calc.exe\""},
    {u"Calendar.lnk", u"\"\\Windows\\calendar.exe\""},
    {u"Marbles.lnk", u"\"\\Windows\\marbles.exe\""},
};

// The Control Panel's shortcuts in the Windows folder.
constexpr Shortcut kControlPanel[] = {
    {u"Settings.lnk", u"\"\\Windows\\settings.exe\""},
    {u"Sync.lnk", u"\"\\Windows\\sync.exe\""},
};

template <size_t N>
void MakeShortcuts(const char16_t* folder, const Shortcut (&shortcuts)[N]) {
  for (const Shortcut& s : shortcuts) {
    std::u16string path = folder + std::u16string(s.file);
    std::u16string target = s.target;
    SHCreateShortcut(path.data(), target.data());
  }
}

}  // namespace

void ProvisionFirstBoot() {
  for (const Command& c : kCommands)
    SetText(HKEY_LOCAL_MACHINE, (u"SOFTWARE\\Microsoft\\Shell\\Rai\\" + std::u16string(c.name)).c_str(), u"1", c.line);
  SetText(HKEY_CURRENT_USER, u"ControlPanel\\Owner", u"Name", u"Phone Owner");
  SetNumber(HKEY_CURRENT_USER, u"ControlPanel\\Volume", u"Volume", 0x99999999u);  // six tenths, both channels
  for (DWORD i = 0; i < std::size(kProfiles); ++i) {
    const std::u16string key = u"ControlPanel\\Profiles\\" + std::u16string(kProfiles[i]);
    SetNumber(HKEY_CURRENT_USER, key.c_str(), u"Order", i + 1);
    SetText(HKEY_CURRENT_USER, key.c_str(), u"LocName", kProfiles[i]);
  }
  SetText(HKEY_CURRENT_USER, u"ControlPanel\\Profiles", u"ActiveProfile", kProfiles[0]);
  for (const Association& a : kAssociations) {
    SetText(HKEY_CLASSES_ROOT, a.extension, nullptr, a.progId);
    SetText(HKEY_CLASSES_ROOT, a.progId, nullptr, a.typeName);
    if (a.command)
      SetText(HKEY_CLASSES_ROOT, (std::u16string(a.progId) + u"\\Shell\\Open\\Command").c_str(), nullptr, a.command);
  }
  MakeShortcuts(u"\\Windows\\Start Menu\\", kStartMenu);
  MakeShortcuts(u"\\Windows\\Start Menu\\", kStartMenuMore);
  MakeShortcuts(u"\\Windows\\Start Menu\\Programs\\", kPrograms);
  MakeShortcuts(u"\\Windows\\", kControlPanel);
  std::u16string order;
  for (const Shortcut& s : kStartMenu) {
    order += s.file;
    order += u'\0';
  }
  HKEY k;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, u"\\SOFTWARE\\Microsoft\\Shell\\StartMenu", 0, nullptr, 0, KEY_ALL_ACCESS,
                      nullptr, &k, nullptr) == ERROR_SUCCESS) {
    RegSetValueExW(k, u"Order", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(order.c_str()),
                   static_cast<DWORD>((order.size() + 1) * sizeof(WCHAR)));
    RegCloseKey(k);
  }
  ProvisionContacts();
  ProvisionDocuments();
}

// Rewrites all the state values from the condition on each call, so it can be repeated whenever
// the condition changes.
void WritePhoneState(const DeviceCondition& condition) {
  // Held to 0 to 100: -5 is stored as 0 and 130 as 100.
  const int signal = condition.signalPercent < 0 ? 0 : condition.signalPercent > 100 ? 100 : condition.signalPercent;
  SetNumber(HKEY_LOCAL_MACHINE, u"System\\State\\Phone", u"Signal Strength", static_cast<DWORD>(signal));
  // Negative counts become 0 before the cast, since -1 as a DWORD would read as 4294967295 missed
  // calls. The unread count below is treated the same way.
  SetNumber(HKEY_CURRENT_USER, u"System\\State\\Phone", u"Missed Call Count",
            static_cast<DWORD>(condition.missedCalls < 0 ? 0 : condition.missedCalls));
  // The account of the last message that came, while any is unread.
  SetText(HKEY_CURRENT_USER, u"System\\State\\Messages", u"Last Received Account",
          condition.newMessages > 0 ? u"SMS" : u"");
  SetNumber(HKEY_CURRENT_USER, u"System\\State\\Messages", u"Unread Count",
            static_cast<DWORD>(condition.newMessages < 0 ? 0 : condition.newMessages));
}

}  // namespace kel::sim
