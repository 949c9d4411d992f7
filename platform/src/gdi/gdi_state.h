// The drawing layer of a phone that is on: its tables of DCs, objects, icons and pictures, the
// stock objects, the system colours, the fonts and the cursor. The device holds one.
//
// Handles of every table come from one counter and are never reused, so a stale or foreign
// handle finds nothing. What a process creates is released when it ends, as on the phone; what
// the host (tests, the simulator) creates lives until the phone is switched off.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include <plat/gdi.h>

namespace kel {

struct DeviceCore;
struct GdiObject;
struct DeviceContext;
struct Icon;
struct KitImage;
class FontCache;
class DecodedPictures;

class Gdi {
 public:
  explicit Gdi(DeviceCore& core);
  ~Gdi();
  Gdi(const Gdi&) = delete;
  Gdi& operator=(const Gdi&) = delete;

  // A new handle value, or 0 when the counter is spent.
  uint32_t NewId();
  // The process that makes a call (0 for the host), the owner of what it creates.
  DWORD CallerId() const;
  // Frees the DCs, objects, icons and pictures of a process that ended.
  void ReleaseProcess(DWORD processId);

  DeviceCore& core;
  // Declared before the tables, so that what they hold goes first.
  std::unique_ptr<FontCache> fonts;
  std::unique_ptr<DecodedPictures> decoded;  // pictures found again by their bytes
  std::unordered_map<uint32_t, std::shared_ptr<GdiObject>> objects;
  std::unordered_map<uint32_t, std::unique_ptr<DeviceContext>> dcs;
  std::unordered_map<uint32_t, std::shared_ptr<Icon>> icons;
  std::unordered_map<uint32_t, std::unique_ptr<KitImage>> images;

  std::array<HGDIOBJ, DEFAULT_GUI_FONT + 1> stock{};  // by GetStockObject index
  HBITMAP stockBitmap;  // the 1 x 1 bitmap of a new memory DC
  std::array<COLORREF, C_SYS_COLOR_TYPES> sysColors{};
  std::array<HBRUSH, C_SYS_COLOR_TYPES> sysBrushes{};

  bool displayOff = false;             // the screen's power, as ExtEscape set it

  HCURSOR arrowCursor;
  HCURSOR waitCursor;
  HCURSOR cursor;                      // what SetCursor set
  std::shared_ptr<Icon> cursorIcon;    // kept while set, even if its handle is destroyed

 private:
  uint32_t next_;
};

// The drawing layer of the phone that is on, or null.
Gdi* GdiPtr();

}  // namespace kel
