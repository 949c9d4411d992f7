// My Contacts: the phone's contacts in the store's order, each with its telephone numbers on
// the second line of the selected row; calls, texts or opens the contact.
#include <cstring>
#include <pimstore.h>
#include <strsafe.h>

#include "appearance/lang_table.h"
#include "core/app_state.h"
#include "hotkeys/key_toolkit.h"
#include "launcher/launcher.h"
#include "launcher/taskbar.h"

// Option-menu commands besides the entry modes (7 to 9).
#define CONTACT_CALL 1
#define CONTACT_TEXT 2
#define CONTACT_NEW 3

// What one key leaves the list.
#define CONTACTS_GO_ON -1
#define CONTACTS_CLOSE_ALL 0
#define CONTACTS_BACK 1

// A text property into buffer (cch code units); empty when absent or unreadable.
static void ReadText(HRESULT (STDMETHODCALLTYPE IContact::*get)(BSTR*), IContact* contact, WCHAR* buffer, int cch) {
  buffer[0] = 0;
  BSTR text = nullptr;
  if ((contact->*get)(&text) == S_OK && text) StringCchCopyW(buffer, cch, text);
  SysFreeString(text);
}

// Appends one number to the detail record, growing its array by one.
static void AddDetail(ItemDetail* detail, int kind, const WCHAR* number) {
  HLOCAL mem = LocalAlloc(LPTR, sizeof(DetailEntry) * (detail->entryCount + 1));
  DetailEntry* entries = static_cast<DetailEntry*>(LocalLock(mem));
  if (!entries) return;
  if (detail->entryCount) memcpy(entries, detail->entries, sizeof(DetailEntry) * detail->entryCount);
  if (detail->entryMem) LocalFree(detail->entryMem);
  entries[detail->entryCount].kind = kind;
  StringCchCopyW(entries[detail->entryCount].text, DETAIL_TEXT_MAX, number);
  detail->entries = entries;
  detail->entryMem = mem;
  detail->entryCount += 1;
}

struct NumberProperty {
  HRESULT (STDMETHODCALLTYPE IContact::*get)(BSTR*);
  int kind;
};

static const NumberProperty numberProperties[] = {
    {&IContact::get_MobileTelephoneNumber, DETAIL_MOBILE},    {&IContact::get_HomeTelephoneNumber, DETAIL_HOME},
    {&IContact::get_BusinessTelephoneNumber, DETAIL_WORK},    {&IContact::get_CarTelephoneNumber, DETAIL_OTHER},
    {&IContact::get_AssistantTelephoneNumber, DETAIL_OTHER},  {&IContact::get_Home2TelephoneNumber, DETAIL_HOME},
    {&IContact::get_Business2TelephoneNumber, DETAIL_WORK},   {&IContact::get_RadioTelephoneNumber, DETAIL_OTHER},
};

// The row text: "Last, First", the one present, or the name it is filed under.
static void ContactText(IContact* contact, WCHAR* text, int cch) {
  WCHAR first[MAX_PATH], last[MAX_PATH];
  ReadText(&IContact::get_FirstName, contact, first, MAX_PATH);
  ReadText(&IContact::get_LastName, contact, last, MAX_PATH);
  if (last[0] && first[0]) {
    StringCchCopyW(text, cch, last);
    StringCchCatW(text, cch, TEXT(", "));
    StringCchCatW(text, cch, first);
  } else if (last[0] || first[0])
    StringCchCopyW(text, cch, last[0] ? last : first);
  else
    ReadText(&IContact::get_FileAs, contact, text, cch);
}

// One contact into the list and its detail record (index = the item's index).
static void AddContact(MenuList* list, ItemDetail* details, IContact* contact) {
  MenuItem* item = AddMenuItem(list);
  if (!item) return;
  WCHAR text[MAX_PATH];
  ContactText(contact, text, MAX_PATH);
  item->text = KeepItemText(list, text);
  ItemDetail* detail = &details[list->count - 1];
  LONG oid = 0;
  contact->get_Oid(&oid);
  detail->ownerId = oid;
  WCHAR number[DETAIL_TEXT_MAX];
  for (const NumberProperty& property : numberProperties) {
    ReadText(property.get, contact, number, DETAIL_TEXT_MAX);
    if (!number[0]) continue;
    AddDetail(detail, property.kind, number);
  }
  // The number shown is the entry's own text; the entries stay where they are from here on.
  if (detail->entryCount) item->value = detail->entries[0].text;
}

void LoadContacts(MenuList* list, ItemDetail** details, HLOCAL* detailMem) {
  *details = nullptr;
  *detailMem = HLOCAL();
  HRESULT initialised = CoInitializeEx(nullptr, 0);
  if (FAILED(initialised)) return;
  IPOutlookApp* app = nullptr;
  IFolder* folder = nullptr;
  IPOutlookItemCollection* items = nullptr;
  int count = 0;
  if (SUCCEEDED(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp,
                                 reinterpret_cast<LPVOID*>(&app))) &&
      SUCCEEDED(app->Logon(0))) {
    if (SUCCEEDED(app->GetDefaultFolder(olFolderContacts, &folder)) && SUCCEEDED(folder->get_Items(&items)) &&
        SUCCEEDED(items->get_Count(&count)) && count > 0) {
      *detailMem = LocalAlloc(LPTR, sizeof(ItemDetail) * count);
      *details = static_cast<ItemDetail*>(LocalLock(*detailMem));
    }
    for (int k = 1; *details && k <= count; ++k) {
      IContact* contact = nullptr;
      if (FAILED(items->Item(k, &contact)) || !contact) continue;
      AddContact(list, *details, contact);
      contact->Release();
    }
    if (items) items->Release();
    if (folder) folder->Release();
    app->Logoff();
  }
  if (app) app->Release();
  CoUninitialize();
}

void ShowContact(LONG oid) {
  if (FAILED(CoInitializeEx(nullptr, 0))) return;
  IPOutlookApp* app = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp,
                                 reinterpret_cast<LPVOID*>(&app))) &&
      SUCCEEDED(app->Logon(0))) {
    IContact* contact = nullptr;
    if (SUCCEEDED(app->GetItemFromOid(oid, &contact)) && contact) {
      contact->Display();
      contact->Release();
    }
    app->Logoff();
  }
  if (app) app->Release();
  CoUninitialize();
}

void FreeContacts(MenuList* list, ItemDetail* details, HLOCAL detailMem) {
  for (int k = 0; details && k < list->count; ++k)
    if (details[k].entryMem) LocalFree(details[k].entryMem);
  if (detailMem) LocalFree(detailMem);
  FreeMenuItems(list);
}

// Left and Right: the selected contact's previous or next number, round the list of numbers.
static void StepNumber(MenuList* list, int step) {
  int k = ListSelected(list);
  ItemDetail* detail = &GetAppState()->details[k];
  if (detail->entryCount < 2) return;
  detail->current = (detail->current + step + detail->entryCount) % detail->entryCount;
  list->items[k].value = detail->entries[detail->current].text;
  DrawMenuList(0);
}

// "New Contact" is offered from platform version 5 on.
static int HasNewContact() { return !GetAppState()->oldOs; }

static int ContactOptions(const MenuList* list) {
  AppState* app = GetAppState();
  SetListTitle(app->popup->title, HICON(), TITLE_OPTIONS);
  SoftKeyMenu options;
  HMENU menu = options.Create(app->popup->window, -1, -1);
  int command = 0;
  if (menu) {
    if (list->count > 0) {
      AppendEntryModes(menu, static_cast<int>(app->entryMode));
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      AppendMenuW(menu, MF_STRING, CONTACT_CALL, GetLangText(TXT_CALL));
      AppendMenuW(menu, MF_STRING, CONTACT_TEXT, GetLangText(TXT_SEND_TEXT_MESSAGE));
    }
    if (HasNewContact()) {
      if (list->count > 0) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      AppendMenuW(menu, MF_STRING, CONTACT_NEW, GetLangText(TXT_NEW_CONTACT));
    }
    command = options.Track();
  }
  WaitAllKeysReleased();
  DropQueuedKeys(app->popup->window);
  SetListTitle(app->popup->title, HICON(), TITLE_LIST);
  return command;
}

static int ContactChoice(MenuList* list, int command) {
  const MenuItem* item = list->count > 0 ? &list->items[ListSelected(list)] : nullptr;
  if (command >= ENTRY_MODE_COMMAND && command <= ENTRY_MODE_COMMAND + ENTRY_SEARCH) {
    StoreEntryMode(command - ENTRY_MODE_COMMAND);
    DrawMenuList(0);
    return CONTACTS_GO_ON;
  }
  if (command == CONTACT_CALL && item) {
    PostWithSelected(CMD_CALL, item->value);
    return CONTACTS_CLOSE_ALL;
  }
  if (command == CONTACT_TEXT && item) {
    // The names and numbers are copied as they are: they go into the text as plain text.
    WCHAR text[MAX_PATH];
    StringCchPrintfW(text, MAX_PATH, TEXT("\"%s\" <%s>"), item->text, item->value);
    PostWithSelected(CMD_TEXT_MESSAGE, text);
    return CONTACTS_CLOSE_ALL;
  }
  if (command == CONTACT_NEW && HasNewContact()) {
    PostCommand(CMD_NEW_CONTACT, 0);
    return CONTACTS_CLOSE_ALL;
  }
  return CONTACTS_GO_ON;
}

// Opening the selected contact.
static int OpenContact(MenuList* list, WPARAM key) {
  PressSelectedRow(list, static_cast<int>(key));
  PostCommand(CMD_SHOW_CONTACT, GetAppState()->details[ListSelected(list)].ownerId);
  return CONTACTS_CLOSE_ALL;
}

static int ContactKey(MenuList* list, WPARAM key) {
  HWND popup = GetAppState()->popup->window;
  int mode = static_cast<int>(GetAppState()->entryMode);
  int navigate = mode == ENTRY_NAVIGATE;
  if (key == 0 || key == VK_TEND) return CONTACTS_CLOSE_ALL;
  if (key == VK_TSOFT2 && (list->count > 0 || HasNewContact())) return ContactChoice(list, ContactOptions(list));
  if (list->count == 0) return CONTACTS_BACK;
  if (key == VK_LEFT || (navigate && key == '4')) {
    StepNumber(list, -1);
    return CONTACTS_GO_ON;
  }
  if (key == VK_RIGHT || (navigate && key == '6')) {
    StepNumber(list, 1);
    return CONTACTS_GO_ON;
  }
  if (key == VK_TTALK) {
    PressSelectedRow(list, static_cast<int>(key));
    PostWithSelected(CMD_CALL, list->items[ListSelected(list)].value);
    return CONTACTS_CLOSE_ALL;
  }
  if (key == VK_ESCAPE || key == VK_TSOFT1) {
    WaitKeyRelease(static_cast<BYTE>(key));
    DropQueuedKeys(popup);
    return CONTACTS_BACK;
  }
  int row = 0, command = ListKeyCommand(static_cast<int>(key), mode, &row);
  if (command == LIST_ACTIVATE) return OpenContact(list, key);
  if (command == LIST_PICK) return ListPick(list, row, LIST_PAGE_TWO_LINE) ? OpenContact(list, key) : CONTACTS_GO_ON;
  if (command == LIST_NONE) {
    NotePendingKey(list, static_cast<int>(key), mode);
    return CONTACTS_GO_ON;
  }
  ListMove(list, command, LIST_PAGE_TWO_LINE);
  DrawMenuList(0);
  return CONTACTS_GO_ON;
}

int ContactsMenu(int* keepOpen) {
  AppState* app = GetAppState();
  HWND popup = app->popup->window;
  app->twoLine = 1;
  MenuList list = {};
  HLOCAL detailMem;
  LoadContacts(&list, &app->details, &detailMem);
  app->runningList = &list;
  DrawMenuList(1);
  SetListTitle(GetLangText(TXT_MY_CONTACTS), HICON(), TITLE_LIST);
  int result = CONTACTS_GO_ON;
  MSG msg;
  while (result == CONTACTS_GO_ON) {
    if (NextListMessage(&list, LIST_PAGE_TWO_LINE, &msg) < 0) {
      result = CONTACTS_BACK;  // the letter dialog lost the front
    } else if (msg.message == WM_KEL_MENUCLOSE) {
      if (msg.wParam == 0) result = CONTACTS_CLOSE_ALL;
    } else if (msg.message == WM_KEYDOWN) {
      result = ContactKey(&list, msg.wParam);
      // The character of a key the list used is dropped; a pending key's stays for the search.
      if (list.pendingKey != static_cast<int>(msg.wParam)) DropCharacters(popup);
    }
  }
  if (result == CONTACTS_CLOSE_ALL) *keepOpen = 0;
  FreeContacts(&list, app->details, detailMem);
  app->details = nullptr;
  app->runningList = nullptr;
  app->titleMode = TITLE_NORMAL;
  DrawTaskbar(1);
  app->twoLine = 0;
  return result;
}
