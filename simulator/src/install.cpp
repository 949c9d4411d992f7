#include <kel/sim/install.h>

#include <fstream>
#include <vector>

#include <windows.h>

namespace kel::sim {

bool PutFile(Device& device, std::u16string_view phonePath, std::string_view bytes) {
  if (!device.IsOn()) return false;
  // Written through the phone's own file calls, so the path rules of the phone apply.
  std::u16string path(phonePath);
  for (size_t slash = path.find(u'\\', 1); slash != std::u16string::npos; slash = path.find(u'\\', slash + 1))
    CreateDirectoryW(path.substr(0, slash).c_str(), nullptr);
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, HANDLE());
  if (file == INVALID_HANDLE_VALUE || !file) return false;
  DWORD written = 0;
  BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == bytes.size();
}

bool InstallFile(Device& device, const std::filesystem::path& hostFile, std::u16string_view phonePath) {
  std::filesystem::path source = hostFile.is_relative() ? device.Options().moduleDir / hostFile : hostFile;
  std::ifstream in(source, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size < 0) return false;
  // One read: the package is megabytes, and a character-wise copy is slow in unoptimised builds.
  std::string bytes(static_cast<size_t>(size), '\0');
  in.seekg(0);
  if (!in.read(bytes.data(), size)) return false;
  return PutFile(device, phonePath, bytes);
}

}  // namespace kel::sim
