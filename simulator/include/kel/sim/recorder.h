// Recording what the user does in the window as a scenario that plays it back.
//
// The scenario names the phone (profile, version), its clock at the start, "boot", then the
// clock again once the phone is up: the window sets the phone's clock to that whole second, so
// that the playback, which boots in virtual time, stands at the same moment. Every key down and
// up follows with the waits between them in milliseconds of the phone's own clock (not the
// host's), measured when the window hands the key to the phone: the playback gives the phone the
// same keys at the same times of its clock, so its programs see what they saw in the window.
// "rotate" is the turn of the screen, "shot shotN.png" a picture the user asked for, "boot" a
// switch on with the power key. Finish adds the wait until the window closed and "shot end.png",
// writes the file, and saves the phone's screen of that moment as FILE.end.png beside it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <kel/device.h>

namespace kel::sim {

class SessionRecorder {
 public:
  explicit SessionRecorder(std::filesystem::path file) : file_(std::move(file)) {}

  // The phone about to be switched on for the first time, and its local time then.
  void Start(const Device& device, const SYSTEMTIME& clock);
  // The phone is on (a first boot or the power key): "boot", then the phone's clock, which the
  // recorder sets to the whole second it writes.
  void Booted(Device& device);
  void Key(const Device& device, uint8_t vk, bool down);
  void Rotate(const Device& device);
  // A picture asked for by the user; returns its file name.
  std::string Shot(const Device& device);
  // Writes the scenario and the picture of the screen; false with the reason when either could
  // not be written.
  bool Finish(Device& device, std::string* error);

  const std::filesystem::path& File() const { return file_; }
  // The picture of the end, FILE.end.png.
  std::filesystem::path EndPicture() const;

 private:
  void WaitSinceLast(const Device& device);
  void Line(std::string line) { lines_.push_back(std::move(line)); }

  std::filesystem::path file_;
  std::vector<std::string> lines_;
  uint64_t last_ = 0;  // the phone's clock at the last step
  int shots_ = 0;
};

// The local time a phone in real time starts at: the host's clock (UTC), less the condition's
// time-zone bias, to the whole second.
SYSTEMTIME HostClock(const DeviceCondition& condition);
// The scenario text of a local time: "YYYY-MM-DD HH:MM:SS".
std::string ScenarioClock(const SYSTEMTIME& t);

}  // namespace kel::sim
