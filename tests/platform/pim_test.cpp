// The contacts object model: the component runtime's rules for making the application object,
// logging on to the store the phone keeps in its registry, the folder's items in object id
// order, each contact's properties, and showing a contact in the contacts program.
#include <string>
#include <vector>

#include <kel/contacts.h>

#include "device_test.h"
#include <pimstore.h>
#include <windows.h>

namespace kel::test {
namespace {

// Drives the contacts objects through their COM interfaces against contacts written straight into
// the phone's registry. A test first stores its contacts with PutContact, then enters the phone,
// initialises COM, makes the application object and logs on. From there it goes through folder and
// item collection to a contact, or asks for one by id. Each interface pointer is released by the
// test, and each text handed out is freed by Take. The contacts program is replaced by a stub, so
// showing a contact can be checked by its start line in the journal.
class PimTest : public DeviceTest {
 protected:
  // The stub ends at once with code 0; it exists so that Display has a program to start.
  void Prepare(Device& device) override {
    device.RegisterProgram(kContactsProgram, [](HINSTANCE, LPWSTR) { return 0; });
  }
  // `name` is the name of the registry key, which serves as the object id, not the contact's name.
  // It is taken as it stands, so tests can also store keys that are no valid id. The function
  // enters the phone by itself, so tests call it before their own OnPhone block.
  void PutContact(const std::u16string& name, const std::vector<std::pair<const char16_t*, std::u16string>>& values) {
    OnPhone([&] {
      HKEY key;
      std::u16string path = std::u16string(kContactsKey) + u"\\" + name;
      ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
                ERROR_SUCCESS);
      // REG_SZ sizes are in bytes and include the terminating zero: "Ivan" takes (4 + 1) * 2 = 10.
      for (const auto& [value, text] : values)
        RegSetValueExW(key, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>((text.size() + 1) * 2));
      RegCloseKey(key);
    });
  }
};

// Copies the text and frees the BSTR, so the caller must not use it again. A null comes back as
// "<null>", which keeps it apart from an empty string; SysFreeString accepts null.
std::u16string Take(BSTR text) {
  std::u16string s = text ? text : u"<null>";
  SysFreeString(text);
  return s;
}

// On the phone: a logged-on application object, or null.
IPOutlookApp* LogOn() {
  // The thread must have called CoInitializeEx before, or making the object fails. The caller owns
  // the one reference returned; when Logon fails it is released here, so null leaves nothing to
  // clean up.
  IPOutlookApp* app = nullptr;
  if (FAILED(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp,
                              reinterpret_cast<LPVOID*>(&app))))
    return nullptr;
  if (FAILED(app->Logon(0))) {
    app->Release();
    return nullptr;
  }
  return app;
}

TEST_F(PimTest, TheApplicationObjectIsMadeOnlyByTheRulesOfTheRuntime) {
  OnPhone([] {
    IPOutlookApp* app = nullptr;
    void** out = reinterpret_cast<void**>(&app);
    EXPECT_EQ(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp, out),
              CO_E_NOTINITIALIZED);
    // The first call initialises the thread and the second only adds to the count, which S_FALSE
    // reports. Both must be balanced, hence the two CoUninitialize calls at the end. The call
    // refused with E_INVALIDARG adds nothing to that count.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
    EXPECT_EQ(CoInitializeEx(reinterpret_cast<LPVOID>(1), 0), E_INVALIDARG);
    // An interface id is no registered class, so this fails on the class. The next call names the
    // right class but an interface it does not offer.
    EXPECT_EQ(CoCreateInstance(IID_IFolder, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp, out), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IContact, out), E_NOINTERFACE);
    EXPECT_EQ(app, nullptr);
    IUnknown* outer = nullptr;
    // A working object is needed to pass as the outer one, so that the refusal below is about
    // aggregation and not about a bad pointer.
    ASSERT_EQ(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&outer)),
              S_OK);
    EXPECT_EQ(CoCreateInstance(CLSID_Application, outer, CLSCTX_INPROC_SERVER, IID_IPOutlookApp, out),
              CLASS_E_NOAGGREGATION);
    // QueryInterface adds a reference, so both pointers count on one object: it holds 2, drops to
    // 1 with app's release and to 0 with outer's.
    EXPECT_EQ(outer->QueryInterface(IID_IPOutlookApp, out), S_OK);
    EXPECT_EQ(app->Release(), 1u);
    EXPECT_EQ(outer->Release(), 0u);
    EXPECT_EQ(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp, nullptr), E_POINTER);
    CoUninitialize();
    CoUninitialize();
    // Uninitialised as often as initialised: the thread may not make objects any more.
    EXPECT_EQ(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp, out),
              CO_E_NOTINITIALIZED);
  });
}

TEST_F(PimTest, TheFolderListsTheContactsInObjectIdOrder) {
  // Stored out of order on purpose: as text "1010" sorts before "12", as numbers 12 comes first.
  // The key that is no number and the key 0 must both be skipped, which leaves two contacts.
  PutContact(u"1010", {{kContactFirstName, u"Ivan"}, {kContactLastName, u"Petrov"}, {kContactMobile, u"+7 916"}});
  PutContact(u"12", {{kContactFileAs, u"Quinn & Sons"}, {kContactBusiness, u"(555) 010"}});
  PutContact(u"not an id", {{kContactFirstName, u"Nobody"}});
  PutContact(u"0", {{kContactFirstName, u"Zero"}});
  OnPhone([] {
    ASSERT_EQ(CoInitializeEx(nullptr, 0), S_OK);
    IPOutlookApp* app = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp,
                               reinterpret_cast<LPVOID*>(&app)),
              S_OK);
    IFolder* folder = nullptr;
    EXPECT_EQ(app->GetDefaultFolder(olFolderContacts, &folder), E_UNEXPECTED) << "before Logon";
    ASSERT_EQ(app->Logon(0), S_OK);
    EXPECT_EQ(app->GetDefaultFolder(9, &folder), E_INVALIDARG);
    ASSERT_EQ(app->GetDefaultFolder(olFolderContacts, &folder), S_OK);
    IPOutlookItemCollection* items = nullptr;
    ASSERT_EQ(folder->get_Items(&items), S_OK);
    folder->Release();  // the items keep what they need
    int count = 0;
    ASSERT_EQ(items->get_Count(&count), S_OK);
    EXPECT_EQ(count, 2) << "only decimal ids from 1 up are contacts";
    IContact* contact = nullptr;
    // Items are numbered from 1, so with two contacts both 0 and 3 lie just outside the range.
    EXPECT_EQ(items->Item(0, &contact), DISP_E_BADINDEX);
    EXPECT_EQ(items->Item(3, &contact), DISP_E_BADINDEX);
    ASSERT_EQ(items->Item(1, &contact), S_OK);
    LONG oid = 0;
    BSTR text = nullptr;
    EXPECT_EQ(contact->get_Oid(&oid), S_OK);
    EXPECT_EQ(oid, 12);
    contact->get_FileAs(&text);
    EXPECT_EQ(Take(text), u"Quinn & Sons");
    contact->get_FirstName(&text);
    EXPECT_EQ(Take(text), u"") << "an absent property is empty";
    contact->Release();
    // Objects keep what they read: the second contact after Logoff and without the application.
    ASSERT_EQ(items->Item(2, &contact), S_OK);
    // Logging off and releasing the application and the items must not disturb the contact already
    // fetched, whose properties are read afterwards.
    EXPECT_EQ(app->Logoff(), S_OK);
    EXPECT_EQ(app->GetDefaultFolder(olFolderContacts, &folder), E_UNEXPECTED) << "after Logoff";
    app->Release();
    items->Release();
    contact->get_LastName(&text);
    EXPECT_EQ(Take(text), u"Petrov");
    contact->get_MobileTelephoneNumber(&text);
    EXPECT_EQ(Take(text), u"+7 916");
    EXPECT_EQ(contact->get_HomeTelephoneNumber(nullptr), E_POINTER);
    // Nothing else holds the contact, so this release is the last one.
    EXPECT_EQ(contact->Release(), 0u);
    CoUninitialize();
  });
}

TEST_F(PimTest, AContactIsFoundByItsIdAndShownInTheContactsProgram) {
  PutContact(u"1001", {{kContactFirstName, u"Lena"}, {kContactLastName, u"Anders"}});
  OnPhone([] {
    ASSERT_EQ(CoInitializeEx(nullptr, 0), S_OK);
    IPOutlookApp* app = LogOn();
    ASSERT_TRUE(app);
    IContact* contact = nullptr;
    // No contact has this id, and the lookup reports it as a bad argument. The stored id 1001 is
    // found next.
    EXPECT_EQ(app->GetItemFromOid(1002, &contact), E_INVALIDARG);
    ASSERT_EQ(app->GetItemFromOid(1001, &contact), S_OK);
    EXPECT_EQ(contact->Display(), S_OK);
    contact->Release();
    app->Logoff();
    app->Release();
    CoUninitialize();
  });
  // The id reaches the contacts program on its command line.
  EXPECT_TRUE(Phone().JournalContains("start \\Windows\\poutlook.exe contacts -show 1001"));
}

TEST_F(PimTest, ALongPropertyIsCutAndAnotherTypeIsEmpty) {
  // Besides: a name written in another case, a text without its terminator, a value of some
  // other program with a long name.
  PutContact(u"5", {{kContactLastName, std::u16string(1000, u'x')},
                    {u"mobiletelephonenumber", u"+46 70"},
                    {std::u16string(100, u'n').c_str(), u"other"}});
  // Adds to the stored contact what PutContact cannot write: a number where a text is expected,
  // and a text without its terminating zero.
  OnPhone([] {
    HKEY key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"System\\Contacts\\5", 0, KEY_WRITE, &key), ERROR_SUCCESS);
    DWORD number = 42;
    RegSetValueExW(key, kContactFirstName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4);
    // "555 12" has 6 characters, so 12 bytes leave out the terminating zero. The reader has to end
    // the text by the stored size.
    RegSetValueExW(key, kContactHome, 0, REG_SZ, reinterpret_cast<const BYTE*>(u"555 12"), 12);
    RegCloseKey(key);
    ASSERT_EQ(CoInitializeEx(nullptr, 0), S_OK);
    IPOutlookApp* app = LogOn();
    ASSERT_TRUE(app);
    IContact* contact = nullptr;
    ASSERT_EQ(app->GetItemFromOid(5, &contact), S_OK);
    BSTR text = nullptr;
    contact->get_LastName(&text);
    // Of the 1000 characters stored, the first 255 are kept.
    EXPECT_EQ(Take(text), std::u16string(255, u'x'));
    contact->get_FirstName(&text);
    // The DWORD 42 is not turned into text: a value of another type reads like an absent one.
    EXPECT_EQ(Take(text), u"");
    contact->get_MobileTelephoneNumber(&text);
    EXPECT_EQ(Take(text), u"+46 70") << "what follows a cut property";
    contact->get_HomeTelephoneNumber(&text);
    EXPECT_EQ(Take(text), u"555 12");
    contact->Release();
    app->Release();
    CoUninitialize();
  });
}

// No contact is stored here, so logging on and opening the folder must succeed without any contact
// keys.
TEST_F(PimTest, WithoutAStoreTheFolderIsEmpty) {
  OnPhone([] {
    ASSERT_EQ(CoInitializeEx(nullptr, 0), S_OK);
    IPOutlookApp* app = LogOn();
    ASSERT_TRUE(app);
    IFolder* folder = nullptr;
    IPOutlookItemCollection* items = nullptr;
    // Starts at -1, so the 0 checked below must have been written by get_Count.
    int count = -1;
    ASSERT_EQ(app->GetDefaultFolder(olFolderContacts, &folder), S_OK);
    ASSERT_EQ(folder->get_Items(&items), S_OK);
    EXPECT_EQ(items->get_Count(&count), S_OK);
    EXPECT_EQ(count, 0);
    items->Release();
    folder->Release();
    app->Release();
    CoUninitialize();
  });
}

}  // namespace
}  // namespace kel::test
