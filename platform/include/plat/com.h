// The component runtime as far as the phone's object models need it: initialising it per thread,
// making objects, the base interface and the runtime's texts.
#pragma once

#include <plat/types.h>

// --- the component runtime ---------------------------------------------------------------------

#define COINIT_MULTITHREADED 0x0
#define COINIT_APARTMENTTHREADED 0x2
#define CLSCTX_INPROC_SERVER 0x1

#define E_POINTER ((HRESULT)0x80004003)
#define E_UNEXPECTED ((HRESULT)0x8000FFFF)
#define CLASS_E_NOAGGREGATION ((HRESULT)0x80040110)
#define REGDB_E_CLASSNOTREG ((HRESULT)0x80040154)
#define CO_E_NOTINITIALIZED ((HRESULT)0x800401F0)
#define DISP_E_BADINDEX ((HRESULT)0x8002000B)

// Each thread initialises the runtime before it makes objects (S_OK the first time, S_FALSE
// when it already had) and uninitialises it as often.
HRESULT CoInitializeEx(LPVOID reserved, DWORD coInit);
void CoUninitialize();

// The methods of the component interfaces use the platform's calling convention.
#define STDMETHODCALLTYPE WINAPI

inline constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

struct IUnknown {
  virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) = 0;
  virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
  virtual ULONG STDMETHODCALLTYPE Release() = 0;

 protected:
  ~IUnknown() = default;
};

// Makes an object of a class for one of its interfaces: CO_E_NOTINITIALIZED on a thread that did
// not initialise the runtime, REGDB_E_CLASSNOTREG for a class the phone does not have,
// E_NOINTERFACE for an interface the class does not offer, CLASS_E_NOAGGREGATION with an outer
// object. Only in-process servers exist.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, LPVOID* object);

// --- texts -------------------------------------------------------------------------------------

typedef WCHAR* BSTR;
// A copy of text (null gives null); null when memory is short.
BSTR SysAllocString(const WCHAR* text);
void SysFreeString(BSTR text);
