// ShellExecuteEx: programs, shortcuts, shell commands and documents.
#include "core/device_core.h"
#include "shell/resolve.h"
#include <plat/kernel.h>
#include <plat/shell.h>

using namespace kel;

namespace {
constexpr intptr_t kErrorFileNotFound = 2;
constexpr intptr_t kErrorNoAssociation = 31;
}  // namespace

// Callers read the outcome from hInstApp as well: 42 after a start, otherwise the shell's error
// code.
BOOL ShellExecuteEx(LPSHELLEXECUTEINFO info) {
  if (!info || info->cbSize != sizeof(SHELLEXECUTEINFO) || !info->lpFile) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  info->hProcess = HANDLE();
  ShellTarget target;
  intptr_t error = 0;
  DeviceCore& core = Core();
  DWORD pid = 0;
  if (ResolveShellTarget(info->lpFile, info->lpParameters ? info->lpParameters : u"", &target, &error))
    pid = core.device.StartProcess(target.program, target.parameters);
  // A zero pid covers both a name that did not resolve and a program that did not start; the
  // latter reports "not found", since resolving leaves that code behind.
  if (!pid) {
    info->hInstApp = HINSTANCE(error ? error : kErrorFileNotFound);
    SetLastError(error == kErrorNoAssociation ? ERROR_NO_ASSOCIATION : ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  info->hInstApp = HINSTANCE(42);  // above 32: success
  if (info->fMask & SEE_MASK_NOCLOSEPROCESS) {
    // The handle is made only on request and is registered to the calling process, or to id 0 when
    // there is no current one.
    Process* caller = core.processes.Current();
    info->hProcess = core.handles.Add(std::make_shared<ProcessObject>(core.processes.Find(pid)), caller ? caller->id : 0);
  }
  return TRUE;
}
