// Key presses scheduled on a phone's clock, as a user's fingers make them, for tests that run a
// modal loop on the phone meanwhile.
#pragma once

#include <cstdint>
#include <vector>

#include <kel/device.h>
#include <kel/keypad.h>

namespace kel::test {

// A press of vk at `at` ms from now, held for hold ms.
inline void TapAt(Device& phone, BYTE vk, uint64_t at, uint64_t hold = 30) {
  phone.At(phone.Now() + at, [&phone, vk] { PressKeyDown(phone, vk); });
  phone.At(phone.Now() + at + hold, [&phone, vk] { PressKeyUp(phone, vk); });
}

// Keys one after another, one every `every` ms from `start` ms on; returns when the last is up.
inline uint64_t TapKeys(Device& phone, const std::vector<BYTE>& keys, uint64_t start = 100, uint64_t every = 100) {
  uint64_t at = start;
  for (BYTE vk : keys) {
    TapAt(phone, vk, at);
    at += every;
  }
  return at;
}

}  // namespace kel::test
