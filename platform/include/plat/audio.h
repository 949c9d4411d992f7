// The phone's sound output, as far as programs set it: the wave-out volume, and the call that
// makes the sound driver take the volume stored in the registry.
#pragma once

#include <plat/types.h>

struct KelTagWaveOut {};
typedef KelHandle<KelTagWaveOut> HWAVEOUT;

typedef UINT MMRESULT;
#define MMSYSERR_NOERROR 0
#define MMSYSERR_INVALHANDLE 5
#define MMSYSERR_INVALPARAM 11

// The volume of the phone's one wave-out device (pass a null handle): left channel in the low
// word, right in the high word. Until a program sets it, the driver plays at the volume stored
// under HKEY_CURRENT_USER "ControlPanel\Volume" "Volume" (full volume when none is stored).
MMRESULT waveOutGetVolume(HWAVEOUT device, LPDWORD volume);
// Sets both channels at once; the device journals "wave-volume LEFT RIGHT".
MMRESULT waveOutSetVolume(HWAVEOUT device, DWORD volume);
