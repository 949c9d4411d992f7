// The text form of the registry file: readable UTF-8, one line per key and per value.
//
//   kelvane-registry 1
//   key HKEY_CURRENT_USER\SOFTWARE\Orvenna\Kelvane
//     "autohide" dword 8
//     "skin" sz "Blue"
//     "odd" sz hex:414243
//     "" binary hex:
//   end
//
// A key line names the key's full path from its root; the value lines below it belong to it.
// Texts (names and text data) are UTF-8 between double quotes; a control character, '%', '"' and
// a code unit that is half of no pair are written as %XX or %uXXXX, so that any sequence of code
// units comes back as it was. Data is a quoted text (UTF-16 code units), a decimal number (four
// bytes, little-endian) or hex: followed by the bytes; a text of odd byte length, a number of
// another length and binary data are written in hex. The "end" line tells a complete file from
// a cut one. Blank lines and lines starting with '#' are skipped, for files edited by hand.
#pragma once

#include <string>
#include <string_view>

#include "registry/registry_tree.h"

namespace kel {

std::string FormatRegistry(const RegRoots& roots);

struct RegistryReadReport {
  size_t damagedLines = 0;
  size_t firstLine = 0;  // 1-based number of the first damaged line
  std::string firstReason;
};

// Reads the text form into the roots, keeping every line that can be read and skipping each one
// that cannot (a value line whose key line was damaged goes with it).
RegistryReadReport ParseRegistry(std::string_view text, RegRoots& roots);

}  // namespace kel
