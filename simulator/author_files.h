// What the checkers of kelvane-sim share: reading an author's file with a bound, telling
// whether its bytes are the UTF-16 little-endian text the program reads, reporting problems
// with their lines, and a phone without Kelvane to try a file on.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <kel/device.h>
#include <kel/sim/scenario_runner.h>

namespace kel::sim {

// Exit statuses of every checker.
inline constexpr int kCheckOk = 0;
inline constexpr int kCheckProblems = 1;    // each problem printed as "Error: MESSAGE on line N"
inline constexpr int kCheckUnreadable = 2;  // the file (or the phone) could not be used at all

// One thing wrong with a file, at a 1-based line.
struct Problem {
  unsigned line = 1;
  std::string message;
};

// Prints "OK" or every problem as "Error: MESSAGE on line N" (in line order) and returns
// kCheckOk or kCheckProblems.
int ReportProblems(std::vector<Problem> problems, std::ostream& out);

// The bytes of a regular file, at most limit of them (a longer file gives limit + 1 bytes, so
// that the caller sees it is too long); nothing when the file cannot be read.
std::optional<std::string> ReadAuthorFile(const std::filesystem::path& file, size_t limit);

// The bytes read as the program reads them: whole UTF-16 little-endian code units.
std::u16string Utf16Units(std::string_view bytes);

// 1 plus the number of line feeds before position pos of text.
unsigned LineAt(std::u16string_view text, size_t pos);

// Checks that bytes are UTF-16 little-endian text; adds a problem for each thing that is not.
// markIsText: the reader takes a byte-order mark for part of the first line. Returns false when
// the text cannot be UTF-16 little-endian at all (8-bit or big-endian text), so that reading
// it further tells nothing.
bool CheckUtf16(std::string_view bytes, bool markIsText, std::vector<Problem>* problems);

// A name the phone accepts as one part of a path, else fallback.
std::u16string PhoneName(const std::filesystem::path& name, const char16_t* fallback);

// A switched-on phone of the given profile with the handset's programs but without Kelvane, in
// a folder of its own that goes when it does.
class BarePhone {
 public:
  explicit BarePhone(const DeviceProfile& profile);
  ~BarePhone();
  BarePhone(const BarePhone&) = delete;
  BarePhone& operator=(const BarePhone&) = delete;

  // False when the phone did not switch on.
  bool On() const { return on_; }
  Device& Phone() { return *device_; }
  // Writes bytes as a file of the phone, creating its folders.
  bool Put(std::u16string_view phonePath, std::string_view bytes);

 private:
  TemporaryFolder state_;
  std::unique_ptr<Device> device_;
  bool on_ = false;
};

}  // namespace kel::sim
