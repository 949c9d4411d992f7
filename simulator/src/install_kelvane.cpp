/*
 * Copies Kelvane.kpk from the module folder to the phone, then records its phone path under
 * kBootInstallsKey. The copy comes first, so a failed copy leaves no new registry value naming the
 * package.
 */
#include <kel/sim/install_kelvane.h>

#include <string>
#include <system_error>

#include <kel/sim/install.h>
#include <windows.h>

#include "handset/handset_internal.h"

namespace kel::sim {

bool InstallKelvane(Device& device) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(device.Options().moduleDir / "Kelvane.kpk", ec)) return false;
  if (!InstallFile(device, "Kelvane.kpk", kKelvanePackage)) return false;
  HKEY key;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kBootInstallsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return false;
  const std::u16string path = kKelvanePackage;
  // The byte count includes the terminating null, which REG_SZ data carries.
  const LSTATUS r = RegSetValueExW(key, u"Kelvane", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                                   static_cast<DWORD>((path.size() + 1) * sizeof(WCHAR)));
  RegCloseKey(key);
  return r == ERROR_SUCCESS;
}

}  // namespace kel::sim
