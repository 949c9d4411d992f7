// Putting built modules onto a phone's storage.
#pragma once

#include <filesystem>
#include <string_view>

#include <kel/device.h>

namespace kel::sim {

// Copies a host file (a built module from moduleDir, when the path is relative) to a phone
// path, creating its folders. False when the source is missing or the path is not a phone path.
bool InstallFile(Device& device, const std::filesystem::path& hostFile, std::u16string_view phonePath);
// Writes bytes as a file of the phone that is on, creating its folders.
bool PutFile(Device& device, std::u16string_view phonePath, std::string_view bytes);

}  // namespace kel::sim
