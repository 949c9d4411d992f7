// Feeds arbitrary text to the scenario reader: it accepts it or names a line within it.
#include <cstdlib>
#include <string>

#include <kel/sim/scenario.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string source(reinterpret_cast<const char*>(data), size);
  kel::sim::Scenario scenario;
  kel::sim::ScenarioError error;
  if (kel::sim::ParseScenario(source, &scenario, &error)) return 0;
  if (error.line < 1 || error.message.empty()) std::abort();
  return 0;
}
