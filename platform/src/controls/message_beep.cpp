// MessageBeep: the phone has no speaker here, so each sound is a line in the journal.
#include "core/device_core.h"
#include <windows.h>

using namespace kel;

BOOL MessageBeep(UINT type) {
  const char* sound = "default";
  switch (type) {
    case MB_ICONHAND: sound = "hand"; break;
    case MB_ICONQUESTION: sound = "question"; break;
    case MB_ICONEXCLAMATION: sound = "exclamation"; break;
    case MB_ICONASTERISK: sound = "asterisk"; break;
    case 0xFFFFFFFFu: sound = "simple"; break;
  }
  Core().device.Journal(std::string("beep ") + sound);
  return TRUE;
}
