// The phone in a window of the host's display: its screen at twice its size beside a drawn
// keypad. The keypad's buttons are labelled, lit while pressed and can be clicked; the keyboard
// gives F1/F2 the soft keys, the arrows, Enter the action key, Escape Back, Home, End, F3 Talk,
// the digits, * and # (also shifted 8 and 3), + and - the volume and L the lock key.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <kel/device.h>

namespace kel::sim {

// Whether SDL finds a display of the host (its offscreen and dummy drivers do not count).
bool DisplayAvailable();

class SdlWindow {
 public:
  static constexpr int kScale = 2;
  static constexpr int kMargin = 16;  // around the screen, which starts at (kMargin, kMargin)

  SdlWindow();
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Opens the window for a phone that is on; false with SDL's reason when it cannot.
  bool Open(Device& device, std::string* error);
  // One frame: the input so far goes to the phone, the phone runs for ms, the window shows the
  // result. False once the window was closed.
  bool Frame(uint32_t ms = 16);
  // Frames until the window is closed.
  void Run();
  // A pixel of the window as last drawn, 0xRRGGBB; false outside the window.
  bool ReadPixel(int x, int y, uint32_t* rgb);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kel::sim
