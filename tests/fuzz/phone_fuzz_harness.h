// Runs fuzz inputs on one long-lived thread of a simulated phone, so that the code under test
// may call the phone's API and no input pays for a new process.
#pragma once

#include <cstdlib>
#include <functional>
#include <memory>

#include <kel/device.h>
#include <kel/sim/scenario_runner.h>
#include <windows.h>

namespace kel::fuzz {

class PhoneHarness {
 public:
  PhoneHarness() {
    DeviceOptions options;
    options.stateDir = dir_.Path();
    if (options.stateDir.empty()) std::abort();
    phone_ = std::make_unique<Device>(options);
    if (!phone_->PowerOn()) std::abort();
    phone_->RegisterProgram(u"\\Windows\\fuzzhost.exe", [this](HINSTANCE, LPWSTR) {
      // An input that starts this program again gets a process that ends at once.
      if (hostStarted_) return 0;
      hostStarted_ = true;
      // Waits for work in 1 ms steps: the host hands over one input at a time.
      for (;;) {
        while (!work_) Sleep(1);
        work_();
        work_ = nullptr;
      }
      return 0;
    });
    if (!phone_->StartProcess(u"\\Windows\\fuzzhost.exe", u"")) std::abort();
  }

  // The phone, to shape it before the first input (hide entry points, ...).
  Device& Phone() { return *phone_; }

  // Runs fn on the phone's thread and returns when it is done.
  void Run(std::function<void()> fn) {
    work_ = std::move(fn);
    if (!phone_->RunUntil([this] { return !work_; }, 24u * 3600 * 1000) || !phone_->Faults().empty()) std::abort();
  }

 private:
  sim::TemporaryFolder dir_;
  std::unique_ptr<Device> phone_;
  std::function<void()> work_;
  bool hostStarted_ = false;
};

}  // namespace kel::fuzz
