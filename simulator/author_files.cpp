#include "author_files.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include <kel/sim/handset.h>
#include <kel/sim/install.h>

namespace kel::sim {

int ReportProblems(std::vector<Problem> problems, std::ostream& out) {
  if (problems.empty()) {
    out << "OK\n";
    return kCheckOk;
  }
  std::stable_sort(problems.begin(), problems.end(), [](const Problem& a, const Problem& b) { return a.line < b.line; });
  for (const Problem& p : problems) out << "Error: " << p.message << " on line " << p.line << "\n";
  return kCheckProblems;
}

std::optional<std::string> ReadAuthorFile(const std::filesystem::path& file, size_t limit) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes(limit + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (in.bad()) return std::nullopt;
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

std::u16string Utf16Units(std::string_view bytes) {
  std::u16string text(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) | static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  return text;
}

unsigned LineAt(std::u16string_view text, size_t pos) {
  pos = std::min(pos, text.size());
  return 1 + static_cast<unsigned>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(pos), u'\n'));
}

namespace {

bool PlainByte(unsigned char b) { return b == 9 || b == 10 || b == 13 || (b >= 0x20 && b < 0x7F); }

}  // namespace

bool CheckUtf16(std::string_view bytes, bool markIsText, std::vector<Problem>* problems) {
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFE && static_cast<unsigned char>(bytes[1]) == 0xFF) {
    problems->push_back({1, "the file is UTF-16 big-endian text (it begins with FE FF); the program reads UTF-16 little-endian"});
    return false;
  }
  const std::u16string text = Utf16Units(bytes);
  // Text of the phone's languages holds many units with a zero high byte (Latin letters,
  // digits, the tags' punctuation, line feeds); 8-bit text read as UTF-16 pairs two printable
  // bytes in nearly every unit, big-endian text puts the zero in the low byte.
  size_t lowZero = 0, highZero = 0, plainPairs = 0, lineFeeds = 0;
  for (char16_t c : text) {
    if (c == u'\n') ++lineFeeds;
    if (c != 0 && (c & 0xFF) == 0) ++lowZero;
    if (c != 0 && (c >> 8) == 0) ++highZero;
    if (PlainByte(static_cast<unsigned char>(c & 0xFF)) && PlainByte(static_cast<unsigned char>(c >> 8))) ++plainPairs;
  }
  if (lineFeeds == 0 && !text.empty()) {
    if (lowZero * 2 > text.size()) {
      problems->push_back({1, "the file is UTF-16 big-endian text; the program reads UTF-16 little-endian"});
      return false;
    }
    if (highZero * 2 <= text.size() && plainPairs * 2 > text.size()) {
      problems->push_back({1, "the file is 8-bit text (such as ASCII or UTF-8); the program reads UTF-16 little-endian"});
      return false;
    }
  }
  if (markIsText && !text.empty() && text[0] == 0xFEFF)
    problems->push_back({1, "the file begins with a byte-order mark, which the program reads as part of the first line"});
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    const bool lead = c >= 0xD800 && c <= 0xDBFF, trail = c >= 0xDC00 && c <= 0xDFFF;
    if (lead && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      ++i;
    } else if (lead || trail) {
      problems->push_back({LineAt(text, i), "half of a UTF-16 surrogate pair, which is no character"});
      break;
    }
  }
  if (bytes.size() % 2) problems->push_back({LineAt(text, text.size()), "the file ends in half a character (an odd number of bytes)"});
  return true;
}

std::u16string PhoneName(const std::filesystem::path& name, const char16_t* fallback) {
  std::u16string n = name.u16string();
  if (n.empty() || n == u"." || n == u".." || n.size() > 64 || n.find_first_of(u"\\/:*?\"<>|") != std::u16string::npos)
    return fallback;
  return n;
}

BarePhone::BarePhone(const DeviceProfile& profile) {
  if (state_.Path().empty()) return;
  DeviceOptions options;
  options.stateDir = state_.Path();
  options.profile = profile;
  device_ = std::make_unique<Device>(options);
  SetUpHandset(*device_, HandsetOptions{.installKelvane = false});  // the status bar sets the layout
  on_ = device_->PowerOn();
}

BarePhone::~BarePhone() {
  if (on_) device_->PowerOff();
}

bool BarePhone::Put(std::u16string_view phonePath, std::string_view bytes) { return on_ && PutFile(*device_, phonePath, bytes); }

}  // namespace kel::sim
