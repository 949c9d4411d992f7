// Feeds arbitrary bytes to the package reader: it either refuses them with nothing read, or every
// name it accepted is one the phone allows below the package's folder, every file lies within
// the bytes given, and writing what it read gives back exactly the bytes it was fed. Each input
// is read as it is and once more with its two header checksums made right, so that the list and
// the names behind them are reached too.
#include <cstdlib>
#include <string>

#include <package_format.h>

namespace {

namespace package = kel::package;

void Check(bool holds) {
  if (!holds) std::abort();
}

uint32_t Number(std::string_view bytes, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v |= uint32_t(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
  return v;
}

void PutNumber(std::string* bytes, size_t at, uint32_t v) {
  for (size_t i = 0; i < 4; ++i) (*bytes)[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void ReadAndCheck(std::string_view bytes) {
  package::Package p;
  if (package::ReadPackage(bytes, &p) != package::Error::None) {
    Check(p.name.empty() && p.folder.empty() && p.files.empty() && p.shortcuts.empty());
    return;
  }
  Check(package::IsPhoneName(p.name) && package::IsInstallFolder(p.folder));
  package::Contents again{p.name, p.folder, p.setup, {}, p.shortcuts};
  for (const package::Package::File& f : p.files) {
    Check(package::IsRelativePath(f.path));
    Check(f.bytes.data() >= bytes.data() && f.bytes.data() + f.bytes.size() <= bytes.data() + bytes.size());
    again.files.push_back({f.path, std::string(f.bytes)});
  }
  Check(package::WritePackage(again) == bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ReadAndCheck(bytes);
  if (size < package::kHeaderSize) return 0;
  // The list's checksum (at 24) and the whole one (at 28, over everything else).
  std::string fixed(bytes);
  const uint64_t listSize = Number(fixed, 16);
  if (listSize <= size - package::kHeaderSize)
    PutNumber(&fixed, 24, package::Crc32(std::string_view(fixed).substr(package::kHeaderSize, listSize)));
  const std::string_view view(fixed);
  PutNumber(&fixed, 28, package::Crc32(view.substr(package::kHeaderSize), package::Crc32(view.substr(0, 28))));
  ReadAndCheck(fixed);
  return 0;
}
