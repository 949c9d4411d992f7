// The component runtime as far as the phone's programs use it: per-thread initialisation, the
// in-process classes the phone has, and BSTR texts.
#include <cstring>
#include <new>

#include "core/device_core.h"
#include "pim/contacts_objects.h"
#include <pimstore.h>
#include <plat/kernel.h>

using namespace kel;

// Counts per thread: the first call gives S_OK and later ones S_FALSE. Both raise the count and
// need a matching CoUninitialize.
HRESULT CoInitializeEx(LPVOID reserved, DWORD coInit) {
  if (reserved) return E_INVALIDARG;
  if (coInit != COINIT_MULTITHREADED && coInit != COINIT_APARTMENTTHREADED) return E_INVALIDARG;
  int& count = Core().comInits[GetCurrentThreadId()];
  return count++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() {
  auto& inits = Core().comInits;
  auto it = inits.find(GetCurrentThreadId());
  if (it == inits.end()) return;
  // The entry goes with the last count because CoCreateInstance tests only whether one exists.
  if (--it->second <= 0) inits.erase(it);
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, LPVOID* object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!Core().comInits.contains(GetCurrentThreadId())) return CO_E_NOTINITIALIZED;
  if (outer) return CLASS_E_NOAGGREGATION;
  if (!(context & CLSCTX_INPROC_SERVER) || !(clsid == CLSID_Application)) return REGDB_E_CLASSNOTREG;
  IPOutlookApp* app = pim::NewOutlookApp();
  if (!app) return E_OUTOFMEMORY;
  HRESULT result = app->QueryInterface(iid, object);
  // Drops the creation reference. On success the count goes 1, 2, 1 and the caller holds the last
  // one; if the interface is refused it goes 1, 0 and the object is destroyed.
  app->Release();
  return result;
}

// The buffer comes from new[] and must be freed with SysFreeString. It holds no length prefix,
// only the terminating zero.
BSTR kel::pim::AllocText(std::u16string_view text) {
  BSTR copy = new (std::nothrow) WCHAR[text.size() + 1];
  if (!copy) return nullptr;
  std::memcpy(copy, text.data(), text.size() * sizeof(WCHAR));
  copy[text.size()] = 0;
  return copy;
}

BSTR SysAllocString(const WCHAR* text) {
  if (!text) return nullptr;
  return kel::pim::AllocText(std::u16string_view(text, std::char_traits<char16_t>::length(text)));
}

void SysFreeString(BSTR text) { delete[] text; }
