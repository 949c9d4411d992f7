// What the shell starts for a name: a program, a shortcut, a shell command (":MSPIE") or a
// document, each followed to the program that runs it and its command line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <plat/types.h>

namespace kel {

struct ShellTarget {
  std::u16string program;     // a phone path
  std::u16string parameters;  // its command line
};

// Follows file (with parameters after the ones it brings) to the program that starts it. False
// with the shell's error in *error (2: not found, 31: no program for the document's extension).
bool ResolveShellTarget(std::u16string file, std::u16string parameters, ShellTarget* target, intptr_t* error);

// The extension of a file name in upper case with its dot (".LNK"), empty when it has none.
std::u16string ShellExtension(std::u16string_view file);

// A REG_SZ value (nullptr: the key's default value); false when missing or of another type.
bool ReadShellText(HKEY root, const std::u16string& key, LPCWSTR name, std::u16string* text);

}  // namespace kel
