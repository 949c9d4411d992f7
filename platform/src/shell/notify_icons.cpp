#include "shell/notify_icons.h"

#include <algorithm>

#include "core/device_core.h"
#include "gdi/icons.h"
#include "gdi/raster.h"
#include "shell/status_bar.h"
#include "user/painting.h"
#include "user/window_manager.h"
#include <plat/kernel.h>
#include <plat/text.h>

namespace kel {

// The callback captures this, so the table must still exist whenever a process end is reported.
NotifyIconTable::NotifyIconTable(DeviceCore& core) : core_(core) {
  core.processes.OnProcessEnd([this](Process& p) { DropProcess(p.id); });
}

bool NotifyIconTable::Apply(DWORD message, const NOTIFYICONDATA& data) {
  // The window must exist for every message, NIM_DELETE included. Its process id is what ties a
  // new icon to DropProcess.
  const Window* w = core_.windows->Find(data.hWnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  auto it = std::find_if(icons_.begin(), icons_.end(),
                         [&](const NotifyIcon& i) { return i.hwnd == data.hWnd && i.id == data.uID; });
  switch (message) {
    case NIM_ADD: {
      if (it != icons_.end() || icons_.size() >= kMaxNotifyIcons) {
        // In a full table, adding an icon that is already there reports the duplicate, not the
        // quota.
        SetLastError(it != icons_.end() ? ERROR_ALREADY_EXISTS : ERROR_NOT_ENOUGH_QUOTA);
        return false;
      }
      NotifyIcon icon;
      icon.hwnd = data.hWnd;
      icon.id = data.uID;
      icon.processId = w->processId;
      if (!Fill(icon, data)) return false;
      icons_.push_back(std::move(icon));
      break;
    }
    case NIM_MODIFY: {
      if (it == icons_.end()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
      }
      // Fill may have set the message and tip before it fails on the icon. Working on a copy means
      // the entry changes completely or not at all.
      NotifyIcon changed = *it;
      if (!Fill(changed, data)) return false;
      *it = std::move(changed);
      break;
    }
    case NIM_DELETE:
      if (it == icons_.end()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
      }
      icons_.erase(it);
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return false;
  }
  Changed();
  return true;
}

// Fields whose flag is not set keep their value, which for a new icon is the default. The result
// is false only when a non-null icon handle is not found.
bool NotifyIconTable::Fill(NotifyIcon& icon, const NOTIFYICONDATA& data) {
  if (data.uFlags & NIF_MESSAGE) icon.callbackMessage = data.uCallbackMessage;
  // The length is capped one short of the array, so a tip without a final zero loses its last unit
  // and nothing beyond the array is read.
  if (data.uFlags & NIF_TIP) icon.tip.assign(data.szTip, wcsnlen(data.szTip, std::size(data.szTip) - 1));
  if (data.uFlags & NIF_ICON) {
    if (!data.hIcon) {
      // NIF_ICON with a null handle removes the picture but keeps the entry.
      icon.image = Surface();
    } else {
      auto source = FindIcon(*core_.gdi, data.hIcon);
      if (!source) return false;
      // The status bar's own copy, at the size it shows.
      const int size = core_.device.Options().profile.smallIcon;
      const Surface& picture = source->image;
      icon.image = picture.width == size && picture.height == size ? picture : raster::Resample(picture, size, size);
    }
  }
  return true;
}

void NotifyIconTable::DropProcess(DWORD processId) {
  // Comparing the sizes avoids a repaint when the ended process had no icons.
  const size_t before = icons_.size();
  std::erase_if(icons_, [processId](const NotifyIcon& i) { return i.processId == processId; });
  if (icons_.size() != before) Changed();
}

void NotifyIconTable::Changed() { StatusBarChanged(core_); }

std::vector<NotifyIcon> NotifyIcons(Device& device) {
  // The power test comes first, so Core() is not called on a device that is off; the result is
  // then an empty list.
  if (!device.IsOn() || !device.Core().notifyIcons) return {};
  return device.Core().notifyIcons->Icons();
}

}  // namespace kel

BOOL Shell_NotifyIcon(DWORD message, PNOTIFYICONDATA data) {
  kel::DeviceCore& core = kel::Core();
  // The size must match exactly, and a null pointer is caught before cbSize is read.
  if (!data || data->cbSize != sizeof(NOTIFYICONDATA) || !core.notifyIcons) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return core.notifyIcons->Apply(message, *data) ? TRUE : FALSE;
}
