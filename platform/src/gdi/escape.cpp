// Escapes to the display driver: the screen's power, which the phone journals when it changes.
#include <cstring>

#include "core/device_core.h"
#include "gdi/dc.h"
#include "gdi/gdi_state.h"
#include <plat/gdi.h>
#include <plat/kernel.h>

using namespace kel;

// Answers display escapes around one flag in the Gdi state, displayOff, which SETPOWERMANAGEMENT
// writes and GETPOWERMANAGEMENT reads back. The result is 1 for an escape that was carried out, 0
// for one that is not supported and -1 for a bad DC or a missing or short buffer. Records are
// copied with memcpy after the size check, because the caller's char buffers need not be aligned
// for them.
int ExtEscape(HDC dc, int escape, int inputSize, LPCSTR input, int outputSize, LPSTR output) {
  Gdi* gdi = GdiPtr();
  if (!gdi || !FindDC(*gdi, dc)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return -1;
  }
  switch (escape) {
    case QUERYESCSUPPORT: {
      if (!input || inputSize < 4) return -1;
      DWORD asked = 0;
      std::memcpy(&asked, input, sizeof(asked));
      return asked == SETPOWERMANAGEMENT || asked == GETPOWERMANAGEMENT || asked == QUERYESCSUPPORT ? 1 : 0;
    }
    case SETPOWERMANAGEMENT: {
      VIDEO_POWER_MANAGEMENT record{};
      if (!input || inputSize < static_cast<int>(sizeof(record))) return -1;
      std::memcpy(&record, input, sizeof(record));
      if (record.Length < sizeof(record)) return -1;
      // Any state other than VideoPowerOn counts as off, so a later query reports only on or off.
      const bool off = record.PowerState != VideoPowerOn;
      // Compared before the flag is stored, so that setting the same state twice is journalled
      // once.
      if (off != gdi->displayOff) gdi->core.device.Journal(off ? "display off" : "display on");
      gdi->displayOff = off;
      return 1;
    }
    case GETPOWERMANAGEMENT: {
      if (!output || outputSize < static_cast<int>(sizeof(VIDEO_POWER_MANAGEMENT))) return -1;
      const VIDEO_POWER_MANAGEMENT record{sizeof(VIDEO_POWER_MANAGEMENT), 1,
                                          static_cast<ULONG>(gdi->displayOff ? VideoPowerOff : VideoPowerOn)};
      std::memcpy(output, &record, sizeof(record));
      return 1;
    }
    default:
      return 0;
  }
}
