// The parts of playing a scenario: checking it before it runs, turning text into key presses,
// and the expectations.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <kel/device.h>
#include <kel/sim/scenario.h>
#include <plat/types.h>

namespace kel::sim {

// A scenario that makes no sense (a key before "boot", "profile" after it, a bad date, a text
// that cannot be typed): false with the line and the reason.
bool CheckScenario(const Scenario& scenario, ScenarioError* error);

// A command that acts on the phone or looks at it, and so needs it switched on.
bool NeedsPhoneOn(const std::string& command);

// "YYYY-MM-DD" "HH:MM:SS" as a local time; false for anything else or a date that does not exist.
bool ParseClock(const std::string& date, const std::string& time, SYSTEMTIME* out);

// The key presses that multi-tap a text: digits 2 to 9 step through their letters and then the
// digit ("2" = a b c 2), 0 is a space, STAR switches between lower and upper case (lower at the
// start). A letter on the same key as the one before waits for the edit control to take that
// one first.
struct Tap {
  uint8_t vk;
  uint32_t pauseBefore;  // ms
};
inline constexpr uint32_t kTapHoldMs = 50;     // each press
inline constexpr uint32_t kTapGapMs = 50;      // after each release
inline constexpr uint32_t kLetterPauseMs = 1200;  // longer than the multi-tap timeout (1000 ms)
bool MultiTapKeys(std::u16string_view text, std::vector<Tap>* taps, std::string* error);

// One checked expectation: empty when it held, else what was found instead.
struct Outcome {
  bool held = true;
  std::string expected;
  std::string found;
};
// "expect window", "expect foreground", "expect reg", "expect file", "expect journal",
// "expect no journal", "expect pixel" on a phone that is on.
Outcome CheckExpectation(Device& device, const ScenarioStep& step);

// The 32-bit value of a scenario number (negative numbers wrap, as REG_DWORD stores them);
// false when it does not fit.
bool DwordOf(const std::string& word, DWORD* value);

}  // namespace kel::sim
