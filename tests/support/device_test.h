// A phone for a test: booted in test mode (virtual time) in a fresh temporary state folder,
// switched off and removed afterwards. The test fails if the phone noticed a fault.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <kel/device.h>

namespace kel::test {

// A temporary folder that removes itself.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class DeviceTest : public ::testing::Test {
 protected:
  // Override to change the phone before it boots.
  virtual void Configure(DeviceOptions& options) {}
  // Override to give the phone its programs (RegisterProgram, AddBootHook) before it boots.
  virtual void Prepare(Device& device) {}
  void SetUp() override;
  void TearDown() override;

  Device& Phone() { return *device_; }
  // Runs fn on a thread of the phone (a process of its own) until it returns.
  DWORD RunOnThread(const std::function<DWORD()>& fn, uint32_t maxMs = 3'600'000) {
    return device_->RunOnThread(fn, maxMs);
  }
  // The same for code that returns nothing, so it may use ASSERT_*.
  void OnPhone(const std::function<void()>& fn, uint32_t maxMs = 3'600'000) {
    device_->RunOnThread([&fn] { fn(); return DWORD{0}; }, maxMs);
  }
  void Reboot() { ASSERT_TRUE(device_->Reboot()); }
  // Faults expected by the test are taken off the list so TearDown does not fail on them.
  std::vector<std::string> TakeFaults();

  std::filesystem::path StateDir() const { return dir_.Path(); }

 private:
  TempDir dir_;
  std::unique_ptr<Device> device_;
  size_t faultsTaken_ = 0;
};

}  // namespace kel::test
