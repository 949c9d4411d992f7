// The attributes that the phone keeps for its files and the host cannot hold (in ROM, hidden,
// system, archive, temporary), by phone path. They live in a readable text file, one line per
// path ("00000040 \Windows\coredll.dll"), rewritten atomically after every change (temporary
// file, flush, rename) so that a power cut leaves the old file or the new one.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include <plat/types.h>

namespace kel {

class Device;

// Hashes a phone path kept as a string when it is looked up by a view of one.
struct PathHash {
  using is_transparent = void;
  size_t operator()(std::u16string_view path) const { return std::hash<std::u16string_view>()(path); }
};

class AttributeStore {
 public:
  // The attributes the store holds; the others come from the host.
  static constexpr DWORD kKept = 0x0002 | 0x0004 | 0x0020 | 0x0040 | 0x0100;

  AttributeStore(Device& device, std::filesystem::path file);

  // Reads the file; a damaged line is reported in the journal and skipped.
  void Load();

  // Paths are canonical phone paths; they compare without regard to case.
  DWORD Get(std::u16string_view path) const;
  void Set(std::u16string_view path, DWORD attributes);
  // Everything at or below from now lives at or below to.
  void Move(std::u16string_view from, std::u16string_view to);
  // Drops the path and everything below it.
  void Forget(std::u16string_view path);
  // True when the path or anything below it has one of the bits.
  bool AnyAtOrBelow(std::u16string_view path, DWORD bits) const;

 private:
  struct Entry {
    std::u16string path;  // as it was given, for a readable file
    DWORD attributes;
  };
  using Map = std::map<std::u16string, Entry>;  // by the folded path

  // The entries below a folded path (not the path itself).
  std::pair<Map::iterator, Map::iterator> Below(const std::u16string& folded);
  std::pair<Map::const_iterator, Map::const_iterator> Below(const std::u16string& folded) const;
  // Writes the file and indexes the entries again.
  void Save();
  void Index();

  Device& device_;
  std::filesystem::path file_;
  Map entries_;
  // The attributes of entries_ by folded path, for the phone's many lookups of single paths.
  std::unordered_map<std::u16string, DWORD, PathHash, std::equal_to<>> byPath_;
};

}  // namespace kel
