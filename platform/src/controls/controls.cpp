/*
 * Registers the built-in window classes when the phone's Controls object is made, and clears up
 * after processes and threads that end. The class table ties each name to its window procedure;
 * the end-of-life callbacks drop menus, carets, an open clipboard and the states of vanished
 * windows. The helpers at the end are shared by the control procedures.
 */
#include "controls/controls.h"

#include "core/device_core.h"
#include "user/window_manager.h"
#include <commctrl.h>
#include <plat/kernel.h>

namespace kel {

namespace {

struct ClassEntry {
  const WCHAR* name;
  WNDPROC proc;
  int extra;
  int background;  // a system colour, or -1 for none
};

const ClassEntry kClasses[] = {
    {u"Static", &StaticProc, 0, -1},
    {u"Button", &ButtonProc, 0, -1},
    {u"Edit", &EditProc, 0, -1},
    {u"ListBox", &ListBoxProc, 0, -1},
    {UPDOWN_CLASSW, &UpDownProc, 0, -1},
    {WC_LISTVIEWW, &ListViewProc, 0, -1},
    {kDialogClass, &DialogProc, DLGWINDOWEXTRA, COLOR_WINDOW},
    {kSoftKeyBarClass, &SoftKeyBarProc, 0, -1},
    {kMenuWindowClass, &MenuWindowProc, 0, -1},
};

}  // namespace

Controls::Controls(DeviceCore& c) : core(c), look(c) {
  // Classes of every process, from power-on.
  for (const ClassEntry& e : kClasses) {
    WNDCLASSW wc{};
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = e.proc;
    // DLGWINDOWEXTRA gives each dialog the extra bytes that hold its procedure and message result.
    wc.cbWndExtra = e.extra;
    if (e.background >= 0) wc.hbrBackground = GetSysColorBrush(e.background);
    wc.lpszClassName = e.name;
    RegisterClassW(&wc);
  }
  // The callbacks capture this, so the object must stay at one address; its copying is deleted.
  core.processes.OnProcessEnd([this](Process& p) {
    menus.ForgetProcess(p.id);
    Sweep();
  });
  core.scheduler.OnThreadEnd([this](SimThread& t) {
    carets.erase(t.id);
    clipboard.ThreadEnded(t.id);
    Sweep();
  });
}

Controls::~Controls() = default;

void Controls::Sweep() {
  WindowManager& wm = *core.windows;
  std::erase_if(states_, [&wm](const auto& entry) { return !wm.Find(HWND(entry.first)); });
  // The next sweep from Make waits until the table has doubled, so its cost stays small per
  // window: 200 states left give 400, 100 give the minimum of 256.
  sweepAt_ = std::max<size_t>(256, states_.size() * 2);
}

Controls& TheControls() { return *Core().controls; }

bool IsClass(HWND hwnd, const WCHAR* className) {
  WCHAR name[64];
  return GetClassNameW(hwnd, name, 64) > 0 && lstrcmpiW(name, className) == 0;
}

// The message is sent, not posted: the parent's handler has run by the time this returns, and may
// have destroyed the control.
void NotifyParent(HWND control, WORD code) {
  const HWND parent = GetParent(control);
  if (!parent) return;
  const WORD id = static_cast<WORD>(GetWindowLongW(control, GWL_ID));
  SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id, code), static_cast<LPARAM>(control.value));
}

}  // namespace kel

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) { return init ? TRUE : FALSE; }
