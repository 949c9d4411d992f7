// The launcher's speed on a phone with its shell and Kelvane installed, animations off: Home to
// the taskbar's finished frame, the Start menu opening, one Down in a folder of 20 files, and
// opening a folder of 200 files. Each iteration is the wall time of one key tap on the phone
// until it is idle again; the keys that put the phone back where it was are not timed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include <kel/screen.h>
#include <kel/sim/handset.h>
#include <kel/sim/install.h>

#include "core/messages.h"
#include "device_test.h"
#include <windows.h>

namespace {

using Clock = std::chrono::steady_clock;

// A phone on which Kelvane runs with its animations off and without the deskbar, its documents
// folder holding files files (none: the phone's own).
class LauncherPhone {
 public:
  explicit LauncherPhone(int files) {
    kel::DeviceOptions options;
    options.stateDir = dir_.Path();
    options.moduleDir = KEL_MODULE_DIR;
    phone_ = std::make_unique<kel::Device>(options);
    kel::sim::SetUpHandset(*phone_);
    ok_ = phone_->PowerOn();
    if (!ok_) return;
    phone_->RunUntilIdle();
    phone_->RunOnThread([files] {
      HKEY key;
      if (RegCreateKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\Orvenna\\Kelvane", 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                          nullptr) != ERROR_SUCCESS)
        return DWORD{1};
      // No animation, and no deskbar: Home opens the taskbar on the home screen too.
      DWORD off = 0;
      RegSetValueExW(key, u"animation", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&off), 4);
      RegSetValueExW(key, u"on_homescreen", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&off), 4);
      if (files) {
        const std::u16string folder = u"\\Bench";
        CreateDirectoryW(folder.c_str(), nullptr);
        for (int i = 0; i < files; ++i) {
          std::string digits = std::to_string(1000 + i);
          std::u16string path = folder + u"\\Document " + std::u16string(digits.begin(), digits.end()) + u".txt";
          HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, HANDLE());
          if (f != INVALID_HANDLE_VALUE) CloseHandle(f);
        }
        RegSetValueExW(key, u"my_documents", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                       static_cast<DWORD>(folder.size() * 2));
      }
      RegCloseKey(key);
      return DWORD{0};
    });
    // Kelvane reads its settings when it starts: start it again.
    HWND main = HWND();
    for (const kel::WindowInfo& w : kel::TopLevelWindows(*phone_))
      if (w.className == KEL_MAIN_CLASS && w.title.empty()) main = w.hwnd;
    ok_ = main && phone_->RunOnThread([main] { return DWORD(PostMessageW(main, WM_KEL_RESTART, 0, 0)); }) != 0;
    phone_->RunUntilIdle();
  }
  bool Ok() const { return ok_; }
  void Press(BYTE vk) { kel::sim::PressAndRelease(*phone_, vk); }
  // The wall time of one key press until the phone is idle. The key is only tapped (1 ms of
  // virtual time): what a held key costs is the program polling for its release every
  // millisecond, the finger's time rather than the program's.
  double Timed(BYTE vk) {
    auto start = Clock::now();
    kel::sim::PressAndRelease(*phone_, vk, 1);
    return std::chrono::duration<double>(Clock::now() - start).count();
  }
  bool Shows(const char16_t* title) {
    for (const kel::WindowInfo& w : kel::TopLevelWindows(*phone_))
      if (w.className == KEL_MAIN_CLASS && w.title == title && w.visible) return true;
    return false;
  }

 private:
  kel::test::TempDir dir_;
  std::unique_ptr<kel::Device> phone_;
  bool ok_ = false;
};

void BM_HomeToTaskbar(benchmark::State& state) {
  LauncherPhone phone(0);
  if (!phone.Ok()) state.SkipWithError("Kelvane does not run");
  for (auto _ : state) {
    double seconds = phone.Timed(VK_THOME);
    if (!phone.Shows(u"")) {
      state.SkipWithError("the taskbar did not open");
      break;
    }
    state.SetIterationTime(seconds);
    phone.Press(VK_THOME);  // closes it
  }
}
BENCHMARK(BM_HomeToTaskbar)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StartMenuOpens(benchmark::State& state) {
  LauncherPhone phone(0);
  phone.Press(VK_THOME);
  for (auto _ : state) {
    double seconds = phone.Timed(VK_TSOFT1);
    if (!phone.Shows(u"Menu")) {
      state.SkipWithError("the Start menu did not open");
      break;
    }
    state.SetIterationTime(seconds);
    phone.Press(VK_TBACK);  // back to the taskbar
  }
}
BENCHMARK(BM_StartMenuOpens)->UseManualTime()->Unit(benchmark::kMillisecond);

// The Start menu's right column, then My Documents (key 1).
void OpenDocuments(LauncherPhone& phone) {
  phone.Press(VK_THOME);
  phone.Press(VK_TSOFT1);
  phone.Press(VK_RIGHT);
}

void BM_DownInAFolderOf20(benchmark::State& state) {
  LauncherPhone phone(20);
  OpenDocuments(phone);
  phone.Press('1');
  for (auto _ : state) state.SetIterationTime(phone.Timed(VK_DOWN));
  if (!phone.Shows(u"Menu")) state.SkipWithError("the folder was not open");
}
BENCHMARK(BM_DownInAFolderOf20)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_OpenAFolderOf200(benchmark::State& state) {
  LauncherPhone phone(200);
  OpenDocuments(phone);
  for (auto _ : state) {
    double seconds = phone.Timed('1');
    state.SetIterationTime(seconds);
    phone.Press(VK_TBACK);  // up from the start folder: the Start menu again
  }
  if (!phone.Shows(u"Menu")) state.SkipWithError("the Start menu was not open");
}
BENCHMARK(BM_OpenAFolderOf200)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
