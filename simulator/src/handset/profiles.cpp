// profiles.exe (":MSProfiles"): the phone's sound profiles, the subkeys of HKCU
// "ControlPanel\Profiles" listed by their "Order" and shown by their "LocName". Up and Down or a
// digit (the profile's number in the list) choose one; "Select" (the left soft key) or Action
// makes it the active one ("ActiveProfile", journalled as "profile NAME") and closes the list;
// "Cancel" and Back close it as it was.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <kel/sim/handset.h>

#include "handset/handset_internal.h"
#include "handset/shell_look.h"

namespace kel::sim {

namespace {

// Shows the sound profiles in a list window and stores the chosen one in the registry.
// ProfilesMain reads them once into a ProfileList, which the window procedure then shares with
// painting and key handling through the window's state pointer. Moving the selection changes only
// that list; the registry is written when Choose runs. Closing the window by any route posts the
// quit message that ends the message loop.
constexpr char16_t kProfilesClass[] = u"MSProfiles";
constexpr char16_t kProfilesKey[] = u"ControlPanel\\Profiles";
constexpr size_t kMaxProfiles = 32;

struct Profile {
  std::u16string key;   // the subkey: what "ActiveProfile" names
  std::u16string name;  // "LocName", else the subkey
  DWORD order;
};

// selected is an index into the sorted profiles and stays 0 when the list is empty, so it must be
// checked before use.
struct ProfileList {
  std::vector<Profile> profiles;
  std::u16string active;
  size_t selected = 0;
};

// Gives an empty string for a value that is missing, of another type or too long, which lets
// ReadProfiles fall back to the subkey's name.
std::u16string ReadText(HKEY key, const WCHAR* name) {
  WCHAR text[64] = {};
  // The last character is held back for the terminator: of 128 bytes 126 are offered, so size / 2
  // is at most 63, the last index of text.
  DWORD type = 0, size = sizeof(text) - sizeof(WCHAR);
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(text), &size) != ERROR_SUCCESS ||
      type != REG_SZ)
    return u"";
  text[size / sizeof(WCHAR)] = 0;
  return text;
}

ProfileList ReadProfiles() {
  ProfileList list;
  HKEY root;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kProfilesKey, 0, KEY_READ, &root) != ERROR_SUCCESS) return list;
  list.active = ReadText(root, u"ActiveProfile");
  // The limit counts the profiles kept, not the subkeys tried, so one that cannot be opened takes
  // no place.
  for (DWORD i = 0; list.profiles.size() < kMaxProfiles; ++i) {
    WCHAR name[64];
    DWORD length = 64;
    if (RegEnumKeyExW(root, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    HKEY sub;
    if (RegOpenKeyExW(root, name, 0, KEY_READ, &sub) != ERROR_SUCCESS) continue;
    Profile p{name, ReadText(sub, u"LocName"), 0};
    DWORD type = 0, size = sizeof(p.order);
    // A failed or mistyped read may have touched the field, so order is set back to 0.
    if (RegQueryValueExW(sub, u"Order", nullptr, &type, reinterpret_cast<LPBYTE>(&p.order), &size) != ERROR_SUCCESS ||
        type != REG_DWORD)
      p.order = 0;
    if (p.name.empty()) p.name = p.key;
    RegCloseKey(sub);
    list.profiles.push_back(std::move(p));
  }
  RegCloseKey(root);
  // Stable, so profiles with the same order keep the sequence in which the registry listed them.
  std::stable_sort(list.profiles.begin(), list.profiles.end(),
                   [](const Profile& a, const Profile& b) { return a.order < b.order; });
  // Done after sorting, since the index refers to the final order. If no key matches the active
  // name, the first profile stays selected.
  for (size_t i = 0; i < list.profiles.size(); ++i)
    if (_wcsicmp(list.profiles[i].key.c_str(), list.active.c_str()) == 0) list.selected = i;
  return list;
}

// With an empty list it only closes the window. What is stored is the subkey, not the display
// name, because ReadProfiles compares ActiveProfile with the keys.
void Choose(HWND hwnd, const ProfileList& list) {
  if (list.selected < list.profiles.size()) {
    const Profile& p = list.profiles[list.selected];
    HKEY root;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kProfilesKey, 0, nullptr, 0, KEY_WRITE, nullptr, &root, nullptr) ==
        ERROR_SUCCESS) {
      RegSetValueExW(root, u"ActiveProfile", 0, REG_SZ, reinterpret_cast<const BYTE*>(p.key.c_str()),
                     static_cast<DWORD>((p.key.size() + 1) * sizeof(WCHAR)));
      RegCloseKey(root);
    }
    JournalLine("profile " + Utf8(p.key.c_str()));
  }
  DestroyWindow(hwnd);
}

void Paint(HWND hwnd, const ProfileList& list) {
  PaintPage(hwnd, u"Profiles", [&list](HDC dc, const RECT& client, const Metrics& m) {
    const int pad = m.row / 4;
    ScopedFont font(dc, m.row * 11 / 20, false);
    for (size_t i = 0; i < list.profiles.size(); ++i) {
      const int top = m.row * static_cast<int>(i + 1);
      if (top + m.row > client.bottom - m.row) break;
      const RECT row{0, top, client.right, top + m.row};
      const bool selected = i == list.selected;
      if (selected) Fill(dc, row, colour::kSelection);
      const Profile& p = list.profiles[i];
      WCHAR line[96];
      wsprintfW(line, u"%i  %s%s", static_cast<int>(i + 1), p.name.c_str(),
                _wcsicmp(p.key.c_str(), list.active.c_str()) == 0 ? u" (active)" : u"");
      Text(dc, line, RECT{pad, top, client.right - pad, top + m.row}, DT_LEFT | DT_VCENTER,
           selected ? colour::kSelectionText : colour::kPageText);
    }
  });
}

LRESULT CALLBACK ProfilesProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ProfileList* list = StateOf<ProfileList>(hwnd, message, lParam);
  if (!list) return DefWindowProcW(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      CreatePhoneBar(hwnd, reinterpret_cast<CREATESTRUCTW*>(lParam)->hInstance, kProfilesBar);
      return 0;
    case WM_PAINT:
      Paint(hwnd, *list);
      return 0;
    case WM_KEYDOWN:
      if (wParam >= '1' && wParam <= '9' && wParam - '1' < list->profiles.size()) list->selected = wParam - '1';
      if (wParam == VK_TUP && list->selected > 0) --list->selected;
      if (wParam == VK_TDOWN && list->selected + 1 < list->profiles.size()) ++list->selected;
      if (wParam == VK_TACTION) {
        Choose(hwnd, *list);
        return 0;
      }
      if (wParam == VK_TBACK) {
        DestroyWindow(hwnd);
        return 0;
      }
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kProfilesSelectCommand) Choose(hwnd, *list);
      if (LOWORD(wParam) == kProfilesCancelCommand) DestroyWindow(hwnd);
      return 0;
    default:
      return DefPageProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

int ProfilesMain(HINSTANCE instance, LPWSTR) {
  JournalLine("app profiles.exe");
  if (HWND shown = FindWindowW(kProfilesClass, nullptr)) {
    SetForegroundWindow(shown);
    return 0;
  }
  auto list = std::make_unique<ProfileList>(ReadProfiles());
  HWND hwnd = CreatePage(instance, kProfilesClass, ProfilesProc, u"Profiles", list.get());
  if (!hwnd) return 1;
  SetForegroundWindow(hwnd);
  SetFocus(hwnd);
  return RunMessages();
}

}  // namespace kel::sim
