/*
 * Turns a live session into a scenario: lines are gathered as things happen, and Finish writes
 * them to file_ together, with a picture of the last screen beside it. Start comes first, then
 * Booted, then keys, turns and shots. These call WaitSinceLast before adding their own line, so
 * the phone time that has passed stands ahead of the event; last_ is the time up to which waits
 * are noted.
 */
#include <kel/sim/recorder.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>

#include <kel/screen.h>
#include <kel/screenshot.h>
#include <kel/sim/handset.h>
#include <kel/sim/scenario.h>
#include <windows.h>

namespace kel::sim {

// The bias is subtracted from UTC, so -60 minutes puts the clock an hour ahead. gmtime_r then
// splits the shifted time without adding the host's own zone.
SYSTEMTIME HostClock(const DeviceCondition& condition) {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now) - condition.timeZoneBiasMinutes * 60;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  // SYSTEMTIME has the weekday between month and day; tm counts years from 1900 and months from 0.
  return SYSTEMTIME{static_cast<WORD>(utc.tm_year + 1900), static_cast<WORD>(utc.tm_mon + 1), static_cast<WORD>(utc.tm_wday),
                    static_cast<WORD>(utc.tm_mday),          static_cast<WORD>(utc.tm_hour),    static_cast<WORD>(utc.tm_min),
                    static_cast<WORD>(utc.tm_sec),           0};
}

std::string ScenarioClock(const SYSTEMTIME& t) {
  char text[64];
  std::snprintf(text, sizeof(text), "%04u-%02u-%02u %02u:%02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                t.wSecond);
  return text;
}

void SessionRecorder::Start(const Device& device, const SYSTEMTIME& clock) {
  const DeviceProfile& p = device.Options().profile;
  Line("# Recorded in the phone's window; play it with kelvane-sim --scenario FILE --out DIR.");
  Line("profile " + p.name);
  Line("version " + std::string(p.versionMajor < 5 ? "4.20" : "5.2"));
  Line("clock " + ScenarioClock(clock));
}

void SessionRecorder::Booted(Device& device) {
  Line("boot");
  SYSTEMTIME now;
  GetLocalTime(&now);  // the phone's, which is on
  // The clock line holds whole seconds only, so the phone is set to the same whole second and a
  // replay starts from an equal time.
  now.wMilliseconds = 0;
  device.SetClock(now);
  ConditionChanged(device);
  Line("clock " + ScenarioClock(now));
  // Waits count from here, so the boot itself adds none.
  last_ = device.Now();
}

// While the phone is off nothing is noted, and Booted sets last_ afresh. Going from 500 to 740
// gives "wait 240"; two events at one instant get no wait between them.
void SessionRecorder::WaitSinceLast(const Device& device) {
  if (!device.IsOn()) return;
  const uint64_t now = device.Now();
  if (now > last_) Line("wait " + std::to_string(now - last_));
  last_ = now;
}

void SessionRecorder::Key(const Device& device, uint8_t vk, bool down) {
  WaitSinceLast(device);
  Line(std::string(down ? "down " : "up ") + KeyNameOf(vk));
}

void SessionRecorder::Rotate(const Device& device) {
  WaitSinceLast(device);
  Line("rotate");
}

std::string SessionRecorder::Shot(const Device& device) {
  WaitSinceLast(device);
  const std::string name = "shot" + std::to_string(++shots_) + ".png";
  Line("shot " + name);
  return name;
}

std::filesystem::path SessionRecorder::EndPicture() const {
  std::filesystem::path picture = file_;
  // Appends to the file name itself: run.txt gives run.txt.end.png.
  picture += ".end.png";
  return picture;
}

bool SessionRecorder::Finish(Device& device, std::string* error) {
  WaitSinceLast(device);
  Line("shot end.png");
  std::ofstream out(file_, std::ios::binary | std::ios::trunc);
  for (const std::string& line : lines_) out << line << "\n";
  // Closing flushes, so the test below also catches a write that fails only now.
  out.close();
  if (!out) {
    *error = file_.string() + " cannot be written";
    return false;
  }
  // With the phone off no picture is saved, and Finish still succeeds.
  if (device.IsOn() && !SaveScreenshot(Framebuffer(device), EndPicture())) {
    *error = EndPicture().string() + " cannot be written";
    return false;
  }
  return true;
}

}  // namespace kel::sim
