// The phone's package format ("*.kpk"): one file that holds a program's files, the shortcuts
// its installation makes and the name of its setup library, read by the phone's installer and
// written by the build's kel-package tool.
//
// Version 1. Every number is little-endian; a text is a 16-bit count of UTF-16 code units
// followed by the units (no terminator).
//
//   header (32 bytes)
//     0  "KPKG"
//     4  u16 version (1)
//     6  u16 flags (0)
//     8  u32 number of files
//    12  u32 number of shortcuts
//    16  u32 size of the list that follows the header
//    20  u32 size of the file data that follows the list
//    24  u32 CRC-32 of the list
//    28  u32 CRC-32 of the whole package without these four bytes
//   list
//     text  the program's name ("Orvenna Kelvane")
//     text  the folder it installs into ("\Program Files\Kelvane")
//     text  its setup library, a file of the package ("kel_setup.dll"), or empty for none
//     per file:     text path below the folder ("skins\Ember\bar20.png"), u32 size, u32 CRC-32
//     per shortcut: u8 folder (2 Programs, 7 StartUp, 11 Start Menu: the special-folder
//                   numbers), text file name ("Kelvane StartUP.lnk"), text target (a file of
//                   the package), text parameters ("StartUp")
//   data: the files' bytes one after the other, in list order, nothing between or after.
//
// A reader accepts a package only when all of it holds: the sizes add up to the file's size,
// both checksums and every file's checksum match, and every name is one the phone allows below
// the folder (no absolute path, drive, "..", empty part or character the phone forbids).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kel::package {

inline constexpr char kMagic[4] = {'K', 'P', 'K', 'G'};
inline constexpr uint16_t kVersion = 1;
inline constexpr size_t kHeaderSize = 32;
// Bounds that keep a damaged or hostile package from costing more than a real one could.
inline constexpr uint64_t kMaxPackageSize = 64u << 20;
inline constexpr uint32_t kMaxFiles = 4096;
inline constexpr uint32_t kMaxShortcuts = 16;
inline constexpr size_t kMaxNameLength = 64;
inline constexpr size_t kMaxArgumentsLength = 128;
inline constexpr size_t kMaxPathLength = 259;  // a whole phone path, as the phone limits it

// The special folders a shortcut may go to.
inline constexpr uint8_t kFolderPrograms = 2;
inline constexpr uint8_t kFolderStartUp = 7;
inline constexpr uint8_t kFolderStartMenu = 11;

struct Shortcut {
  uint8_t folder = kFolderStartUp;
  std::u16string name;
  std::u16string target;
  std::u16string parameters;
  bool operator==(const Shortcut&) const = default;
};

// What a package holds, as the tool assembles it.
struct Contents {
  struct File {
    std::u16string path;
    std::string bytes;
  };
  std::u16string name;
  std::u16string folder;
  std::u16string setup;
  std::vector<File> files;
  std::vector<Shortcut> shortcuts;
};

// A package as the installer reads it; each file's bytes point into the package read.
struct Package {
  struct File {
    std::u16string path;
    std::string_view bytes;
  };
  std::u16string name;
  std::u16string folder;
  std::u16string setup;
  std::vector<File> files;
  std::vector<Shortcut> shortcuts;
};

enum class Error {
  None,
  NotAPackage,   // no magic
  NewerVersion,  // made for a later installer
  Truncated,     // shorter than its header says
  TooLarge,      // beyond kMaxPackageSize or the counts' bounds
  Damaged,       // a checksum, a size or the list does not add up
  BadName,       // a path, name or folder the phone does not allow, or a file named twice
};

// Checks and reads a whole package. On any error *package is left empty.
Error ReadPackage(std::string_view bytes, Package* package);
// The package's bytes. Nothing is checked: ReadPackage tells whether the phone will take it.
std::string WritePackage(const Contents& contents);
// Why a package was refused, as the installer tells the user ("the package is damaged").
const char16_t* ErrorText(Error error);

uint32_t Crc32(std::string_view bytes, uint32_t crc = 0);

// The phone's naming rules, which the installer also applies to what it reads back from its
// records. A name the phone allows for one file or folder:
bool IsPhoneName(std::u16string_view name);
// A path below a folder: names joined by single backslashes.
bool IsRelativePath(std::u16string_view path);
// A folder programs install into: an absolute path below "\Program Files".
bool IsInstallFolder(std::u16string_view folder);

}  // namespace kel::package
