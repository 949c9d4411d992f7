// The phone's contacts object model: an application object made through the component
// runtime, logged on to the contacts store, its default contacts folder, the folder's items and
// each contact's properties. Objects are reference counted; every interface a call hands out
// carries one reference, which the caller gives back with Release. Texts come as BSTR, which
// the caller frees with SysFreeString. An object stays usable until its last Release, also after
// Logoff (it then keeps what it read).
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

struct IUnknown {
  virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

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

// --- the object model --------------------------------------------------------------------------

// {05058F23-20BE-11D2-8F18-0000F87A4335}: the application object's class.
inline constexpr CLSID CLSID_Application = {0x05058F23, 0x20BE, 0x11D2, {0x8F, 0x18, 0x00, 0x00, 0xF8, 0x7A, 0x43, 0x35}};
// {05058F22-20BE-11D2-8F18-0000F87A4335}: the application object's interface.
inline constexpr IID IID_IPOutlookApp = {0x05058F22, 0x20BE, 0x11D2, {0x8F, 0x18, 0x00, 0x00, 0xF8, 0x7A, 0x43, 0x35}};
inline constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IFolder = {0x05058F2E, 0x20BE, 0x11D2, {0x8F, 0x18, 0x00, 0x00, 0xF8, 0x7A, 0x43, 0x35}};
inline constexpr IID IID_IPOutlookItemCollection = {0x05058F21, 0x20BE, 0x11D2, {0x8F, 0x18, 0x00, 0x00, 0xF8, 0x7A, 0x43, 0x35}};
inline constexpr IID IID_IContact = {0x05058F25, 0x20BE, 0x11D2, {0x8F, 0x18, 0x00, 0x00, 0xF8, 0x7A, 0x43, 0x35}};

// The default folder of the contacts.
#define olFolderContacts 10

struct IContact : IUnknown {
  // The contact's object id, which GetItemFromOid finds it by.
  virtual HRESULT get_Oid(LONG* oid) = 0;
  // Names: an absent property is an empty text. FileAs is the name the contact is filed under.
  virtual HRESULT get_FirstName(BSTR* text) = 0;
  virtual HRESULT get_LastName(BSTR* text) = 0;
  virtual HRESULT get_FileAs(BSTR* text) = 0;
  // Telephone numbers, each an empty text when the contact has none of that kind.
  virtual HRESULT get_MobileTelephoneNumber(BSTR* text) = 0;
  virtual HRESULT get_HomeTelephoneNumber(BSTR* text) = 0;
  virtual HRESULT get_BusinessTelephoneNumber(BSTR* text) = 0;
  virtual HRESULT get_CarTelephoneNumber(BSTR* text) = 0;
  virtual HRESULT get_AssistantTelephoneNumber(BSTR* text) = 0;
  virtual HRESULT get_Home2TelephoneNumber(BSTR* text) = 0;
  virtual HRESULT get_Business2TelephoneNumber(BSTR* text) = 0;
  virtual HRESULT get_RadioTelephoneNumber(BSTR* text) = 0;
  // Shows the contact's card in the phone's contacts program ("poutlook.exe").
  virtual HRESULT Display() = 0;

 protected:
  ~IContact() = default;
};

struct IPOutlookItemCollection : IUnknown {
  virtual HRESULT get_Count(int* count) = 0;
  // The item at position index, counted from 1; DISP_E_BADINDEX outside 1 to the count.
  virtual HRESULT Item(int index, IContact** item) = 0;

 protected:
  ~IPOutlookItemCollection() = default;
};

struct IFolder : IUnknown {
  virtual HRESULT get_Items(IPOutlookItemCollection** items) = 0;

 protected:
  ~IFolder() = default;
};

struct IPOutlookApp : IUnknown {
  // Opens the store (the window is the owner of anything shown; 0 for none). The other calls
  // answer E_UNEXPECTED before it.
  virtual HRESULT Logon(LONG hwnd) = 0;
  virtual HRESULT Logoff() = 0;
  // olFolderContacts is the only folder of this phone; other ids give E_INVALIDARG.
  virtual HRESULT GetDefaultFolder(int folder, IFolder** result) = 0;
  // The contact with that object id; E_INVALIDARG when there is none.
  virtual HRESULT GetItemFromOid(LONG oid, IContact** item) = 0;

 protected:
  ~IPOutlookApp() = default;
};
