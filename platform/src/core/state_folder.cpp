/*
 * Checks a phone's state folder before use and keeps its clock and first-boot mark. Power-on asks
 * UnusableState first, then reads the clock and the mark; power-off writes the clock back. Files
 * are written through WriteFileAtomically, and reading tells a missing clock from a damaged one.
 */
#include "core/state_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <fstream>

#include "files/host_io.h"
#include "kernel/clock.h"

namespace kel {

namespace {

namespace fs = std::filesystem;

// What a state entry is, when it exists and is not what it must be.
std::string Wrong(const fs::path& entry, bool folder) {
  std::error_code ec;
  const fs::file_status status = fs::status(entry, ec);
  // A missing entry is fine, since power-on can create it.
  if (ec || !fs::exists(status)) return {};
  if (folder ? fs::is_directory(status) : fs::is_regular_file(status)) return {};
  return entry.string() + (folder ? " is not a folder" : " is not a file");
}

// The latest time a phone's clock can show: 30827-12-31 23:59:59.999.
int64_t LatestClock() {
  int64_t ms = 0;
  SystemTimeToMs(SYSTEMTIME{30827, 12, 0, 31, 23, 59, 59, 999}, &ms);
  return ms;
}

}  // namespace

// Reports the first entry of the wrong kind, starting with the folder that holds the others.
std::string UnusableState(const fs::path& stateDir, const fs::path& registryFile) {
  if (std::string why = Wrong(stateDir, true); !why.empty()) return why;
  for (const auto& [entry, folder] : {std::pair{stateDir / "root", true}, std::pair{registryFile, false},
                                      std::pair{stateDir / kAttributeFile, false}, std::pair{stateDir / kClockFile, false}})
    if (std::string why = Wrong(entry, folder); !why.empty()) return why;
  return {};
}

bool ReadStoredClock(const fs::path& file, int64_t* utc, std::string* problem) {
  problem->clear();
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::string text;
  // Reading up to a zero byte takes in the whole text, so a second line is not silently dropped.
  std::getline(in, text, '\0');
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must fill the text: "123x" stops at the x and is refused. A value such as -5 parses
  // and fails the range check below.
  if (error != std::errc() || end != text.data() + text.size()) {
    *problem = "\"" + text.substr(0, 40) + "\" is not a time";
    return false;
  }
  if (value < 0 || value > LatestClock()) {
    *problem = text + " is out of range";
    return false;
  }
  *utc = value;
  return true;
}

bool WriteStoredClock(const fs::path& file, int64_t utc) { return WriteFileAtomically(file, std::to_string(utc) + "\n"); }

bool FirstBootUnderWay(const fs::path& stateDir) {
  std::error_code ec;
  return fs::exists(stateDir / kFirstBootMark, ec);
}

bool MarkFirstBoot(const fs::path& stateDir, bool underWay) {
  const fs::path mark = stateDir / kFirstBootMark;
  if (underWay) return WriteFileAtomically(mark, "a first boot is under way: the next power-on finishes it\n");
  // A mark that is already gone counts as removed.
  if (::unlink(mark.c_str()) != 0 && errno != ENOENT) return false;
  UniqueFd folder(::open(stateDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // Removing a name changes the folder, so the folder is synced to make the removal survive a
  // power cut.
  return folder.Valid() && ::fsync(folder.Get()) == 0;
}

}  // namespace kel
