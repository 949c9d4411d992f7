// The phone's timed starts (CeRunAppAtTime): one per program, kept in the registry so they
// survive a reboot, armed as events of the device clock.
#pragma once

#include <map>
#include <string>

#include <plat/types.h>

namespace kel {

class Device;

class TimedStarts {
 public:
  explicit TimedStarts(Device& device);
  // Registers (or, with no time, cancels) the timed start of a program.
  bool Set(std::u16string_view program, const SYSTEMTIME* localTime);
  // Arms every registration again after the clock was set.
  void Rearm();

 private:
  struct Entry {
    int64_t utc;          // when, in UTC milliseconds since 1601
    uint64_t generation;  // an armed event fires only for the registration it was made for
  };
  void Arm(const std::u16string& key, const std::u16string& program);
  void Fire(const std::u16string& key, const std::u16string& program, uint64_t generation);
  void Store(const std::u16string& program, const Entry* entry);

  Device& device_;
  std::map<std::u16string, std::pair<std::u16string, Entry>> entries_;  // by upper-case path
  uint64_t nextGeneration_ = 1;
};

}  // namespace kel
