// The registry and files a phone is given at its first boot, and the state values the handset
// keeps up to date. Both run in the host context, before or between the phone's threads.
#pragma once

#include <kel/device.h>

namespace kel::sim {

void ProvisionFirstBoot();
// The contacts store of a new phone (contacts_app.cpp).
void ProvisionContacts();
// The documents of a new phone and its storage card (documents.cpp).
void ProvisionDocuments();
// The phone's state values from the handset's condition: HKLM "System\State\Phone" the signal
// strength, HKCU "System\State\Phone" the missed calls, HKCU "System\State\Messages" the
// unread messages and the account of the last one.
void WritePhoneState(const DeviceCondition& condition);

}  // namespace kel::sim
