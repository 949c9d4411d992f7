// Feeds arbitrary bytes to the shortcut reader; an accepted shortcut writes back to one that
// reads the same.
#include <cstdlib>
#include <string>

#include <kel/device.h>

#include "shell/shortcut_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string target;
  if (!kel::ParseShortcut(std::string_view(reinterpret_cast<const char*>(data), size), &target)) return 0;
  std::string again = std::to_string(target.size()) + "#" + kel::ToUtf8(target);
  std::u16string reread;
  if (!kel::ParseShortcut(again, &reread) || reread != target) std::abort();
  return 0;
}
