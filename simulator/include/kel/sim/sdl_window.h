// The phone in a window of the host's display: its screen, enlarged one to four times, beside a
// drawn keypad. The keypad's buttons are labelled, lit while pressed and can be clicked; the
// keyboard gives F1/F2 the soft keys, the arrows, Enter the action key, Escape Back, Home, End,
// F3 Talk, the digits, * and # (also shifted 8 and 3), + and - the volume, L the lock key, R the
// record key and P the power key (held a second it switches the phone off; pressed while the
// phone is off it switches it on). F5 turns the phone, F7 and F8 make the window smaller and
// larger, F12 takes a picture into the recording. The window is drawn again only when the
// phone's screen or the keypad changed; the phone's journal goes to a stream as it comes.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include <kel/device.h>

namespace kel::sim {

class SessionRecorder;

// Whether SDL finds a display of the host (its offscreen and dummy drivers do not count).
bool DisplayAvailable();

struct SdlWindowOptions {
  static constexpr int kMinZoom = 1;
  static constexpr int kMaxZoom = 4;
  int zoom = 2;                           // the screen's enlargement, kMinZoom to kMaxZoom
  std::ostream* journal = nullptr;        // each new journal line, as it comes
  SessionRecorder* recorder = nullptr;    // what the user does, written as a scenario
};

class SdlWindow {
 public:
  static constexpr int kMargin = 16;  // around the screen, which starts at (kMargin, kMargin)

  SdlWindow();
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Opens the window for a phone that is on; false with SDL's reason when it cannot (or when
  // the zoom is out of range).
  bool Open(Device& device, std::string* error, const SdlWindowOptions& options = {});
  // One frame: the input so far goes to the phone, the phone runs for ms, the window shows the
  // result if it changed. False once the window was closed.
  bool Frame(uint32_t ms = 16);
  // Frames until the window is closed.
  void Run();
  // A pixel of the window as last drawn, 0xRRGGBB; false outside the window.
  bool ReadPixel(int x, int y, uint32_t* rgb);
  int Zoom() const;
  std::string Title() const;
  // How many times the window was drawn.
  uint64_t FramesDrawn() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kel::sim
