// The phone's own services: programs that run from boot with no window on the screen, each
// keeping one hidden window for the system's requests and some state in local memory.
#include <kel/device.h>

#include "handset/handset_internal.h"

namespace kel::sim {

namespace {

struct Service {
  const char16_t* path;
  const char16_t* windowClass;
  uint32_t stateBytes;
};

constexpr Service kServices[] = {
    {u"\\Windows\\services.exe", u"ServicesHost", 24 * 1024},
    {u"\\Windows\\connmgr.exe", u"ConnectionManager", 12 * 1024},
    {u"\\Windows\\srvtrust.exe", u"TrustService", 8 * 1024},
};

LRESULT CALLBACK ServiceProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // A service is never closed from outside; only its process's end removes it.
  if (message == WM_CLOSE) return 0;
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

int ServiceMain(const Service& service, HINSTANCE instance) {
  if (!RegisterProgramClass(instance, service.windowClass, ServiceProc)) return 1;
  HLOCAL state = LocalAlloc(LPTR, service.stateBytes);
  if (!CreateWindowExW(0, service.windowClass, service.windowClass, WS_POPUP, 0, 0, 0, 0, HWND(), HMENU(), instance,
                       nullptr)) {
    LocalFree(state);
    return 1;
  }
  MSG msg;
  while (GetMessageW(&msg, HWND(), 0, 0)) DispatchMessageW(&msg);
  LocalFree(state);
  return 0;
}

}  // namespace

void RegisterPhoneServices(Device& device) {
  for (const Service& service : kServices)
    device.RegisterProgram(service.path,
                           [&service](HINSTANCE instance, LPWSTR) { return ServiceMain(service, instance); });
}

void StartPhoneServices(Device& device) {
  for (const Service& service : kServices) device.StartProcess(service.path, u"");
}

}  // namespace kel::sim
