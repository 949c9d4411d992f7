// A day of use in virtual time: every six minutes the keypad is unlocked, a program started
// and closed; every hour the plugin viewer, the taskbar and the Start menu open and close; a
// schedule runs at half past every hour and the keypad locks itself after a minute alone. After
// the first hour nothing may grow: the host's resident memory and the kernel's tables stay where
// they were, and every schedule ran.
#include <cstdio>
#include <string>

#include <kel/kernel_tables.h>

#include "host_memory.h"
#include "kelvane_phone.h"

namespace kel::test {
namespace {

constexpr int kCycleMinutes = 6;
constexpr int kCyclesPerHour = 60 / kCycleMinutes;
constexpr int kHours = 24;
// Idle 60 s on the home screen only, without a screen saver (one that draws every second for a
// virtual day costs minutes in a sanitizer build; the saver's own tests draw it).
constexpr DWORD kAutoKeylock = 0x0001003C;

const char16_t* const kPrograms[] = {u"\\Windows\\tmail.exe", u"\\Windows\\pimg.exe", u"\\Windows\\calendar.exe",
                                     u"\\Windows\\calc.exe", u"\\Windows\\notes.exe"};

// "07h": the hour as a word no other hour's contains.
std::u16string HourWord(int hour) {
  char word[8];
  std::snprintf(word, sizeof word, "%02dh", hour);
  return ToUtf16(word);
}

// One entry per hour at half past, every day, running the sync program with the hour as its
// parameters (minute 30 and the hour in the schedule's time alphabet).
std::u16string HourlySchedules() {
  static const char16_t kAlphabet[] = u"0123456789abcdefghijklmnopqrstuvwxyz";
  std::u16string table;
  for (int hour = 0; hour < kHours; ++hour) {
    table += kAlphabet[30];
    table += kAlphabet[hour];
    table += u"1111111R00\\Windows\\sync.exe\x05hour ";
    table += HourWord(hour);
    table += u'\n';
  }
  return table;
}

// No deskbar (the fixture's choice), so that Home opens the taskbar on the home screen too.
class SoakTest : public KelvanePhone {
 protected:
  // Unlocks the keypad when it is locked, and leaves what a schedule brought up (a scheduled run
  // unlocks the keypad for its program and locks it again).
  void BackHome() {
    for (int i = 0; i < 4 && ForegroundClass() != u"HomeScreen"; ++i) {
      if (ForegroundClass() == u"KeypadLock") {
        Press(VK_TSOFT1);
        Press(VK_TSTAR);
        Phone().RunFor(3000);
      } else {
        Press(VK_TBACK);
      }
    }
    ASSERT_EQ(ForegroundClass(), u"HomeScreen") << "at " << Phone().Now() << " ms";
  }

  // Starts a program, lets it run a little and closes it with Back, as a user does.
  void StartAndClose(const char16_t* program) {
    ASSERT_NE(Phone().StartProcess(program, u""), 0u);
    Phone().RunUntilIdle();
    Phone().RunFor(5000);
    Press(VK_TBACK);
  }

  void ViewerAndStartMenu() {
    Press(VK_THOME);
    Press(VK_TACTION);
    Press(VK_TBACK);  // closes the viewer
    Press(VK_THOME);
    Press(VK_TSOFT1);
    Press(VK_TEND);  // closes the Start menu and the taskbar
  }
};

TEST_F(SoakTest, ADayOfUseKeepsTheHostAndTheKernelFlat) {
  SYSTEMTIME midnight{2026, 12, 5, 18, 0, 0, 0, 0};
  Phone().SetClock(midnight);
  StoreNumber(u"autokeylock", kAutoKeylock);
  OnPhone([] {
    const std::u16string table = HourlySchedules();
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\Orvenna\\Kelvane", 0, nullptr, 0, KEY_WRITE, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, u"schedules", 0, REG_SZ, reinterpret_cast<const BYTE*>(table.c_str()),
                   static_cast<DWORD>(table.size() * sizeof(WCHAR)));
    RegCloseKey(key);
  });
  PostToKelvane(WM_KEL_RESTART);  // which reads the settings and the schedules again

  KernelTables warm{};
  size_t warmBytes = 0;
  int starts = 0;
  for (int cycle = 0; cycle < kHours * kCyclesPerHour; ++cycle) {
    const uint64_t cycleEnd = Phone().Now() + kCycleMinutes * 60'000;
    BackHome();
    StartAndClose(kPrograms[cycle % std::size(kPrograms)]);
    ++starts;
    if (cycle % kCyclesPerHour == kCyclesPerHour / 2) ViewerAndStartMenu();
    Phone().RunFor(static_cast<uint32_t>(cycleEnd - Phone().Now()));
    if (starts == 120 || starts == 240)
      std::printf("soak: %d program starts, host resident memory %.1f MB\n", starts, ResidentBytes() / 1048576.0);
    if (cycle == kCyclesPerHour - 1) {
      warm = KernelTableSizes(Phone());
      warmBytes = ResidentBytes();
    }
  }
  ASSERT_EQ(ForegroundClass(), u"KeypadLock") << "the keypad no longer locks itself";

  const KernelTables end = KernelTableSizes(Phone());
  EXPECT_EQ(end.processes, warm.processes);
  EXPECT_EQ(end.threads, warm.threads);
  EXPECT_EQ(end.handles, warm.handles);
  EXPECT_EQ(end.windows, warm.windows);
  EXPECT_EQ(end.windowClasses, warm.windowClasses);
  EXPECT_EQ(end.timers, warm.timers);
  EXPECT_EQ(end.modules, warm.modules);
  EXPECT_EQ(end.namedEvents, warm.namedEvents);
  EXPECT_EQ(end.openFiles, warm.openFiles);
  EXPECT_EQ(end.gdiObjects, warm.gdiObjects);
  EXPECT_EQ(end.localBlocks, warm.localBlocks);
  if (kResidentMemoryIsMeaningful) {
    // Twenty-three hours of use may move a page or two of the allocator's, not a megabyte.
    EXPECT_LT(ResidentBytes(), warmBytes + (1u << 20));
  }
  for (int hour = 0; hour < kHours; ++hour)
    EXPECT_EQ(JournalCount("start \\Windows\\sync.exe hour " + ToUtf8(HourWord(hour))), 1) << "the schedule of " << hour;
}

}  // namespace
}  // namespace kel::test
