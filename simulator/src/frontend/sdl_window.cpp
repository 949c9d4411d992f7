/*
 * Shows a simulated phone in a desktop window, its screen scaled up on the left and a clickable
 * keypad on the right, and feeds host input back to it. Open builds the SDL objects once for a
 * phone that is on. After that each Frame takes the waiting events, runs the phone for some
 * milliseconds and redraws, so a key press can already show in the same frame. Keyboard and mouse
 * both go through Impl::Key, whose table of held keys filters repeated presses and also lights the
 * buttons in Draw.
 */
#include <kel/sim/sdl_window.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <map>

#include <kel/keypad.h>
#include <kel/screen.h>

#include "frontend/keypad_font.h"

namespace kel::sim {

namespace {

// Sizes are in window pixels. Three columns take 3 * (84 + 8) - 8 = 268 across, and the nine rows
// of kKeypad take 9 * (36 + 8) - 8 = 388 down.
constexpr int kButtonWidth = 84;
constexpr int kButtonHeight = 36;
constexpr int kButtonGap = 8;
constexpr int kColumns = 3;

// The vk is what the phone receives and also the index into Impl::down, so no two buttons share
// one; otherwise both would light together.
struct Button {
  const char* label;
  uint8_t vk;
};

// The keypad, row by row, three to a row.
constexpr Button kKeypad[][kColumns] = {
    {{"L SOFT", 0x70}, {"^", 0x26}, {"R SOFT", 0x71}},
    {{"<", 0x25}, {"OK", 0x0D}, {">", 0x27}},
    {{"TALK", 0x72}, {"v", 0x28}, {"END", 0x73}},
    {{"HOME", 0x5B}, {"BACK", 0x1B}, {"LOCK", 0xC6}},
    {{"1", '1'}, {"2 ABC", '2'}, {"3 DEF", '3'}},
    {{"4 GHI", '4'}, {"5 JKL", '5'}, {"6 MNO", '6'}},
    {{"7 PQRS", '7'}, {"8 TUV", '8'}, {"9 WXYZ", '9'}},
    {{"*", 0x77}, {"0", '0'}, {"#", 0x78}},
    {{"VOL+", 0x75}, {"VOL-", 0x76}, {"REC", 0x79}},
};
constexpr int kRows = static_cast<int>(std::size(kKeypad));

// The phone key of a host key; 0 for none.
uint8_t PhoneKey(const SDL_Keysym& k) {
  // Shift matters for keys whose symbol SDL reports unshifted: Shift+8 arrives as SDLK_8 but means
  // the phone's star key.
  const bool shift = (k.mod & KMOD_SHIFT) != 0;
  switch (k.sym) {
    case SDLK_F1: return 0x70;
    case SDLK_F2: return 0x71;
    case SDLK_F3: return 0x72;
    case SDLK_UP: return 0x26;
    case SDLK_DOWN: return 0x28;
    case SDLK_LEFT: return 0x25;
    case SDLK_RIGHT: return 0x27;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 0x0D;
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE: return 0x1B;
    case SDLK_HOME: return 0x5B;
    case SDLK_END: return 0x73;
    case SDLK_ASTERISK:
    case SDLK_KP_MULTIPLY: return 0x77;
    case SDLK_HASH: return 0x78;
    case SDLK_PLUS:
    case SDLK_KP_PLUS: return 0x75;
    case SDLK_EQUALS: return shift ? 0x75 : 0;
    case SDLK_MINUS:
    case SDLK_KP_MINUS: return 0x76;
    case SDLK_l: return 0xC6;
    case SDLK_8: return shift ? 0x77 : '8';
    case SDLK_3: return shift ? 0x78 : '3';
    default: break;
  }
  // 8 and 3 have already returned above. The keypad digits need their own range because SDL
  // numbers KP_1 to KP_9 in a row with KP_0 after them: KP_5 gives '1' + 4 = '5'.
  if (k.sym >= SDLK_0 && k.sym <= SDLK_9) return static_cast<uint8_t>('0' + (k.sym - SDLK_0));
  if (k.sym >= SDLK_KP_1 && k.sym <= SDLK_KP_9) return static_cast<uint8_t>('1' + (k.sym - SDLK_KP_1));
  if (k.sym == SDLK_KP_0) return '0';
  return 0;
}

// The casts keep the low byte of each shift, so 0x6C9CE0 becomes red 6C, green 9C and blue E0,
// fully opaque.
void Colour(SDL_Renderer* r, uint32_t rgb) {
  SDL_SetRenderDrawColor(r, static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 255);
}

// A label centred in a box, each font pixel drawn as a 2 x 2 square.
void Label(SDL_Renderer* r, const char* text, const SDL_Rect& box) {
  constexpr int kDot = 2, kAdvance = 6 * kDot;
  // The last character has no gap after it, hence the - kDot. "OK" is 2 * 12 - 2 = 22 wide and
  // starts 31 pixels into an 84 pixel button; a six-character label is 70 wide and still fits.
  const int width = static_cast<int>(std::strlen(text)) * kAdvance - kDot;
  int x = box.x + (box.w - width) / 2;
  const int y = box.y + (box.h - 7 * kDot) / 2;
  for (const char* c = text; *c; ++c, x += kAdvance) {
    const uint8_t* rows = KeypadGlyph(*c);
    // A character without a glyph draws nothing, but the loop still advances x, so it leaves a
    // blank cell.
    if (!rows) continue;
    for (int row = 0; row < 7; ++row)
      for (int col = 0; col < 5; ++col)
        if (rows[row] & (0x10 >> col)) {
          SDL_Rect dot{x + col * kDot, y + row * kDot, kDot, kDot};
          SDL_RenderFillRect(r, &dot);
        }
  }
}

}  // namespace

bool DisplayAvailable() {
  // Without a display server to ask, SDL's probing only prints complaints.
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  // A variable that is set but empty counts as unset.
  if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) return false;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const char* used = SDL_GetCurrentVideoDriver();
  // These two drivers start without a display, so a successful start alone proves nothing. The
  // name has to be compared before SDL_QuitSubSystem, which ends the driver it belongs to.
  const bool real = used && std::strcmp(used, "offscreen") != 0 && std::strcmp(used, "dummy") != 0;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return real;
}

struct SdlWindow::Impl {
  Device* device = nullptr;
  // Set once Open has started SDL video, so the destructor gives back only what was taken; SDL
  // counts these starts.
  bool videoStarted = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* screen = nullptr;
  int screenWidth = 0, screenHeight = 0;
  // Indexed by phone key code; the 256 entries cover every uint8_t, so no bounds check is needed.
  std::array<bool, 256> down{};
  std::map<SDL_Scancode, uint8_t> keyboardKeys;  // what each held host key pressed
  uint8_t mouseKey = 0;

  // The phone may be gone already: only SDL's things are let go.
  ~Impl() {
    // Children go before their owners: the texture belongs to the renderer and the renderer draws
    // to the window. Null checks let this also clean up after an Open that stopped halfway.
    if (screen) SDL_DestroyTexture(screen);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  int KeypadLeft() const { return 2 * kMargin + screenWidth * kScale; }
  // Each column counts a gap after itself, so the last one's is taken off before the right margin
  // is added.
  int WindowWidth() const { return KeypadLeft() + kColumns * (kButtonWidth + kButtonGap) - kButtonGap + kMargin; }
  int WindowHeight() const {
    return 2 * kMargin + std::max(screenHeight * kScale, kRows * (kButtonHeight + kButtonGap) - kButtonGap);
  }

  SDL_Rect ButtonRect(int row, int column) const {
    return SDL_Rect{KeypadLeft() + column * (kButtonWidth + kButtonGap), kMargin + row * (kButtonHeight + kButtonGap),
                    kButtonWidth, kButtonHeight};
  }

  // Gives 0 for a point in a gap or outside the keypad, which Key then ignores.
  uint8_t ButtonAt(int x, int y) const {
    for (int row = 0; row < kRows; ++row)
      for (int column = 0; column < kColumns; ++column) {
        const SDL_Rect r = ButtonRect(row, column);
        const SDL_Point p{x, y};
        if (SDL_PointInRect(&p, &r)) return kKeypad[row][column].vk;
      }
    return 0;
  }

  void Key(uint8_t vk, bool press) {
    // Only changes reach the phone. If the mouse holds OK and Return is pressed too, the second
    // press is dropped, the first release lets the key go, and the later release is dropped.
    if (!vk || down[vk] == press) return;
    down[vk] = press;
    (press ? PressKeyDown : PressKeyUp)(*device, vk);
  }

  // F5 turns the phone: the screen's picture and the window take the new size.
  void Rotate() {
    if (!RotateScreen(*device)) return;
    const DeviceProfile& p = device->Options().profile;
    // The new texture is made before the old one is destroyed, so a failure leaves a usable
    // texture. Draw leaves the picture out while the sizes differ.
    SDL_Texture* turned =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, p.screenWidth, p.screenHeight);
    if (!turned) return;
    SDL_DestroyTexture(screen);
    screen = turned;
    screenWidth = p.screenWidth;
    screenHeight = p.screenHeight;
    SDL_SetWindowSize(window, WindowWidth(), WindowHeight());
  }

  // False when the window was closed.
  bool TakeEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          return false;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_CLOSE) return false;
          break;
        case SDL_KEYDOWN:
          if (e.key.keysym.sym == SDLK_F5 && !e.key.repeat) {
            Rotate();
            break;
          }
          if (!e.key.repeat) {  // the phone's keypad repeats by itself
            const uint8_t vk = PhoneKey(e.key.keysym);
            // Stored by scancode so the release matches the press even if Shift changed in
            // between: Shift+8 presses 0x77, and letting go of Shift first must still release
            // 0x77, not '8'.
            if (vk) keyboardKeys[e.key.keysym.scancode] = vk;
            Key(vk, true);
          }
          break;
        case SDL_KEYUP:
          if (auto it = keyboardKeys.find(e.key.keysym.scancode); it != keyboardKeys.end()) {
            Key(it->second, false);
            keyboardKeys.erase(it);
          }
          break;
        case SDL_MOUSEBUTTONDOWN:
          // One mouse press at a time. The button stays remembered until release, so dragging the
          // pointer off it does not leave the key stuck.
          if (e.button.button == SDL_BUTTON_LEFT && !mouseKey) {
            mouseKey = ButtonAt(e.button.x, e.button.y);
            Key(mouseKey, true);
          }
          break;
        case SDL_MOUSEBUTTONUP:
          if (e.button.button == SDL_BUTTON_LEFT && mouseKey) {
            Key(mouseKey, false);
            mouseKey = 0;
          }
          break;
        default:
          break;
      }
    }
    return true;
  }

  void Draw() {
    Colour(renderer, 0x202428);
    SDL_RenderClear(renderer);
    const Surface& frame = Framebuffer(*device);
    // SDL_UpdateTexture with no rectangle reads a whole texture's worth of pixels, so a frame of
    // another size must not be passed to it.
    if (frame.width == screenWidth && frame.height == screenHeight) {
      // The framebuffer's pixels are 0xAARRGGBB words, as SDL's ARGB8888.
      SDL_UpdateTexture(screen, nullptr, frame.pixels.data(), frame.width * 4);
      const SDL_Rect to{kMargin, kMargin, screenWidth * kScale, screenHeight * kScale};
      SDL_RenderCopy(renderer, screen, nullptr, &to);
    }
    for (int row = 0; row < kRows; ++row)
      for (int column = 0; column < kColumns; ++column) {
        const Button& b = kKeypad[row][column];
        const SDL_Rect r = ButtonRect(row, column);
        Colour(renderer, down[b.vk] ? 0x6C9CE0 : 0x4A525C);
        SDL_RenderFillRect(renderer, &r);
        Colour(renderer, 0xFFFFFF);
        Label(renderer, b.label, r);
      }
    SDL_RenderPresent(renderer);
  }
};

SdlWindow::SdlWindow() : impl_(std::make_unique<Impl>()) {}
SdlWindow::~SdlWindow() = default;

bool SdlWindow::Open(Device& device, std::string* error) {
  Impl& m = *impl_;
  // A window is opened once per SdlWindow, and the phone must be on. Its profile sets the sizes
  // used below.
  if (!device.IsOn() || m.window) {
    *error = device.IsOn() ? "the window is open" : "the phone is off";
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *error = SDL_GetError();
    return false;
  }
  m.videoStarted = true;
  m.device = &device;
  const DeviceProfile& p = device.Options().profile;
  m.screenWidth = p.screenWidth;
  m.screenHeight = p.screenHeight;
  const int width = m.WindowWidth();
  const int height = m.WindowHeight();
  const std::string title = "Kelvane phone " + p.name;
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool offscreen = driver && std::strcmp(driver, "offscreen") == 0;
  // Without a display, drawing in memory needs no graphics driver behind the window.
  if (offscreen) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  m.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
  if (m.window) m.renderer = SDL_CreateRenderer(m.window, -1, offscreen ? SDL_RENDERER_SOFTWARE : 0);
  // If the default renderer cannot be made, software drawing is tried before giving up.
  if (m.window && !m.renderer) m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE);
  if (m.renderer)
    m.screen = SDL_CreateTexture(m.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, m.screenWidth,
                                 m.screenHeight);
  // Each step runs only if the one before it succeeded, so a null texture stands for a failure of
  // the window, the renderer or the texture.
  if (!m.screen) {
    *error = SDL_GetError();
    return false;
  }
  m.Draw();
  return true;
}

bool SdlWindow::Frame(uint32_t ms) {
  Impl& m = *impl_;
  // The texture test comes first because device is null until Open has set it. The Device must
  // outlive every call to Frame.
  if (!m.screen || !m.device->IsOn()) return false;
  if (!m.TakeEvents()) return false;
  m.device->RunFor(ms);
  m.Draw();
  return true;
}

void SdlWindow::Run() {
  while (Frame()) {
  }
}

// Coordinates are in the renderer's output, keypad and margins included, not the phone's screen.
// On failure *rgb is left alone; on success the alpha byte is dropped.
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

}  // namespace kel::sim
