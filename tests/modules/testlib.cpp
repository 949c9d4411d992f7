// A library for the loader tests: it counts its attach and detach notices and exports two
// functions.
#include <windows.h>

namespace {
int g_attached = 0;
int g_detached = 0;
HINSTANCE g_self;
}  // namespace

KEL_EXPORT BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    ++g_attached;
    g_self = instance;
  }
  if (reason == DLL_PROCESS_DETACH) ++g_detached;
  return TRUE;
}

KEL_EXPORT int WINAPI TestAttachCount() { return g_attached * 100 + g_detached; }

// The library's own name for string 101, through its own module handle.
KEL_EXPORT int WINAPI TestOwnString(LPWSTR buffer, int size) { return LoadStringW(g_self, 101, buffer, size); }
