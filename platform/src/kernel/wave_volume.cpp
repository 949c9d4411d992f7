// The wave-out volume: the sound driver's own value, which starts from and can be reloaded from
// the volume the phone's settings store in the registry.
#include <string>

#include "core/device_core.h"
#include <plat/audio.h>
#include <windows.h>

using namespace kel;

namespace {

constexpr DWORD kFullVolume = 0xFFFFFFFFu;

DWORD StoredVolume() {
  HKEY key;
  DWORD value = kFullVolume;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, u"ControlPanel\\Volume", 0, KEY_READ, &key) != ERROR_SUCCESS) return value;
  DWORD type = 0, size = sizeof(value);
  // Only a four-byte REG_DWORD counts. A failed or mismatched query may have overwritten part of
  // value, so full volume is put back.
  if (RegQueryValueExW(key, u"Volume", nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size) != ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof(value))
    value = kFullVolume;
  RegCloseKey(key);
  return value;
}

}  // namespace

MMRESULT waveOutGetVolume(HWAVEOUT device, LPDWORD volume) {
  if (device) return MMSYSERR_INVALHANDLE;
  if (!volume) return MMSYSERR_INVALPARAM;
  DeviceCore& core = Core();
  // The registry is read on the first query only. An earlier waveOutSetVolume also sets the flag,
  // so its value is not overwritten here.
  if (!core.waveVolumeKnown) {
    core.waveVolume = StoredVolume();
    core.waveVolumeKnown = true;
  }
  *volume = core.waveVolume;
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutSetVolume(HWAVEOUT device, DWORD volume) {
  if (device) return MMSYSERR_INVALHANDLE;
  DeviceCore& core = Core();
  core.waveVolume = volume;
  core.waveVolumeKnown = true;
  // The low word is the left channel, the high word the right: 0xFFFF8000 is logged as "32768
  // 65535".
  core.device.Journal("wave-volume " + std::to_string(LOWORD(volume)) + " " + std::to_string(HIWORD(volume)));
  return MMSYSERR_NOERROR;
}

// Reloads unconditionally, replacing a volume set through waveOutSetVolume.
void AudioUpdateFromRegistry() {
  DeviceCore& core = Core();
  core.waveVolume = StoredVolume();
  core.waveVolumeKnown = true;
}
