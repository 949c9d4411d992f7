// The phone's power controls: restarting and switching off. The call comes from a thread of the
// phone, which must not tear the phone down under itself: the device is asked, and does it in
// the host context once no thread can run (Device::RequestPower).
#include "core/device_core.h"
#include <aygshell.h>
#include <plat/kernel.h>

using namespace kel;

DWORD SetSystemPowerState(LPCWSTR, DWORD state, DWORD) {
  DeviceCore& core = Core();
  if (state == POWER_STATE_RESET) {
    core.device.RequestPower(Device::PowerRequest::Reboot);
  } else if (state == POWER_STATE_OFF) {
    core.device.RequestPower(Device::PowerRequest::Off);
  } else {
    return ERROR_INVALID_PARAMETER;
  }
  return ERROR_SUCCESS;
}

BOOL KernelIoControl(DWORD code, LPVOID, DWORD, LPVOID, DWORD, LPDWORD returned) {
  DeviceCore& core = Core();
  if (returned) *returned = 0;
  if (code != IOCTL_HAL_REBOOT) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  core.device.RequestPower(Device::PowerRequest::Reboot);
  return TRUE;
}

BOOL ExitWindowsEx(UINT flags, DWORD) {
  DeviceCore& core = Core();
  if (flags == EWX_REBOOT) {
    core.device.RequestPower(Device::PowerRequest::Reboot);
  } else if (flags == EWX_POWEROFF) {
    core.device.RequestPower(Device::PowerRequest::Off);
  } else {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}
