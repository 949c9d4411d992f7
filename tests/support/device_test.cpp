/*
 * Gives each test its own phone on a fresh temporary folder, lets the test adjust options and
 * programs before power-on, and turns faults the test has not taken into failures at the end.
 */
#include "device_test.h"

#include <unistd.h>

#include <cstdlib>

namespace kel::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kelvane-XXXXXX").string();
  // mkdtemp replaces the X's in the string itself, so the path is valid only after this call.
  if (!mkdtemp(pattern.data())) std::abort();
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void DeviceTest::SetUp() {
  DeviceOptions options;
  options.stateDir = dir_.Path();
  options.moduleDir = KEL_MODULE_DIR;
  Configure(options);
  device_ = std::make_unique<Device>(options);
  Prepare(*device_);
  ASSERT_TRUE(device_->PowerOn()) << "the phone did not switch on";
}

void DeviceTest::TearDown() {
  const auto& faults = device_->Faults();
  for (size_t i = faultsTaken_; i < faults.size(); ++i) ADD_FAILURE() << "phone fault: " << faults[i];
  device_.reset();
}

std::vector<std::string> DeviceTest::TakeFaults() {
  const auto& faults = device_->Faults();
  std::vector<std::string> taken(faults.begin() + static_cast<long>(faultsTaken_), faults.end());
  // Moves the mark past the faults handed out, so TearDown reports only later ones.
  faultsTaken_ = faults.size();
  return taken;
}

}  // namespace kel::test
