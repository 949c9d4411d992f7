// The volume gadget: a popup with a vertical slider over the system volume. Up and Down step a
// tenth of the range, Right and Left a twentieth; any other key goes back to the bar.
#include <math.h>

#include "appearance/drawing.h"
#include "appearance/lang_table.h"
#include "appearance/skin.h"
#include "core/app_state.h"
#include "core/settings.h"
#include "gadgethost/builtin_gadgets.h"

// Shows the system volume as a slider and changes it by arrow keys. Opening the popup allocates a
// record in the app state and reads the level into it; key presses change the level, store it and
// repaint from the record, and closing frees it. The record can be null when the allocation fails
// or after the close, so painting and key handling both check for that.
#define VOLUME_MAX 65535
// A tenth of 65535 rounded up: ten steps make 65540, so ten presses from 0 reach the top. The fine
// step works likewise, 20 times 3277 being 65540 too.
#define VOLUME_STEP 6554
#define VOLUME_FINE_STEP 3277

INT WINAPI VolumeSetInfo(KelGadgetInfo* info) {
  FillBuiltinInfo(info, GetLangText(TXT_VOLUME_CONTROL), BUILTIN_GADGET_MAKER, IDI_GADGET_VOLUME);
  return 1;
}

INT WINAPI VolumeInit(KelGadgetSize* size) {
  const int H = GetAppState()->rowH;
  size->width = 2 * H;
  size->height = 5 * H;
  return GADGET_INIT_POPUP;
}

static void ReadChannels(VolumeChannels* channels) {
  // Stays 0, and so silent, if the query fails. The low word is the left channel and the high word
  // the right.
  DWORD volume = 0;
  waveOutGetVolume(HWAVEOUT(), &volume);
  channels->left = LOWORD(volume);
  channels->right = HIWORD(volume);
}

static void PaintVolume(HWND hwnd, HDC target, const VolumeChannels* channels) {
  RECT client;
  GetClientRect(hwnd, &client);
  const int W = client.right, Hc = client.bottom, H = GetAppState()->rowH;
  HDC dc = CreateCompatibleDC(target);
  HBITMAP bitmap = CreateCompatibleBitmap(target, W, Hc);
  HGDIOBJ old = SelectObject(dc, bitmap);
  FillGradient(dc, &client, RGB(255, 255, 255), GetSkinColor(SKIN_PALE_BASE), 0);
  RECT track = {W / 2 - 2, 6, W / 2 + 2, Hc - 2};
  FillGradient(dc, &track, GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_ACTIVECAPTION), 1);
  HBRUSH frame = GetSysColorBrush(COLOR_WINDOWFRAME);
  for (int k = 0; k <= 4; ++k) {
    const int y = 6 + k * ((Hc - 8) / 4);
    RECT left = {W / 2 - 6, y, W / 2 - 4, y + 1}, right = {W / 2 + 4, y, W / 2 + 6, y + 1};
    FillRect(dc, &left, frame);
    FillRect(dc, &right, frame);
  }
  if (channels) {
    const DWORD v = channels->left > channels->right ? channels->left : channels->right;
    const int L = Hc - 8;
    const int p = L - static_cast<int>(v * (1.0 / VOLUME_MAX) * L);
    // A raised button across the track, six pixels high around the level.
    RECT thumb = {W / 2 - 2 - H / 4, p + 1, W / 2 + 2 + H / 4, p + 7};
    DrawFrameControl(dc, &thumb, DFC_BUTTON, DFCS_BUTTONPUSH);
  }
  BitBlt(target, 0, 0, W, Hc, dc, 0, 0, SRCCOPY);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

// The new level for an arrow key, saturating at both ends; -1 for any other key.
static int SteppedVolume(WPARAM key, int v) {
  switch (key) {
    case VK_UP: return v < VOLUME_MAX ? (v + VOLUME_STEP > VOLUME_MAX ? VOLUME_MAX : v + VOLUME_STEP) : v;
    case VK_RIGHT: return v < VOLUME_MAX ? (v + VOLUME_FINE_STEP > VOLUME_MAX ? VOLUME_MAX : v + VOLUME_FINE_STEP) : v;
    // v is signed, so 5000 - 6554 really falls below zero and is caught here.
    case VK_DOWN: return v > 0 ? (v - VOLUME_STEP < 0 ? 0 : v - VOLUME_STEP) : v;
    case VK_LEFT: return v > 0 ? (v - VOLUME_FINE_STEP < 0 ? 0 : v - VOLUME_FINE_STEP) : v;
    default: return -1;
  }
}

static void VolumeKey(HWND hwnd, WPARAM key, VolumeChannels* channels) {
  const int v = static_cast<int>(channels->left > channels->right ? channels->left : channels->right);
  const int next = SteppedVolume(key, v);
  if (next < 0) {
    PostMessageW(hwnd, WM_KEL_GADGETCLOSE, GADGET_CLOSE_DONE, 0);
    return;
  }
  if (next == v) return;  // at the limit: nothing changes, nothing is written
  channels->left = channels->right = static_cast<DWORD>(next);
  const DWORD volume = channels->left | (channels->right << 16);
  waveOutSetVolume(HWAVEOUT(), volume);
  WriteRegValue(HKEY_CURRENT_USER, TEXT("ControlPanel\\Volume"), TEXT("Volume"), REG_DWORD, &volume);
  AudioUpdateFromRegistry();
  ReadChannels(channels);
  RedrawWindow(hwnd, nullptr, HRGN(), RDW_INVALIDATE | RDW_UPDATENOW);
}

LRESULT CALLBACK VolumeCallback(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  AppState* app = GetAppState();
  switch (message) {
    case WM_KEL_GADGETOPEN:
      // A second open message keeps the existing record and merely reads the level again.
      if (!app->volumeMem) {
        app->volumeMem = LocalAlloc(LPTR, sizeof(VolumeChannels));
        app->volume = app->volumeMem ? static_cast<VolumeChannels*>(LocalLock(app->volumeMem)) : nullptr;
      }
      if (app->volume) ReadChannels(app->volume);
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      PaintVolume(hwnd, dc, app->volume);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // the paint covers the whole popup
    case WM_KEYDOWN:
      if (app->volume) VolumeKey(hwnd, wParam, app->volume);
      break;
    case WM_KEL_GADGETCLOSE:
      // LPTR memory is fixed and has no lock count, so it can be freed without an unlock.
      if (app->volumeMem) LocalFree(app->volumeMem);
      app->volumeMem = HLOCAL();
      app->volume = nullptr;
      return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}
