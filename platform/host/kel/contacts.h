// Where the phone keeps its contacts, for whoever fills the store (the simulator at first boot,
// tests): one subkey of HKEY_LOCAL_MACHINE "System\Contacts" per contact, named by its object
// id in decimal, holding a REG_SZ value per property. The contacts object model reads them in
// ascending object id; an absent value is an empty property.
#pragma once

namespace kel {

inline constexpr char16_t kContactsKey[] = u"System\\Contacts";

// The property values of a contact subkey.
inline constexpr char16_t kContactFirstName[] = u"FirstName";
inline constexpr char16_t kContactLastName[] = u"LastName";
inline constexpr char16_t kContactFileAs[] = u"FileAs";
inline constexpr char16_t kContactMobile[] = u"MobileTelephoneNumber";
inline constexpr char16_t kContactHome[] = u"HomeTelephoneNumber";
inline constexpr char16_t kContactBusiness[] = u"BusinessTelephoneNumber";
inline constexpr char16_t kContactCar[] = u"CarTelephoneNumber";
inline constexpr char16_t kContactAssistant[] = u"AssistantTelephoneNumber";
inline constexpr char16_t kContactHome2[] = u"Home2TelephoneNumber";
inline constexpr char16_t kContactBusiness2[] = u"Business2TelephoneNumber";
inline constexpr char16_t kContactRadio[] = u"RadioTelephoneNumber";

// The program that shows a contact ("contacts -show OID") or the new-contact form
// ("contacts -new").
inline constexpr char16_t kContactsProgram[] = u"\\Windows\\poutlook.exe";

}  // namespace kel
