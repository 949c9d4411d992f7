// Modules on the phone: loading libraries and programs, their entry points and resources.
#include <string>

#include <kel/sim/install.h>

#include "device_test.h"
#include <windows.h>
#include "test_modules.h"

namespace kel::test {
namespace {

// Checks how the simulated phone loads, shares, frees and looks inside modules. The fixture puts a
// test library and a test program on the phone before each test. Tests then load the library
// inside the phone, fetch its entry points by name and cast them to the two function types
// declared here, or start the program and read its exit code. One exported counter shows the
// image's history: it answers 100 in a freshly mapped image and 201 in one that was kept and
// attached again. Pointers obtained from a module are called only while that module is loaded.
typedef int(WINAPI* CountProc)();
typedef int(WINAPI* StringProc)(LPWSTR, int);


class ModulesTest : public DeviceTest {
 protected:
  // The base fixture is set up first, since both installs go through Phone(). A failed install
  // ends SetUp at once, so a missing file is not mistaken for a loader failure.
  void SetUp() override {
    DeviceTest::SetUp();
    ASSERT_TRUE(sim::InstallFile(Phone(), "testlib.dll", kTestLibrary));
    ASSERT_TRUE(sim::InstallFile(Phone(), "testprog.exe", kTestProgram));
  }

  // Starts the test program with a command line and returns its exit code.
  DWORD RunProgram(const char16_t* commandLine) {
    // Process id 0 means that the start failed. The exit code is read only after the phone has
    // gone idle, when the program has had its chance to finish.
    DWORD pid = Phone().StartProcess(kTestProgram, commandLine);
    EXPECT_NE(pid, 0u);
    Phone().RunUntilIdle();
    // Preset to 0xFFFFFFFF, so a failed query does not return an uninitialised number.
    DWORD code = ~0u;
    EXPECT_TRUE(Phone().ProcessExitCode(pid, &code));
    return code;
  }
};

TEST_F(ModulesTest, ALibraryAttachesOncePerProcessAndDetachesOnTheLastFree) {
  OnPhone([] {
    HMODULE a = LoadLibraryW(kTestLibrary);
    ASSERT_TRUE(a);
    // The same file under another spelling must give the same handle, so paths are compared
    // without regard to case. The process now holds two references.
    HMODULE b = LoadLibraryW(u"\\PROGRAM FILES\\test\\TESTLIB.DLL");
    EXPECT_EQ(a, b);
    auto count = reinterpret_cast<CountProc>(GetProcAddressW(a, u"TestAttachCount"));
    ASSERT_TRUE(count);
    EXPECT_EQ(count(), 100);
    EXPECT_TRUE(FreeLibrary(b));
    // One of the two references is left, so the entry point may still be called and no detach has
    // changed the counter.
    EXPECT_EQ(count(), 100);
    EXPECT_TRUE(FreeLibrary(a));
    // Two loads allow two frees; the third finds a handle that no longer names a module.
    EXPECT_FALSE(FreeLibrary(a));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    // The last reference gone, the image went with it: the next load starts afresh.
    EXPECT_FALSE(GetProcAddressW(a, u"TestAttachCount"));
    HMODULE c = LoadLibraryW(kTestLibrary);
    ASSERT_TRUE(c);
    auto again = reinterpret_cast<CountProc>(GetProcAddressW(c, u"TestAttachCount"));
    ASSERT_TRUE(again);
    EXPECT_EQ(again(), 100);
    FreeLibrary(c);
  });
}

// An image that code may still run in stays mapped, and its state carries over to the next
// load: a thread of the process was stopped for good and has not unwound yet (it does once no
// thread can run), or a window class still has its procedure there (reported in the journal).
TEST_F(ModulesTest, AnImageStaysWhileCodeMayStillRunInIt) {
  // Loads the library, lets the caller leave something behind through `between`, frees it, loads
  // it again and returns the counter of that second load. A failure gives -1, which as a DWORD is
  // 0xFFFFFFFF and so matches neither 100 nor 201.
  const auto loadFreeLoad = [](const std::function<void(HMODULE)>& between) {
    HMODULE m = LoadLibraryW(kTestLibrary);
    if (!m) return -1;
    between(m);
    FreeLibrary(m);
    HMODULE again = LoadLibraryW(kTestLibrary);
    auto count = reinterpret_cast<CountProc>(GetProcAddressW(again, u"TestAttachCount"));
    const int result = count ? count() : -1;
    FreeLibrary(again);
    return result;
  };
  EXPECT_EQ(RunOnThread([&] {
              return DWORD(loadFreeLoad([](HMODULE) {
                HANDLE t = CreateThread(nullptr, 0, [](LPVOID) -> DWORD { Sleep(INFINITE); return 0; }, nullptr, 0, nullptr);
                // Gives the new thread time to reach its endless Sleep, so that it is stopped in
                // mid-call with a stack still to unwind. Closing the handle afterwards does not
                // unwind it.
                Sleep(10);
                TerminateThread(t, 0);
                CloseHandle(t);
              }));
            }),
            201u);
  // The journal names only images kept by a window class, so this check must come before the class
  // is registered below.
  EXPECT_FALSE(Phone().JournalContains("module-kept"));
  // Unwound since, the thread let the image go.
  EXPECT_EQ(RunOnThread([&] { return DWORD(loadFreeLoad([](HMODULE) {})); }), 100u);
  EXPECT_EQ(RunOnThread([&] {
              return DWORD(loadFreeLoad([](HMODULE m) {
                WNDCLASSW wc{};
                // Only the address matters here: no window of the class is created, so the entry
                // point is never called as a window procedure. Registering the class is enough to
                // keep the image.
                wc.lpfnWndProc = reinterpret_cast<WNDPROC>(GetProcAddressW(m, u"TestOwnString"));
                wc.lpszClassName = u"LeftBehind";
                RegisterClassW(&wc);
              }));
            }),
            201u);
  EXPECT_TRUE(Phone().JournalContains("module-kept \\Program Files\\Test\\testlib.dll"));
}

TEST_F(ModulesTest, AModulesFileStaysWhileAProcessHoldsItAndIsMappedAnewAfterwards) {
  CountProc count = nullptr;
  OnPhone([&] {
    HMODULE m = LoadLibraryW(kTestLibrary);
    ASSERT_TRUE(m);
    count = reinterpret_cast<CountProc>(GetProcAddressW(m, u"TestAttachCount"));
    ASSERT_TRUE(count);
    // Neither written, replaced nor deleted while loaded.
    EXPECT_FALSE(DeleteFileW(kTestLibrary));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    // Asks for write access to the existing file, so the sharing violation comes from the loaded
    // module and not from a missing file.
    EXPECT_EQ(CreateFileW(kTestLibrary, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, HANDLE()), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    // FALSE allows overwriting, so the copy cannot fail merely because the target exists.
    EXPECT_FALSE(CopyFileW(kTestProgram, kTestLibrary, FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    // Reading is still allowed when the opener shares reading.
    HANDLE read = CreateFileW(kTestLibrary, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, HANDLE());
    EXPECT_NE(read, INVALID_HANDLE_VALUE);
    CloseHandle(read);
    FreeLibrary(m);
  });
  // Once no process holds it, the file may be replaced: the next load maps the new file, with
  // state of its own.
  ASSERT_TRUE(sim::InstallFile(Phone(), "testlib.dll", kTestLibrary));
  OnPhone([&] {
    HMODULE m = LoadLibraryW(kTestLibrary);
    ASSERT_TRUE(m);
    auto fresh = reinterpret_cast<CountProc>(GetProcAddressW(m, u"TestAttachCount"));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh(), 100);
    FreeLibrary(m);
    // The free on the line before dropped the last reference, so the delete goes through, and the
    // load after it has no file to find.
    EXPECT_TRUE(DeleteFileW(kTestLibrary));
    EXPECT_FALSE(LoadLibraryW(kTestLibrary));
  });
  // A program's file is held while it runs.
  ASSERT_NE(Phone().StartProcess(kTestProgram, u"wait"), 0u);
  OnPhone([] {
    EXPECT_FALSE(DeleteFileW(kTestProgram));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  });
  // Lets the waiting program run to its end, which releases its file for the delete that follows.
  Phone().RunFor(11'000);
  OnPhone([] { EXPECT_TRUE(DeleteFileW(kTestProgram)); });
}

TEST_F(ModulesTest, LookupFailuresGiveThePlatformsErrors) {
  ASSERT_TRUE(sim::InstallFile(Phone(), "testlib.dll", u"\\Windows\\copy.dll"));
  OnPhone([] {
    EXPECT_FALSE(LoadLibraryW(u"\\Program Files\\Test\\missing.dll"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_FALSE(LoadLibraryW(u"nowhere.dll"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));

    // A file that exists but is no module must give a different error from a missing one. The
    // handle is closed before the load because it was opened without sharing.
    HANDLE f = CreateFileW(u"\\Windows\\text.dll", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, HANDLE());
    DWORD written;
    WriteFile(f, "not a module", 12, &written, nullptr);
    CloseHandle(f);
    EXPECT_FALSE(LoadLibraryW(u"text.dll"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_EXE_FORMAT));

    HMODULE bare = LoadLibraryW(u"copy.dll");  // a bare name is looked up in \Windows
    ASSERT_TRUE(bare);
    EXPECT_FALSE(GetProcAddressW(bare, u"NoSuchEntry"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    // A handle that no load returned must be refused, even with a name the library does export.
    EXPECT_FALSE(GetProcAddressW(HMODULE(0x12345), u"TestAttachCount"));
    FreeLibrary(bare);
  });
}

TEST_F(ModulesTest, BuiltInModulesAnswerTheirEntryPointsUnlessHidden) {
  // Both entries are hidden before any phone code runs. The second is given in upper case and
  // looked up in lower case, so module names match in either case.
  Phone().HideEntryPoint(u"coredll.dll", "Sleep");
  Phone().HideEntryPoint(u"GX.DLL", "");
  OnPhone([] {
    HMODULE core = GetModuleHandleW(u"coredll.dll");
    ASSERT_TRUE(core);
    EXPECT_EQ(LoadLibraryW(u"COREDLL.DLL"), core);
    auto tick = reinterpret_cast<DWORD(WINAPI*)()>(GetProcAddressW(core, u"GetTickCount"));
    ASSERT_TRUE(tick);
    // Compares two successive readings, which are equal only if the phone's clock does not advance
    // between the calls.
    EXPECT_EQ(tick(), GetTickCount());
    EXPECT_FALSE(GetProcAddressW(core, u"Sleep"));
    EXPECT_FALSE(LoadLibraryW(u"gx.dll"));
    EXPECT_FALSE(GetModuleHandleW(u"gx.dll"));
    EXPECT_TRUE(LoadLibraryW(u"aygshell.dll"));
  });
}

TEST_F(ModulesTest, ResourcesAreFoundByTypeAndName) {
  OnPhone([] {
    HMODULE m = LoadLibraryW(kTestLibrary);
    ASSERT_TRUE(m);
    WCHAR text[64];
    // The result counts characters without the terminating zero: "Test Library" has 12.
    EXPECT_EQ(LoadStringW(m, 101, text, 64), 12);
    EXPECT_EQ(std::u16string(text), u"Test Library");
    EXPECT_EQ(LoadStringW(m, 102, text, 64), 20);
    EXPECT_EQ(std::u16string(text), u"Zwei W\u00f6rter \"quoted\"");
    // Room for 5 characters holds 4 and the terminating zero.
    EXPECT_EQ(LoadStringW(m, 101, text, 5), 4);  // cut to the buffer
    EXPECT_EQ(std::u16string(text), u"Test");
    // The buffer still holds "Test" from the call before, so the check after this one proves that
    // a missing string empties it.
    EXPECT_EQ(LoadStringW(m, 999, text, 64), 0);
    EXPECT_EQ(text[0], 0);

    auto own = reinterpret_cast<StringProc>(GetProcAddressW(m, u"TestOwnString"));
    ASSERT_TRUE(own);
    EXPECT_EQ(own(text, 64), 12);

    HRSRC img = FindResourceW(m, MAKEINTRESOURCEW(109), u"img");
    ASSERT_TRUE(img);
    // The size is in bytes: 20 characters of two bytes make 40. That leaves no room for a
    // terminating zero, which is why the string below is built with an explicit length.
    EXPECT_EQ(SizeofResource(m, img), 40u);
    const auto* data = static_cast<const char16_t*>(LockResource(LoadResource(m, img)));
    ASSERT_TRUE(data);
    EXPECT_EQ(std::u16string(data, 20), u"not really a picture");
    HRSRC named = FindResourceW(m, u"data", RT_RCDATA);
    ASSERT_TRUE(named);
    EXPECT_EQ(SizeofResource(m, named), 20u);
    // Id and type must both match: this lookup has the wrong id, the next one the right id under
    // the wrong type.
    EXPECT_FALSE(FindResourceW(m, MAKEINTRESOURCEW(110), u"IMG"));
    EXPECT_FALSE(FindResourceW(m, MAKEINTRESOURCEW(109), RT_BITMAP));
    EXPECT_FALSE(LockResource(HGLOBAL(0x7777)));
    FreeLibrary(m);
  });
}

TEST_F(ModulesTest, ProgramsStartWithTheirCommandLineAndKnowTheirOwnPath) {
  EXPECT_EQ(RunProgram(u"42"), 42u);
  // The program answers 100 plus the length of its path. The path in the journal line below has 32
  // characters, so the code is 132.
  EXPECT_EQ(RunProgram(u"path"), 100u + std::u16string(kTestProgram).size());
  EXPECT_EQ(RunProgram(u"instance"), 1u);
  EXPECT_TRUE(Phone().JournalContains("start \\Program Files\\Test\\testprog.exe 42"));
  EXPECT_EQ(Phone().StartProcess(u"\\Program Files\\Test\\testlib.dll", u""), 0u);  // no WinMain
  EXPECT_EQ(Phone().StartProcess(u"\\Program Files\\Test\\none.exe", u""), 0u);
}

}  // namespace
}  // namespace kel::test
