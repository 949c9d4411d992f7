/*
 * Follows a name to a program path and its parameters, one step per call of Resolve, until the
 * name is a program. Names with a leading colon are looked up in the registry, .LNK files are
 * read, and other extensions go through their registered open command. Parameters found on the way
 * go before those passed in, and a depth count ends loops.
 */
#include "shell/resolve.h"

#include "core/device_core.h"
#include "shell/command_line.h"
#include "shell/shortcut_file.h"
#include <plat/files.h>
#include <plat/kernel.h>
#include <plat/registry.h>
#include <plat/text.h>

namespace kel {

namespace {

// The first call has depth 0 and the test is depth > 8, so eight steps are followed and the ninth
// fails as not found.
constexpr int kMaxIndirections = 8;  // shortcut to command to shortcut...: a loop ends here
constexpr intptr_t kErrorFileNotFound = 2;
constexpr intptr_t kErrorNoAssociation = 31;

std::u16string JoinParameters(std::u16string_view first, std::u16string_view second) {
  if (first.empty()) return std::u16string(second);
  if (second.empty()) return std::u16string(first);
  return std::u16string(first) + u" " + std::u16string(second);
}

bool Exists(std::u16string_view path) {
  return GetFileAttributesW(std::u16string(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Each level sets the error to "not found" first, so it holds 2 even after success; only a missing
// association changes it. The target is written only when a program is found.
bool Resolve(std::u16string file, std::u16string parameters, int depth, ShellTarget* target, intptr_t* error) {
  *error = kErrorFileNotFound;
  if (file.empty() || depth > kMaxIndirections) return false;
  if (file.front() == u':') {
    std::u16string line;
    // The colon stays in the key name, so ":MSPIE" is read from the subkey ":MSPIE".
    if (!ReadShellText(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Shell\\Rai\\" + file, u"1", &line)) return false;
    CommandLine c = SplitCommandLine(line);
    return Resolve(c.program, JoinParameters(c.parameters, parameters), depth + 1, target, error);
  }
  std::u16string ext = ShellExtension(file);
  if (ext == u".EXE" || ext.empty()) {
    // A bare name is looked for in \Windows only; a name with any backslash is taken as it stands.
    if (file.find(u'\\') == std::u16string::npos) file = u"\\Windows\\" + file;
    if (!Exists(file)) return false;
    *target = ShellTarget{file, parameters};
    return true;
  }
  if (ext == u".LNK") {
    std::u16string line;
    if (!ReadShortcutFile(file, &line)) return false;
    CommandLine c = SplitCommandLine(line);
    return Resolve(c.program, JoinParameters(c.parameters, parameters), depth + 1, target, error);
  }
  // A document: the program registered for its extension opens it ("%1" is the document).
  if (!Exists(file)) return false;
  std::u16string progId, command;
  if (!ReadShellText(HKEY_CLASSES_ROOT, ext, nullptr, &progId) ||
      !ReadShellText(HKEY_CLASSES_ROOT, progId + u"\\Shell\\Open\\Command", nullptr, &command)) {
    *error = kErrorNoAssociation;
    return false;
  }
  std::u16string quoted = u"\"" + file + u"\"";
  size_t slot = command.find(u"%1");
  // A command that already has "%1" in quotes gets the bare path, otherwise the quotes come with
  // it, so a path with spaces is not doubly quoted or left open. Without a slot the document goes
  // last.
  bool hadQuotes = slot != std::u16string::npos && slot > 0 && command[slot - 1] == u'"';
  if (slot == std::u16string::npos)
    command += u" " + quoted;
  else
    command.replace(slot, 2, hadQuotes ? file : quoted);
  CommandLine c = SplitCommandLine(command);
  return Resolve(c.program, JoinParameters(c.parameters, parameters), depth + 1, target, error);
}

}  // namespace

std::u16string ShellExtension(std::u16string_view file) {
  size_t dot = file.find_last_of(u'.');
  size_t slash = file.find_last_of(u'\\');
  // A dot before the last backslash belongs to a folder: "\My.Dir\app" has no extension.
  if (dot == std::u16string_view::npos || (slash != std::u16string_view::npos && dot < slash)) return u"";
  return FoldCase(file.substr(dot));
}

bool ReadShellText(HKEY root, const std::u16string& key, LPCWSTR name, std::u16string* text) {
  HKEY k;
  if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
  WCHAR buffer[MAX_PATH * 2] = {};
  // One unit is held back from the query, so the zeroed buffer ends the text even when the stored
  // value has no terminator.
  DWORD type = 0, size = sizeof(buffer) - sizeof(WCHAR);
  LONG r = RegQueryValueExW(k, name, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size);
  RegCloseKey(k);
  if (r != ERROR_SUCCESS || type != REG_SZ) return false;
  text->assign(buffer, wcsnlen(buffer, size / sizeof(WCHAR)));
  return true;
}

bool ResolveShellTarget(std::u16string file, std::u16string parameters, ShellTarget* target, intptr_t* error) {
  return Resolve(std::move(file), std::move(parameters), 0, target, error);
}

}  // namespace kel
