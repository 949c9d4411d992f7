// Feeds arbitrary bytes to the registry file reader; whatever it keeps must write out and read
// back to the same tree.
#include <cstdlib>
#include <string_view>

#include "registry/registry_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kel::RegRoots roots;
  kel::ParseRegistry(std::string_view(reinterpret_cast<const char*>(data), size), roots);
  std::string written = kel::FormatRegistry(roots);
  kel::RegRoots again;
  kel::RegistryReadReport report = kel::ParseRegistry(written, again);
  if (report.damagedLines != 0 || kel::FormatRegistry(again) != written) std::abort();
  return 0;
}
