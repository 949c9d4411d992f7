// Text files on the phone for tests, written as the program's files are: UTF-16 little-endian,
// no byte-order mark.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include <kel/device.h>
#include <windows.h>

namespace kel::test {

// Writes text to path with the folders it needs; call it on a thread of the phone.
inline void WriteTextFile(const std::u16string& path, const std::u16string& text) {
  for (size_t at = path.find(u'\\', 1); at != std::u16string::npos; at = path.find(u'\\', at + 1))
    CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
  HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, HANDLE());
  ASSERT_NE(f, INVALID_HANDLE_VALUE) << ToUtf8(path);
  DWORD written = 0;
  WriteFile(f, text.data(), static_cast<DWORD>(text.size() * 2), &written, nullptr);
  CloseHandle(f);
}

}  // namespace kel::test
