// Modules (programs and libraries) and the resources compiled into them.
#pragma once

#include <plat/types.h>

#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

// What the loader calls in a module: the program entry of a program, the attach and detach
// notice of a library. A module defines them as on the phone; these declarations export them.
extern "C" __declspec(dllexport) int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine,
                                                    int show);
extern "C" __declspec(dllexport) BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);
typedef int(WINAPI* KelWinMainProc)(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int show);
typedef BOOL(WINAPI* KelDllMainProc)(HINSTANCE instance, DWORD reason, LPVOID reserved);

HMODULE LoadLibraryW(LPCWSTR fileName);
BOOL FreeLibrary(HMODULE module);
// Null gives the calling process's own program module.
HMODULE GetModuleHandleW(LPCWSTR moduleName);
// Null gives the path of the calling process's own program; as on the phone, a process id in
// place of a module gives that process's program (a module of the same value wins). Returns the
// length copied; 0 for a process without a program file.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);

// --- resources -------------------------------------------------------------------------------

#define MAKEINTRESOURCEW(i) ((LPWSTR)(ULONG_PTR)((WORD)(i)))
#define MAKEINTRESOURCE MAKEINTRESOURCEW
#define IS_INTRESOURCE(p) ((((ULONG_PTR)(p)) >> 16) == 0)

#define RT_CURSOR MAKEINTRESOURCEW(1)
#define RT_BITMAP MAKEINTRESOURCEW(2)
#define RT_ICON MAKEINTRESOURCEW(3)
#define RT_MENU MAKEINTRESOURCEW(4)
#define RT_DIALOG MAKEINTRESOURCEW(5)
#define RT_STRING MAKEINTRESOURCEW(6)
#define RT_RCDATA MAKEINTRESOURCEW(10)
#define RT_GROUP_ICON MAKEINTRESOURCEW(14)

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
DWORD SizeofResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
// Copies string resource id into buffer (at most size - 1 code units); returns the length.
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int size);

// The table a module carries. The resource compiler writes it; the loader reads it through the
// module's exported KelModuleResources.
struct KelResource {
  uint32_t typeId;        // a numeric type, or 0 when typeName is set
  const WCHAR* typeName;  // a named type such as u"IMG"
  uint32_t id;            // a numeric name, or 0 when name is set
  const WCHAR* name;
  const uint8_t* data;
  uint32_t size;
};
struct KelResourceTable {
  uint32_t count;
  const KelResource* entries;
};
typedef const KelResourceTable*(WINAPI* KelModuleResourcesProc)();
