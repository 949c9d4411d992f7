// Helpers of the gadget tests: the Gadgets key written as a table of subkeys, and the gadget
// libraries put where the host looks for them.
#pragma once

#include <string>
#include <vector>

#include <kel/sim/install.h>

#include "core/settings.h"
#include "gadgethost/gadgets.h"
#include <windows.h>

namespace kel::test {

#define KEL_PROGRAM_FOLDER u"\\Program Files\\Kelvane"

// One subkey of the Gadgets key; a negative order writes no "order", an empty name no "name".
struct GadgetEntry {
  const char16_t* subKey;
  const char16_t* name;
  long long order;
  DWORD mode = 0;  // the test gadget's "mode", written when not 0
};

// Runs on a phone thread: replaces the Gadgets key by these subkeys.
inline void WriteGadgets(const std::vector<GadgetEntry>& entries) {
  RegDeleteKeyW(HKEY_CURRENT_USER, GADGETS_KEY);
  HKEY key;
  RegCreateKeyExW(HKEY_CURRENT_USER, GADGETS_KEY, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
  RegCloseKey(key);
  for (const GadgetEntry& e : entries) {
    std::u16string path = std::u16string(GADGETS_KEY) + u"\\" + e.subKey;
    HKEY sub;
    RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &sub, nullptr);
    RegCloseKey(sub);
    if (e.name[0]) WriteRegValue(HKEY_CURRENT_USER, path.c_str(), u"name", REG_SZ, e.name);
    DWORD order = static_cast<DWORD>(e.order);
    if (e.order >= 0) WriteRegValue(HKEY_CURRENT_USER, path.c_str(), u"order", REG_DWORD, &order);
    if (e.mode) WriteRegValue(HKEY_CURRENT_USER, path.c_str(), u"mode", REG_DWORD, &e.mode);
  }
}

// Copies a built module into the program's gadgets folder (or to another phone path).
inline bool InstallGadget(Device& phone, const char* module, const std::u16string& phonePath = u"") {
  std::u16string to = phonePath;
  if (to.empty()) {
    to = std::u16string(KEL_PROGRAM_FOLDER) + u"\\gadgets\\";
    for (const char* c = module; *c; ++c) to += static_cast<char16_t>(*c);
  }
  return sim::InstallFile(phone, module, to);
}

}  // namespace kel::test
