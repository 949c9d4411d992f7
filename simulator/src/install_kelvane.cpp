#include <kel/sim/install_kelvane.h>

#include <string>
#include <system_error>

#include <kel/sim/install.h>
#include <windows.h>

namespace kel::sim {

namespace {

// The phone path of a file below the deploy folder, or empty when its name cannot be one.
std::u16string PhonePathOf(const std::filesystem::path& relative) {
  std::u16string path(kKelvaneFolder);
  for (const auto& part : relative) {
    const std::u16string name = part.u16string();
    if (name.empty() || name == u"." || name == u".." || name.find_first_of(u"\\:*?\"<>|") != std::u16string::npos)
      return {};
    path += u'\\';
    path += name;
  }
  return path.size() < MAX_PATH ? path : std::u16string();
}

}  // namespace

bool InstallKelvane(Device& device, const std::filesystem::path& deployDir) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(device.Options().moduleDir / "Kelvane.exe", ec)) return false;
  if (!InstallFile(device, "Kelvane.exe", kKelvaneProgram)) return false;
  for (auto it = std::filesystem::recursive_directory_iterator(deployDir, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
    const std::u16string phonePath = PhonePathOf(it->path().lexically_relative(deployDir));
    if (phonePath.empty() || !InstallFile(device, it->path(), phonePath)) {
      device.Journal("install-skipped " + it->path().string());
    }
  }
  std::u16string link(kKelvaneStartUpLink);
  std::u16string target = u"\"" + std::u16string(kKelvaneProgram) + u"\" StartUp";
  CreateDirectoryW(u"\\Windows\\StartUp", nullptr);
  return SHCreateShortcut(link.data(), target.data()) != FALSE;
}

}  // namespace kel::sim
