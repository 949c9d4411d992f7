// The setup library of an installation or removal, loaded from a copy of its own.
#include <string>

#include <kel/device.h>

#include "handset/installer.h"

namespace kel::sim {

namespace {

// Runs a setup library from a private copy in the temporary folder, written from bytes or copied
// from a file. Both ways pick a free name, create the file, remember it in copy_ and end in
// LoadCopy. The installed library is thus not the file being loaded while RemoveProgram deletes
// the program's files.
constexpr char16_t kTempFolder[] = u"\\Temp";

// A name in the temporary folder that nothing has, for this process's copy.
std::u16string FreeCopyName() {
  CreateDirectoryW(kTempFolder, nullptr);
  const std::u16string stem = std::u16string(kTempFolder) + u"\\setup" + ToUtf16(std::to_string(GetCurrentProcessId()));
  for (int n = 0; n < 100; ++n) {
    std::u16string name = stem + u"-" + ToUtf16(std::to_string(n)) + u".dll";
    if (GetFileAttributesW(name.c_str()) == INVALID_FILE_ATTRIBUTES) return name;
  }
  return u"";
}

}  // namespace

SetupLibrary::~SetupLibrary() {
  // The module goes first, because the file of a loaded library cannot be deleted.
  if (module_) FreeLibrary(module_);
  if (!copy_.empty()) DeleteFileW(copy_.c_str());
}

bool SetupLibrary::LoadBytes(std::string_view bytes) {
  const std::u16string name = FreeCopyName();
  if (name.empty()) return false;
  HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, HANDLE());
  if (!file || file == INVALID_HANDLE_VALUE) return false;
  // Set as soon as the file exists, so the destructor deletes it even if writing or loading fails.
  copy_ = name;
  DWORD written = 0;
  const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                  written == bytes.size();
  // Opened without sharing, the file must be closed before it can be loaded.
  CloseHandle(file);
  return ok && LoadCopy();
}

bool SetupLibrary::LoadCopyOf(const std::u16string& path) {
  const std::u16string name = FreeCopyName();
  if (name.empty() || !CopyFileW(path.c_str(), name.c_str(), TRUE)) return false;
  copy_ = name;
  return LoadCopy();
}

bool SetupLibrary::LoadCopy() {
  module_ = LoadLibraryW(copy_.c_str());
  return module_ != HMODULE();
}

}  // namespace kel::sim
