// A phone with Kelvane running on which the settings pages are opened by their commands and
// driven by keys; what a page shows is read from its dialog across threads, and the settings key
// can be dumped whole to see that nothing changed.
#pragma once

#include <commctrl.h>

#include <string>
#include <vector>

#include "core/settings.h"
#include "core/messages.h"
#include "kelvane_phone.h"

namespace kel::test {

inline std::u16string ToText(unsigned long long n) {
  const std::string s = std::to_string(n);
  return std::u16string(s.begin(), s.end());
}

class PanelPhone : public KelvanePhone {
 protected:
  // Opens a page as the control panel does: WM_KEL_COMMAND with its command id and argument.
  void OpenPage(WPARAM command, LPARAM argument = 0) {
    PostToKelvane(WM_KEL_COMMAND, command, argument);
    Phone().RunFor(300);
  }
  // The dialog that the frame of frameClass carries; null when the page is not open.
  HWND PageDialog(const char16_t* frameClass) {
    HWND frame;
    for (const WindowInfo& w : TopLevelWindows(Phone()))
      if (w.className == frameClass) frame = w.hwnd;
    if (!frame) return HWND();
    for (const WindowInfo& w : TopLevelWindows(Phone()))
      if (w.owner == frame && w.className == u"Dialog") return w.hwnd;
    return HWND();
  }
  // The entries of list box id, and its selection (-1 for none).
  std::vector<std::u16string> ListTexts(HWND dialog, int id) {
    std::vector<std::u16string> texts;
    OnPhone([&] {
      HWND list = GetDlgItem(dialog, id);
      const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
      for (int i = 0; i < count; ++i) {
        WCHAR text[MAX_PATH] = {};
        SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        texts.push_back(text);
      }
    });
    return texts;
  }
  int ListSelection(HWND dialog, int id) {
    int selected = -1;
    OnPhone([&] { selected = static_cast<int>(SendMessageW(GetDlgItem(dialog, id), LB_GETCURSEL, 0, 0)); });
    return selected;
  }
  // The rows of list view id, columns cells each.
  std::vector<std::vector<std::u16string>> ListRows(HWND dialog, int id, int columns) {
    std::vector<std::vector<std::u16string>> rows;
    OnPhone([&] {
      HWND list = GetDlgItem(dialog, id);
      const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
      for (int i = 0; i < count; ++i) {
        std::vector<std::u16string> row;
        for (int c = 0; c < columns; ++c) {
          WCHAR text[MAX_PATH] = {};
          LVITEMW item = {};
          item.mask = LVIF_TEXT;
          item.iItem = i;
          item.iSubItem = c;
          item.pszText = text;
          item.cchTextMax = MAX_PATH;
          SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
          row.push_back(text);
        }
        rows.push_back(row);
      }
    });
    return rows;
  }
  // A value of the settings key (or of subKey): its text, "dword N" for a number, "<none>" when
  // missing.
  std::u16string StoredSetting(const char16_t* name, const char16_t* subKey = KEL_SETTINGS_KEY) {
    std::u16string value = u"<none>";
    OnPhone([&] {
      HKEY key;
      if (RegOpenKeyExW(HKEY_CURRENT_USER, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
      BYTE data[4096] = {};
      DWORD type = 0, size = sizeof(data) - 2;
      if (RegQueryValueExW(key, name, nullptr, &type, data, &size) == ERROR_SUCCESS) {
        if (type == REG_DWORD) {
          DWORD n = 0;
          memcpy(&n, data, 4);
          value = u"dword " + ToText(n);
        } else {
          value = std::u16string(reinterpret_cast<const char16_t*>(data), size / 2);
          while (!value.empty() && value.back() == 0) value.pop_back();
        }
      }
      RegCloseKey(key);
    });
    return value;
  }
  // Every value of the settings key and its subkeys, one "key\name=value" line each.
  std::u16string SettingsDump(const std::u16string& subKey = KEL_SETTINGS_KEY) {
    std::vector<std::u16string> names, keys;
    OnPhone([&] {
      HKEY key;
      if (RegOpenKeyExW(HKEY_CURRENT_USER, subKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
      for (DWORD i = 0;; ++i) {
        WCHAR name[256];
        DWORD nameSize = 256;
        if (RegEnumValueW(key, i, name, &nameSize, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.emplace_back(name, nameSize);
      }
      for (DWORD i = 0;; ++i) {
        WCHAR name[256];
        DWORD nameSize = 256;
        if (RegEnumKeyExW(key, i, name, &nameSize, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        keys.emplace_back(name, nameSize);
      }
      RegCloseKey(key);
    });
    std::u16string dump;
    for (const std::u16string& name : names)
      dump += subKey + u"\\" + name + u"=" + StoredSetting(name.c_str(), subKey.c_str()) + u"\n";
    for (const std::u16string& key : keys) dump += SettingsDump(subKey + u"\\" + key);
    return dump;
  }
};

}  // namespace kel::test
