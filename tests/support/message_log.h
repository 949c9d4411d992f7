// Message-sequence checks for window tests: windows whose procedure records every message it
// gets (sent or posted), and one comparison that prints the expected sequence next to the
// actual one.
//
//   MessageLog log;
//   HWND w = log.Create(u"main");
//   ... drive it ...
//   ExpectSequence(log, {{WM_CREATE, kSent}, {WM_TIMER, kPosted | kWParam, 7}}, "timer");
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

namespace kel::test {

struct LoggedMessage {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool posted;  // reached the procedure through DispatchMessageW
};

// What an expected entry checks besides the message number.
enum ExpectFlags : unsigned {
  kSent = 0x1,     // must have been sent (called directly or from another thread)
  kPosted = 0x2,   // must have been posted and dispatched
  kWParam = 0x4,   // wParam must match
  kLParam = 0x8,   // lParam must match
  kOptional = 0x10,  // may be missing
};

struct Expected {
  UINT message;
  unsigned flags = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

// A window procedure's own reaction to a message; returning a value answers the message, nullopt
// passes it to DefWindowProcW.
using Reaction = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

class MessageLog {
 public:
  MessageLog();
  ~MessageLog();
  MessageLog(const MessageLog&) = delete;
  MessageLog& operator=(const MessageLog&) = delete;

  // A window of the log's class on the calling thread (which must be a thread of the phone). The
  // window's procedure records every message, then asks the reaction, if any.
  HWND Create(const WCHAR* title, DWORD style = WS_POPUP, HWND parent = HWND(), Reaction reaction = nullptr,
                    RECT rect = {0, 0, 100, 100}, DWORD exStyle = 0);
  // Dispatches a message taken from the queue, marking it as posted.
  LRESULT Dispatch(const MSG& msg);
  // Takes and dispatches everything the calling thread has queued; returns how many.
  int Pump(HWND filter = HWND());
  // Runs the calling thread's message loop for ms of virtual time.
  void PumpFor(DWORD ms);

  // Messages not to record (WM_GETTEXT during a title read, and the like).
  void Ignore(UINT message) { ignored_.push_back(message); }
  void Record(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  const std::vector<LoggedMessage>& Messages() const { return messages_; }
  // The messages of one window only.
  std::vector<LoggedMessage> Of(HWND hwnd) const;
  void Clear() { messages_.clear(); }

  static const WCHAR* ClassName() { return u"KelTestLogWindow"; }

 private:
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  struct WindowData;

  std::vector<LoggedMessage> messages_;
  std::vector<UINT> ignored_;
  std::vector<std::unique_ptr<WindowData>> windows_;
  const MSG* dispatching_ = nullptr;
};

// A second thread of the calling process, running a function (tests often need a receiver and
// a sender on different threads).
class PhoneThread {
 public:
  explicit PhoneThread(std::function<void()> body);
  ~PhoneThread();
  PhoneThread(const PhoneThread&) = delete;
  PhoneThread& operator=(const PhoneThread&) = delete;
  DWORD Id() const { return id_; }
  // Waits for the thread to end; false when it did not within ms.
  bool Join(DWORD ms = INFINITE);

 private:
  static DWORD WINAPI Run(LPVOID self);
  std::function<void()> body_;
  HANDLE handle_;
  DWORD id_ = 0;
};

// The name of a message number, for failure output.
std::string MessageName(UINT message);

// Compares the whole sequence (optionally of one window) and reports a side-by-side table of
// expected and actual messages when they differ.
void ExpectSequence(const std::vector<LoggedMessage>& actual, std::initializer_list<Expected> expected,
                    const std::string& context);
inline void ExpectSequence(const MessageLog& log, std::initializer_list<Expected> expected, const std::string& context) {
  ExpectSequence(log.Messages(), expected, context);
}

}  // namespace kel::test
