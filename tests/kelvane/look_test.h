// Phones for the tests of the program's look: a chosen handset, its status bar standing in for the
// shell's, the program's folder with skins and icon sets from the repository, and the program's
// own pictures from Kelvane.exe.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <kel/sim/install.h>

#include "appearance/icon_set.h"
#include "appearance/skin.h"
#include "core/app_state.h"
#include "kelvane_test.h"
#include <windows.h>

namespace kel::test {

inline constexpr const char16_t* kProgramFolder = u"\\Program Files\\Kelvane";

// What a gradient's vertex makes of a colour: each channel times 255 in 16 bits, of which the
// high byte shows (so 255 shows as 254). Every gradient starts in this colour.
inline COLORREF Vertex(COLORREF c) {
  COLORREF out = 0;
  for (int shift = 0; shift <= 16; shift += 8) out |= ((((c >> shift) & 255) * 255) >> 8) << shift;
  return out;
}

class LookTest : public KelvaneTest {
 protected:
  explicit LookTest(std::string profile = "240x320") : profile_(std::move(profile)) {}
  void Configure(DeviceOptions& options) override { DeviceProfile::FromName(profile_, &options.profile); }

  // Copies a folder of the repository's deploy/ (e.g. "skins/Ember") into the program folder.
  void InstallDeployed(const std::string& folder) {
    std::filesystem::path from = std::filesystem::path(KEL_SOURCE_DIR) / "deploy" / folder;
    for (const auto& entry : std::filesystem::directory_iterator(from)) {
      std::u16string to = std::u16string(kProgramFolder) + u"\\" + ToUtf16(folder) + u"\\" +
                          ToUtf16(entry.path().filename().string());
      for (char16_t& c : to)
        if (c == u'/') c = u'\\';
      ASSERT_TRUE(sim::InstallFile(Phone(), entry.path(), to)) << entry.path();
    }
  }
  // Puts bytes at a phone path, creating its folders.
  void PutFile(const std::u16string& path, const std::string& bytes) {
    std::filesystem::path host = StateDir() / "upload.bin";
    { std::ofstream(host, std::ios::binary) << bytes; }
    ASSERT_TRUE(sim::InstallFile(Phone(), host, path));
  }
  void PutText(const std::u16string& path, const std::u16string& text) {
    PutFile(path, std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2));
  }
  // Installs Kelvane.exe so that ProgramResources can find its pictures.
  void InstallProgram() { ASSERT_TRUE(sim::InstallFile(Phone(), "Kelvane.exe", u"\\Program Files\\Kelvane\\Kelvane.exe")); }

  // On the phone: the program's state as start-up leaves it for the look, with the program's
  // resources when the program is installed, and a status bar of the handset's height at the top.
  static void SetUpLook(const char16_t* skin = u"", const char16_t* iconSet = u"") {
    AppState* app = GetAppState();
    wcscpy(app->programFolder, kProgramFolder);
    wcscpy(app->skinName, skin);
    wcscpy(app->iconSetName, iconSet);
    app->charset = DEFAULT_CHARSET;
    HMODULE program = LoadLibraryW(u"\\Program Files\\Kelvane\\Kelvane.exe");
    if (program) app->instance = program;
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"Tray";
    RegisterClassW(&wc);
    int barHeight = GetSystemMetrics(SM_CYSMICON) == 22 ? 26 : 20;
    CreateWindowExW(WS_EX_TOPMOST, u"Tray", u"Tray", WS_POPUP | WS_VISIBLE, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                    barHeight, HWND(), HMENU(), HINSTANCE(), nullptr);
    LoadIconSet();
  }
  // Releases what the look holds, as the program's exit does.
  static void TearDownLook() {
    FreeBarImage();
    FreeIconSet();
    FreeDigitPictures();
  }

 private:
  std::string profile_;
};

}  // namespace kel::test
