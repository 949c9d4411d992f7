/*
 * Records the messages that test windows receive and compares them with an expected sequence.
 * Create ties a window to its log through the window's user data, and the shared procedure uses
 * that link to record each message before the reaction or the default procedure handles it.
 * Dispatch notes the message it is delivering, which is how Record tells posted messages from sent
 * ones; a message dispatched in any other way is logged as sent.
 */
#include "message_log.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace kel::test {

// A window keeps a plain pointer to this for as long as it lives, so the log must outlive its
// windows.
struct MessageLog::WindowData {
  MessageLog* log;
  Reaction reaction;
};

// Defined here because destroying windows_ needs the complete WindowData, which the header only
// declares.
MessageLog::MessageLog() = default;
MessageLog::~MessageLog() = default;

HWND MessageLog::Create(const WCHAR* title, DWORD style, HWND parent, Reaction reaction, RECT rect, DWORD exStyle) {
  WNDCLASSW wc{};
  wc.style = CS_GLOBALCLASS;
  wc.lpfnWndProc = &MessageLog::Procedure;
  wc.lpszClassName = ClassName();
  RegisterClassW(&wc);  // once per phone; later calls find it registered
  // Each entry has its own allocation, so the pointer handed to the window stays valid when the
  // vector grows.
  windows_.push_back(std::make_unique<WindowData>(WindowData{this, std::move(reaction)}));
  return CreateWindowExW(exStyle, ClassName(), title, style, rect.left, rect.top, rect.right - rect.left,
                         rect.bottom - rect.top, parent, HMENU(), HINSTANCE(), windows_.back().get());
}

LRESULT MessageLog::Dispatch(const MSG& msg) {
  // A reaction may pump messages itself, so the outer message is put back after the inner one is
  // done.
  const MSG* outer = dispatching_;
  dispatching_ = &msg;
  LRESULT r = DispatchMessageW(&msg);
  dispatching_ = outer;
  return r;
}

int MessageLog::Pump(HWND filter) {
  int n = 0;
  MSG msg;
  while (PeekMessageW(&msg, filter, 0, 0, PM_REMOVE)) {
    Dispatch(msg);
    ++n;
  }
  return n;
}

void MessageLog::PumpFor(DWORD ms) {
  // The timer belongs to the thread and not to a window, so its message arrives with no hwnd. It
  // ends the loop without being dispatched and so never reaches the log. WM_QUIT ends the loop
  // early, and the timer is then still removed below.
  UINT_PTR timer = SetTimer(HWND(), 0, ms, nullptr);
  MSG msg;
  while (GetMessageW(&msg, HWND(), 0, 0) > 0) {
    if (!msg.hwnd && msg.message == WM_TIMER && msg.wParam == timer) break;
    Dispatch(msg);
  }
  KillTimer(HWND(), timer);
}

void MessageLog::Record(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (std::find(ignored_.begin(), ignored_.end(), message) != ignored_.end()) return;
  bool posted = false;
  // The message counts as posted only if all four values equal those being dispatched. The mark is
  // cleared at the first match: if a window handling a posted WM_TIMER sends itself the same
  // WM_TIMER again, the second is logged as sent.
  if (dispatching_ && dispatching_->hwnd == hwnd && dispatching_->message == message &&
      dispatching_->wParam == wParam && dispatching_->lParam == lParam) {
    posted = true;
    dispatching_ = nullptr;  // what it sends meanwhile is sent
  }
  messages_.push_back({hwnd, message, wParam, lParam, posted});
}

std::vector<LoggedMessage> MessageLog::Of(HWND hwnd) const {
  std::vector<LoggedMessage> mine;
  for (const auto& m : messages_)
    if (m.hwnd == hwnd) mine.push_back(m);
  return mine;
}

LRESULT CALLBACK MessageLog::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The link is set before recording, so WM_CREATE itself is logged. Messages that arrive before
  // it find no data and go straight to the default procedure.
  if (message == WM_CREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongW(hwnd, GWL_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
  }
  auto* data = reinterpret_cast<WindowData*>(GetWindowLongW(hwnd, GWL_USERDATA));
  if (data) {
    data->log->Record(hwnd, message, wParam, lParam);
    // An empty result passes the message on, while a returned 0 is an answer like any other.
    if (data->reaction)
      if (auto r = data->reaction(hwnd, message, wParam, lParam)) return *r;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The thread reaches body_ through this object, and the destructor closes the handle without
// waiting, so Join must succeed before the object goes away.
PhoneThread::PhoneThread(std::function<void()> body) : body_(std::move(body)) {
  handle_ = CreateThread(nullptr, 0, &PhoneThread::Run, this, 0, &id_);
}

PhoneThread::~PhoneThread() {
  if (handle_) CloseHandle(handle_);
}

bool PhoneThread::Join(DWORD ms) { return handle_ && WaitForSingleObject(handle_, ms) == WAIT_OBJECT_0; }

DWORD WINAPI PhoneThread::Run(LPVOID self) {
  static_cast<PhoneThread*>(self)->body_();
  return 0;
}

std::string MessageName(UINT message) {
  static const std::pair<UINT, const char*> kNames[] = {
      {WM_CREATE, "WM_CREATE"},       {WM_DESTROY, "WM_DESTROY"},       {WM_MOVE, "WM_MOVE"},
      {WM_SIZE, "WM_SIZE"},           {WM_ACTIVATE, "WM_ACTIVATE"},     {WM_SETFOCUS, "WM_SETFOCUS"},
      {WM_KILLFOCUS, "WM_KILLFOCUS"}, {WM_ENABLE, "WM_ENABLE"},         {WM_SETTEXT, "WM_SETTEXT"},
      {WM_GETTEXT, "WM_GETTEXT"},     {WM_PAINT, "WM_PAINT"},           {WM_CLOSE, "WM_CLOSE"},
      {WM_QUIT, "WM_QUIT"},           {WM_ERASEBKGND, "WM_ERASEBKGND"}, {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
      {WM_KEYDOWN, "WM_KEYDOWN"},     {WM_KEYUP, "WM_KEYUP"},           {WM_CHAR, "WM_CHAR"},
      {WM_TIMER, "WM_TIMER"},         {WM_HOTKEY, "WM_HOTKEY"},         {WM_USER, "WM_USER"},
  };
  for (const auto& [number, name] : kNames)
    if (number == message) return name;
  // A number without a name is shown in hexadecimal, so WM_USER + 1 becomes 0x0401.
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%04X", message);
  return buffer;
}

namespace {

std::string Describe(UINT message, bool posted, WPARAM wParam, LPARAM lParam) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%-14s %s w=%#llx l=%#llx", MessageName(message).c_str(),
                posted ? "posted" : "sent  ", static_cast<unsigned long long>(wParam),
                static_cast<unsigned long long>(lParam));
  return buffer;
}

std::string Describe(const Expected& e) {
  char buffer[96];
  // A star marks a value that is not checked. Expected values print in decimal but actual ones in
  // hexadecimal, so an expected 26 stands beside 0x1a.
  std::string w = (e.flags & kWParam) ? std::to_string(e.wParam) : "*";
  std::string l = (e.flags & kLParam) ? std::to_string(e.lParam) : "*";
  const char* how = (e.flags & kPosted) ? "posted" : (e.flags & kSent) ? "sent  " : "any   ";
  std::snprintf(buffer, sizeof buffer, "%-14s %s w=%s l=%s%s", MessageName(e.message).c_str(), how, w.c_str(),
                l.c_str(), (e.flags & kOptional) ? " (optional)" : "");
  return buffer;
}

// An entry with neither kSent nor kPosted accepts both ways of arrival; one with both flags can
// match nothing.
bool Matches(const Expected& e, const LoggedMessage& m) {
  if (e.message != m.message) return false;
  if ((e.flags & kSent) && m.posted) return false;
  if ((e.flags & kPosted) && !m.posted) return false;
  if ((e.flags & kWParam) && e.wParam != m.wParam) return false;
  if ((e.flags & kLParam) && e.lParam != m.lParam) return false;
  return true;
}

}  // namespace

void ExpectSequence(const std::vector<LoggedMessage>& actual, std::initializer_list<Expected> expected,
                    const std::string& context) {
  std::vector<Expected> want(expected);
  size_t a = 0;
  bool ok = true;
  // One pass without going back: an optional entry takes the current message whenever it matches.
  // An optional WM_SIZE followed by a required one therefore fails against a single WM_SIZE,
  // because the optional entry has used it up.
  for (size_t e = 0; e < want.size() && ok; ++e) {
    if (a < actual.size() && Matches(want[e], actual[a])) {
      ++a;
    } else if (!(want[e].flags & kOptional)) {
      ok = false;
    }
  }
  // Messages left over after the last entry are a difference too.
  ok = ok && a == actual.size();
  if (ok) return;
  std::ostringstream table;
  table << context << ": the messages differ\n";
  const size_t rows = std::max(want.size(), actual.size());
  // Rows pair entries by position, not by match, so after an optional entry that was skipped the
  // two columns are shifted against each other.
  for (size_t i = 0; i < rows; ++i) {
    std::string left = i < want.size() ? Describe(want[i]) : "";
    std::string right = i < actual.size()
                            ? Describe(actual[i].message, actual[i].posted, actual[i].wParam, actual[i].lParam)
                            : "";
    char line[220];
    std::snprintf(line, sizeof line, "  %-52s | %s\n", left.c_str(), right.c_str());
    table << line;
  }
  ADD_FAILURE() << table.str();
}

}  // namespace kel::test
