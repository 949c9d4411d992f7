// The keypad's multi-tap letters, as a small state machine of its own: the edit control feeds it
// key presses with their times and applies what it answers.
#pragma once

#include <cstdint>

#include <plat/types.h>

namespace kel {

class MultiTap {
 public:
  // Letters in small case, the next one a capital, all capitals, or digits.
  enum class Mode { Small, NextCapital, Capitals, Digits };

  struct Step {
    bool replace = false;  // the pending letter becomes ch; otherwise ch is a new letter
    WCHAR ch = 0;
  };

  // A press of key (a digit, VK_TSTAR or VK_TPOUND) at now (ms). True with *step when the key
  // types. Star and hash change the mode and type nothing: star steps the letters' case (small,
  // next capital, capitals) and from digits goes back to letters; hash goes from letters to
  // digits and back to the letters' case it left.
  bool Press(UINT key, uint32_t now, Step* step);
  // The pending letter stays as it is (another key, the caret moved).
  void Commit() { pending_ = false; }
  // Whether the last letter may still change.
  bool Pending() const { return pending_; }
  bool Expired(uint32_t now) const { return pending_ && now - at_ >= kTimeout; }
  Mode CurrentMode() const { return digits_ ? Mode::Digits : letters_; }

  static bool IsKey(UINT key);
  static constexpr uint32_t kTimeout = 1000;

 private:
  UINT key_ = 0;
  size_t index_ = 0;
  uint32_t at_ = 0;
  bool pending_ = false;
  bool capital_ = false;  // the pending letter's case
  Mode letters_ = Mode::Small;  // the letters' case, also while digits_ is set
  bool digits_ = false;
};

}  // namespace kel
