// The window manager: classes, creation and destruction, window longs and subclassing, finding
// and ordering windows, the foreground window and the focus, system metrics.
#include <string>
#include <vector>

#include "device_test.h"
#include "message_log.h"
#include <kel/screen.h>
#include <windows.h>

namespace kel::test {
namespace {

class WindowsTest : public DeviceTest {};

TEST_F(WindowsTest, CreationSendsCreateSizeMoveAndShowingActivates) {
  OnPhone([] {
    MessageLog log;
    // Painting messages are left out so that the exact sequence below holds only creation, showing
    // and activation.
    log.Ignore(WM_PAINT);
    log.Ignore(WM_ERASEBKGND);
    // The rectangle is given by its edges, so the window is 110 - 10 = 100 wide and 70 - 20 = 50
    // high, the values that WM_SIZE carries.
    HWND w = log.Create(u"shown", WS_POPUP | WS_VISIBLE, HWND(), nullptr, {10, 20, 110, 70});
    // The flags name the parameters that are compared. The zeros for WM_ACTIVATE and WM_SETFOCUS
    // mean that no other window was active or had the focus before.
    ExpectSequence(log,
                   {{WM_CREATE, kSent},
                    {WM_SIZE, kSent | kWParam | kLParam, SIZE_RESTORED, MAKELPARAM(100, 50)},
                    {WM_MOVE, kSent | kLParam, 0, MAKELPARAM(10, 20)},
                    {WM_SHOWWINDOW, kSent | kWParam, TRUE},
                    {WM_ACTIVATE, kSent | kWParam | kLParam, WA_ACTIVE, 0},
                    {WM_SETFOCUS, kSent | kWParam, 0}},
                   "visible popup");
    EXPECT_EQ(GetForegroundWindow(), w);
    EXPECT_EQ(GetFocus(), w);
    RECT r;
    ASSERT_TRUE(GetWindowRect(w, &r));
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.bottom, 70);
    // The client rectangle starts at 0, 0, so its right and bottom edges are the size. They equal
    // the window's size here because this popup has no frame.
    ASSERT_TRUE(GetClientRect(w, &r));
    EXPECT_EQ(r.right, 100);
    EXPECT_EQ(r.bottom, 50);
  });
}

TEST_F(WindowsTest, CreationFailsCleanly) {
  OnPhone([] {
    MessageLog log;
    // WM_CREATE answering -1 fails the creation; the window is destroyed.
    HWND refused = log.Create(u"refused", WS_POPUP, HWND(), [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (m == WM_CREATE) return -1;
      // An empty answer leaves the message to the default handling.
      return std::nullopt;
    });
    EXPECT_FALSE(refused);
    // Creation stops at WM_CREATE, so no size or move message follows, but the window still gets
    // its WM_DESTROY.
    ExpectSequence(log, {{WM_CREATE, kSent}, {WM_DESTROY, kSent}}, "refused");
    EXPECT_FALSE(FindWindowW(MessageLog::ClassName(), u"refused"));
    // A child needs a parent; a class must exist.
    EXPECT_FALSE(log.Create(u"orphan", WS_CHILD));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TLW_WITH_WSCHILD));
    EXPECT_FALSE(CreateWindowExW(0, u"NoSuchClass", u"", WS_POPUP, 0, 0, 1, 1, HWND(), HMENU(), HINSTANCE(), nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));
  });
}

TEST_F(WindowsTest, ClassesAreRegisteredOnceAndOutliveNoWindow) {
  OnPhone([] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"KEL_CLASS";
    ATOM atom = RegisterClassW(&wc);
    ASSERT_NE(atom, 0);
    // A second registration under the same name fails and leaves the first one in force.
    EXPECT_EQ(RegisterClassW(&wc), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
    // Found by name in any case, or by atom.
    HWND w = CreateWindowExW(0, u"kel_class", u"", WS_POPUP, 0, 0, 5, 5, HWND(), HMENU(), HINSTANCE(), nullptr);
    ASSERT_TRUE(w);
    EXPECT_EQ(FindWindowW(MAKEINTATOM(atom), nullptr), w);
    WCHAR name[32];
    // The result is the length without the terminator, and the name comes back as it was
    // registered, not as CreateWindowExW spelled it.
    EXPECT_EQ(GetClassNameW(w, name, 32), 9);
    EXPECT_EQ(std::u16string(name), u"KEL_CLASS");
    // The class cannot go while a window uses it; the same call succeeds once the window is
    // destroyed.
    EXPECT_FALSE(UnregisterClassW(u"KEL_CLASS", HINSTANCE()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
    DestroyWindow(w);
    EXPECT_TRUE(UnregisterClassW(u"KEL_CLASS", HINSTANCE()));
    EXPECT_FALSE(UnregisterClassW(u"KEL_CLASS", HINSTANCE()));
    // A class without a procedure is refused, even though its name is free again.
    wc.lpfnWndProc = nullptr;
    EXPECT_EQ(RegisterClassW(&wc), 0);
    EXPECT_EQ(RegisterClassW(nullptr), 0);
  });
}

TEST_F(WindowsTest, StaleHandlesFailEverywhere) {
  OnPhone([] {
    MessageLog log;
    HWND w = log.Create(u"short-lived");
    ASSERT_TRUE(DestroyWindow(w));
    RECT r;
    WCHAR text[8];
    // The calls run while this table is being filled, and each row keeps only whether its call
    // reported success. Every row must therefore be false when the loop reads it.
    struct Call {
      const char* name;
      bool ok;
    } calls[] = {
        {"IsWindow", IsWindow(w) != 0},
        {"DestroyWindow", DestroyWindow(w) != 0},
        {"ShowWindow", ShowWindow(w, SW_SHOW) != 0},
        {"SetWindowPos", SetWindowPos(w, HWND_TOP, 0, 0, 1, 1, 0) != 0},
        {"GetWindowRect", GetWindowRect(w, &r) != 0},
        {"SetWindowTextW", SetWindowTextW(w, u"x") != 0},
        {"GetWindowTextW", GetWindowTextW(w, text, 8) != 0},
        {"GetWindowLongW", GetWindowLongW(w, GWL_STYLE) != 0},
        {"PostMessageW", PostMessageW(w, WM_USER, 0, 0) != 0},
        {"SendMessageW", SendMessageW(w, WM_USER, 0, 0) != 0},
        {"SetForegroundWindow", SetForegroundWindow(w) != 0},
        {"SetTimer", SetTimer(w, 1, 10, nullptr) != 0},
        {"InvalidateRect", InvalidateRect(w, nullptr, TRUE) != 0},
        {"GetDC", static_cast<bool>(GetDC(w))},
        {"RegisterHotKey", RegisterHotKey(w, 1, 0, 'A') != 0},
        {"GetParent", static_cast<bool>(GetParent(w))},
        {"GetWindowThreadProcessId", GetWindowThreadProcessId(w, nullptr) != 0},
    };
    for (const Call& c : calls) {
      SetLastError(0);
      EXPECT_FALSE(c.ok) << c.name;
    }
    // Cleared so that the error checked below can only come from the ShowWindow call in between.
    SetLastError(0);
    EXPECT_FALSE(ShowWindow(w, SW_HIDE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  });
}

TEST_F(WindowsTest, DestroyingAParentTellsItThenItsChildrenAndTakesItsOwnedWindows) {
  OnPhone([] {
    MessageLog log;
    log.Ignore(WM_PAINT);
    log.Ignore(WM_ERASEBKGND);
    HWND parent = log.Create(u"parent");
    HWND child = log.Create(u"child", WS_CHILD | WS_VISIBLE, parent);
    HWND grandchild = log.Create(u"grandchild", WS_CHILD | WS_VISIBLE, child);
    // The owner passed in is a child, but ownership goes to its top-level window, as the next two
    // checks show.
    HWND owned = log.Create(u"owned", WS_POPUP, child);  // owned by the top-level window
    EXPECT_EQ(GetWindow(owned, GW_OWNER), parent);
    EXPECT_EQ(GetParent(owned), parent);
    EXPECT_EQ(GetParent(grandchild), child);
    // Destruction must also cope with a running timer on the window.
    SetTimer(parent, 1, 10, nullptr);
    // Drops the creation messages, so that the list below contains only what the destruction
    // sends.
    log.Clear();
    ASSERT_TRUE(DestroyWindow(parent));
    std::vector<std::pair<HWND, UINT>> order;
    for (const auto& m : log.Messages()) order.emplace_back(m.hwnd, m.message);
    // The tree is told from the top down, and the owned window comes last. The whole list is
    // compared, so no further message may arrive in between.
    std::vector<std::pair<HWND, UINT>> expected = {
        {parent, WM_DESTROY}, {child, WM_DESTROY}, {grandchild, WM_DESTROY}, {owned, WM_DESTROY}};
    EXPECT_EQ(order, expected);
    for (HWND h : {parent, child, grandchild, owned}) EXPECT_FALSE(IsWindow(h));
  });
}

TEST_F(WindowsTest, AWindowMayDestroyItselfFromItsOwnProcedure) {
  OnPhone([] {
    MessageLog log;
    bool stillWindowInDestroy = false;
    HWND w = log.Create(u"closing", WS_POPUP, HWND(), [&](HWND self, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
      // While WM_DESTROY is handled the handle must still be valid, so that a procedure can use
      // its window for cleaning up.
      if (m == WM_DESTROY) stillWindowInDestroy = IsWindow(self) != 0;
      if (m == WM_USER) {
        SendMessageW(self, WM_CLOSE, 0, 0);  // DefWindowProcW destroys it
        // Still inside its own procedure: the handle is stale, calls fail cleanly.
        return IsWindow(self) ? 1 : SetWindowTextW(self, u"after") ? 2 : 3;
      }
      return std::nullopt;
    });
    // Posted and dispatched by hand, because the result of the dispatch carries the answer out of
    // the procedure.
    PostMessageW(w, WM_USER, 0, 0);
    MSG msg;
    ASSERT_TRUE(GetMessageW(&msg, HWND(), 0, 0));
    // The 3 means that the handle was already stale and that setting the title failed: 1 would
    // mean a living window, 2 a title set on a dead one.
    EXPECT_EQ(log.Dispatch(msg), 3);
    EXPECT_TRUE(stillWindowInDestroy);
    EXPECT_FALSE(IsWindow(w));
  });
}

// Another thread's DestroyWindow is carried out by the owning thread, which takes it as it takes
// sent messages; the caller waits for it.
TEST_F(WindowsTest, TheOwningThreadDestroysAWindowForAnotherThread) {
  OnPhone([] {
    MessageLog log;
    HWND mine = log.Create(u"mine");
    BOOL result = FALSE;
    bool goneWhenItReturned = false;
    PhoneThread other([&] {
      result = DestroyWindow(mine);
      // Looked at on the calling thread right after the return, which shows that DestroyWindow
      // waited for the owner to finish.
      goneWhenItReturned = !IsWindow(mine);
    });
    MSG msg;
    // Join(0) only asks whether the thread has ended. A blocking join here would hang, since the
    // other thread waits for this one to carry out the destruction.
    while (!other.Join(0)) {
      PeekMessageW(&msg, HWND(), 0, 0, PM_NOREMOVE);  // takes the request
      Sleep(1);
    }
    EXPECT_TRUE(result);
    EXPECT_TRUE(goneWhenItReturned);
    EXPECT_FALSE(IsWindow(mine));
  });
}

LRESULT CALLBACK Subclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The procedure that Subclass passes on to. The test fills it with the value SetWindowLongW
// returns when it installs the new one.
WNDPROC g_original = nullptr;

// Adds 100 to the old answer for WM_USER, so 101 shows that both procedures ran: 100 from here and
// 1 from the shell. Every other message passes through unchanged.
LRESULT CALLBACK Subclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER) return 100 + CallWindowProcW(g_original, hwnd, message, wParam, lParam);
  return CallWindowProcW(g_original, hwnd, message, wParam, lParam);
}

TEST_F(WindowsTest, SubclassingReplacesTheProcedureAlsoFromAnotherProcess) {
  HWND shellWindow = HWND();
  // Lives outside the program's function, which uses it by reference for as long as the shell
  // process handles messages.
  MessageLog log;
  // The "shell" runs in a process of its own and answers WM_USER with 1.
  Phone().RegisterProgram(u"\\Windows\\shell.exe", [&](HINSTANCE, LPWSTR) {
    shellWindow = log.Create(u"Tray", WS_POPUP, HWND(), [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (m == WM_USER) return 1;
      return std::nullopt;
    });
    MSG msg;
    while (GetMessageW(&msg, HWND(), 0, 0)) log.Dispatch(msg);
    return 0;
  });
  ASSERT_NE(Phone().StartProcess(u"\\Windows\\shell.exe", u""), 0u);
  // Lets the shell create its window and reach its message loop, without which the messages sent
  // below would find no one to answer.
  Phone().RunUntilIdle();
  ASSERT_TRUE(shellWindow);
  OnPhone([&] {
    EXPECT_EQ(SendMessageW(shellWindow, WM_USER, 0, 0), 1);
    g_original = reinterpret_cast<WNDPROC>(SetWindowLongW(shellWindow, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&Subclass)));
    ASSERT_NE(g_original, nullptr);
    EXPECT_EQ(GetWindowLongW(shellWindow, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(&Subclass));
    // The new procedure runs on the shell's thread and passes on to the old one.
    EXPECT_EQ(SendMessageW(shellWindow, WM_USER, 0, 0), 101);
    // Puts the old procedure back; the answer of 1 that follows shows that nothing of the subclass
    // remains.
    SetWindowLongW(shellWindow, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(g_original));
    EXPECT_EQ(SendMessageW(shellWindow, WM_USER, 0, 0), 1);
    EXPECT_EQ(SetWindowLongW(shellWindow, GWL_WNDPROC, 0), 0);  // no procedure is no procedure
  });
}

TEST_F(WindowsTest, WindowLongsUserDataStylesAndExtraBytes) {
  OnPhone([] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    // Room for three 4-byte values, at the offsets 0, 4 and 8.
    wc.cbWndExtra = 12;
    wc.lpszClassName = u"WithExtra";
    ASSERT_TRUE(RegisterClassW(&wc));
    HWND w = CreateWindowExW(0, u"WithExtra", u"", WS_POPUP | WS_BORDER, 0, 0, 5, 5, HWND(), HMENU(), HINSTANCE(), nullptr);
    int value = 0;
    // The call returns the previous value, which is 0 for a new window. The slot must hold a whole
    // pointer, whatever its size.
    EXPECT_EQ(SetWindowLongW(w, GWL_USERDATA, reinterpret_cast<LONG_PTR>(&value)), 0);
    EXPECT_EQ(GetWindowLongW(w, GWL_USERDATA), reinterpret_cast<LONG_PTR>(&value));
    // The style is first narrowed to LONG, where the top bit of WS_POPUP makes it negative, and
    // then widened with its sign, as the getter returns it.
    EXPECT_EQ(GetWindowLongW(w, GWL_STYLE), static_cast<LONG_PTR>(static_cast<LONG>(WS_POPUP | WS_BORDER)));
    // Extra bytes hold one value per offset that fits a 4-byte long; past them is an error.
    for (int offset : {0, 4, 8}) EXPECT_EQ(SetWindowLongW(w, offset, 1000 + offset), 0);
    for (int offset : {0, 4, 8}) EXPECT_EQ(GetWindowLongW(w, offset), 1000 + offset);
    SetLastError(0);
    // A value at offset 9 would need the bytes 9 to 12, and the last one the class has is 11.
    // Since 0 is also a valid old value, the last error tells the failure.
    EXPECT_EQ(SetWindowLongW(w, 9, 1), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(GetWindowLongW(w, -100), 0);
    // Setting the style does not show the window.
    SetWindowLongW(w, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_VISIBLE));
    EXPECT_FALSE(IsWindowVisible(w));
  });
}

TEST_F(WindowsTest, FindWindowComparesClassAndTitleIgnoringCase) {
  OnPhone([] {
    MessageLog log;
    HWND tray = log.Create(u"Tray");
    // Created after the other window and therefore in front of it, which decides the search
    // without a title.
    HWND untitled = log.Create(u"");
    // A null in either text means that it is not compared. A title must match as a whole, so "Tra"
    // does not find "Tray".
    struct Case {
      const WCHAR* cls;
      const WCHAR* name;
      HWND expected;
    } cases[] = {
        {MessageLog::ClassName(), u"tray", tray},
        {u"KELTESTLOGWINDOW", u"TRAY", tray},
        {nullptr, u"Tray", tray},
        {MessageLog::ClassName(), u"", untitled},  // an empty title matches only empty titles
        {MessageLog::ClassName(), nullptr, untitled},  // no title: any, the front one first
        {u"Other", nullptr, HWND()},
        {MessageLog::ClassName(), u"Tra", HWND()},
    };
    for (const Case& c : cases)
      EXPECT_EQ(FindWindowW(c.cls, c.name), c.expected)
          << (c.cls ? "class given" : "no class") << ", title " << (c.name ? "given" : "null");
  });
}

TEST_F(WindowsTest, ZOrderTopmostAndEnumeration) {
  OnPhone([] {
    MessageLog log;
    HWND a = log.Create(u"a");
    HWND b = log.Create(u"b");
    HWND c = log.Create(u"c");
    auto order = [] {
      std::vector<HWND> all;
      EnumWindows([](HWND h, LPARAM p) { reinterpret_cast<std::vector<HWND>*>(p)->push_back(h); return TRUE; },
                  reinterpret_cast<LPARAM>(&all));
      return all;
    };
    EXPECT_EQ(order(), (std::vector<HWND>{c, b, a}));  // newest in front
    EXPECT_EQ(GetWindow(c, GW_HWNDFIRST), c);
    EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), b);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), HWND());
    EXPECT_EQ(GetWindow(a, GW_HWNDPREV), b);

    SetWindowPos(a, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), (std::vector<HWND>{a, c, b}));
    EXPECT_TRUE(GetWindowLongW(a, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // A window brought to the front stays behind topmost windows; so do new windows.
    SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    HWND d = log.Create(u"d");
    EXPECT_EQ(order(), (std::vector<HWND>{a, d, b, c}));
    SetForegroundWindow(c);
    EXPECT_EQ(order(), (std::vector<HWND>{a, c, d, b}));
    // Placing after a window, and at the bottom.
    SetWindowPos(c, b, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), (std::vector<HWND>{a, d, b, c}));
    SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), (std::vector<HWND>{d, b, c, a}));
    EXPECT_FALSE(GetWindowLongW(a, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // The enumeration stops when asked.
    int seen = 0;
    EnumWindows([](HWND, LPARAM p) { return ++*reinterpret_cast<int*>(p) < 2 ? TRUE : FALSE; },
                reinterpret_cast<LPARAM>(&seen));
    EXPECT_EQ(seen, 2);
    // A window owned by a topmost window is topmost too, in front of its owner (a lock
    // screen's soft-key bar).
    SetWindowPos(b, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    HWND owned = log.Create(u"owned", WS_POPUP, b);
    EXPECT_EQ(order(), (std::vector<HWND>{owned, b, d, c, a}));
    EXPECT_TRUE(GetWindowLongW(owned, GWL_EXSTYLE) & WS_EX_TOPMOST);
  });
}

TEST_F(WindowsTest, ChildrenKeepTheirCreationOrderAndMove) {
  OnPhone([] {
    MessageLog log;
    HWND parent = log.Create(u"dialog", WS_POPUP, HWND(), nullptr, {20, 30, 220, 230});
    // A child's rectangle is relative to its parent: 5, 5 inside a parent at 20, 30 puts it at 25,
    // 35 on the screen, as checked below.
    HWND first = log.Create(u"first", WS_CHILD | WS_VISIBLE, parent, nullptr, {5, 5, 50, 25});
    HWND second = log.Create(u"second", WS_CHILD, parent);
    EXPECT_EQ(GetWindow(parent, GW_CHILD), first);
    // Children follow each other from oldest to newest, the reverse of top-level windows, where
    // the newest is in front.
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
    EXPECT_TRUE(IsChild(parent, first));
    EXPECT_FALSE(IsWindowVisible(first));  // its parent is hidden
    ShowWindow(parent, SW_SHOWNA);
    EXPECT_TRUE(IsWindowVisible(first));
    EXPECT_NE(GetForegroundWindow(), parent);  // SW_SHOWNA does not activate
    RECT r;
    GetWindowRect(first, &r);
    EXPECT_EQ(r.left, 25);
    EXPECT_EQ(r.top, 35);
    log.Clear();
    // Changing both position and size sends WM_MOVE before WM_SIZE, the opposite of the order at
    // creation. The position stays relative to the parent.
    MoveWindow(first, 10, 12, 60, 20, TRUE);
    ExpectSequence(log.Of(first),
                   {{WM_MOVE, kSent | kLParam, 0, MAKELPARAM(10, 12)},
                    {WM_SIZE, kSent | kLParam, 0, MAKELPARAM(60, 20)}},
                   "moved child");
    POINT p{1, 2};
    ClientToScreen(first, &p);
    // Parent, child and point add up: 20 + 10 + 1 = 31 across and 30 + 12 + 2 = 44 down.
    EXPECT_EQ(p.x, 31);
    EXPECT_EQ(p.y, 44);
    ScreenToClient(first, &p);
    EXPECT_EQ(p.x, 1);
  });
}

TEST_F(WindowsTest, ForegroundChangesTellBothWindowsAcrossThreads) {
  OnPhone([] {
    MessageLog log;
    log.Ignore(WM_PAINT);
    log.Ignore(WM_ERASEBKGND);
    HWND mine = log.Create(u"mine", WS_POPUP | WS_VISIBLE);
    HWND theirs = HWND();
    // Resets itself after one wait and starts unsignalled, so the main thread cannot go on before
    // the other window exists.
    HANDLE ready = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    PhoneThread other([&] {
      theirs = log.Create(u"theirs", WS_POPUP);
      // Shows the window without activating it, so the foreground stays with the first window
      // until the test moves it.
      ShowWindow(theirs, SW_SHOWNA);
      SetEvent(ready);
      MSG msg;
      while (GetMessageW(&msg, HWND(), 0, 0)) log.Dispatch(msg);
    });
    WaitForSingleObject(ready, INFINITE);
    // Cleared only after the other thread has reported, so its creation messages do not mix with
    // the change of foreground.
    log.Clear();
    ASSERT_TRUE(SetForegroundWindow(theirs));
    EXPECT_EQ(GetForegroundWindow(), theirs);
    // The losing window gets WM_ACTIVATE but no WM_KILLFOCUS, because the focus belongs to its
    // thread and stays there.
    ExpectSequence(log.Of(mine),
                   {{WM_ACTIVATE, kSent | kWParam | kLParam, WA_INACTIVE, static_cast<LPARAM>(theirs.value)}},
                   "losing the foreground");
    Sleep(10);  // the other thread handles its notice in its message loop
    ExpectSequence(log.Of(theirs),
                   {{WM_ACTIVATE, kSent | kWParam | kLParam, WA_ACTIVE, static_cast<LPARAM>(mine.value)},
                    {WM_SETFOCUS, kSent}},
                   "taking the foreground");
    // Hiding the foreground window hands the foreground to the next visible window.
    log.Clear();
    ShowWindow(theirs, SW_HIDE);
    EXPECT_EQ(GetForegroundWindow(), mine);
    // Again no WM_SETFOCUS: this thread never lost its focus, so only the activation is reported.
    ExpectSequence(log.Of(mine),
                   {{WM_ACTIVATE, kSent | kWParam | kLParam, WA_ACTIVE, static_cast<LPARAM>(theirs.value)}},
                   "foreground handed back");
    // Ends the other thread's message loop, so that the join below can return.
    PostThreadMessageW(other.Id(), WM_QUIT, 0, 0);
    other.Join(1000);
    CloseHandle(ready);
  });
}

TEST_F(WindowsTest, FocusIsPerThreadAndFollowsDestruction) {
  OnPhone([] {
    MessageLog log;
    HWND top = log.Create(u"top", WS_POPUP | WS_VISIBLE);
    HWND edit = log.Create(u"edit", WS_CHILD | WS_VISIBLE, top);
    EXPECT_EQ(GetFocus(), top);
    log.Clear();
    EXPECT_EQ(SetFocus(edit), top);
    // Each message names the other side: WM_KILLFOCUS the window that gains the focus, WM_SETFOCUS
    // the one that loses it.
    ExpectSequence(log,
                   {{WM_KILLFOCUS, kSent | kWParam, static_cast<WPARAM>(edit.value)},
                    {WM_SETFOCUS, kSent | kWParam, static_cast<WPARAM>(top.value)}},
                   "focus moves");
    // Another thread's window takes the foreground for a while: this thread keeps its focus, and
    // the reactivated window does not take the focus from its child.
    HWND theirFocus = HWND(1u);
    PhoneThread other([&] {
      theirFocus = GetFocus();
      SetLastError(0);
      EXPECT_FALSE(SetFocus(edit));  // not a window of this thread
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_WINDOW_OF_OTHER_THREAD));
      // This window dies with its thread, which is what hands the foreground back to the first
      // window.
      log.Create(u"passing", WS_POPUP | WS_VISIBLE);
      EXPECT_EQ(GetFocus(), GetForegroundWindow());
    });
    other.Join();
    EXPECT_FALSE(theirFocus);
    // Handles the notices that are waiting for this thread before foreground and focus are
    // checked.
    log.Pump();
    EXPECT_EQ(GetForegroundWindow(), top);
    EXPECT_EQ(GetFocus(), edit);
    DestroyWindow(edit);
    // Destroying the window with the focus leaves the thread without one; it does not pass to the
    // parent.
    EXPECT_FALSE(GetFocus());
  });
}

TEST_F(WindowsTest, TextsGoThroughTheProcedureOnTheirOwnThreadOnly) {
  OnPhone([] {
    MessageLog log;
    HWND w = log.Create(u"first", WS_POPUP, HWND(), [](HWND, UINT m, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
      // The parameter is the buffer size in units. The answer needs three, two letters and the
      // terminator, and smaller requests go to the default handling.
      if (m == WM_GETTEXT && wParam >= 3) {
        auto* out = reinterpret_cast<WCHAR*>(lParam);
        out[0] = u'h', out[1] = u'i', out[2] = 0;
        return 2;
      }
      return std::nullopt;
    });
    // The handler does not answer this message, so the default handling stores the title that the
    // other thread reads later.
    ASSERT_TRUE(SetWindowTextW(w, u"second"));
    WCHAR text[16];
    EXPECT_EQ(GetWindowTextW(w, text, 16), 2);  // the procedure answered
    EXPECT_EQ(std::u16string(text), u"hi");
    PhoneThread other([&] {
      // Another thread reads the stored title; a small buffer cuts it.
      EXPECT_EQ(GetWindowTextW(w, text, 16), 6);
      EXPECT_EQ(std::u16string(text), u"second");
      // A size of 4 leaves room for three letters and the terminator, and the result counts the
      // letters only.
      EXPECT_EQ(GetWindowTextW(w, text, 4), 3);
      EXPECT_EQ(std::u16string(text), u"sec");
      EXPECT_EQ(GetWindowTextLengthW(w), 6);
    });
    other.Join();
  });
}

TEST_F(WindowsTest, EnableWindowReportsThePreviousState) {
  OnPhone([] {
    MessageLog log;
    HWND w = log.Create(u"switch");
    // The result tells whether the window was disabled before, so the first call returns FALSE
    // although it succeeds.
    EXPECT_FALSE(EnableWindow(w, FALSE));  // was enabled
    EXPECT_FALSE(IsWindowEnabled(w));
    EXPECT_TRUE(EnableWindow(w, TRUE));  // was disabled
    EXPECT_TRUE(IsWindowEnabled(w));
    // The first three messages come from the creation. The window is hidden, so no showing or
    // activation stands between them and WM_ENABLE.
    ExpectSequence(log.Of(w),
                   {{WM_CREATE}, {WM_SIZE}, {WM_MOVE}, {WM_ENABLE, kWParam, FALSE}, {WM_ENABLE, kWParam, TRUE}},
                   "enable");
  });
}

TEST_F(WindowsTest, AThreadsWindowsDieWithIt) {
  OnPhone([] {
    MessageLog log;
    HWND w = HWND();
    HWND child = HWND();
    HWND fg = HWND();
    // Created first and visible, so it is the window left to take the foreground when the worker's
    // window goes.
    HWND mine = log.Create(u"mine", WS_POPUP | WS_VISIBLE);
    PhoneThread worker([&] {
      w = log.Create(u"worker", WS_POPUP | WS_VISIBLE);
      child = log.Create(u"worker child", WS_CHILD, w);
      RegisterHotKey(w, 1, 0, 'Q');
      fg = GetForegroundWindow();
    });
    // The worker destroys nothing itself; its window, the child and the hotkey must be gone once
    // the join returns.
    worker.Join();
    EXPECT_EQ(fg, w);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_EQ(GetForegroundWindow(), mine);
    EXPECT_TRUE(RegisterHotKey(mine, 1, 0, 'Q'));  // its hotkey went with it
  });
}

TEST_F(WindowsTest, TheDesktopWindowIsTheRootUntilTheShellNamesItsHomeScreen) {
  HWND root = HWND();
  HWND home = HWND();
  OnPhone([&] {
    root = GetDesktopWindow();
    EXPECT_TRUE(IsWindow(root));
    EXPECT_FALSE(IsWindowVisible(root));  // so a program waiting for the shell goes on waiting
    EXPECT_FALSE(DestroyWindow(root));
  });
  // Declared outside the program's function, since the home process uses it across several of the
  // phone calls below.
  MessageLog log;
  HWND app = HWND();
  Phone().RegisterProgram(u"\\Windows\\home.exe", [&](HINSTANCE, LPWSTR) {
    // Created before the home screen, which would therefore stand in front of it if
    // SetDesktopWindow did not move the home screen to the back.
    app = log.Create(u"app", WS_POPUP | WS_VISIBLE);
    home = log.Create(u"Desktop", WS_POPUP | WS_VISIBLE, HWND(), nullptr, {0, 0, 240, 320});
    SetDesktopWindow(*Device::Current(), home);  // and behind the others
    MSG msg;
    while (GetMessageW(&msg, HWND(), 0, 0)) log.Dispatch(msg);
    return 0;
  });
  Phone().StartProcess(u"\\Windows\\home.exe", u"");
  Phone().RunUntilIdle();
  OnPhone([&] {
    EXPECT_EQ(GetDesktopWindow(), home);
    EXPECT_TRUE(IsWindowVisible(GetDesktopWindow()));
    EXPECT_EQ(GetWindow(home, GW_HWNDLAST), home);
    EXPECT_EQ(GetWindow(home, GW_HWNDPREV), app);
  });
  // A handle that names no window is refused.
  EXPECT_FALSE(SetDesktopWindow(Phone(), HWND(12345u)));
  // The default handling of WM_CLOSE destroys the home screen, after which the original root
  // window is the desktop again.
  PostMessageW(home, WM_CLOSE, 0, 0);
  Phone().RunUntilIdle();
  OnPhone([&] { EXPECT_EQ(GetDesktopWindow(), root); });
}

struct MetricsCase {
  const char* profile;
  // Icons are square, so one number serves for the width and the height checks alike.
  int cxScreen, cyScreen, smallIcon, largeIcon;
};

// Runs each test once per profile. Configure puts the named profile into the device options, and
// an unknown name fails the test.
class MetricsTest : public DeviceTest, public ::testing::WithParamInterface<MetricsCase> {
  void Configure(DeviceOptions& options) override {
    ASSERT_TRUE(DeviceProfile::FromName(GetParam().profile, &options.profile));
  }
};

TEST_P(MetricsTest, MetricsComeFromTheProfile) {
  const MetricsCase& c = GetParam();
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), c.cxScreen);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), c.cyScreen);
  EXPECT_EQ(GetSystemMetrics(SM_CXSMICON), c.smallIcon);
  EXPECT_EQ(GetSystemMetrics(SM_CYSMICON), c.smallIcon);
  EXPECT_EQ(GetSystemMetrics(SM_CXICON), c.largeIcon);
  EXPECT_EQ(GetSystemMetrics(SM_CYICON), c.largeIcon);
  EXPECT_GT(GetSystemMetrics(SM_CXVSCROLL), 0);
  // An unknown index gives 0 and not an error.
  EXPECT_EQ(GetSystemMetrics(9999), 0);
  // A window as wide as the screen by default.
  OnPhone([&] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"Plain";
    RegisterClassW(&wc);
    // With CW_USEDEFAULT as the width, the height of 0 is not taken literally: the window gets the
    // full screen in both directions.
    HWND w = CreateWindowExW(0, u"Plain", u"", WS_POPUP, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, HWND(), HMENU(),
                             HINSTANCE(), nullptr);
    RECT r;
    ASSERT_TRUE(GetWindowRect(w, &r));
    EXPECT_EQ(r.right - r.left, c.cxScreen);
    EXPECT_EQ(r.bottom - r.top, c.cyScreen);
  });
}

// The icon sizes do not depend on the orientation: 240x320 and 320x240 share 22 and 44, while the
// smaller screen has 16 and 32.
INSTANTIATE_TEST_SUITE_P(Profiles, MetricsTest,
                         ::testing::Values(MetricsCase{"240x320", 240, 320, 22, 44},
                                           MetricsCase{"176x220", 176, 220, 16, 32},
                                           MetricsCase{"320x240", 320, 240, 22, 44}));

}  // namespace
}  // namespace kel::test

namespace kel::test {
namespace {

TEST(Rectangles, TheRectangleCallsKeepTheExclusiveEdges) {
  RECT a, b, r;
  SetRect(&a, 0, 0, 10, 10);
  SetRect(&b, 5, 5, 20, 20);
  EXPECT_TRUE(IntersectRect(&r, &a, &b));
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.right, 10);
  SetRect(&b, 10, 0, 20, 10);  // touching edges do not overlap
  EXPECT_FALSE(IntersectRect(&r, &a, &b));
  // A failed intersection also empties the result, so the old values 5 and 10 are not left behind.
  EXPECT_TRUE(IsRectEmpty(&r));
  EXPECT_TRUE(UnionRect(&r, &a, &b));
  EXPECT_EQ(r.right, 20);
  // The left and top edges belong to the rectangle and the right and bottom edges do not: 9 is the
  // last column inside a width of 10.
  EXPECT_TRUE(PtInRect(&a, POINT{9, 9}));
  EXPECT_FALSE(PtInRect(&a, POINT{10, 9}));
  // Growing by 2 and 3 on each side gives -2, -3, 12, 13, and the shift by 1, 1 then gives the
  // expected -1, -2, 13, 14.
  InflateRect(&a, 2, 3);
  OffsetRect(&a, 1, 1);
  RECT expected{-1, -2, 13, 14};
  EXPECT_TRUE(EqualRect(&a, &expected));
  CopyRect(&r, &expected);
  EXPECT_TRUE(EqualRect(&r, &expected));
  SetRectEmpty(&r);
  EXPECT_TRUE(IsRectEmpty(&r));
}

}  // namespace
}  // namespace kel::test
