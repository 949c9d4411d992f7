// shell32.exe: the phone's shell. One thread holds the home screen, the status bar and the call
// keys' window; once they stand it runs the StartUp folder, then serves them for good.
#include <algorithm>
#include <vector>

#include <kel/device.h>

#include "handset/handset_internal.h"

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
  HomeState home;
  TrayState tray;
  CallState call;
  if (!CreateHomeScreen(instance, &home) || !CreateTray(instance, &tray) || !CreateCallProgress(instance, &call))
    return 1;
  RunStartUpFolder();
  MSG msg;
  while (GetMessageW(&msg, HWND(), 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}

}  // namespace kel::sim
