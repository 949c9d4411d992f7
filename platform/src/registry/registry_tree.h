// The registry's tree: keys named without regard to case (each keeps the case it was created
// with), each holding subkeys and typed values. Subkeys and values are kept sorted by their
// upper-case names, which is also the order in which they are enumerated.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <plat/types.h>

namespace kel {

// The platform's limits, in UTF-16 code units and bytes.
inline constexpr size_t kMaxKeyNameLength = 255;
inline constexpr size_t kMaxValueNameLength = 16383;
inline constexpr size_t kMaxValueBytes = 1u << 20;
// Keys below a root; deeper paths are refused so that no walk of the tree can run away.
inline constexpr size_t kMaxKeyDepth = 512;

struct RegValue {
  std::u16string name;  // as written; "" is the key's default value
  std::u16string folded;
  DWORD type = 0;
  std::vector<BYTE> data;
};

struct RegKey : std::enable_shared_from_this<RegKey> {
  std::u16string name;  // as created
  std::u16string folded;
  RegKey* parent = nullptr;  // null for a root; the parent owns its subkeys
  size_t depth = 0;          // 0 for a root
  bool deleted = false;      // set on the key and all below it when it is deleted
  std::vector<std::shared_ptr<RegKey>> subkeys;
  std::vector<RegValue> values;

  // Lookups take the upper-case form of a name.
  RegKey* FindSubkey(std::u16string_view folded) const;
  // Creates a subkey (the name is assumed valid and not present yet).
  RegKey& AddSubkey(std::u16string name);
  // Removes a subkey and marks it and everything below it deleted; false when absent.
  bool RemoveSubkey(std::u16string_view folded);

  const RegValue* FindValue(std::u16string_view folded) const;
  // True when the value is new or its type or data differ from what it held.
  bool SetValue(std::u16string_view name, DWORD type, std::vector<BYTE> data);
  bool RemoveValue(std::u16string_view folded);
};

// The four predefined roots, indexed by the low bits of their handles.
struct RegRoots {
  static constexpr std::array<const char*, 4> kNames = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",
                                                         "HKEY_LOCAL_MACHINE", "HKEY_USERS"};
  std::array<std::shared_ptr<RegKey>, 4> keys;
  RegRoots();
};

// Splits a key path on backslashes, ignoring leading, trailing and doubled ones. False when a
// part is longer than kMaxKeyNameLength or there are more than kMaxKeyDepth parts.
bool SplitKeyPath(std::u16string_view path, std::vector<std::u16string_view>* parts);

}  // namespace kel
