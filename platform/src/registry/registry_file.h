// Writing and reading the registry file. A save writes a temporary file beside the registry
// file, flushes it to the storage, renames it over the old one and flushes the folder, so that a
// crash at any moment leaves the old file or the new one, never a mix.
#pragma once

#include <filesystem>
#include <string>

namespace kel {

// The steps of a save, for tests that stop it part way as a crash would.
enum class SaveStep {
  HalfWritten = 1,  // the temporary file holds the first half of the text
  Written,          // it holds all of it, maybe not yet on the storage
  Flushed,          // it is on the storage
  Renamed,          // it has replaced the registry file
  Complete,         // the folder is flushed too
};

// Writes text as the registry file, stopping after the given step. True when every step up to
// it succeeded; a stop before SaveStep::Complete leaves the files as a crash there would.
bool SaveRegistryFile(const std::filesystem::path& file, const std::string& text,
                      SaveStep stopAfter = SaveStep::Complete);

// The temporary file a save writes first; a leftover one is what a crash left behind.
std::filesystem::path RegistryTempFile(const std::filesystem::path& file);

// Copies a damaged registry file to the first free "FILE.damaged-N" beside it; empty on failure.
std::filesystem::path KeepDamagedCopy(const std::filesystem::path& file);

enum class ReadResult { Read, Missing, Failed };
// Removes a leftover temporary file, then reads the registry file whole (at most maxBytes of it:
// a longer file is cut there and reads as truncated).
ReadResult ReadRegistryFile(const std::filesystem::path& file, size_t maxBytes, std::string* text);

}  // namespace kel
