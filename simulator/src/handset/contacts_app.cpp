// The phone's contacts: the store given at first boot, and poutlook.exe ("MSContactsUI"), which
// shows one contact's card ("contacts -show OID", read through the contacts object model) or the
// empty new-contact form ("contacts -new"); it journals "app poutlook.exe ARGS" and what it
// showed, and closes on Back or "Close".
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <kel/contacts.h>
#include <pimstore.h>

#include "handset/handset_internal.h"
#include "handset/provision.h"
#include "handset/shell_look.h"

namespace kel::sim {

namespace {

constexpr char16_t kContactsClass[] = u"MSContactsUI";

// The contacts of a new phone, in the store's order: with both names, one name only, only the
// name they are filed under, without numbers and with many.
struct ProvisionedContact {
  // Names the contact's registry key and is the number that "-show" takes.
  LONG oid;
  const char16_t* first;
  const char16_t* last;
  const char16_t* fileAs;
  const char16_t* mobile;
  const char16_t* home;
  const char16_t* business;
  const char16_t* other;  // the car number
};
constexpr ProvisionedContact kContacts[] = {
    {1001, u"Lena", u"Anders", u"Anders, Lena", u"+46 70 123 4567", u"+46 8 555 0101", u"+46 8 555 0199", nullptr},
    {1002, u"Marc", u"Baptiste", u"Baptiste, Marc", u"06 12 34 56 78", nullptr, nullptr, nullptr},
    {1003, u"Wei", u"Chen", u"Chen, Wei", u"+86 138 0013 8000", nullptr, u"+86 10 6552 9988", u"+86 139 1111 2222"},
    {1004, u"\u00c9lodie", u"Dubois", u"Dubois, \u00c9lodie", nullptr, u"01 45 67 89 10", nullptr, nullptr},
    {1005, nullptr, u"Hartmann", u"Hartmann", nullptr, nullptr, u"+49 30 901820", nullptr},
    {1006, nullptr, nullptr, u"Kestrel Taxi", nullptr, nullptr, u"0800 555 0123", nullptr},
    {1007, u"Paul", u"Moreau", u"Moreau, Paul", nullptr, nullptr, nullptr, nullptr},
    {1008, u"Yuki", u"Nakamura", u"Nakamura, Yuki", u"090-1234-5678", u"03-3123-4567", u"03-5555-0000",
     u"080-9876-5432"},
    {1009, u"Siobh\u00e1n", u"O'Brien", u"O'Brien, Siobh\u00e1n", u"+353 87 123 4567", nullptr, nullptr, nullptr},
    {1010, u"Ivan", u"Petrov", u"Petrov, Ivan", u"+7 916 123-45-67", u"+7 495 123-45-67", nullptr, nullptr},
    {1011, nullptr, nullptr, u"Quinn & Sons", nullptr, nullptr, u"(555) 010-2030", nullptr},
    {1012, u"Giulia", u"Rossi", u"Rossi, Giulia", u"347 123 4567", u"06 1234 5678", nullptr, nullptr},
    {1013, u"Jonas", u"Schmidt", u"Schmidt, Jonas", u"0151 23456789", nullptr, nullptr, nullptr},
    {1014, u"Zo\u00eb", nullptr, u"Zo\u00eb", u"07700 900123", nullptr, nullptr, nullptr},
};

// A null text writes no value at all, so a missing name or number stays absent instead of becoming
// an empty string. The size is in bytes and counts the closing null: "Wei" is stored as (3 + 1) *
// 2 = 8 bytes.
void SetProperty(HKEY key, const char16_t* name, const char16_t* text) {
  if (!text) return;
  const std::u16string value = text;
  RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>((value.size() + 1) * sizeof(WCHAR)));
}

struct Card {
  std::u16string title;                // "Contacts" or "New Contact"
  std::vector<std::u16string> lines;   // the name, then "Kind: number" lines, or the form's fields
};

// Calls one getter through a member pointer, so the name and the numbers share the same handling.
// Any result but S_OK, or a null string, gives an empty text. The caller owns the BSTR a getter
// hands out, so it is freed here once copied; SysFreeString accepts null.
std::u16string TakeText(HRESULT (IContact::*get)(BSTR*), IContact* contact) {
  BSTR text = nullptr;
  std::u16string value;
  if ((contact->*get)(&text) == S_OK && text) value = text;
  SysFreeString(text);
  return value;
}

// The card of the contact with that object id, through the object model; false when there is
// no such contact.
bool ReadCard(LONG oid, Card* card) {
  // Every successful CoInitializeEx, S_FALSE included, needs its CoUninitialize, so the way out
  // below is shared by success and failure; this early return is for the one case that owes none.
  if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) return false;
  IPOutlookApp* app = nullptr;
  IContact* contact = nullptr;
  // The chain stops at the first failure, so contact is used and released only inside the block,
  // while app may exist without it.
  if (SUCCEEDED(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp,
                                 reinterpret_cast<LPVOID*>(&app))) &&
      SUCCEEDED(app->Logon(0)) && SUCCEEDED(app->GetItemFromOid(oid, &contact))) {
    card->title = u"Contacts";
    // Pushed even when the name is empty, so that a contact that was found always has at least one
    // line.
    card->lines.push_back(TakeText(&IContact::get_FileAs, contact));
    struct Number {
      const char16_t* label;
      HRESULT (IContact::*get)(BSTR*);
    };
    // The order here is the order on the card. Numbers that read as empty are left out, so a
    // contact without numbers shows its name alone.
    const Number numbers[] = {
        {u"Mobile", &IContact::get_MobileTelephoneNumber}, {u"Home", &IContact::get_HomeTelephoneNumber},
        {u"Work", &IContact::get_BusinessTelephoneNumber}, {u"Car", &IContact::get_CarTelephoneNumber},
        {u"Assistant", &IContact::get_AssistantTelephoneNumber}, {u"Home 2", &IContact::get_Home2TelephoneNumber},
        {u"Work 2", &IContact::get_Business2TelephoneNumber}, {u"Radio", &IContact::get_RadioTelephoneNumber},
    };
    for (const Number& n : numbers)
      if (std::u16string text = TakeText(n.get, contact); !text.empty())
        card->lines.push_back(std::u16string(n.label) + u": " + text);
    contact->Release();
  }
  // Also reached when the logon or the lookup failed. The contact goes first, then the
  // application, and COM last, since no interface may be used once it is shut down.
  if (app) {
    app->Logoff();
    app->Release();
  }
  CoUninitialize();
  // No lines means that no contact was read; ContactsMain relies on this before it takes the front
  // line for the journal.
  return !card->lines.empty();
}

// The object id after "-show", or 0.
LONG ShownId(const std::u16string& line) {
  const size_t at = line.find(u"-show ");
  if (at == std::u16string::npos) return 0;
  LONG oid = 0;
  // Starts on the character after the blank: "-show 1004" grows through 1, 10 and 100 to 1004. A
  // digit is taken only while the value is below 100000000, so the result is at most 999999999 and
  // fits a LONG. With no digit there the result stays 0.
  for (size_t i = at + 6; i < line.size() && line[i] >= u'0' && line[i] <= u'9' && oid < 100000000; ++i)
    oid = oid * 10 + (line[i] - u'0');
  return oid;
}

void Paint(HWND hwnd, const Card& card) {
  PaintPage(hwnd, card.title.c_str(), [&card](HDC dc, const RECT& client, const Metrics& m) {
    const int pad = m.row / 4;
    // Starts below the heading. With a row of 24 pixels the name begins at 30 and is 24 high, and
    // the lines after it begin at 54, 72 and so on, 18 apart. Lines past the bottom are not
    // wrapped or scrolled.
    int y = m.row + pad;
    for (size_t i = 0; i < card.lines.size(); ++i) {
      ScopedFont font(dc, i == 0 ? m.row * 3 / 4 : m.row / 2, i == 0);
      const int h = i == 0 ? m.row : m.row * 3 / 4;
      Text(dc, card.lines[i].c_str(), RECT{pad, y, client.right - pad, y + h}, DT_LEFT | DT_VCENTER,
           colour::kPageText);
      y += h;
    }
  });
}

LRESULT CALLBACK ContactsProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Card* card = StateOf<Card>(hwnd, message, lParam);
  // Messages that arrive before WM_CREATE find no state stored yet.
  if (!card) return DefWindowProcW(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      Paint(hwnd, *card);
      return 0;
    default:
      return DefViewPageProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

// Can run again without harm: an existing key is opened and the same values are written over the
// old ones. A contact whose key cannot be made is skipped and the rest still go in.
void ProvisionContacts() {
  for (const ProvisionedContact& c : kContacts) {
    const std::string digits = std::to_string(c.oid);
    // The id is plain ASCII digits, so widening it character by character is enough.
    const std::u16string path = std::u16string(kContactsKey) + u"\\" + std::u16string(digits.begin(), digits.end());
    HKEY key;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
      continue;
    SetProperty(key, kContactFirstName, c.first);
    SetProperty(key, kContactLastName, c.last);
    SetProperty(key, kContactFileAs, c.fileAs);
    SetProperty(key, kContactMobile, c.mobile);
    SetProperty(key, kContactHome, c.home);
    SetProperty(key, kContactBusiness, c.business);
    SetProperty(key, kContactCar, c.other);
    RegCloseKey(key);
  }
}

int ContactsMain(HINSTANCE instance, LPWSTR commandLine) {
  const std::u16string line = commandLine ? commandLine : u"";
  JournalLine("app poutlook.exe" + (line.empty() ? std::string() : " " + Utf8(line.c_str())));
  auto card = std::make_unique<Card>();
  // Looked for anywhere in the line and before "-show", so a line with both opens the empty form.
  if (line.find(u"-new") != std::u16string::npos) {
    card->title = u"New Contact";
    card->lines = {u"", u"First name:", u"Last name:", u"Mobile:", u"Home:", u"Work:"};
    JournalLine("contact new");
  } else if (const LONG oid = ShownId(line); oid && ReadCard(oid, card.get())) {
    JournalLine("contact show " + Utf8(card->lines.front().c_str()));
  } else {
    card->title = u"Contacts";
    // The first line is drawn large as the name; leaving it blank puts the message in the smaller
    // font below.
    card->lines = {u"", u"No such contact"};
    JournalLine("contact none");
  }
  // One card at a time: a second start closes the first one's.
  if (HWND shown = FindWindowW(kContactsClass, nullptr)) PostMessageW(shown, WM_CLOSE, 0, 0);
  // Made only after the search above, which would otherwise find this window and close it. The
  // window keeps a bare pointer to the card, so the card has to live until RunMessages returns.
  HWND hwnd = CreatePage(instance, kContactsClass, ContactsProc, card->title.c_str(), card.get());
  if (!hwnd) return 1;
  SetForegroundWindow(hwnd);
  SetFocus(hwnd);
  return RunMessages();
}

}  // namespace kel::sim
