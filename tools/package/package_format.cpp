/*
 * Turns a program's contents into the bytes of one package and back, with the checking left to the
 * reading side. WritePackage builds the list and the file data side by side, puts the header
 * before them and fills in the whole checksum last. ReadPackage settles magic, header fields,
 * sizes and checksums first, then takes the list apart with a Cursor, and ends with the files'
 * checksums and the names. Both must keep the same order of fields, because the bytes carry no
 * tags to tell one from another.
 */
#include "package_format.h"

#include <array>
#include <set>

namespace kel::package {

namespace {

// Each entry is the CRC of one byte value, worked out bit by bit with the reflected CRC-32
// polynomial. For n = 128, seven plain shifts bring c to 1 and the eighth step gives 0xEDB88320.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

// --- reading ---

// Reads numbers and texts from a range, failing for good at its end.
class Cursor {
 public:
  explicit Cursor(std::string_view bytes) : bytes_(bytes) {}
  // A failure sticks, so a caller may read several fields in a row and ask once afterwards; fields
  // read after a failure come back as 0 or empty.
  bool Ok() const { return ok_; }
  bool AtEnd() const { return ok_ && pos_ == bytes_.size(); }

  uint32_t Number(size_t width) {
    // The subtraction cannot wrap, since pos_ moves only after the bytes were found to be there.
    // The bytes 34 12 read with width 2 give 0x1234.
    if (!ok_ || bytes_.size() - pos_ < width) {
      ok_ = false;
      return 0;
    }
    uint32_t v = 0;
    for (size_t i = 0; i < width; ++i) v |= uint32_t(static_cast<uint8_t>(bytes_[pos_ + i])) << (8 * i);
    pos_ += width;
    return v;
  }
  std::u16string Text(size_t maxLength) {
    const size_t length = Number(2);
    // The length is held against its bound before the string is allocated, so a wild count costs
    // nothing.
    if (!ok_ || length > maxLength || bytes_.size() - pos_ < length * 2) {
      ok_ = false;
      return {};
    }
    std::u16string text(length, u'\0');
    for (size_t i = 0; i < length; ++i)
      text[i] = static_cast<char16_t>(static_cast<uint8_t>(bytes_[pos_ + 2 * i]) |
                                      static_cast<uint8_t>(bytes_[pos_ + 2 * i + 1]) << 8);
    pos_ += length * 2;
    return text;
  }

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
  bool ok_ = true;
};

// Empty parts are kept: "a\b" gives two parts, "a\" gives "a" and an empty one, and an empty path
// gives one empty part. IsRelativePath relies on this to refuse doubled, leading and trailing
// backslashes. The parts are views into the path, which must outlive them.
std::vector<std::u16string_view> Split(std::u16string_view path) {
  std::vector<std::u16string_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = path.find(u'\\', start);
    parts.push_back(path.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start));
    if (end == std::u16string_view::npos) return parts;
    start = end + 1;
  }
}

// The phone's names compare without regard to case; ASCII folding is what can make two
// entries of one package collide.
std::u16string Fold(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  return out;
}

bool EndsWith(std::u16string_view text, std::u16string_view end) {
  return text.size() >= end.size() && Fold(text.substr(text.size() - end.size())) == Fold(end);
}

bool ValidParameters(std::u16string_view text) {
  for (char16_t c : text)
    if (c < 0x20) return false;
  return true;
}

bool CheckNames(const Package& p) {
  if (!IsPhoneName(p.name) || !IsInstallFolder(p.folder)) return false;
  std::set<std::u16string> files;
  for (const Package::File& f : p.files) {
    // The limit is on the installed path: folder, one backslash and the file's path together may
    // take 259 units.
    if (!IsRelativePath(f.path) || p.folder.size() + 1 + f.path.size() > kMaxPathLength) return false;
    if (!files.insert(Fold(f.path)).second) return false;
  }
  // No file may stand where another one needs a folder.
  for (const Package::File& f : p.files) {
    const std::u16string folded = Fold(f.path);
    // Looks up each leading folder of the path among the files: for "SKINS\EMBER\BAR.PNG" these
    // are "SKINS" and "SKINS\EMBER". It needs the complete set, hence the second pass.
    for (size_t slash = folded.find(u'\\'); slash != std::u16string::npos; slash = folded.find(u'\\', slash + 1))
      if (files.count(folded.substr(0, slash))) return false;
  }
  if (!p.setup.empty() && (!files.count(Fold(p.setup)) || !EndsWith(p.setup, u".dll"))) return false;
  // Keyed by folder and name, so the same shortcut name may appear once in each special folder.
  std::set<std::pair<uint8_t, std::u16string>> shortcuts;
  for (const Shortcut& s : p.shortcuts) {
    if (s.folder != kFolderPrograms && s.folder != kFolderStartUp && s.folder != kFolderStartMenu) return false;
    if (!IsPhoneName(s.name) || !EndsWith(s.name, u".lnk") || !files.count(Fold(s.target)) ||
        !ValidParameters(s.parameters))
      return false;
    if (!shortcuts.insert({s.folder, Fold(s.name)}).second) return false;
  }
  return true;
}

// --- writing ---

void PutNumber(std::string* out, uint32_t v, size_t width) {
  for (size_t i = 0; i < width; ++i) out->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutText(std::string* out, std::u16string_view text) {
  PutNumber(out, static_cast<uint32_t>(text.size()), 2);
  for (char16_t c : text) PutNumber(out, c, 2);
}

// Runs over the header without its last four bytes and then over the rest, as if the two were one
// range. The input must hold at least a header, or substr throws.
uint32_t WholeCrc(std::string_view bytes) {
  return Crc32(bytes.substr(kHeaderSize), Crc32(bytes.substr(0, kHeaderSize - 4)));
}

}  // namespace

bool IsPhoneName(std::u16string_view name) {
  if (name.empty()) return false;
  // Refuses "." and "..", which would lead out of the folder, and longer runs of dots; a dot
  // beside other characters is fine.
  bool onlyDots = true;
  for (size_t i = 0; i < name.size(); ++i) {
    const char16_t c = name[i];
    if (c < 0x20) return false;
    switch (c) {
      case u'\\': case u'/': case u':': case u'*': case u'?': case u'"': case u'<': case u'>': case u'|':
        return false;
      default:
        break;
    }
    if (c != u'.') onlyDots = false;
    // A high surrogate must be followed by a low one, which is then skipped; a low one met on its
    // own is refused below.
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= name.size() || name[i + 1] < 0xDC00 || name[i + 1] > 0xDFFF) return false;
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return false;
    }
  }
  return !onlyDots;
}

bool IsRelativePath(std::u16string_view path) {
  for (std::u16string_view part : Split(path))
    if (!IsPhoneName(part)) return false;
  return true;
}

bool IsInstallFolder(std::u16string_view folder) {
  // Leaves room for a backslash and a one-character file name: 257 + 1 + 1 = 259.
  if (folder.size() < 2 || folder[0] != u'\\' || folder.size() > kMaxPathLength - 2) return false;
  const std::vector<std::u16string_view> parts = Split(folder.substr(1));
  // At least two parts are needed, so "\Program Files" itself is no install folder. The comparison
  // is with the folded, upper-case form.
  if (parts.size() < 2 || Fold(parts[0]) != u"PROGRAM FILES") return false;
  return IsRelativePath(folder.substr(1));
}

uint32_t Crc32(std::string_view bytes, uint32_t crc) {
  // Undoes the final inversion of an earlier call, so passing that call's result as crc carries on
  // where it stopped; the default 0 starts afresh.
  crc = ~crc;
  const uint32_t* table = kCrcTable.data();  // plain indexing: packages are megabytes
  for (char b : bytes) crc = table[(crc ^ static_cast<uint8_t>(b)) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

Error ReadPackage(std::string_view bytes, Package* package) {
  *package = Package{};
  if (bytes.size() < sizeof(kMagic) || bytes.substr(0, sizeof(kMagic)) != std::string_view(kMagic, sizeof(kMagic)))
    return Error::NotAPackage;
  if (bytes.size() < kHeaderSize) return Error::Truncated;
  // The fields read below take 2 + 2 + 6 * 4 = 28 bytes, just what is left of the header after the
  // magic, so this cursor cannot run out.
  Cursor header(bytes.substr(sizeof(kMagic), kHeaderSize - sizeof(kMagic)));
  const uint32_t version = header.Number(2), flags = header.Number(2);
  const uint32_t fileCount = header.Number(4), shortcutCount = header.Number(4);
  const uint64_t listSize = header.Number(4), dataSize = header.Number(4);
  const uint32_t listCrc = header.Number(4), wholeCrc = header.Number(4);
  // Comes before the checks on flags and sizes, so that a later format is reported as newer and
  // not as damaged.
  if (version > kVersion) return Error::NewerVersion;
  if (version != kVersion || flags != 0) return Error::Damaged;
  // Summed in 64 bits: two sizes near 4 GB would wrap in 32 and could pass the checks below.
  const uint64_t declared = kHeaderSize + listSize + dataSize;
  if (declared > kMaxPackageSize || fileCount > kMaxFiles || shortcutCount > kMaxShortcuts) return Error::TooLarge;
  if (bytes.size() < declared) return Error::Truncated;
  if (bytes.size() > declared || WholeCrc(bytes) != wholeCrc) return Error::Damaged;
  const std::string_view list = bytes.substr(kHeaderSize, listSize);
  if (Crc32(list) != listCrc) return Error::Damaged;

  Package p;
  Cursor in(list);
  p.name = in.Text(kMaxNameLength);
  p.folder = in.Text(kMaxPathLength);
  p.setup = in.Text(kMaxPathLength);
  std::vector<uint32_t> crcs;
  uint64_t offset = kHeaderSize + listSize;
  for (uint32_t i = 0; i < fileCount && in.Ok(); ++i) {
    Package::File f;
    f.path = in.Text(kMaxPathLength);
    const uint64_t size = in.Number(4);
    crcs.push_back(in.Number(4));
    // Keeps offset within the package, as substr needs, whatever sizes the list claims.
    if (offset + size > bytes.size()) return Error::Damaged;
    f.bytes = bytes.substr(offset, size);
    offset += size;
    p.files.push_back(std::move(f));
  }
  for (uint32_t i = 0; i < shortcutCount && in.Ok(); ++i) {
    Shortcut s;
    s.folder = static_cast<uint8_t>(in.Number(1));
    s.name = in.Text(kMaxNameLength);
    s.target = in.Text(kMaxPathLength);
    s.parameters = in.Text(kMaxArgumentsLength);
    p.shortcuts.push_back(std::move(s));
  }
  // Also catches a list that broke off in the loops above, as AtEnd is false after a failure. The
  // second test makes the file sizes use up the data exactly.
  if (!in.AtEnd() || offset != bytes.size()) return Error::Damaged;
  // crcs runs parallel to p.files: each turn of the file loop adds to both or returns.
  for (size_t i = 0; i < p.files.size(); ++i)
    if (Crc32(p.files[i].bytes) != crcs[i]) return Error::Damaged;
  if (!CheckNames(p)) return Error::BadName;
  *package = std::move(p);
  return Error::None;
}

std::string WritePackage(const Contents& contents) {
  std::string list;
  PutText(&list, contents.name);
  PutText(&list, contents.folder);
  PutText(&list, contents.setup);
  std::string data;
  for (const Contents::File& f : contents.files) {
    PutText(&list, f.path);
    PutNumber(&list, static_cast<uint32_t>(f.bytes.size()), 4);
    PutNumber(&list, Crc32(f.bytes), 4);
    // Appended in the same turn as the list entry, because a reader finds a file's bytes only by
    // adding up the sizes before it.
    data += f.bytes;
  }
  for (const Shortcut& s : contents.shortcuts) {
    PutNumber(&list, s.folder, 1);
    PutText(&list, s.name);
    PutText(&list, s.target);
    PutText(&list, s.parameters);
  }
  std::string out(kMagic, sizeof(kMagic));
  PutNumber(&out, kVersion, 2);
  PutNumber(&out, 0, 2);
  PutNumber(&out, static_cast<uint32_t>(contents.files.size()), 4);
  PutNumber(&out, static_cast<uint32_t>(contents.shortcuts.size()), 4);
  PutNumber(&out, static_cast<uint32_t>(list.size()), 4);
  PutNumber(&out, static_cast<uint32_t>(data.size()), 4);
  PutNumber(&out, Crc32(list), 4);
  PutNumber(&out, 0, 4);  // the whole checksum, below
  out += list;
  out += data;
  const uint32_t whole = WholeCrc(out);
  // Fills the four bytes left as zero above. WholeCrc passes over them, so setting them does not
  // change the checksum they hold.
  for (size_t i = 0; i < 4; ++i) out[kHeaderSize - 4 + i] = static_cast<char>((whole >> (8 * i)) & 0xFF);
  return out;
}

const char16_t* ErrorText(Error error) {
  switch (error) {
    case Error::None: return u"";
    case Error::NotAPackage: return u"it is not a program package";
    case Error::NewerVersion: return u"it needs a newer version of the installer";
    case Error::Truncated: return u"the package is incomplete";
    case Error::TooLarge: return u"the package is too large";
    case Error::Damaged: return u"the package is damaged";
    case Error::BadName: return u"the package names a file outside its folder or a name the phone does not allow";
  }
  // Reached only by a value that is none of the enumerators.
  return u"";
}

}  // namespace kel::package
