// Basic types of the phone's API: integers, UTF-16 text, 32-bit handles, records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#define WINAPI
#define CALLBACK
#define APIENTRY
#define CONST const
#define FAR
#define NEAR
#define IN
#define OUT
#define OPTIONAL

// Exports of a module, found by name with GetProcAddressW: programs mark them as for the phone,
// extern "C" __declspec(dllexport); here that means default visibility. Any other __declspec
// does not compile.
#define __declspec(attribute) KEL_DECLSPEC_##attribute
#define KEL_DECLSPEC_dllexport __attribute__((visibility("default")))
#define KEL_EXPORT extern "C" __declspec(dllexport)

// BOOL is a signed 32-bit integer, so it can hold values other than 0 and 1; test it against zero,
// not against TRUE.
typedef int32_t BOOL;
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
// LONG stays at 32 bits even where the host's own long has 64, which keeps the records below at a
// fixed size.
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int16_t SHORT;
typedef uint16_t USHORT;
typedef int32_t INT;
typedef uint32_t UINT;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
typedef int32_t HRESULT;
typedef char CHAR;
// Text is char16_t rather than wchar_t, whose width differs between hosts, so literals need the u
// prefix that TEXT and _T add.
typedef char16_t WCHAR;
typedef WCHAR TCHAR;
typedef uint8_t BOOLEAN;
typedef void VOID;
typedef void* PVOID;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef BYTE* LPBYTE;
typedef DWORD* LPDWORD;
typedef LONG* PLONG;
typedef BOOL* LPBOOL;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef WCHAR* LPTSTR;
typedef const WCHAR* LPCTSTR;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef float FLOAT;
typedef DWORD COLORREF;

// Message parameters and window longs carry pointers, so they are as wide as a host pointer.
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t INT_PTR;
typedef uintptr_t DWORD_PTR;
typedef ULONG_PTR SIZE_T;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif
#ifndef NULL
#define NULL nullptr
#endif

#define TEXT(s) u##s
#define _T(s) u##s
#define MAX_PATH 260
#define INFINITE 0xFFFFFFFFu

// The number of elements of an array; a pointer does not compile.
template <class T, size_t N>
char (&KelArrayCount(T (&)[N]))[N];
#define ARRAYSIZE(a) (sizeof(KelArrayCount(a)))

#define LOWORD(l) ((WORD)((DWORD_PTR)(l) & 0xFFFF))
#define HIWORD(l) ((WORD)(((DWORD_PTR)(l) >> 16) & 0xFFFF))
#define LOBYTE(w) ((BYTE)((DWORD_PTR)(w) & 0xFF))
#define HIBYTE(w) ((BYTE)(((DWORD_PTR)(w) >> 8) & 0xFF))
#define MAKELONG(a, b) ((LONG)(((WORD)((DWORD_PTR)(a) & 0xFFFF)) | ((DWORD)((WORD)((DWORD_PTR)(b) & 0xFFFF))) << 16))
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#define MAKELRESULT(l, h) ((LRESULT)(DWORD)MAKELONG(l, h))
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(c) ((BYTE)(c))
#define GetGValue(c) ((BYTE)(((WORD)(c)) >> 8))
#define GetBValue(c) ((BYTE)((c) >> 16))

#define S_OK ((HRESULT)0)
#define S_FALSE ((HRESULT)1)
#define E_FAIL ((HRESULT)0x80004005)
#define E_INVALIDARG ((HRESULT)0x80070057)
#define E_OUTOFMEMORY ((HRESULT)0x8007000E)
#define E_NOTIMPL ((HRESULT)0x80004001)
#define E_NOINTERFACE ((HRESULT)0x80004002)
#define STRSAFE_E_INSUFFICIENT_BUFFER ((HRESULT)0x8007007A)
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)

struct KelTagHandle {};

// A handle is a 32-bit id into one of the platform's tables, never a host pointer, so records
// that hold handles keep the phone's byte layout. Each kind is its own type; a null handle is 0.
// It takes the casts that the phone's SDK code writes: every kind converts to HANDLE, and kinds
// of one family (every GDI object is an HGDIOBJ) to the family, implicitly; any other conversion,
// to and from another kind, an integer (WPARAM, LPARAM, UINT_PTR, ...) or a pointer (a thread's
// parameter), needs a cast.
template <class Tag>
struct KelHandle {
  uint32_t value = 0;

  constexpr KelHandle() = default;
  constexpr KelHandle(std::nullptr_t) {}
  template <class I, class = std::enable_if_t<std::is_integral_v<I> || std::is_enum_v<I>>>
  constexpr explicit KelHandle(I v) : value(static_cast<uint32_t>(v)) {}
  // A pointer that cannot hold a handle gives the null handle rather than somebody else's.
  explicit KelHandle(const void* p) {
    const uintptr_t v = reinterpret_cast<uintptr_t>(p);
    value = v <= UINT32_MAX ? static_cast<uint32_t>(v) : 0;
  }
  template <class OtherTag>
  constexpr explicit KelHandle(KelHandle<OtherTag> other) : value(other.value) {}
  template <class BaseTag, class = std::enable_if_t<(std::is_base_of_v<BaseTag, Tag> ||
                                                     std::is_same_v<BaseTag, KelTagHandle>) &&
                                                    !std::is_same_v<BaseTag, Tag>>>
  constexpr operator KelHandle<BaseTag>() const { return KelHandle<BaseTag>(value); }

  constexpr explicit operator bool() const { return value != 0; }
  template <class I, class = std::enable_if_t<std::is_integral_v<I>>>
  constexpr explicit operator I() const { return static_cast<I>(value); }
  template <class P>
  explicit operator P*() const { return reinterpret_cast<P*>(static_cast<uintptr_t>(value)); }

  // Being a friend with by-value parameters, this also compares an HBRUSH with an HGDIOBJ, by
  // converting the first to the family type.
  friend constexpr bool operator==(KelHandle a, KelHandle b) { return a.value == b.value; }
  friend constexpr bool operator==(KelHandle a, std::nullptr_t) { return a.value == 0; }
  // Orders by id alone, which lets handles serve as keys of sorted containers.
  friend constexpr bool operator<(KelHandle a, KelHandle b) { return a.value < b.value; }
};

struct KelTagWnd {};
struct KelTagDC {};
struct KelTagGdiObj {};
struct KelTagBitmap : KelTagGdiObj {};
struct KelTagBrush : KelTagGdiObj {};
struct KelTagPen : KelTagGdiObj {};
struct KelTagFont : KelTagGdiObj {};
struct KelTagRgn : KelTagGdiObj {};
struct KelTagPalette : KelTagGdiObj {};
struct KelTagIcon {};
struct KelTagMenu {};
struct KelTagKey {};
struct KelTagInstance {};
struct KelTagRsrc {};
struct KelTagGlobal {};
struct KelTagImageList {};

typedef KelHandle<KelTagHandle> HANDLE;
typedef KelHandle<KelTagWnd> HWND;
typedef KelHandle<KelTagDC> HDC;
typedef KelHandle<KelTagGdiObj> HGDIOBJ;
typedef KelHandle<KelTagBitmap> HBITMAP;
typedef KelHandle<KelTagBrush> HBRUSH;
typedef KelHandle<KelTagPen> HPEN;
typedef KelHandle<KelTagFont> HFONT;
typedef KelHandle<KelTagRgn> HRGN;
typedef KelHandle<KelTagPalette> HPALETTE;
typedef KelHandle<KelTagIcon> HICON;
typedef HICON HCURSOR;
typedef KelHandle<KelTagMenu> HMENU;
typedef KelHandle<KelTagKey> HKEY;
typedef KelHandle<KelTagInstance> HINSTANCE;
typedef HINSTANCE HMODULE;
typedef KelHandle<KelTagRsrc> HRSRC;
typedef KelHandle<KelTagGlobal> HGLOBAL;
typedef HGLOBAL HLOCAL;
typedef KelHandle<KelTagImageList> HIMAGELIST;
typedef HKEY* PHKEY;
typedef HANDLE* LPHANDLE;

#define INVALID_HANDLE_VALUE (HANDLE(0xFFFFFFFFu))

// A handle kind of a library's own, as the SDK's headers declare one.
#define DECLARE_HANDLE(name) \
  struct KelTag_##name {};   \
  typedef KelHandle<KelTag_##name> name

// An entry point found by name; cast it to its real type before calling.
typedef void (*FARPROC)();

struct POINT {
  LONG x;
  LONG y;
};
typedef POINT* LPPOINT;
struct SIZE {
  LONG cx;
  LONG cy;
};
typedef SIZE* LPSIZE;
struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;

struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;  // 0 = Sunday
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};
typedef SYSTEMTIME* LPSYSTEMTIME;

// 100-nanosecond intervals since 1601-01-01.
struct FILETIME {
  // Join the halves with shifts, high part first moved up by 32 bits; the record is only 4-byte
  // aligned, so its address may not suit a 64-bit integer.
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};
typedef FILETIME* LPFILETIME;

struct GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
};
typedef GUID IID;
typedef GUID CLSID;
typedef const GUID& REFIID;
typedef const GUID& REFCLSID;
inline bool operator==(const GUID& a, const GUID& b) {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i)
    if (a.Data4[i] != b.Data4[i]) return false;
  return true;
}

// A second data member or a virtual function in KelHandle would break this size and shift the
// fields of records that hold handles.
static_assert(sizeof(HWND) == 4 && sizeof(HKEY) == 4 && sizeof(HICON) == 4, "handles are 32-bit");
// Keeps it valid to copy handles, and records made of them, as raw bytes.
static_assert(std::is_trivially_copyable_v<HWND>);
