// shell32.exe: the phone's shell. One thread holds the status bar and the call keys' window and
// starts the home screen (home.exe); once they stand it installs the packages waiting for the
// boot and runs the StartUp folder, then serves them for good.
#include <algorithm>
#include <vector>

#include <kel/device.h>
#include <kel/sim/handset.h>

#include "handset/handset_internal.h"
#include "handset/installer.h"

namespace kel::sim {

namespace {

// Every file of \Windows\StartUp, shortcuts and programs alike, in name order.
void RunStartUpFolder() {
  static constexpr char16_t kFolder[] = u"\\Windows\\StartUp\\";
  std::vector<std::u16string> names;
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW(u"\\Windows\\StartUp\\*", &found);
  if (find == INVALID_HANDLE_VALUE || !find) return;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.emplace_back(found.cFileName);
  } while (FindNextFileW(find, &found));
  FindClose(find);
  std::sort(names.begin(), names.end(), [](const std::u16string& a, const std::u16string& b) {
    return _wcsicmp(a.c_str(), b.c_str()) < 0;
  });
  for (const std::u16string& name : names) ShellRun((kFolder + name).c_str(), nullptr);
}

// The packages waiting to be installed at this boot (the first boot's), one after the other, each
// by the package installer answering its questions itself, as nobody is there to. They go
// before the StartUp folder runs, so that what they put there runs at this boot too. A package
// is struck off the list only once its installation has ended, so that one a power cut
// interrupted is installed again at the next boot, after the installer took back what it left.
void RunBootInstalls() {
  RollBackInterruptedInstalls();
  HKEY key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kBootInstallsKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
  std::vector<std::pair<std::u16string, std::u16string>> waiting;  // value name, package path
  for (DWORD i = 0;; ++i) {
    WCHAR name[MAX_PATH], path[MAX_PATH] = {};
    DWORD nameSize = MAX_PATH, type = 0, size = sizeof(path) - sizeof(WCHAR);
    const LSTATUS r = RegEnumValueW(key, i, name, &nameSize, nullptr, &type, reinterpret_cast<LPBYTE>(path), &size);
    if (r == ERROR_NO_MORE_ITEMS) break;
    if (r == ERROR_SUCCESS && type == REG_SZ) waiting.emplace_back(name, path);
  }
  for (const auto& entry : waiting) {
    const std::u16string parameters = u"/yes \"" + entry.second + u"\"";
    SHELLEXECUTEINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.lpFile = kInstallerProgram;
    info.lpParameters = parameters.c_str();
    info.nShow = SW_SHOW;
    if (ShellExecuteEx(&info) && info.hProcess) {
      WaitForSingleObject(info.hProcess, INFINITE);
      CloseHandle(info.hProcess);
    }
    RegDeleteValueW(key, entry.first.c_str());
    RegFlushKey(key);
  }
  RegCloseKey(key);
}

// The home screen, which programs of the StartUp folder find in place.
void StartHomeScreen() {
  constexpr int kPolls = 500;
  constexpr DWORD kPollMs = 10;
  if (!ShellRun(kHomeProgram, nullptr)) return;
  for (int i = 0; i < kPolls && !FindWindowW(kHomeScreenClass, nullptr); ++i) Sleep(kPollMs);
}

}  // namespace

bool ShellRun(const WCHAR* file, const WCHAR* parameters) {
  SHELLEXECUTEINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SEE_MASK_FLAG_NO_UI;
  info.lpFile = file;
  info.lpParameters = parameters;
  info.nShow = SW_SHOW;
  return ShellExecuteEx(&info) != FALSE;
}

void JournalLine(const std::string& line) {
  if (Device* device = Device::Current()) device->Journal(line);
}

std::string Utf8(const WCHAR* text) { return text ? ToUtf8(text) : std::string(); }

int ShellMain(HINSTANCE instance, LPWSTR) {
  LockState lock;
  TrayState tray{instance, &lock};
  CallState call{instance};
  if (!CreateTray(instance, &tray) || !CreateCallProgress(instance, &call)) return 1;
  StartHomeScreen();
  RunBootInstalls();
  RunStartUpFolder();
  return RunMessages();
}

}  // namespace kel::sim
