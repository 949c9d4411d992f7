// The contacts object model: the application object reads the store when it logs on and hands
// out a folder, its item collection and contacts over that one reading, which each object
// shares, so that an object outlives Logoff and its application.
#include "pim/contacts_objects.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include <kel/contacts.h>
#include <plat/registry.h>
#include <plat/shell.h>
#include <plat/text.h>

namespace kel::pim {

namespace {

// Indexes both kPropertyNames and ContactData::properties, so a new property goes at the same
// place in the enum and in the name table, before kCount.
enum Property { kFirst, kLast, kFileAs, kMobile, kHome, kBusiness, kCar, kAssistant, kHome2, kBusiness2, kRadio, kCount };
constexpr const char16_t* kPropertyNames[kCount] = {
    kContactFirstName, kContactLastName, kContactFileAs,    kContactMobile,    kContactHome,  kContactBusiness,
    kContactCar,       kContactAssistant, kContactHome2,    kContactBusiness2, kContactRadio,
};
// A property longer than this is cut, and one stored larger than kMaxPropertyBytes is taken as
// absent: no stored value makes the reader allocate without bound.
constexpr size_t kMaxPropertyChars = 255;
constexpr DWORD kMaxPropertyBytes = 64 * 1024;

// The store as one logon read it: for each contact its object id and where each of its properties
// lies in one text of them all, so that thousands of contacts are not thousands of eleven strings.
struct ContactData {
  LONG oid = 0;
  size_t start = 0;                // where its properties begin
  uint16_t offset[kCount] = {};    // each property's place after start
  uint8_t length[kCount] = {};     // and its length
};
static_assert(kMaxPropertyChars <= UINT8_MAX && kMaxPropertyChars * kCount <= UINT16_MAX,
              "a property's place and length fit their fields");
struct StoreData {
  std::vector<ContactData> contacts;
  std::u16string texts;
  std::u16string_view Property(const ContactData& contact, int p) const {
    return std::u16string_view(texts).substr(contact.start + contact.offset[p], contact.length[p]);
  }
};
using Store = std::shared_ptr<const StoreData>;

std::u16string ReadProperty(HKEY key, const char16_t* name) {
  DWORD type = 0, size = 0;
  // The first call asks for type and size alone, so that a wrong type or an excessive size is
  // refused before a buffer is made.
  if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ ||
      size > kMaxPropertyBytes)
    return {};
  // The extra zero element ends a text stored without a terminator, and makes room for an odd
  // size: 5 bytes get 3 characters, which is 6 bytes.
  std::vector<WCHAR> text(size / sizeof(WCHAR) + 1, 0);
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(text.data()), &size) != ERROR_SUCCESS)
    return {};
  std::u16string value(text.data());  // up to the first zero
  if (value.size() > kMaxPropertyChars) value.resize(kMaxPropertyChars);
  return value;
}

// The properties a contact's key holds, in one pass over its values (a key holds a few of the
// eleven), onto the end of the store's text. A value too large for the pass is read on its own,
// by the rules of ReadProperty.
void ReadProperties(HKEY key, StoreData* store, ContactData* contact) {
  contact->start = store->texts.size();
  const auto keep = [&](int p, std::u16string_view value) {
    contact->offset[p] = static_cast<uint16_t>(store->texts.size() - contact->start);
    contact->length[p] = static_cast<uint8_t>(value.size());
    store->texts += value;
  };
  WCHAR name[64];
  WCHAR text[kMaxPropertyChars + 1];
  for (DWORD i = 0;; ++i) {
    DWORD nameSize = static_cast<DWORD>(std::size(name)), type = 0, size = sizeof(text);
    LSTATUS r = RegEnumValueW(key, i, name, &nameSize, nullptr, &type, reinterpret_cast<LPBYTE>(text), &size);
    if (r == ERROR_MORE_DATA) {  // the data did not fit: the name alone
      nameSize = static_cast<DWORD>(std::size(name));
      r = RegEnumValueW(key, i, name, &nameSize, nullptr, &type, nullptr, nullptr);
      size = 0;
      if (r == ERROR_SUCCESS) r = ERROR_MORE_DATA;
    }
    if (r != ERROR_SUCCESS && r != ERROR_MORE_DATA) {
      if (r == ERROR_NO_MORE_ITEMS) return;
      continue;  // a name longer than any property's
    }
    int p = 0;
    while (p < kCount && _wcsicmp(name, kPropertyNames[p]) != 0) ++p;
    if (p == kCount) continue;
    if (r == ERROR_MORE_DATA) {
      keep(p, ReadProperty(key, kPropertyNames[p]));
    } else if (type == REG_SZ) {
      std::u16string_view value(text, size / sizeof(WCHAR));
      keep(p, value.substr(0, std::min(value.find(u'\0'), kMaxPropertyChars)));  // up to the first zero
    }
  }
}

// A subkey name that is a decimal object id from 1 up; 0 for any other name.
LONG ObjectId(const std::u16string& name) {
  // Nine digits at most keep the sum below inside a LONG: 999999999 fits, while ten digits might
  // not.
  if (name.empty() || name.size() > 9) return 0;
  LONG oid = 0;
  for (char16_t c : name) {
    if (c < u'0' || c > u'9') return 0;
    oid = oid * 10 + (c - u'0');
  }
  return oid;
}

Store ReadStore() {
  auto store = std::make_shared<StoreData>();
  std::vector<ContactData>& contacts = store->contacts;
  HKEY root;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kContactsKey, 0, KEY_READ, &root) != ERROR_SUCCESS) return store;
  WCHAR name[MAX_PATH];
  for (DWORD i = 0;; ++i) {
    DWORD length = MAX_PATH;
    if (RegEnumKeyExW(root, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    ContactData contact;
    contact.oid = ObjectId(std::u16string(name, length));
    HKEY key;
    if (!contact.oid || RegOpenKeyExW(root, name, 0, KEY_READ, &key) != ERROR_SUCCESS) continue;
    ReadProperties(key, store.get(), &contact);
    RegCloseKey(key);
    contacts.push_back(contact);
  }
  RegCloseKey(root);
  std::sort(contacts.begin(), contacts.end(), [](const ContactData& a, const ContactData& b) { return a.oid < b.oid; });
  contacts.shrink_to_fit();
  store->texts.shrink_to_fit();
  return store;
}

HRESULT GiveText(std::u16string_view text, BSTR* out) {
  if (!out) return E_POINTER;
  *out = AllocText(text);
  return *out ? S_OK : E_OUTOFMEMORY;
}

// Reference counting and QueryInterface for one interface (and IUnknown).
template <class Interface>
class Counted : public Interface {
 public:
  Counted(const Counted&) = delete;
  Counted& operator=(const Counted&) = delete;

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    // Each object answers for its own interface and IUnknown; there is no way from one object's
    // interface to another's through here.
    if (!(iid == IID_IUnknown) && !(iid == OwnIid())) return E_NOINTERFACE;
    *object = static_cast<Interface*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    // The count is copied first because the member is gone once the object has deleted itself.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  Counted() = default;
  // Protected, so that code holding an object cannot delete it directly and has to go through
  // Release.
  virtual ~Counted() = default;
  virtual const IID& OwnIid() const = 0;

 private:
  // Starts at one for whoever creates the object. The methods that hand out new objects pass that
  // reference on, so they do not call AddRef.
  ULONG references_ = 1;
};

class Contact final : public Counted<IContact> {
 public:
  // The data must point into the vector the store holds. That vector is const once read, so its
  // elements do not move and the pointer stays good.
  Contact(Store store, const ContactData* data) : store_(std::move(store)), data_(data) {}

  HRESULT get_Oid(LONG* oid) override {
    if (!oid) return E_POINTER;
    *oid = data_->oid;
    return S_OK;
  }
  HRESULT get_FirstName(BSTR* text) override { return GiveText(store_->Property(*data_, kFirst), text); }
  HRESULT get_LastName(BSTR* text) override { return GiveText(store_->Property(*data_, kLast), text); }
  HRESULT get_FileAs(BSTR* text) override { return GiveText(store_->Property(*data_, kFileAs), text); }
  HRESULT get_MobileTelephoneNumber(BSTR* text) override { return GiveText(store_->Property(*data_, kMobile), text); }
  HRESULT get_HomeTelephoneNumber(BSTR* text) override { return GiveText(store_->Property(*data_, kHome), text); }
  HRESULT get_BusinessTelephoneNumber(BSTR* text) override { return GiveText(store_->Property(*data_, kBusiness), text); }
  HRESULT get_CarTelephoneNumber(BSTR* text) override { return GiveText(store_->Property(*data_, kCar), text); }
  HRESULT get_AssistantTelephoneNumber(BSTR* text) override { return GiveText(store_->Property(*data_, kAssistant), text); }
  HRESULT get_Home2TelephoneNumber(BSTR* text) override { return GiveText(store_->Property(*data_, kHome2), text); }
  HRESULT get_Business2TelephoneNumber(BSTR* text) override { return GiveText(store_->Property(*data_, kBusiness2), text); }
  HRESULT get_RadioTelephoneNumber(BSTR* text) override { return GiveText(store_->Property(*data_, kRadio), text); }

  // Starts the contacts program with the object id on its command line, such as "contacts -show
  // 12" for id 12. The digits are ASCII, so widening them one by one is enough.
  HRESULT Display() override {
    const std::string digits = std::to_string(data_->oid);
    const std::u16string parameters = u"contacts -show " + std::u16string(digits.begin(), digits.end());
    SHELLEXECUTEINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.lpFile = kContactsProgram;
    // Points into the local string, which therefore has to live until ShellExecuteEx returns.
    info.lpParameters = parameters.c_str();
    info.nShow = SW_SHOW;
    return ShellExecuteEx(&info) ? S_OK : E_FAIL;
  }

 private:
  const IID& OwnIid() const override { return IID_IContact; }
  Store store_;  // keeps data_ alive
  const ContactData* data_;
};

class Items final : public Counted<IPOutlookItemCollection> {
 public:
  explicit Items(Store store) : store_(std::move(store)) {}

  HRESULT get_Count(int* count) override {
    if (!count) return E_POINTER;
    *count = static_cast<int>(store_->contacts.size());
    return S_OK;
  }
  HRESULT Item(int index, IContact** item) override {
    if (!item) return E_POINTER;
    *item = nullptr;
    if (index < 1 || static_cast<size_t>(index) > store_->contacts.size()) return DISP_E_BADINDEX;
    *item = new (std::nothrow) Contact(store_, &store_->contacts[static_cast<size_t>(index) - 1]);
    return *item ? S_OK : E_OUTOFMEMORY;
  }

 private:
  const IID& OwnIid() const override { return IID_IPOutlookItemCollection; }
  Store store_;
};

class Folder final : public Counted<IFolder> {
 public:
  explicit Folder(Store store) : store_(std::move(store)) {}

  HRESULT get_Items(IPOutlookItemCollection** items) override {
    if (!items) return E_POINTER;
    *items = new (std::nothrow) Items(store_);
    return *items ? S_OK : E_OUTOFMEMORY;
  }

 private:
  const IID& OwnIid() const override { return IID_IFolder; }
  Store store_;
};

class OutlookApp final : public Counted<IPOutlookApp> {
 public:
  HRESULT Logon(LONG) override {
    store_ = ReadStore();
    return S_OK;
  }
  HRESULT Logoff() override {
    if (!store_) return E_UNEXPECTED;
    store_.reset();
    return S_OK;
  }
  HRESULT GetDefaultFolder(int folder, IFolder** result) override {
    if (!result) return E_POINTER;
    *result = nullptr;
    if (!store_) return E_UNEXPECTED;
    if (folder != olFolderContacts) return E_INVALIDARG;
    *result = new (std::nothrow) Folder(store_);
    return *result ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT GetItemFromOid(LONG oid, IContact** item) override {
    if (!item) return E_POINTER;
    *item = nullptr;
    if (!store_) return E_UNEXPECTED;
    for (const ContactData& contact : store_->contacts) {
      if (contact.oid != oid) continue;
      *item = new (std::nothrow) Contact(store_, &contact);
      return *item ? S_OK : E_OUTOFMEMORY;
    }
    return E_INVALIDARG;
  }

 private:
  const IID& OwnIid() const override { return IID_IPOutlookApp; }
  Store store_;  // null until Logon and after Logoff
};

}  // namespace

IPOutlookApp* NewOutlookApp() { return new (std::nothrow) OutlookApp(); }

}  // namespace kel::pim
