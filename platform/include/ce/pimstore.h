// The phone's contacts object model: an application object made through the component
// runtime, logged on to the contacts store, its default contacts folder, the folder's items and
// each contact's properties. Objects are reference counted; every interface a call hands out
// carries one reference, which the caller gives back with Release. Texts come as BSTR, which
// the caller frees with SysFreeString. An object stays usable until its last Release, also after
// Logoff (it then keeps what it read).
#pragma once

#include <windows.h>

// --- the object model --------------------------------------------------------------------------

// {05058F23-20BE-11D2-8F18-0000F87A4335}: the application object's class.
inline constexpr CLSID CLSID_Application = {0x05058F23, 0x20BE, 0x11D2, {0x8F, 0x18, 0x00, 0x00, 0xF8, 0x7A, 0x43, 0x35}};
// {05058F22-20BE-11D2-8F18-0000F87A4335}: the application object's interface.
inline constexpr IID IID_IPOutlookApp = {0x05058F22, 0x20BE, 0x11D2, {0x8F, 0x18, 0x00, 0x00, 0xF8, 0x7A, 0x43, 0x35}};
inline constexpr IID IID_IFolder = {0x05058F2E, 0x20BE, 0x11D2, {0x8F, 0x18, 0x00, 0x00, 0xF8, 0x7A, 0x43, 0x35}};
inline constexpr IID IID_IPOutlookItemCollection = {0x05058F21, 0x20BE, 0x11D2, {0x8F, 0x18, 0x00, 0x00, 0xF8, 0x7A, 0x43, 0x35}};
inline constexpr IID IID_IContact = {0x05058F25, 0x20BE, 0x11D2, {0x8F, 0x18, 0x00, 0x00, 0xF8, 0x7A, 0x43, 0x35}};

// The default folder of the contacts.
#define olFolderContacts 10

struct IContact : IUnknown {
  // The contact's object id, which GetItemFromOid finds it by.
  virtual HRESULT STDMETHODCALLTYPE get_Oid(LONG* oid) = 0;
  // Names: an absent property is an empty text. FileAs is the name the contact is filed under.
  virtual HRESULT STDMETHODCALLTYPE get_FirstName(BSTR* text) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_LastName(BSTR* text) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_FileAs(BSTR* text) = 0;
  // Telephone numbers, each an empty text when the contact has none of that kind.
  virtual HRESULT STDMETHODCALLTYPE get_MobileTelephoneNumber(BSTR* text) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_HomeTelephoneNumber(BSTR* text) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_BusinessTelephoneNumber(BSTR* text) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CarTelephoneNumber(BSTR* text) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_AssistantTelephoneNumber(BSTR* text) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Home2TelephoneNumber(BSTR* text) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Business2TelephoneNumber(BSTR* text) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_RadioTelephoneNumber(BSTR* text) = 0;
  // Shows the contact's card in the phone's contacts program ("poutlook.exe").
  virtual HRESULT STDMETHODCALLTYPE Display() = 0;

 protected:
  ~IContact() = default;
};

struct IPOutlookItemCollection : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_Count(int* count) = 0;
  // The item at position index, counted from 1; DISP_E_BADINDEX outside 1 to the count.
  virtual HRESULT STDMETHODCALLTYPE Item(int index, IContact** item) = 0;

 protected:
  ~IPOutlookItemCollection() = default;
};

struct IFolder : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_Items(IPOutlookItemCollection** items) = 0;

 protected:
  ~IFolder() = default;
};

struct IPOutlookApp : IUnknown {
  // Opens the store (the window is the owner of anything shown; 0 for none). The other calls
  // answer E_UNEXPECTED before it.
  virtual HRESULT STDMETHODCALLTYPE Logon(LONG hwnd) = 0;
  virtual HRESULT STDMETHODCALLTYPE Logoff() = 0;
  // olFolderContacts is the only folder of this phone; other ids give E_INVALIDARG.
  virtual HRESULT STDMETHODCALLTYPE GetDefaultFolder(int folder, IFolder** result) = 0;
  // The contact with that object id; E_INVALIDARG when there is none.
  virtual HRESULT STDMETHODCALLTYPE GetItemFromOid(LONG oid, IContact** item) = 0;

 protected:
  ~IPOutlookApp() = default;
};
