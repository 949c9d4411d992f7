// Putting built modules onto a phone's storage.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <kel/device.h>

namespace kel::sim {

// The largest host file that is copied to a phone.
inline constexpr uint64_t kMaxHostFileBytes = 64u << 20;

// Copies a host file (a built module from moduleDir, when the path is relative) to a phone
// path, creating its folders. Only a regular file of at most kMaxHostFileBytes is copied. False,
// with the reason in *why, when the source is missing, is no regular file, is too large or cannot
// be read, or the phone cannot write the path.
bool InstallFile(Device& device, const std::filesystem::path& hostFile, std::u16string_view phonePath,
                 std::string* why = nullptr);
// Writes bytes as a file of the phone that is on, creating its folders.
bool PutFile(Device& device, std::u16string_view phonePath, std::string_view bytes);

}  // namespace kel::sim
