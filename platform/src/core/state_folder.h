// A phone's state folder: its storage ("root"), the registry, the attribute and clock files, and
// the mark of a first boot under way. Every file in it is written so that a power cut at any
// instant leaves the old contents or the new, and what cannot be used is said, never guessed at.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace kel {

inline constexpr char kClockFile[] = "clock.txt";
inline constexpr char kAttributeFile[] = "attributes.txt";
// Present while a first boot has not finished: the next power-on lays it out again.
inline constexpr char kFirstBootMark[] = "first-boot-under-way";

// Why the folder cannot hold a phone, empty when it can: the folder itself, the storage and the
// registry, attribute and clock files must each be missing or of their kind.
std::string UnusableState(const std::filesystem::path& stateDir, const std::filesystem::path& registryFile);

// The clock stored at the last power-off (UTC milliseconds since 1601): false when there is
// none, or with *problem set when what is stored is no time the phone can show.
bool ReadStoredClock(const std::filesystem::path& file, int64_t* utc, std::string* problem);
bool WriteStoredClock(const std::filesystem::path& file, int64_t utc);

// A first boot under way (marked before its first file is written, unmarked once it is done).
bool FirstBootUnderWay(const std::filesystem::path& stateDir);
bool MarkFirstBoot(const std::filesystem::path& stateDir, bool underWay);

}  // namespace kel
