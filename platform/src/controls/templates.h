// Readers of the two templates that modules carry as resources (kel-rc writes both): dialog
// templates and menu-bar templates. Every field is checked against the bytes there are; a bad
// template is refused whole.
//
// A dialog template (type RT_DIALOG) is the platform's classic layout described in
// plat/controls.h (DLGTEMPLATE, three WORD-aligned fields, then DWORD-aligned items).
//
// A menu-bar template (type "MENUBAR") is a run of little-endian 16-bit words:
//   version    1
//   buttons    0 to 2 (left, then right)
//   per button:  command, flags (bit 0: the button opens a menu), text, [menu when bit 0]
//   text:        a length (at most 63 for a button, 259 for a menu entry), then that many
//                UTF-16 code units, no terminator
//   menu:        an entry count (at most 256), then per entry a kind and what it needs:
//                0 an item: id, text;  1 a separator;  2 a submenu: text, menu
// Submenus nest at most 8 deep.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <plat/controls.h>

namespace kel {

struct MenuItemTemplate {
  enum Kind : uint16_t { Item = 0, Separator = 1, Submenu = 2 };
  Kind kind = Item;
  UINT id = 0;
  std::u16string text;
  std::vector<MenuItemTemplate> items;  // a submenu's
};

struct BarButtonTemplate {
  UINT command = 0;
  std::u16string text;
  bool hasMenu = false;
  std::vector<MenuItemTemplate> menu;
};

struct BarTemplate {
  std::vector<BarButtonTemplate> buttons;
};

inline constexpr size_t kMaxButtonText = 63;

bool ParseMenuBar(const uint8_t* data, size_t size, BarTemplate* bar);

struct DialogItemTemplate {
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT dlu{};  // x, y, x + cx, y + cy in dialog units
  WORD id = 0;
  std::u16string className;
  std::u16string text;
  WORD textResource = 0;  // the text was an ordinal: a picture's resource id
  std::vector<uint8_t> creationData;
};

struct DialogTemplate {
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT dlu{};
  std::u16string className;  // empty: the phone's "Dialog"
  std::u16string caption;
  std::vector<DialogItemTemplate> items;
};

inline constexpr size_t kMaxTemplateBytes = 64 * 1024;
inline constexpr size_t kMaxDialogItems = 255;

bool ParseDialogTemplate(const uint8_t* data, size_t size, DialogTemplate* dialog);

}  // namespace kel
