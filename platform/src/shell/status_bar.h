// What the phone's status bar shows of the programs: the title of the window in front, the
// notification icons and the text input mode of the focus. Whatever changes one of them has the
// shell's "Tray" window drawn again.
#pragma once

namespace kel {

struct DeviceCore;

void StatusBarChanged(DeviceCore& core);

}  // namespace kel
