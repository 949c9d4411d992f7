// Message queues: the fetch order, filters, sent messages across threads, quit, timers.
#include <string>
#include <vector>

#include "device_test.h"
#include "message_log.h"
#include <windows.h>

namespace kel::test {
namespace {

// Pins down how a thread's queue orders, filters and wakes, and how messages cross threads. A
// MessageLog creates the windows and records what their procedures receive; an optional hook per
// window supplies the answers. Cross-thread tests share one pattern: the PhoneThread creates its
// window, signals an event and loops on GetMessageW, while the first thread waits for the event
// before using the handle, then posts WM_QUIT and joins. The join matters because the thread works
// on locals captured by reference. Many checks compare tick counts exactly, so a changed Sleep or
// timer period changes the expected numbers.
class MessagesTest : public DeviceTest {};

TEST_F(MessagesTest, PostedMessagesComeBeforePaintAndPaintBeforeTimers) {
  OnPhone([] {
    MessageLog log;
    HWND w = log.Create(u"order", WS_POPUP | WS_VISIBLE);
    log.Pump();  // the first paint
    SetTimer(w, 7, 100, nullptr);
    // Two periods, at 100 and 200, have passed by now, but they give a single WM_TIMER.
    Sleep(250);  // the timer is due
    InvalidateRect(w, nullptr, FALSE);
    PostMessageW(w, WM_USER + 1, 1, 0);
    PostMessageW(w, WM_USER + 2, 2, 0);
    // Only what is dispatched from here on counts; the posted messages are still queued and not
    // yet logged.
    log.Clear();
    MSG msg;
    for (int i = 0; i < 4; ++i) {
      ASSERT_TRUE(GetMessageW(&msg, HWND(), 0, 0));
      // Dispatching has to paint as well: WM_PAINT keeps coming while the window has an invalid
      // area, and the fourth fetch would then be another paint instead of the timer.
      log.Dispatch(msg);
    }
    ExpectSequence(log,
                   {{WM_USER + 1, kPosted}, {WM_USER + 2, kPosted}, {WM_PAINT, kPosted},
                    {WM_TIMER, kPosted | kWParam, 7}},
                   "fetch order");
    // Several periods passed, yet the timer fired once; it is due again one period later.
    EXPECT_FALSE(PeekMessageW(&msg, HWND(), WM_TIMER, WM_TIMER, PM_NOREMOVE));
    DWORD before = GetTickCount();
    ASSERT_TRUE(GetMessageW(&msg, w, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
    // The period restarts when the timer message is taken. Counted from the original start, the
    // next one would be due at 300, only 50 ms after the sleep ended.
    EXPECT_EQ(GetTickCount() - before, 100u);
  });
}

TEST_F(MessagesTest, AWindowFilterLeavesOtherWindowsMessagesQueued) {
  OnPhone([] {
    MessageLog log;
    HWND a = log.Create(u"a");
    HWND b = log.Create(u"b");
    HWND child = log.Create(u"a's child", WS_CHILD, a);
    PostMessageW(b, WM_USER, 1, 0);
    PostMessageW(child, WM_USER, 2, 0);
    PostMessageW(a, WM_USER, 3, 0);
    // A thread message has no window, so the filter on the first window must pass it over, just
    // like the message for the second.
    PostThreadMessageW(GetCurrentThreadId(), WM_USER, 4, 0);
    MSG msg;
    // A window filter takes the window and its children, in the order they were posted.
    ASSERT_TRUE(GetMessageW(&msg, a, 0, 0));
    EXPECT_EQ(msg.hwnd, child);
    ASSERT_TRUE(GetMessageW(&msg, a, 0, 0));
    EXPECT_EQ(msg.wParam, 3u);
    // Two messages are still queued, one for the other window and one for the thread, but neither
    // matches the filter.
    EXPECT_FALSE(PeekMessageW(&msg, a, 0, 0, PM_NOREMOVE));
    // (HWND)-1 takes only what was posted to the thread.
    ASSERT_TRUE(PeekMessageW(&msg, HWND(0xFFFFFFFFu), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 4u);
    EXPECT_FALSE(msg.hwnd);
    // Posted first and fetched last: the filtered calls left it in place.
    ASSERT_TRUE(GetMessageW(&msg, HWND(), 0, 0));
    EXPECT_EQ(msg.hwnd, b);
    // A stale filter is an error, not a wait.
    DestroyWindow(b);
    // The error result is -1, which is nonzero, so a loop that tests only for zero would take it
    // for a message.
    EXPECT_EQ(GetMessageW(&msg, b, 0, 0), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  });
}

TEST_F(MessagesTest, PeekMessageRangesAndRemoval) {
  OnPhone([] {
    MessageLog log;
    HWND w = log.Create(u"peek");
    // The two key messages lie between two user messages, so a range filter has to reach past the
    // head of the queue.
    for (UINT m : {WM_USER + 5u, static_cast<UINT>(WM_KEYDOWN), static_cast<UINT>(WM_CHAR), WM_USER + 6u})
      PostMessageW(w, m, 0, 0);
    MSG msg;
    struct Case {
      UINT low, high, flags;
      UINT expected;  // 0: nothing
    } cases[] = {
        {WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE, WM_KEYDOWN},  // stays
        {WM_KEYFIRST, WM_KEYLAST, PM_REMOVE, WM_KEYDOWN},
        {WM_KEYFIRST, WM_KEYLAST, PM_REMOVE, WM_CHAR},
        {WM_KEYFIRST, WM_KEYLAST, PM_REMOVE, 0},
        {WM_USER + 6, WM_USER + 6, PM_REMOVE, WM_USER + 6},
        {WM_TIMER, WM_TIMER, PM_REMOVE, 0},
        {0, 0, PM_REMOVE, WM_USER + 5},
        {0, 0, PM_REMOVE, 0},
    };
    for (const Case& c : cases) {
      BOOL got = PeekMessageW(&msg, w, c.low, c.high, c.flags);
      EXPECT_EQ(got != 0, c.expected != 0) << "range " << c.low << "-" << c.high;
      // The message record is compared only when something was both found and expected; after an
      // empty peek its contents mean nothing.
      if (got && c.expected) {
        EXPECT_EQ(msg.message, c.expected);
      }
    }
  });
}

TEST_F(MessagesTest, PeekMessageLoopsThatSleepRunButSpinningOnesAreCaught) {
  OnPhone([] {
    MessageLog log;
    HWND w = log.Create(u"poll");
    SetTimer(w, 1, 2000, nullptr);
    MSG msg;
    int turns = 0;
    // Each failed peek is followed by a 10 ms sleep, so a timer due at 2000 ms is found after
    // exactly 200 turns.
    while (!PeekMessageW(&msg, w, WM_TIMER, WM_TIMER, PM_REMOVE)) {
      Sleep(10);
      ++turns;
    }
    EXPECT_EQ(turns, 200);
  });
  // A loop that sleeps between its peeks must not be reported as spinning.
  EXPECT_TRUE(TakeFaults().empty());
}

// Sets the poll limit for the spinning test below. It needs a fixture of its own because the limit
// is a device option, given through Configure.
class SpinningPeekTest : public DeviceTest {
  void Configure(DeviceOptions& options) override { options.spinPollLimit = 10'000; }
};

TEST_F(SpinningPeekTest, APeekLoopWithoutSleepIsStoppedAndReported) {
  OnPhone([] {
    MSG msg;
    // The loop has no exit of its own, so OnPhone returns only because the device stops it once
    // the limit is reached.
    for (;;) PeekMessageW(&msg, HWND(), 0, 0, PM_REMOVE);
  });
  auto faults = TakeFaults();
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find("spins"), std::string::npos) << faults[0];
}

// A receiver thread with a window that records what it gets, and a sender on the test thread.
struct Receiver {
  MessageLog log;
  HWND window;
  // The thread the procedure ran on and the tick at which it answered, both filled in by the
  // window's hook while it handles WM_USER.
  DWORD thread = 0;
  DWORD answeredAt = 0;
};

TEST_F(MessagesTest, ACrossThreadSendIsHandledInsideTheReceiversGetMessage) {
  OnPhone([] {
    Receiver r;
    HANDLE ready = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    PhoneThread receiver([&] {
      // The hook's value becomes the sender's result; nullopt means that the hook gives no answer
      // for this message.
      r.window = r.log.Create(u"receiver", WS_POPUP, HWND(), [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_USER) {
          r.thread = GetCurrentThreadId();
          r.answeredAt = GetTickCount();
          return 42;
        }
        return std::nullopt;
      });
      PostMessageW(r.window, WM_USER + 1, 0, 0);  // queued before the send arrives
      SetEvent(ready);
      // The event is already set, so the send arrives during this sleep and must wait for the
      // first GetMessageW, 300 ms later.
      Sleep(300);  // not in a message call: the sender waits
      MSG msg;
      while (GetMessageW(&msg, HWND(), 0, 0)) r.log.Dispatch(msg);
    });
    WaitForSingleObject(ready, INFINITE);
    DWORD sentAt = GetTickCount();
    // Blocks until the receiver has answered, so the fields read next are already filled in.
    EXPECT_EQ(SendMessageW(r.window, WM_USER, 5, 6), 42);
    EXPECT_EQ(r.thread, receiver.Id());
    EXPECT_EQ(r.answeredAt - sentAt, 300u);
    // WM_QUIT makes the receiver's GetMessageW return 0, which ends its loop and lets the join
    // succeed.
    PostThreadMessageW(receiver.Id(), WM_QUIT, 0, 0);
    ASSERT_TRUE(receiver.Join(1000));
    // The sent message was handled before the posted one that was queued earlier.
    ExpectSequence(r.log.Of(r.window),
                   {{WM_CREATE, kSent}, {WM_SIZE, kSent}, {WM_MOVE, kSent},
                    {WM_USER, kSent | kWParam | kLParam, 5, 6}, {WM_USER + 1, kPosted}},
                   "receiver");
    CloseHandle(ready);
  });
}

TEST_F(MessagesTest, TwoThreadsSendingToEachOtherDoNotDeadlock) {
  OnPhone([] {
    MessageLog log;
    HWND mine = HWND();
    HWND theirs = HWND();
    HANDLE ready = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    // The other thread answers WM_USER by asking this thread first.
    PhoneThread other([&] {
      theirs = log.Create(u"theirs", WS_POPUP, HWND(), [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Nested send: the first thread is itself waiting inside SendMessageW at this moment and
        // must still run its own procedure for this call. It answers 10, this adds 1, and the
        // outer send returns 11.
        if (m == WM_USER) return SendMessageW(mine, WM_USER + 1, 0, 0) + 1;
        return std::nullopt;
      });
      SetEvent(ready);
      MSG msg;
      while (GetMessageW(&msg, HWND(), 0, 0)) log.Dispatch(msg);
    });
    // Assigned after the other thread was started, but before the send that makes its hook read
    // the handle.
    mine = log.Create(u"mine", WS_POPUP, HWND(), [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (m == WM_USER + 1) return 10;
      return std::nullopt;
    });
    WaitForSingleObject(ready, INFINITE);
    EXPECT_EQ(SendMessageW(theirs, WM_USER, 0, 0), 11);
    PostThreadMessageW(other.Id(), WM_QUIT, 0, 0);
    EXPECT_TRUE(other.Join(1000));
    CloseHandle(ready);
  });
}

TEST_F(MessagesTest, SendingToAnEndedThreadOrADestroyedWindowReturnsZeroAtOnce) {
  OnPhone([] {
    MessageLog log;
    HWND orphan = HWND();
    // The thread creates a window and ends at once, leaving only the handle behind.
    PhoneThread owner([&] { orphan = log.Create(u"orphan"); });
    ASSERT_TRUE(owner.Join(1000));
    // The thread's window died with it.
    EXPECT_FALSE(IsWindow(orphan));
    DWORD before = GetTickCount();
    EXPECT_EQ(SendMessageW(orphan, WM_USER, 0, 0), 0);
    EXPECT_EQ(GetTickCount(), before);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));

    // A receiver that ends while the sender waits.
    HWND doomed = HWND();
    HANDLE ready = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    PhoneThread ending([&] {
      doomed = log.Create(u"doomed");
      SetEvent(ready);
      // The window exists when the event is set, so the send begins properly and can only be
      // released by the thread's end.
      Sleep(500);  // never reads its queue, then ends
    });
    WaitForSingleObject(ready, INFINITE);
    before = GetTickCount();
    EXPECT_EQ(SendMessageW(doomed, WM_USER, 0, 0), 0);
    // The result is 0, as for the dead window above, but this time only after the full 500 ms,
    // when the receiver ended.
    EXPECT_EQ(GetTickCount() - before, 500u);
    CloseHandle(ready);
  });
}

TEST_F(MessagesTest, SendNotifyMessageDoesNotWaitButIsHandledAsSent) {
  OnPhone([] {
    MessageLog log;
    HWND w = HWND();
    HANDLE ready = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    PhoneThread receiver([&] {
      w = log.Create(u"notified");
      // Posted before the notification is sent, so finding it last in the log shows that a sent
      // message overtakes it.
      PostMessageW(w, WM_USER + 1, 0, 0);
      SetEvent(ready);
      Sleep(100);
      MSG msg;
      while (GetMessageW(&msg, HWND(), 0, 0)) log.Dispatch(msg);
    });
    WaitForSingleObject(ready, INFINITE);
    DWORD before = GetTickCount();
    EXPECT_TRUE(SendNotifyMessageW(w, WM_USER, 9, 0));
    // The receiver sleeps for 100 ms, so an unchanged clock shows that the call did not wait for
    // it.
    EXPECT_EQ(GetTickCount(), before);
    // Longer than the receiver's sleep, so both messages are handled before WM_QUIT is posted.
    Sleep(200);
    PostThreadMessageW(receiver.Id(), WM_QUIT, 0, 0);
    receiver.Join(1000);
    auto seen = log.Of(w);
    ASSERT_GE(seen.size(), 2u);
    // Creating the window logs messages too, so the check looks at the last two entries instead of
    // fixed positions.
    EXPECT_EQ(seen[seen.size() - 2].message, static_cast<UINT>(WM_USER));
    EXPECT_FALSE(seen[seen.size() - 2].posted);
    EXPECT_EQ(seen.back().message, static_cast<UINT>(WM_USER + 1));
    CloseHandle(ready);
  });
}

TEST_F(MessagesTest, DispatchingAnotherThreadsMessageRunsItsProcedureOnItsThread) {
  OnPhone([] {
    DWORD ranOn = 0;
    MessageLog log;
    HWND w = HWND();
    HANDLE ready = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    PhoneThread first([&] {
      w = log.Create(u"first instance", WS_POPUP, HWND(), [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_USER + 7) return std::nullopt;
        ranOn = GetCurrentThreadId();
        return 288;
      });
      SetEvent(ready);
      MSG msg;
      while (GetMessageW(&msg, HWND(), 0, 0)) log.Dispatch(msg);
    });
    WaitForSingleObject(ready, INFINITE);
    // Built by hand, never fetched from a queue: the window's owner, not the caller of
    // DispatchMessageW, decides which thread runs the procedure.
    MSG made{w, WM_USER + 7, 0, 0, GetTickCount(), {0, 0}};
    // The other thread's answer comes back as the dispatch result, so the call has to wait for it.
    EXPECT_EQ(DispatchMessageW(&made), 288);
    EXPECT_EQ(ranOn, first.Id());
    PostThreadMessageW(first.Id(), WM_QUIT, 0, 0);
    first.Join(1000);
    CloseHandle(ready);
  });
}

TEST_F(MessagesTest, QuitComesAfterPostedMessagesAndIgnoresTheWindowFilter) {
  OnPhone([] {
    MessageLog log;
    HWND w = log.Create(u"quitting");
    PostQuitMessage(3);
    // Posted after the quit request and still delivered first: WM_QUIT is held back until no
    // posted message is left.
    PostMessageW(w, WM_USER, 0, 0);
    MSG msg;
    ASSERT_EQ(GetMessageW(&msg, w, 0, 0), TRUE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    // WM_QUIT belongs to no window, yet the filter lets it through; its wParam is the exit code
    // given to PostQuitMessage.
    EXPECT_EQ(GetMessageW(&msg, w, 0, 0), FALSE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_FALSE(PeekMessageW(&msg, HWND(), 0, 0, PM_REMOVE));  // taken once
  });
}

// A wait for input ends for what comes after the thread last looked at its queue: a message
// posted by another thread, a message sent to it, a timer coming due, a signalled object; what
// was queued when it looked (left there by a filter) does not end it, unless asked for.
TEST_F(MessagesTest, AWaitForInputEndsForWhatComesAfterTheLastLook) {
  OnPhone([] {
    MessageLog log;
    HWND mine = log.Create(u"mine");
    HWND theirs = log.Create(u"theirs");
    const DWORD self = GetCurrentThreadId();
    MSG msg;
    PostMessageW(theirs, WM_USER, 0, 0);
    // The peek returns nothing, but it counts as a look: the message it leaves behind is no longer
    // new, so the wait below runs its full 500 ms.
    EXPECT_FALSE(PeekMessageW(&msg, mine, 0, 0, PM_REMOVE));  // looked: only the other window's is there
    DWORD start = GetTickCount();
    EXPECT_EQ(MsgWaitForMultipleObjectsEx(0, nullptr, 500, QS_ALLINPUT, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(GetTickCount() - start, 500u);
    // The flag makes input that was already seen count as well. With no objects, the result 0
    // means input, as input is reported as the number of objects.
    EXPECT_EQ(MsgWaitForMultipleObjectsEx(0, nullptr, 500, QS_ALLINPUT, MWMO_INPUTAVAILABLE), 0u);
    // Empties the queue so that the cases below start with nothing pending.
    ASSERT_TRUE(PeekMessageW(&msg, theirs, 0, 0, PM_REMOVE));

    enum Source { kPost, kSend, kTimer };
    struct Case {
      const char* what;
      Source source;
      DWORD wakeMask;
      // Also selects the expected result: a nonzero value means woken by input at that tick, 0
      // means a timeout after the full 1000 ms.
      DWORD after;  // when it ends; 0: it times out
    } cases[] = {
        {"posted by another thread", kPost, QS_ALLINPUT, 200},
        {"sent by another thread", kSend, QS_ALLINPUT, 200},
        {"a timer", kTimer, QS_ALLINPUT, 300},
        {"a timer, not waited for", kTimer, QS_POSTMESSAGE, 0},
        {"posted, not waited for", kPost, QS_TIMER, 0},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      if (c.source == kTimer) SetTimer(mine, 9, 300, nullptr);
      // In the timer cases this thread only sleeps, so nothing but the timer could end the wait.
      PhoneThread other([&] {
        Sleep(200);
        if (c.source == kPost) PostThreadMessageW(self, WM_USER + 1, 0, 0);
        if (c.source == kSend) SendMessageW(mine, WM_USER + 2, 0, 0);
      });
      start = GetTickCount();
      const DWORD result = MsgWaitForMultipleObjectsEx(0, nullptr, 1000, c.wakeMask, 0);
      EXPECT_EQ(result, c.after ? 0u : static_cast<DWORD>(WAIT_TIMEOUT));
      // The timer case ends at 300, its period, and the post and send cases at 200, when the other
      // thread acts. A source outside the wake mask leaves the wait to run for 1000.
      EXPECT_EQ(GetTickCount() - start, c.after ? c.after : 1000u);
      KillTimer(mine, 9);
      while (PeekMessageW(&msg, HWND(), 0, 0, PM_REMOVE)) log.Dispatch(msg);  // a sent one is answered here
      // Has to follow the draining loop: in the send case the other thread stays blocked in
      // SendMessageW until that loop answers it.
      ASSERT_TRUE(other.Join(1000));
    }
    // Objects come first, input after them.
    HANDLE event = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    PostMessageW(mine, WM_USER, 0, 0);
    EXPECT_EQ(MsgWaitForMultipleObjectsEx(1, &event, 0, QS_ALLINPUT, 0), 0u);
    ResetEvent(event);
    // With one object, index 0 is the event and 1 is input. The message was pending during the
    // previous wait too, but the signalled event won.
    EXPECT_EQ(MsgWaitForMultipleObjectsEx(1, &event, 0, QS_ALLINPUT, 0), 1u);
    EXPECT_EQ(MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, 1 /* wait for all */), WAIT_FAILED);
    // One more than the 64 handles a wait can take; the next call fails because it counts one
    // object but passes no array.
    EXPECT_EQ(MsgWaitForMultipleObjectsEx(65, &event, 0, QS_ALLINPUT, 0), WAIT_FAILED);
    EXPECT_EQ(MsgWaitForMultipleObjectsEx(1, nullptr, 0, QS_ALLINPUT, 0), WAIT_FAILED);
    CloseHandle(event);
  });
}

TEST_F(MessagesTest, MessagesPostedToADestroyedWindowAreDropped) {
  OnPhone([] {
    MessageLog log;
    HWND keep = log.Create(u"keep");
    HWND gone = log.Create(u"gone");
    PostMessageW(gone, WM_USER, 0, 0);
    PostMessageW(keep, WM_USER, 1, 0);
    // Due several times over within the 50 ms sleep, so a timer that outlived its window would
    // show up in the second peek.
    SetTimer(gone, 1, 10, nullptr);
    DestroyWindow(gone);
    Sleep(50);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, HWND(), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, keep);
    EXPECT_FALSE(PeekMessageW(&msg, HWND(), 0, 0, PM_REMOVE));  // neither its message nor its timer
    EXPECT_FALSE(PostMessageW(gone, WM_USER, 0, 0));
  });
}

TEST_F(MessagesTest, TheHostMayPostButNotSend) {
  HWND w = HWND();
  DWORD seen = 0;
  MessageLog log;
  // The test body runs on the host, so the window needs a program of its own. The log, the handle
  // and the result are captured by reference and live in the test, which reads them between runs.
  Phone().RegisterProgram(u"\\Windows\\listener.exe", [&](HINSTANCE, LPWSTR) {
    w = log.Create(u"host target");
    MSG msg;
    while (GetMessageW(&msg, HWND(), 0, 0))
      if (msg.message == WM_USER) seen = static_cast<DWORD>(msg.wParam);
    return 0;
  });
  ASSERT_NE(Phone().StartProcess(u"\\Windows\\listener.exe", u""), 0u);
  // Runs the program until it blocks in GetMessageW; only then does the window handle hold a
  // value.
  Phone().RunUntilIdle();
  ASSERT_TRUE(IsWindow(w));
  EXPECT_TRUE(PostMessageW(w, WM_USER, 77, 0));
  EXPECT_EQ(SendMessageW(w, WM_USER, 0, 0), 0);  // the host cannot wait for an answer
  // Posting from the host only queues the message; the program takes it during this run.
  Phone().RunUntilIdle();
  EXPECT_EQ(seen, 77u);
  // Ends the program's loop, and the window goes when its process does.
  PostMessageW(w, WM_QUIT, 0, 0);
  Phone().RunUntilIdle();
  EXPECT_FALSE(IsWindow(w));
}

TEST_F(MessagesTest, TimersWithProceduresThreadTimersAndKillTimer) {
  // Static because a timer procedure is a plain function pointer, so the lambda can capture
  // nothing. It is cleared first, as its contents would otherwise carry over to a repeated run.
  static std::vector<UINT_PTR> fired;
  fired.clear();
  OnPhone([] {
    MessageLog log;
    HWND w = log.Create(u"timers");
    auto proc = [](HWND, UINT, UINT_PTR id, DWORD) { fired.push_back(id); };
    EXPECT_EQ(SetTimer(w, 2, 100, proc), 2u);
    // With no window the id passed in is ignored and a new one is returned, which is needed to
    // kill the timer later.
    UINT_PTR threadTimer = SetTimer(HWND(), 0, 150, proc);
    ASSERT_NE(threadTimer, 0u);
    EXPECT_EQ(SetTimer(w, 2, 400, proc), 2u);  // replaces the first: now every 400 ms
    MSG msg;
    DWORD start = GetTickCount();
    // The time is tested before each fetch, so the timer at 900 still allows one more wait, which
    // ends at 1050 and adds the last entry.
    while (GetTickCount() - start < 1000) {
      ASSERT_TRUE(GetMessageW(&msg, HWND(), 0, 0));
      if (msg.message == WM_TIMER) {
        // The message carries the procedure in lParam, and dispatching it is what calls the
        // procedure and fills the list.
        EXPECT_EQ(msg.lParam, reinterpret_cast<LPARAM>(static_cast<TIMERPROC>(proc)));
        log.Dispatch(msg);
      }
    }
    // Thread timer at 150, 300, ..., 1050 (the last wait began before 1000); window timer at
    // 400 and 800.
    const UINT_PTR t = threadTimer;
    std::vector<UINT_PTR> expected = {t, t, 2, t, t, t, 2, t, t};
    EXPECT_EQ(fired, expected);
    EXPECT_TRUE(KillTimer(HWND(), threadTimer));
    EXPECT_FALSE(KillTimer(HWND(), threadTimer));
    // A made-up WM_TIMER naming a procedure that no timer has calls nothing.
    fired.clear();
    // Timer 2 of this window is still running with the same procedure, so it is the id 99 that
    // matches no timer.
    MSG fake{w, WM_TIMER, 99, reinterpret_cast<LPARAM>(static_cast<TIMERPROC>(proc)), 0, {0, 0}};
    DispatchMessageW(&fake);
    EXPECT_TRUE(fired.empty());
  });
}

TEST_F(MessagesTest, TranslateMessageTypesCharactersBeforeTheKeysRelease) {
  OnPhone([] {
    MessageLog log;
    HWND w = log.Create(u"typing");
    struct Case {
      WPARAM vk;
      bool shift;
      WCHAR expected;  // 0: no character
    } cases[] = {
        {'5', false, u'5'}, {'A', false, u'a'}, {'A', true, u'A'},  {VK_TSTAR, false, u'*'},
        {VK_TPOUND, false, u'#'}, {VK_BACK, false, 8}, {VK_LEFT, false, 0}, {VK_RETURN, false, 0},
    };
    for (const Case& c : cases) {
      // Shift is pressed through the keyboard state, not posted, because the translation of A to a
      // capital depends on that state.
      if (c.shift) keybd_event(VK_SHIFT, 0, 0, 0);
      PostMessageW(w, WM_KEYDOWN, c.vk, 1);
      // Both messages are queued before either is fetched, so WM_CHAR has to be placed ahead of a
      // key release that is already waiting. Bits 30 and 31 mark the key as previously down and
      // now going up.
      PostMessageW(w, WM_KEYUP, c.vk, static_cast<LPARAM>(0xC0000001u));
      MSG msg;
      std::vector<UINT> got;
      WPARAM character = 0;
      while (PeekMessageW(&msg, w, 0, 0, PM_REMOVE)) {
        got.push_back(msg.message);
        if (msg.message == WM_CHAR) character = msg.wParam;
        // Called after recording, so the WM_CHAR it creates is picked up by the next turn of the
        // loop.
        TranslateMessage(&msg);
      }
      // Released before the next case, which would otherwise be translated with Shift held.
      if (c.shift) keybd_event(VK_SHIFT, 0, KEYEVENTF_KEYUP, 0);
      if (c.expected) {
        EXPECT_EQ(got, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP})) << "key " << c.vk;
        EXPECT_EQ(character, static_cast<WPARAM>(c.expected)) << "key " << c.vk;
      } else {
        // Left and Return produce no character here, so nothing may appear between press and
        // release.
        EXPECT_EQ(got, (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP})) << "key " << c.vk;
      }
    }
  });
}

}  // namespace
}  // namespace kel::test
