// The notification icons of Shell_NotifyIcon: one table per phone, drawn by the shell's "Tray"
// window, which is asked to repaint whenever the table changes.
#pragma once

#include <vector>

#include <kel/notify_icons.h>
#include <plat/shell.h>

namespace kel {

struct DeviceCore;

// Most icons the status bar holds.
inline constexpr size_t kMaxNotifyIcons = 32;

class NotifyIconTable {
 public:
  explicit NotifyIconTable(DeviceCore& core);

  // NIM_ADD, NIM_MODIFY or NIM_DELETE; false with the last error set.
  bool Apply(DWORD message, const NOTIFYICONDATA& data);
  const std::vector<NotifyIcon>& Icons() const { return icons_; }

 private:
  bool Fill(NotifyIcon& icon, const NOTIFYICONDATA& data);
  void DropProcess(DWORD processId);
  // The status bar shows the table anew.
  void Changed();

  DeviceCore& core_;
  std::vector<NotifyIcon> icons_;
};

}  // namespace kel
