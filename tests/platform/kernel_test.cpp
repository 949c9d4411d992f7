// The simulated CPU and clock, threads, events and processes.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include <kel/kernel_tables.h>

#include "device_test.h"
#include <windows.h>

namespace kel::test {
namespace {

// Starts threads, events and processes on a simulated phone and checks their order, exit codes and
// virtual times, then the clock, device profiles, battery and memory figures. Test bodies run on a
// phone thread through OnPhone or RunOnThread, and results come back in captured locals that are
// checked on the host afterwards. Because time is virtual, many checks demand exact tick counts,
// and long sleeps are used freely. Fixtures that need another phone change its options in
// Configure; tests that need several phones or a phone that stays off build their own Device in a
// TempDir.
class KernelTest : public DeviceTest {};

// What happened, at which virtual time, in which order.
struct Trace {
  std::vector<std::string> lines;
  // Must be called on a phone thread, since it reads the phone's tick count. A sleep of 2000
  // ending at tick 2012 gives "2012 slept 2000".
  void Note(const std::string& what) { lines.push_back(std::to_string(GetTickCount()) + " " + what); }
};

// Lives on the stack of the thread that starts the sleeper, which must therefore wait for it
// before leaving.
struct SleeperArgs {
  Trace* trace;
  DWORD ms;
};

DWORD WINAPI Sleeper(LPVOID p) {
  auto* a = static_cast<SleeperArgs*>(p);
  Sleep(a->ms);
  a->trace->Note("slept " + std::to_string(a->ms));
  // The exit code is the time slept, though the test reads only the trace.
  return a->ms;
}

TEST_F(KernelTest, SleepAndTimedWaitWakeAtTheirVirtualTimesInOrder) {
  Trace trace;
  DWORD start = 0;
  OnPhone([&] {
    start = GetTickCount();
    HANDLE never = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SleeperArgs a{&trace, 2000};
    HANDLE sleeper = CreateThread(nullptr, 0, Sleeper, &a, 0, nullptr);
    // Nothing sets this event, so the wait can only time out. The sleeper wakes 3000 ms earlier,
    // which fixes the order of the two lines.
    DWORD r = WaitForSingleObject(never, 5000);
    trace.Note(r == WAIT_TIMEOUT ? "event timed out" : "event signalled");
    WaitForSingleObject(sleeper, INFINITE);
    CloseHandle(sleeper);
    CloseHandle(never);
  });
  ASSERT_EQ(trace.lines.size(), 2u);
  // Exact equality is meant: the note carries the virtual time of the wake, with no allowance for
  // delay.
  EXPECT_EQ(trace.lines[0], std::to_string(start + 2000) + " slept 2000");
  EXPECT_EQ(trace.lines[1], std::to_string(start + 5000) + " event timed out");
}

// Several threads at several priorities sleeping, signalling and waiting on each other.
std::vector<std::string> BusyPhoneTrace(Device& phone) {
  // Trace and handles stay on this stack, so the phone thread waits for all the workers before it
  // returns and the lines are handed out.
  Trace trace;
  struct Shared {
    Trace* trace;
    HANDLE go;
    HANDLE done;
  } shared{&trace, HANDLE(), HANDLE()};
  phone.RunOnThread([&] {
    shared.go = CreateEventW(nullptr, TRUE, FALSE, u"go");
    shared.done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    auto worker = [](LPVOID p) -> DWORD {
      auto* s = static_cast<Shared*>(p);
      WaitForSingleObject(s->go, INFINITE);
      // The thread id goes into the trace, so two runs compare equal only if ids are given out the
      // same way in both.
      s->trace->Note("worker " + std::to_string(GetCurrentThreadId() % 97) + " released");
      for (int i = 0; i < 3; ++i) {
        // The pauses are 10, 20 and 30 ms, so the ticks fall 10, 30 and 60 ms after the release if
        // nothing delays the worker.
        Sleep(10 * (i + 1));
        s->trace->Note("worker tick " + std::to_string(i));
      }
      SetEvent(s->done);
      return 0;
    };
    HANDLE threads[4];
    for (int i = 0; i < 4; ++i) {
      threads[i] = CreateThread(nullptr, 0, worker, &shared, 0, nullptr);
      // Workers 1 and 3 are idle priority, 0 and 2 normal, so threads waking together also have to
      // be ordered by priority.
      SetThreadPriority(threads[i], i % 2 ? THREAD_PRIORITY_IDLE : THREAD_PRIORITY_NORMAL);
    }
    // Gives all four workers, the idle ones too, time to reach their wait before the event is set.
    Sleep(100);
    trace.Note("go");
    SetEvent(shared.go);
    // An auto-reset event keeps one signal however often it was set: at least one worker ended.
    WaitForSingleObject(shared.done, INFINITE);
    trace.Note("a worker done");
    // TRUE waits for all four handles, not just the first to end.
    WaitForMultipleObjects(4, threads, TRUE, INFINITE);
    trace.Note("all done");
    for (HANDLE h : threads) CloseHandle(h);
    return 0;
  });
  return trace.lines;
}

TEST(KernelRepeat, TheSameRunGivesTheSameTraceEveryTime) {
  std::vector<std::string> first;
  for (int run = 0; run < 100; ++run) {
    // Each run gets an empty state folder and a new phone, so nothing carries over and a
    // difference can come only from scheduling or time.
    TempDir dir;
    DeviceOptions options;
    options.stateDir = dir.Path();
    Device phone(options);
    ASSERT_TRUE(phone.PowerOn());
    std::vector<std::string> trace = BusyPhoneTrace(phone);
    ASSERT_TRUE(phone.Faults().empty());
    if (run == 0) {
      first = trace;
      ASSERT_EQ(first.size(), 19u);  // go, 4 releases, 12 ticks, a worker done, all done
    } else {
      // Later runs are compared with run 0 line by line: times, thread ids and order must all
      // match.
      ASSERT_EQ(trace, first) << "run " << run << " differs";
    }
  }
}

TEST_F(KernelTest, IdlePriorityThreadsRunOnlyWhenNothingElseCan) {
  std::vector<int> order;
  OnPhone([&] {
    struct Arg {
      std::vector<int>* order;
      int tag;
    };
    auto body = [](LPVOID p) -> DWORD {
      auto* a = static_cast<Arg*>(p);
      a->order->push_back(a->tag);
      return 0;
    };
    Arg idle{&order, 7}, normal{&order, 3}, high{&order, 1};
    // All three start suspended so that none can run before the priorities are set. The second
    // keeps the default one.
    HANDLE t1 = CreateThread(nullptr, 0, body, &idle, CREATE_SUSPENDED, nullptr);
    HANDLE t2 = CreateThread(nullptr, 0, body, &normal, CREATE_SUSPENDED, nullptr);
    HANDLE t3 = CreateThread(nullptr, 0, body, &high, CREATE_SUSPENDED, nullptr);
    SetThreadPriority(t1, THREAD_PRIORITY_IDLE);
    SetThreadPriority(t3, THREAD_PRIORITY_HIGHEST);
    EXPECT_EQ(GetThreadPriority(t1), THREAD_PRIORITY_IDLE);
    // Resumed from lowest to highest, so plain starting order would give 7, 3, 1, the reverse of
    // what is expected.
    ResumeThread(t1);
    ResumeThread(t2);
    ResumeThread(t3);
    HANDLE all[] = {t1, t2, t3};
    WaitForMultipleObjects(3, all, TRUE, INFINITE);
    for (HANDLE h : all) CloseHandle(h);
  });
  EXPECT_EQ(order, (std::vector<int>{1, 3, 7}));
}

TEST_F(KernelTest, ThreadsEndWithExitCodesAndCanBeStoppedForGood) {
  OnPhone([] {
    HANDLE quick = CreateThread(nullptr, 0, [](LPVOID) -> DWORD { return 42; }, nullptr, 0, nullptr);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(quick, &code));
    // The new thread has not ended while its creator goes on without blocking; the wait below lets
    // it finish.
    EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
    EXPECT_EQ(WaitForSingleObject(quick, INFINITE), WAIT_OBJECT_0);
    GetExitCodeThread(quick, &code);
    EXPECT_EQ(code, 42u);

    HANDLE exits = CreateThread(nullptr, 0, [](LPVOID) -> DWORD {
      ExitThread(7);
    }, nullptr, 0, nullptr);
    WaitForSingleObject(exits, INFINITE);
    GetExitCodeThread(exits, &code);
    EXPECT_EQ(code, 7u);

    HANDLE sleeper = CreateThread(nullptr, 0, [](LPVOID) -> DWORD {
      Sleep(INFINITE);
      return 1;
    }, nullptr, 0, nullptr);
    // Lets the new thread run into its endless sleep, so that it is stopped while blocked rather
    // than before it began.
    Sleep(10);
    // A timeout of 0 only asks for the state: still running here, signalled right after the
    // termination.
    EXPECT_EQ(WaitForSingleObject(sleeper, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_TRUE(TerminateThread(sleeper, 99));
    EXPECT_EQ(WaitForSingleObject(sleeper, 0), WAIT_OBJECT_0);
    GetExitCodeThread(sleeper, &code);
    EXPECT_EQ(code, 99u);

    EXPECT_TRUE(CloseHandle(quick));
    // No handle is made between the two closes, so the old value cannot have been given out again
    // and must be refused.
    EXPECT_FALSE(CloseHandle(quick));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(WaitForSingleObject(quick, 0), WAIT_FAILED);
    CloseHandle(exits);
    CloseHandle(sleeper);
  });
}

// Ended processes, finished threads and threads stopped for good are let go once nothing
// refers to them, with the handles and registry keys they held, and their exit codes stay known
// for a while; window classes that go give their atoms back, so that a program may register its
// class any number of times.
TEST_F(KernelTest, WhatEndsIsLetGo) {
  // The program blocks for good while holding a second thread, a named event, a registry key and a
  // window class. Its own clean-up after the Sleep is never reached, so all of it has to be
  // released when the process is terminated.
  Phone().RegisterProgram(u"\\Windows\\blocked.exe", [](HINSTANCE, LPWSTR) {
    CreateThread(nullptr, 0, [](LPVOID) -> DWORD { Sleep(INFINITE); return 0; }, nullptr, 0, nullptr);
    HANDLE named = CreateEventW(nullptr, TRUE, FALSE, u"blocked");
    HKEY key;
    RegCreateKeyExW(HKEY_CURRENT_USER, u"Blocked", 0, nullptr, 0, 0, nullptr, &key, nullptr);
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"Blocked";
    RegisterClassW(&wc);
    Sleep(INFINITE);  // ended from outside
    RegCloseKey(key);
    CloseHandle(named);
    return 0;
  });
  // Taken before the first start, so one entry left behind per round would show as a difference of
  // 50.
  const KernelTables before = KernelTableSizes(Phone());
  DWORD last = 0;
  for (int i = 0; i < 50; ++i) {
    last = Phone().StartProcess(u"\\Windows\\blocked.exe", u"");
    // Runs the program up to its endless sleep, so that everything it holds exists before it is
    // ended.
    Phone().RunUntilIdle();
    OnPhone([last] {
      HANDLE p = OpenProcess(0, FALSE, last);
      TerminateProcess(p, 7);
      // An open handle still refers to the process and would keep it in the table.
      CloseHandle(p);
    });
  }
  const KernelTables after = KernelTableSizes(Phone());
  EXPECT_EQ(after.processes, before.processes);
  EXPECT_EQ(after.threads, before.threads);
  EXPECT_EQ(after.handles, before.handles);
  EXPECT_EQ(after.windowClasses, before.windowClasses);
  EXPECT_EQ(after.namedEvents, before.namedEvents);
  DWORD code = 0;
  // Asked by process id after the process has left the table; 7 is the code given to
  // TerminateProcess.
  EXPECT_TRUE(Phone().ProcessExitCode(last, &code));
  EXPECT_EQ(code, 7u);

  OnPhone([] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"Again";
    // Win32 string atoms span 0xC000 to 0xFFFF, 16,384 values, so 20,000 registrations would run
    // out if each one kept its atom.
    for (int i = 0; i < 20'000; ++i) {
      ASSERT_NE(RegisterClassW(&wc), 0) << "registration " << i;
      ASSERT_TRUE(UnregisterClassW(u"Again", HINSTANCE()));
    }
  });
}

TEST_F(KernelTest, EventsResetAsCreatedAndAreFoundByName) {
  OnPhone([] {
    // Created signalled and auto-reset: the first wait takes the signal, so the second finds none.
    HANDLE autoReset = CreateEventW(nullptr, FALSE, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(autoReset, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(autoReset, 0), static_cast<DWORD>(WAIT_TIMEOUT));

    HANDLE manual = CreateEventW(nullptr, TRUE, FALSE, u"PowerManager/Test");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    // Names match without regard to case, so this yields a second handle to the same event, and
    // only the last error tells it from a new one.
    HANDLE again = CreateEventW(nullptr, TRUE, FALSE, u"powermanager/TEST");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    HANDLE opened = OpenEventW(EVENT_ALL_ACCESS, FALSE, u"PowerManager/Test");
    ASSERT_TRUE(opened);
    SetEvent(opened);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(again, 0), WAIT_OBJECT_0);  // manual: stays signalled
    ResetEvent(manual);
    HANDLE both[] = {autoReset, manual};
    // The auto-reset event was used up above and the manual one has just been reset, so neither
    // can end the wait.
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 250), static_cast<DWORD>(WAIT_TIMEOUT));
    SetEvent(manual);
    // The result is WAIT_OBJECT_0 plus the index of the signalled handle, here 1.
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1);

    EXPECT_FALSE(OpenEventW(EVENT_ALL_ACCESS, FALSE, u"no such event"));
    for (HANDLE h : {autoReset, manual, again, opened}) CloseHandle(h);
  });
}

TEST_F(KernelTest, AnEventSetByAnotherThreadWakesTheWaiterAtThatTime) {
  DWORD wokeAt = 0, setAt = 0;
  OnPhone([&] {
    // Static, because a lambda used as a thread function cannot capture, yet the setter needs
    // both.
    static HANDLE event;
    static DWORD* setTime;
    event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    setTime = &setAt;
    HANDLE setter = CreateThread(nullptr, 0, [](LPVOID) -> DWORD {
      Sleep(1234);
      *setTime = GetTickCount();
      SetEvent(event);
      return 0;
    }, nullptr, 0, nullptr);
    // The timeout is far beyond the setter's 1234 ms, so only the event can end this wait with
    // WAIT_OBJECT_0.
    EXPECT_EQ(WaitForSingleObject(event, 60000), WAIT_OBJECT_0);
    wokeAt = GetTickCount();
    WaitForSingleObject(setter, INFINITE);
    CloseHandle(setter);
    CloseHandle(event);
  });
  EXPECT_NE(setAt, 0u);
  // Waking the waiter costs no virtual time, so both threads read the same tick.
  EXPECT_EQ(wokeAt, setAt);
}

TEST_F(KernelTest, TheEntryReturningEndsItsProcessAndItsOtherThreads) {
  DWORD pid = 0;
  DWORD code = RunOnThread([&] {
    pid = GetCurrentProcessId();
    // This thread would sleep for ever and nobody waits for it; the process must end all the same
    // once the entry returns 5.
    CreateThread(nullptr, 0, [](LPVOID) -> DWORD {
      Sleep(INFINITE);
      return 0;
    }, nullptr, 0, nullptr);
    return 5;
  });
  EXPECT_EQ(code, 5u);
  OnPhone([&] {
    EXPECT_FALSE(OpenProcess(PROCESS_ALL_ACCESS, FALSE, pid));  // ended, so not found
    // The later call runs in a process of its own, with another id.
    EXPECT_NE(GetCurrentProcessId(), pid);
  });
}

class SpinTest : public DeviceTest {
  // Sets how much polling without blocking the phone accepts before it steps in.
  void Configure(DeviceOptions& options) override { options.spinPollLimit = 100'000; }
};

TEST_F(SpinTest, AThreadWaitingForTimeWithoutBlockingIsStoppedAndReported) {
  DWORD code = RunOnThread([] {
    DWORD start = GetTickCount();
    while (GetTickCount() - start < 500) {
    }
    return 0;
  });
  // The body would also return 0 after its loop, so the code alone does not prove the stop; the
  // single reported fault does.
  EXPECT_EQ(code, 0u);  // stopped with exit code 0
  auto faults = TakeFaults();
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find("spins"), std::string::npos) << faults[0];
}

TEST(SpinDeathTest, AThreadThatNeverCallsThePlatformEndsTheRunWithAMessage) {
  // This style runs the test afresh in a new process instead of continuing in a forked copy, which
  // matters where threads may exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        TempDir dir;
        DeviceOptions options;
        options.stateDir = dir.Path();
        options.spinSeconds = 0.2;
        Device phone(options);
        phone.PowerOn();
        phone.RunOnThread([] {
          // The volatile accesses keep the compiler from removing the loop, which makes no
          // platform call at all.
          volatile unsigned long n = 0;
          for (;;) n = n + 1;
          return 0;
        });
      },
      ::testing::ExitedWithCode(3), "without blocking: it spins");
}

TEST_F(KernelTest, ClockConversionsAndTheTimeZone) {
  // The third field is the day of the week. It is left 0 here, and the clock works out the Friday
  // from the date.
  SYSTEMTIME set = {2026, 12, 0, 18, 8, 0, 0, 0};
  Phone().SetClock(set);
  OnPhone([] {
    SYSTEMTIME now;
    GetLocalTime(&now);
    EXPECT_EQ(now.wYear, 2026);
    EXPECT_EQ(now.wMonth, 12);
    EXPECT_EQ(now.wDay, 18);
    EXPECT_EQ(now.wDayOfWeek, 5);  // a Friday
    EXPECT_EQ(now.wHour, 8);
    // 61 virtual seconds take 08:00:00 to 08:01:01.
    Sleep(61'000);
    GetLocalTime(&now);
    EXPECT_EQ(now.wMinute, 1);
    EXPECT_EQ(now.wSecond, 1);

    // The last millisecond of a leap day: a slip in the leap rule or in rounding would move it
    // into March.
    SYSTEMTIME leap = {2024, 2, 0, 29, 23, 59, 59, 999}, back;
    FILETIME ft;
    ASSERT_TRUE(SystemTimeToFileTime(&leap, &ft));
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
    EXPECT_EQ(back.wDay, 29);
    EXPECT_EQ(back.wDayOfWeek, 4);  // a Thursday
    EXPECT_EQ(back.wMilliseconds, 999);
    // 2023 is no leap year, so this date must be refused rather than carried over to 1 March.
    SYSTEMTIME bad = {2023, 2, 0, 29, 0, 0, 0, 0};
    EXPECT_FALSE(SystemTimeToFileTime(&bad, &ft));
    // FILETIME counts from 1 January 1601, so that moment is zero in both halves.
    SYSTEMTIME epoch = {1601, 1, 0, 1, 0, 0, 0, 0};
    ASSERT_TRUE(SystemTimeToFileTime(&epoch, &ft));
    EXPECT_EQ(ft.dwLowDateTime, 0u);
    EXPECT_EQ(ft.dwHighDateTime, 0u);
  });
}

class TimeZoneTest : public DeviceTest {
  // The bias is what is added to local time to get UTC: 8:30 with -60 minutes is 7:30.
  void Configure(DeviceOptions& options) override { options.condition.timeZoneBiasMinutes = -60; }
};

TEST_F(TimeZoneTest, LocalTimeIsUtcMinusTheBias) {
  SYSTEMTIME set = {2026, 12, 0, 18, 8, 30, 0, 0};
  Phone().SetClock(set);
  OnPhone([] {
    SYSTEMTIME local, utc;
    GetLocalTime(&local);
    GetSystemTime(&utc);
    EXPECT_EQ(local.wHour, 8);
    EXPECT_EQ(utc.wHour, 7);
  });
}

// A stored clock the phone cannot show (beyond its last year, before its first, not a number)
// is reported and the clock starts where a new phone's does.
TEST_F(KernelTest, AStoredClockOutOfRangeFallsBackToTheNewPhonesTime) {
  // The largest 64-bit number, a negative one, digits followed by letters, an empty line, and a
  // number that fits 64 bits but lies beyond the calendar.
  for (const char* stored : {"9223372036854775807\n", "-5\n", "12ab\n", "\n", "999999999999999999\n"}) {
    SCOPED_TRACE(stored);
    // The file is replaced while the phone is off, and the next power-on has to read it.
    Phone().PowerOff();
    std::ofstream(StateDir() / "clock.txt", std::ios::trunc) << stored;
    ASSERT_TRUE(Phone().PowerOn());
    EXPECT_TRUE(Phone().JournalContains("clock-damaged"));
    OnPhone([] {
      SYSTEMTIME now;
      GetLocalTime(&now);
      EXPECT_EQ(std::tie(now.wYear, now.wMonth, now.wDay), std::make_tuple(2026, 12, 18));
    });
  }
}

// State that cannot be used at all is not booted: the storage must be a folder, the registry,
// attribute and clock files files; nothing is written over them.
TEST(StateFolder, StateThatCannotBeUsedKeepsThePhoneOffAndSaysWhy) {
  struct Case {
    const char* entry;
    bool folder;  // made as a folder (else as a file)
  } cases[] = {{"root", false}, {"registry.txt", true}, {"attributes.txt", true}, {"clock.txt", true}};
  // Each round spoils one entry only, by making it the opposite kind of what the phone needs.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    TempDir dir;
    if (c.folder)
      std::filesystem::create_directories(dir.Path() / c.entry / "inside");
    else
      std::ofstream(dir.Path() / c.entry) << "a file";
    DeviceOptions options;
    options.stateDir = dir.Path();
    Device phone(options);
    EXPECT_FALSE(phone.PowerOn());
    // The message must name the entry as well as the reason, such as "clock.txt is not a file".
    EXPECT_NE(phone.PowerOnProblem().find(std::string(c.entry) + (c.folder ? " is not a file" : " is not a folder")),
              std::string::npos)
        << phone.PowerOnProblem();
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "registry.txt.new"));
    // The refused entry is still of the kind the test made, so it was not replaced.
    EXPECT_EQ(std::filesystem::is_directory(dir.Path() / c.entry), c.folder);
  }
}

TEST_F(KernelTest, TheClockKeepsRunningAcrossAReboot) {
  SYSTEMTIME set = {2026, 12, 0, 18, 8, 0, 0, 0};
  Phone().SetClock(set);
  // 90 virtual seconds take 08:00:00 to 08:01:30, which the clock must still show after the
  // reboot.
  Phone().RunFor(90'000);
  Reboot();
  OnPhone([] {
    SYSTEMTIME now;
    GetLocalTime(&now);
    EXPECT_EQ(now.wHour, 8);
    EXPECT_EQ(now.wMinute, 1);
    EXPECT_EQ(now.wSecond, 30);
    EXPECT_LT(GetTickCount(), 1000u);  // the tick count starts again
  });
}

struct ProfileCase {
  const char* profile;
  const char* version;
  DWORD major, minor;
};

// Runs each test once per profile and version pair. The name is looked up first, as the version is
// then set on the profile found.
class ProfileTest : public DeviceTest, public ::testing::WithParamInterface<ProfileCase> {
  void Configure(DeviceOptions& options) override {
    ASSERT_TRUE(DeviceProfile::FromName(GetParam().profile, &options.profile));
    ASSERT_TRUE(options.profile.SetVersion(GetParam().version));
  }
};

TEST_P(ProfileTest, VersionComesFromTheProfile) {
  OnPhone([&] {
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    EXPECT_TRUE(GetVersionExW(&info));
    EXPECT_EQ(info.dwMajorVersion, GetParam().major);
    EXPECT_EQ(info.dwMinorVersion, GetParam().minor);
    EXPECT_EQ(info.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_CE));
    OSVERSIONINFOW small{};
    // A size smaller than the structure must make the call fail.
    small.dwOSVersionInfoSize = 8;
    EXPECT_FALSE(GetVersionExW(&small));
    return 0;
  });
}

INSTANTIATE_TEST_SUITE_P(Handsets, ProfileTest,
                         ::testing::Values(ProfileCase{"240x320", "5.2", 5, 2}, ProfileCase{"176x220", "4.20", 4, 20},
                                           ProfileCase{"320x240", "5.2", 5, 2}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so "4.20"
                           // for "176x220" becomes "176x220_4_20".
                           std::string name = std::string(info.param.profile) + "_" + info.param.version;
                           for (char& c : name) c = (c == '.') ? '_' : c;
                           return name;
                         });

TEST(DeviceProfiles, OnlyTheThreeHandsetsExist) {
  DeviceProfile p;
  ASSERT_TRUE(DeviceProfile::FromName("176x220", &p));
  EXPECT_EQ(p.smallIcon, 16);
  EXPECT_EQ(p.largeIcon, 32);
  EXPECT_EQ(p.statusBarHeight, 20);
  ASSERT_TRUE(DeviceProfile::FromName("320x240", &p));
  EXPECT_EQ(p.screenWidth, 320);
  EXPECT_EQ(p.smallIcon, 22);
  // Unknown names and versions are reported by a false result, which callers have to check.
  EXPECT_FALSE(DeviceProfile::FromName("480x640", &p));
  EXPECT_FALSE(p.SetVersion("6.0"));
}

class BatteryTest : public DeviceTest {
  void Configure(DeviceOptions& options) override {
    options.condition.batteryPercent = 50;
    options.condition.charger = true;
  }
};

TEST_F(BatteryTest, PowerStatusComesFromTheBatteryAndCharger) {
  OnPhone([] {
    SYSTEM_POWER_STATUS_EX2 s;
    // Filled with 0xEE so that a field the call leaves alone cannot pass for a written one.
    std::memset(&s, 0xEE, sizeof(s));
    EXPECT_EQ(GetSystemPowerStatusEx2(&s, sizeof(s), TRUE), 56u);
    EXPECT_EQ(s.BatteryLifePercent, 50);
    EXPECT_EQ(s.ACLineStatus, AC_LINE_ONLINE);
    EXPECT_TRUE(s.BatteryFlag & BATTERY_FLAG_CHARGING);

    SYSTEM_POWER_STATUS_EX2 part;
    std::memset(&part, 0xEE, sizeof(part));
    // Three bytes reach through the line status, battery flag and charge percentage; the fourth,
    // Reserved1, must keep its fill.
    EXPECT_EQ(GetSystemPowerStatusEx2(&part, 3, TRUE), 3u);  // never past what was given
    EXPECT_EQ(part.BatteryLifePercent, 50);
    EXPECT_EQ(part.Reserved1, 0xEE);

    MEMORYSTATUS m{};
    GlobalMemoryStatus(&m);
    EXPECT_EQ(m.dwLength, sizeof(m));
    EXPECT_GT(m.dwAvailPhys, 0u);
    DWORD before = m.dwAvailPhys;
    HLOCAL block = LocalAlloc(LPTR, 1'000'000);
    ASSERT_TRUE(block);
    GlobalMemoryStatus(&m);
    // The free figure drops by exactly the size asked for, with nothing added for bookkeeping, and
    // the free below restores it in full.
    EXPECT_EQ(m.dwAvailPhys, before - 1'000'000);
    LocalFree(block);
    GlobalMemoryStatus(&m);
    EXPECT_EQ(m.dwAvailPhys, before);
  });
}

}  // namespace
}  // namespace kel::test
