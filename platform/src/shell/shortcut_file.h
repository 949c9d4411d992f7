// Shortcut files: one line "N#target", N the number of characters after '#'.
#pragma once

#include <string>
#include <string_view>

namespace kel {

// The text after '#' of a shortcut file (at most N characters, the line end dropped). False when
// the file cannot be read or is not a shortcut.
bool ReadShortcutFile(std::u16string_view path, std::u16string* target);
// Parses the bytes of a shortcut file (UTF-8).
bool ParseShortcut(std::string_view bytes, std::u16string* target);
// Writes the shortcut whole (written, flushed to the storage and closed), else leaves none and
// returns false with the last error set.
bool WriteShortcutFile(std::u16string_view path, std::u16string_view target);

}  // namespace kel
