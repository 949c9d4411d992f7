/*
 * Shows the phone in an SDL window and feeds it the host's input. Open builds the window, renderer
 * and textures; after that each Frame takes events, runs the phone for some milliseconds, prints
 * new journal lines and draws if something changed. Keyboard and mouse meet in Impl::Key, which
 * keeps the held keys in down and passes each change to the phone and then to the recorder, if
 * there is one. The device is only borrowed: it must live as long as frames are run, but may be
 * gone when the window is destroyed.
 */
#include <kel/sim/sdl_window.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include <kel/keypad.h>
#include <kel/screen.h>
#include <kel/sim/recorder.h>

#include "frontend/keypad.h"
#include "frontend/window_icon.h"

namespace kel::sim {

namespace {

constexpr uint32_t kBackground = 0x202428;
constexpr uint8_t kPowerKey = 0xDF;

void Colour(SDL_Renderer* r, uint32_t rgb) {
  SDL_SetRenderDrawColor(r, static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 255);
}

// Null when SDL cannot make the texture, which Open checks. Rows are width * 4 bytes, without
// padding.
SDL_Texture* PictureTexture(SDL_Renderer* renderer, const std::vector<uint32_t>& pixels, int width, int height) {
  SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
  if (t) SDL_UpdateTexture(t, nullptr, pixels.data(), width * 4);
  return t;
}

}  // namespace

bool DisplayAvailable() {
  // Without a display server to ask, SDL's probing only prints complaints.
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) return false;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const char* used = SDL_GetCurrentVideoDriver();
  // These two SDL drivers show nothing to a user, so they do not count as a display.
  const bool real = used && std::strcmp(used, "offscreen") != 0 && std::strcmp(used, "dummy") != 0;
  // SDL counts the starts of a subsystem, so this undoes only the one above and leaves a window
  // that is already open running.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return real;
}

// What the window owns and remembers. The SDL pointers are null until Open fills them, and screen
// is made last, so a non-null screen means that Open succeeded.
struct SdlWindow::Impl {
  Device* device = nullptr;
  SdlWindowOptions options;
  bool videoStarted = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* screen = nullptr;
  SDL_Texture* keypad = nullptr;
  SDL_Texture* keypadPressed = nullptr;
  int screenWidth = 0, screenHeight = 0;
  // Indexed by phone key code: held now, whether by keyboard or mouse.
  std::array<bool, 256> down{};
  std::map<SDL_Scancode, uint8_t> keyboardKeys;  // what each held host key pressed
  // The phone key held with the mouse, 0 for none.
  uint8_t mouseKey = 0;
  // What the window shows now, to draw it again only when something changed.
  std::vector<uint32_t> shown;
  bool shownOn = false;
  std::array<bool, 256> drawnDown{};
  bool dirty = true;
  uint64_t framesDrawn = 0;
  size_t journalPrinted = 0;

  // The phone may be gone already: only SDL's things are let go.
  ~Impl() {
    // Textures depend on the renderer and the renderer on the window, so they go in that order,
    // before SDL's video.
    for (SDL_Texture* t : {screen, keypad, keypadPressed})
      if (t) SDL_DestroyTexture(t);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // Drawing and mouse hits both start from here. A screen 320 wide at zoom 2 puts the keypad at 2
  // * kMargin + 640.
  int KeypadLeft() const { return 2 * kMargin + screenWidth * options.zoom; }
  int WindowWidth() const { return KeypadLeft() + kKeypadWidth + kMargin; }
  // The taller side decides: beside a screen 320 high the keypad's 432 wins at zoom 1, the
  // screen's 640 at zoom 2.
  int WindowHeight() const { return 2 * kMargin + std::max(screenHeight * options.zoom, kKeypadHeight); }
  std::string Title() const {
    return "Kelvane phone " + std::to_string(screenWidth) + "x" + std::to_string(screenHeight);
  }

  // The old texture goes only once the new one exists. The new one has no picture yet, so shown is
  // cleared to make TakeScreen upload one even if the phone's pixels are unchanged.
  bool MakeScreen() {
    SDL_Texture* made =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, screenWidth, screenHeight);
    if (!made) return false;
    if (screen) SDL_DestroyTexture(screen);
    screen = made;
    shown.clear();
    dirty = true;
    return true;
  }

  // The window takes the size of the screen and the zoom, and its title the screen's size.
  void Relayout() {
    SDL_SetWindowSize(window, WindowWidth(), WindowHeight());
    SDL_SetWindowTitle(window, Title().c_str());
    dirty = true;
  }

  // Drops only the window's own record; the phone is sent no releases.
  void ForgetHeldKeys() {
    down.fill(false);
    keyboardKeys.clear();
    mouseKey = 0;
  }

  void Key(uint8_t vk, bool press) {
    // Only changes pass: a second host key for a phone key already held sends nothing more.
    if (!vk || down[vk] == press) return;
    down[vk] = press;
    if (!device->IsOn()) {
      // Off, the power key switches it on; the other keys do nothing.
      if (vk != kPowerKey || !press) return;
      // This also forgets the key being pressed, so its release finds no entry and the phone just
      // started gets no "up" without a "down". If PowerOn fails, the next press can try again.
      ForgetHeldKeys();
      if (!device->PowerOn()) return;
      // The recording gets Booted's lines in place of a press of the power key.
      if (options.recorder) options.recorder->Booted(*device);
      dirty = true;
      return;
    }
    (press ? PressKeyDown : PressKeyUp)(*device, vk);
    if (options.recorder) options.recorder->Key(*device, vk, press);
  }

  // F5 turns the phone: the screen's picture and the window take the new size.
  void Rotate() {
    if (!device->IsOn() || !RotateScreen(*device)) return;
    if (options.recorder) options.recorder->Rotate(*device);
    // The size is read back from the profile, so this has to follow RotateScreen.
    const DeviceProfile& p = device->Options().profile;
    screenWidth = p.screenWidth;
    screenHeight = p.screenHeight;
    MakeScreen();
    Relayout();
  }

  void ChangeZoom(int step) {
    const int zoom = std::clamp(options.zoom + step, SdlWindowOptions::kMinZoom, SdlWindowOptions::kMaxZoom);
    // At either limit the clamp gives the old zoom back and the window is left alone.
    if (zoom == options.zoom) return;
    options.zoom = zoom;
    Relayout();
  }

  // The window's own keys; false for a key that goes to the phone.
  bool WindowKey(SDL_Keycode key) {
    switch (key) {
      case SDLK_F5: Rotate(); return true;
      case SDLK_F7: ChangeZoom(-1); return true;
      case SDLK_F8: ChangeZoom(+1); return true;
      case SDLK_F12:
        // Adds a shot line to the recording; no picture is saved here. F12 stays the window's key
        // even when there is nothing to record.
        if (options.recorder && device->IsOn()) options.recorder->Shot(*device);
        return true;
      default: return false;
    }
  }

  // False when the window was closed (SDL turns SIGINT and SIGTERM into a quit too).
  bool TakeEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          return false;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_CLOSE) return false;
          if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) dirty = true;
          break;
        case SDL_KEYDOWN:
          if (e.key.repeat) break;  // the phone's keypad repeats by itself
          if (!WindowKey(e.key.keysym.sym)) {
            const uint8_t vk = PhoneKey(e.key.keysym);
            // Stored before Key is called, because a power-on clears the map and has to clear this
            // entry too.
            if (vk) keyboardKeys[e.key.keysym.scancode] = vk;
            Key(vk, true);
          }
          break;
        case SDL_KEYUP:
          // The release uses what the press sent, not what the key means now. After Shift+8 sent
          // 0x77, letting go of Shift first would make PhoneKey answer '8' and leave 0x77 held.
          if (auto it = keyboardKeys.find(e.key.keysym.scancode); it != keyboardKeys.end()) {
            const uint8_t vk = it->second;
            keyboardKeys.erase(it);
            Key(vk, false);
          }
          break;
        case SDL_MOUSEBUTTONDOWN:
          if (e.button.button == SDL_BUTTON_LEFT && !mouseKey) {
            // Turned into keypad coordinates, matching where Draw puts the keypad. Between buttons
            // the result is 0, which Key ignores.
            mouseKey = KeypadButtonAt(e.button.x - KeypadLeft(), e.button.y - kMargin);
            Key(mouseKey, true);
          }
          break;
        case SDL_MOUSEBUTTONUP:
          if (e.button.button == SDL_BUTTON_LEFT && mouseKey) {
            // Uses the remembered key and not the pointer's place, so dragging off a button still
            // releases it.
            const uint8_t vk = mouseKey;
            mouseKey = 0;
            Key(vk, false);
          }
          break;
        default:
          break;
      }
    }
    return true;
  }

  // Takes the phone's screen when it changed; true when it did.
  bool TakeScreen() {
    const bool on = device->IsOn();
    if (on != shownOn) {
      shownOn = on;
      // Forces an upload at the next power-on, even of the same picture.
      shown.clear();
      dirty = true;
    }
    if (!on) return false;
    const Surface& frame = Framebuffer(*device);
    // The texture has the window's known size, so a frame of any other size is skipped.
    if (frame.width != screenWidth || frame.height != screenHeight) return false;
    // Comparing sizes first keeps memcmp within both buffers, and makes a cleared shown count as a
    // change.
    if (shown.size() == frame.pixels.size() &&
        std::memcmp(shown.data(), frame.pixels.data(), shown.size() * sizeof(uint32_t)) == 0)
      return false;
    shown.assign(frame.pixels.begin(), frame.pixels.end());
    // The framebuffer's pixels are 0xAARRGGBB words, as SDL's ARGB8888.
    SDL_UpdateTexture(screen, nullptr, shown.data(), screenWidth * 4);
    return true;
  }

  void Draw() {
    // Has to run before the test of dirty: it brings shownOn up to date and may set dirty itself.
    if (TakeScreen()) dirty = true;
    if (down != drawnDown) dirty = true;
    if (!dirty) return;
    Colour(renderer, kBackground);
    SDL_RenderClear(renderer);
    const SDL_Rect to{kMargin, kMargin, screenWidth * options.zoom, screenHeight * options.zoom};
    if (shownOn) {
      SDL_RenderCopy(renderer, screen, nullptr, &to);
    } else {
      Colour(renderer, 0x000000);  // switched off
      SDL_RenderFillRect(renderer, &to);
    }
    const SDL_Rect pad{KeypadLeft(), kMargin, kKeypadWidth, kKeypadHeight};
    SDL_RenderCopy(renderer, keypad, nullptr, &pad);
    // Each held key's button is copied from the same rectangle of the pressed picture over the
    // resting one. Keys without a button are passed over.
    for (int vk = 0; vk < 256; ++vk) {
      SDL_Rect r;
      if (!down[static_cast<size_t>(vk)] || !KeypadButtonRect(static_cast<uint8_t>(vk), &r)) continue;
      const SDL_Rect at{pad.x + r.x, pad.y + r.y, r.w, r.h};
      SDL_RenderCopy(renderer, keypadPressed, &r, &at);
    }
    SDL_RenderPresent(renderer);
    drawnDown = down;
    dirty = false;
    ++framesDrawn;
  }

  void PrintJournal() {
    const std::vector<std::string>& lines = device->JournalLines();
    if (options.journal)
      for (size_t i = journalPrinted; i < lines.size(); ++i) *options.journal << lines[i] << "\n" << std::flush;
    // Moves on even without a journal stream, so the mark always matches the lines seen so far.
    journalPrinted = lines.size();
  }
};

SdlWindow::SdlWindow() : impl_(std::make_unique<Impl>()) {}
SdlWindow::~SdlWindow() = default;

bool SdlWindow::Open(Device& device, std::string* error, const SdlWindowOptions& options) {
  Impl& m = *impl_;
  if (!device.IsOn() || m.window) {
    *error = device.IsOn() ? "the window is open" : "the phone is off";
    return false;
  }
  if (options.zoom < SdlWindowOptions::kMinZoom || options.zoom > SdlWindowOptions::kMaxZoom) {
    *error = "the zoom is 1 to 4";
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *error = SDL_GetError();
    return false;
  }
  // From here on the destructor lets go of whatever was made, so the failures below simply return.
  m.videoStarted = true;
  m.device = &device;
  m.options = options;
  const DeviceProfile& p = device.Options().profile;
  m.screenWidth = p.screenWidth;
  m.screenHeight = p.screenHeight;
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool offscreen = driver && std::strcmp(driver, "offscreen") == 0;
  // Without a display, drawing in memory needs no graphics driver behind the window.
  if (offscreen) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  m.window = SDL_CreateWindow(m.Title().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, m.WindowWidth(),
                              m.WindowHeight(), 0);
  if (m.window) {
    if (SDL_Surface* icon = MakeWindowIcon()) {
      SDL_SetWindowIcon(m.window, icon);
      SDL_FreeSurface(icon);
    }
    m.renderer = SDL_CreateRenderer(m.window, -1, offscreen ? SDL_RENDERER_SOFTWARE : 0);
  }
  // A second try, in software, when the first renderer could not be made.
  if (m.window && !m.renderer) m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE);
  if (m.renderer) {
    m.keypad = PictureTexture(m.renderer, KeypadPicture(false), kKeypadWidth, kKeypadHeight);
    m.keypadPressed = PictureTexture(m.renderer, KeypadPicture(true), kKeypadWidth, kKeypadHeight);
  }
  // The order matters: MakeScreen needs the renderer, and the earlier tests stop the chain without
  // one.
  if (!m.renderer || !m.keypad || !m.keypadPressed || !m.MakeScreen()) {
    *error = SDL_GetError();
    return false;
  }
  // Lines written before the window opened are printed too, and the first picture is drawn without
  // waiting for a Frame.
  m.journalPrinted = 0;
  m.PrintJournal();
  m.Draw();
  return true;
}

bool SdlWindow::Frame(uint32_t ms) {
  Impl& m = *impl_;
  if (!m.screen) return false;
  // Events come before the phone runs, so a key pressed now already acts within this frame's time.
  if (!m.TakeEvents()) return false;
  if (m.device->IsOn())
    m.device->RunFor(ms);
  else
    SDL_Delay(ms);  // nothing runs while the phone is off
  // This also drops keys pressed while the phone is off, so Draw does not show them as held.
  if (!m.device->IsOn()) m.ForgetHeldKeys();  // it switched itself off
  m.PrintJournal();
  m.Draw();
  return true;
}

// Ends when the window is closed, or at once if Open has not succeeded.
void SdlWindow::Run() {
  while (Frame()) {
  }
}

// Coordinates are pixels of the renderer's output, from the top left. *rgb is written only on
// success, without the alpha byte.
bool SdlWindow::ReadPixel(int x, int y, uint32_t* rgb) {
  Impl& m = *impl_;
  if (!m.renderer) return false;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(m.renderer, &w, &h);
  if (x < 0 || y < 0 || x >= w || y >= h) return false;
  const SDL_Rect r{x, y, 1, 1};
  uint32_t pixel = 0;
  if (SDL_RenderReadPixels(m.renderer, &r, SDL_PIXELFORMAT_ARGB8888, &pixel, 4) != 0) return false;
  *rgb = pixel & 0xFFFFFFu;
  return true;
}

int SdlWindow::Zoom() const { return impl_->options.zoom; }
std::string SdlWindow::Title() const { return impl_->window ? SDL_GetWindowTitle(impl_->window) : ""; }
uint64_t SdlWindow::FramesDrawn() const { return impl_->framesDrawn; }

}  // namespace kel::sim
