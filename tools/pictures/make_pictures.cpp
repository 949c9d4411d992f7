// make_pictures: draws every picture of the program, nothing taken from anywhere else.
//
//   make_pictures builtin OUT_DIR
//       The pictures built into Kelvane.exe (the build runs this and kel-rc embeds the results):
//       program.png (icon 105, 22 x 22), strip22.png (109), strip16.png (111), start20.png (112,
//       26 x 20), start26.png (113, 35 x 27), press22.png (114), press16.png (115) and status.png
//       (bitmap 131, the screen saver's status sprites).
//       The gadgets' pictures too: gadget_volume, gadget_keylock, gadget_profiles and
//       gadget_launcher (icons 132, 134, 135, 136 of Kelvane.exe), tockavel and quesivo (icon 102
//       of each gadget library) and quesivo_engines.png (64 x 16, the web search's bitmap 103).
//       The phone's own programs' icons too: phone_NAME.png (22 x 22, icon 100 of each program of
//       the handset, NAME its file name without ".exe").
//   make_pictures deploy SKIN_SOURCES DEPLOY_DIR
//       What the package installs as files beside the program: the skins (each skin file turned
//       from its readable UTF-8 source in SKIN_SOURCES/<skin>/<size>.skin.txt into the UTF-16LE
//       file the phone reads, with the skin's pictures) and the alternative icon set. Its output
//       is kept in the repository; after changing a picture or a skin source, run from the
//       repository's top folder:
//           <build>/bin/make_pictures deploy tools/pictures/skins deploy
//   make_pictures example EXAMPLES_DIR
//       The pictures of the examples for authors, kept in the repository: the example gadget's
//       icon (gadget/tally.png, 22 x 22) and the example skin's pictures (skin/Dusk/*.png):
//           <build>/bin/make_pictures example examples
//   make_pictures sheet OUT_PNG
//       A contact sheet, four times enlarged, for review: both icon sets at both sizes, the
//       press indicator, the Start button pictures, the program icon and the phone's programs'
//       icons.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gadget_pictures.h"
#include "icons.h"
#include "phone_icons.h"
#include "skins.h"
#include "status.h"

namespace fs = std::filesystem;
using namespace pictures;

namespace {

bool Write(const Canvas& canvas, const fs::path& path) {
  if (WritePng(canvas, path.string())) return true;
  std::fprintf(stderr, "make_pictures: cannot write %s\n", path.string().c_str());
  return false;
}

int Builtin(const fs::path& out) {
  std::error_code ec;
  fs::create_directories(out, ec);
  IconStyle style = DefaultStyle();
  Canvas program(22, 22);
  DrawLogoBadge(program, 0, 0, 22, 22, style);
  bool ok = Write(program, out / "program.png") && Write(IconStrip(22, style), out / "strip22.png") &&
            Write(IconStrip(16, style), out / "strip16.png") && Write(StartPicture(26, 20), out / "start20.png") &&
            Write(StartPicture(35, 27), out / "start26.png") && Write(PressStrip(22), out / "press22.png") &&
            Write(PressStrip(16), out / "press16.png") && Write(StatusSprites(), out / "status.png");
  ok = ok && Write(VolumeIcon(), out / "gadget_volume.png") && Write(KeylockIcon(), out / "gadget_keylock.png") &&
       Write(ProfilesIcon(), out / "gadget_profiles.png") && Write(LauncherIcon(), out / "gadget_launcher.png") &&
       Write(ClockIcon(), out / "tockavel.png") && Write(SearchIcon(), out / "quesivo.png") &&
       Write(EngineStrip(), out / "quesivo_engines.png");
  for (const auto& [name, icon] : PhoneProgramIcons(22)) ok = Write(icon, out / ("phone_" + name + ".png")) && ok;
  return ok ? 0 : 1;
}

// UTF-8 text to UTF-16LE bytes (the skin sources hold plain ASCII and a few accented letters).
bool Utf16Le(const std::string& text, std::string* out) {
  for (size_t i = 0; i < text.size();) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    int n = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : -1;
    if (n < 0 || i + static_cast<size_t>(n) >= text.size()) return false;
    unsigned cp = n == 0 ? b : n == 1 ? (b & 0x1F) : (b & 0x0F);
    for (int k = 1; k <= n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + static_cast<size_t>(k)]) & 0x3F);
    out->push_back(static_cast<char>(cp & 0xFF));
    out->push_back(static_cast<char>(cp >> 8));
    i += static_cast<size_t>(n) + 1;
  }
  return true;
}

int Deploy(const fs::path& sources, const fs::path& deploy) {
  std::error_code ec;
  bool ok = true;
  for (const SkinPictures& skin : Skins()) {
    fs::path folder = deploy / "skins" / skin.name;
    fs::create_directories(folder, ec);
    for (const auto& [file, canvas] : skin.pictures) ok = Write(canvas, folder / file) && ok;
    for (const char* size : {"176x220", "240x320", "320x240"}) {
      std::ifstream in(sources / skin.name / (std::string(size) + ".skin.txt"), std::ios::binary);
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), wide;
      if (!in.good() && !in.eof()) ok = false;
      if (text.empty() || !Utf16Le(text, &wide)) {
        std::fprintf(stderr, "make_pictures: bad skin source %s/%s\n", skin.name.c_str(), size);
        ok = false;
        continue;
      }
      std::ofstream(folder / (std::string(size) + ".skin"), std::ios::binary) << wide;
    }
  }
  fs::path icons = deploy / "icons" / "Slate";
  fs::create_directories(icons, ec);
  ok = Write(IconStrip(22, SlateStyle()), icons / "icon22.png") && ok;
  ok = Write(IconStrip(16, SlateStyle()), icons / "icon16.png") && ok;
  return ok ? 0 : 1;
}

int Examples(const fs::path& out) {
  std::error_code ec;
  const SkinPictures skin = ExampleSkin();
  const fs::path folder = out / "skin" / skin.name;
  fs::create_directories(folder, ec);
  fs::create_directories(out / "gadget", ec);
  bool ok = Write(TallyIcon(), out / "gadget" / "tally.png");
  for (const auto& [file, canvas] : skin.pictures) ok = Write(canvas, folder / file) && ok;
  return ok ? 0 : 1;
}

int Sheet(const fs::path& out) {
  const int zoom = 4, gap = 8;
  IconStyle style = DefaultStyle();
  Canvas program(22, 22);
  DrawLogoBadge(program, 0, 0, 22, 22, style);
  Canvas sheet(18 * 22 * zoom + 2 * gap, 2 * (22 + 16) * zoom + (22 + 27 + 22) * zoom + 8 * gap);
  sheet.Rect(0, 0, static_cast<float>(sheet.Width()), static_cast<float>(sheet.Height()), Hex(0xF4F4F4));
  int y = gap;
  for (const IconStyle& set : {style, SlateStyle()})
    for (int size : {22, 16}) {
      sheet.Draw(IconStrip(size, set).Zoomed(zoom), gap, y);
      y += size * zoom + gap;
    }
  // The other built-in pictures in one row: the press indicator at both sizes, the Start
  // button pictures and the program icon.
  for (const std::vector<Canvas>& row : {std::vector<Canvas>{PressStrip(22), PressStrip(16)},
                                          std::vector<Canvas>{StartPicture(26, 20), StartPicture(35, 27), program}}) {
    int x = gap, height = 0;
    for (const Canvas& c : row) {
      sheet.Draw(c.Zoomed(zoom), x, y);
      x += c.Width() * zoom + gap;
      height = std::max(height, c.Height() * zoom);
    }
    y += height + gap;
  }
  int x = gap;
  for (const auto& [name, icon] : PhoneProgramIcons(22)) {
    sheet.Draw(icon.Zoomed(zoom), x, y);
    x += icon.Width() * zoom;
  }
  return Write(sheet, out) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "builtin") == 0) return Builtin(argv[2]);
  if (argc == 4 && std::strcmp(argv[1], "deploy") == 0) return Deploy(argv[2], argv[3]);
  if (argc == 3 && std::strcmp(argv[1], "example") == 0) return Examples(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "sheet") == 0) return Sheet(argv[2]);
  std::fprintf(stderr, "usage: make_pictures builtin OUT_DIR | deploy SKIN_SOURCES DEPLOY_DIR | example EXAMPLES_DIR | sheet OUT_PNG\n");
  return 2;
}
