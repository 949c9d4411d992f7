// The registry and files a phone is given at its first boot, and the state values the handset
// keeps up to date. Both run in the host context, before or between the phone's threads.
#pragma once

#include <kel/device.h>

namespace kel::sim {

void ProvisionFirstBoot();
// HKLM "System\State\Phone" from the handset's condition (the signal strength).
void WritePhoneState(const DeviceCondition& condition);

}  // namespace kel::sim
