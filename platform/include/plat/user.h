// The phone's window manager: window classes and windows, messages and timers, painting, the
// keypad and hotkeys, system metrics.
//
// How this phone behaves where platforms differ:
// - Windows belong to the thread that created them; their procedures always run on it. A message
//   sent to another thread's window waits until that thread calls a message function. Notices
//   that the window manager itself gives another thread's window (WM_ACTIVATE, WM_SETFOCUS,
//   WM_SIZE, WM_MOVE, WM_SHOWWINDOW) are queued as sent messages without waiting for them.
// - A window has no frame: its client area is its whole rectangle.
// - Showing a top-level window with SW_SHOW, SW_SHOWNORMAL or SW_RESTORE, or creating it with
//   WS_VISIBLE, makes it the foreground window; SW_SHOWNA, SW_SHOWNOACTIVATE and SetWindowPos
//   never change the foreground window.
// - GetParent gives the parent of a child window and the owner of a top-level window.
// - GetDesktopWindow gives the home screen's window once the phone's shell has named it, and
//   until then a root window that is never visible.
#pragma once

#include <plat/types.h>
#include <plat/shell.h>  // SW_HIDE, SW_SHOW, ... live there too

typedef WORD ATOM;
typedef LRESULT(CALLBACK* WNDPROC)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
typedef void(CALLBACK* TIMERPROC)(HWND hwnd, UINT message, UINT_PTR id, DWORD tickCount);
typedef BOOL(CALLBACK* WNDENUMPROC)(HWND hwnd, LPARAM lParam);

#define MAKEINTATOM(a) ((LPWSTR)(ULONG_PTR)((WORD)(a)))

// Errors of the window manager (the others are in kernel.h).
#define ERROR_TLW_WITH_WSCHILD 1406L
#define ERROR_WINDOW_OF_OTHER_THREAD 1408L
#define ERROR_CLASS_HAS_WINDOWS 1412L
#define ERROR_INVALID_THREAD_ID 1444L
#define ERROR_NOT_ENOUGH_QUOTA 1816L

// --- window messages -------------------------------------------------------------------------

#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SYSCOLORCHANGE 0x0015
#define WM_SHOWWINDOW 0x0018
#define WM_SETTINGCHANGE 0x001A
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_COPYDATA 0x004A
#define WM_NOTIFY 0x004E
#define WM_KEYFIRST 0x0100
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_DEADCHAR 0x0103
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_SYSDEADCHAR 0x0107
#define WM_KEYLAST 0x0108
// Bits of a key message's lParam high word: the key was already down (an auto-repeat), and the
// key is going up.
#define KF_REPEAT 0x4000
#define KF_UP 0x8000
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_TIMER 0x0113
#define WM_CUT 0x0300
#define WM_COPY 0x0301
#define WM_PASTE 0x0302
#define WM_CLEAR 0x0303
#define WM_UNDO 0x0304
#define WM_HOTKEY 0x0312
#define WM_USER 0x0400
#define WM_APP 0x8000

// WM_ACTIVATE: the low word of wParam; lParam is the other window.
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

// WM_SIZE wParam
#define SIZE_RESTORED 0

// --- classes and windows ---------------------------------------------------------------------

#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_NOCLOSE 0x0200
#define CS_GLOBALCLASS 0x4000

#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L

#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_WINDOWEDGE 0x00000100L
#define WS_EX_CLIENTEDGE 0x00000200L
#define WS_EX_CONTROLPARENT 0x00010000L
#define WS_EX_STATICEDGE 0x00020000L

#define CW_USEDEFAULT ((int)0x80000000)

struct WNDCLASSW {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;  // bytes of window longs reached with index 0, 4, 8, ... (each holds a LONG_PTR)
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCWSTR lpszMenuName;
  LPCWSTR lpszClassName;
};
typedef WNDCLASSW WNDCLASS;

struct CREATESTRUCTW {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCWSTR lpszName;
  LPCWSTR lpszClass;
  DWORD dwExStyle;
};
typedef CREATESTRUCTW* LPCREATESTRUCTW;
typedef CREATESTRUCTW CREATESTRUCT;

// A class of the calling process (or, with a null instance and CS_GLOBALCLASS, of every process).
// The class name is compared ignoring case. Returns the class atom, 0 on failure.
ATOM RegisterClassW(const WNDCLASSW* wndClass);
// Fails while windows of the class exist.
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);
#define RegisterClass RegisterClassW
#define UnregisterClass UnregisterClassW

// Sends WM_CREATE (lParam: the CREATESTRUCTW; a result of -1 fails the creation), then WM_SIZE
// and WM_MOVE. WS_CHILD needs a parent; for a top-level window the parent becomes its owner.
// For a child window, menu is its control id.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
#define CreateWindowW(c, n, s, x, y, w, h, p, m, i, a) CreateWindowExW(0, c, n, s, x, y, w, h, p, m, i, a)
#define CreateWindowEx CreateWindowExW
#define CreateWindow CreateWindowW
// Another thread's window is destroyed by its own thread, the caller waiting as for a sent
// message (FALSE when that thread has ended). Sends WM_DESTROY to the window, then to its
// children; destroys the windows it owns; its timers and hotkeys go with it.
BOOL DestroyWindow(HWND hwnd);

LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
#define DefWindowProc DefWindowProcW
#define CallWindowProc CallWindowProcW

#define GWL_WNDPROC (-4)
#define GWL_HINSTANCE (-6)
#define GWL_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWL_USERDATA (-21)
// The window longs carry pointers (window procedures), so they are as wide as a host pointer.
LONG_PTR GetWindowLongW(HWND hwnd, int index);
LONG_PTR SetWindowLongW(HWND hwnd, int index, LONG_PTR value);
#define GetWindowLong GetWindowLongW
#define SetWindowLong SetWindowLongW

#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetParent(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
// Top-level windows, front to back, visible or not, until the callback returns FALSE.
BOOL EnumWindows(WNDENUMPROC callback, LPARAM lParam);
// A top-level window by class and title, both compared ignoring case; either may be null to match
// any; an empty title matches only windows with an empty title.
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName);
#define FindWindow FindWindowW
BOOL IsWindow(HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsWindowEnabled(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);
DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId);
int GetClassNameW(HWND hwnd, LPWSTR className, int size);
#define GetClassName GetClassNameW
int GetWindowTextW(HWND hwnd, LPWSTR text, int size);
int GetWindowTextLengthW(HWND hwnd);
BOOL SetWindowTextW(HWND hwnd, LPCWSTR text);
#define GetWindowText GetWindowTextW
#define SetWindowText SetWindowTextW

BOOL ShowWindow(HWND hwnd, int command);
#define SW_SHOWMINIMIZED 2
#define SW_MAXIMIZE 3
#define SW_SHOWMAXIMIZED 3
#define SW_SHOWMINNOACTIVE 7

#define HWND_TOP (HWND(0u))
#define HWND_BOTTOM (HWND(1u))
#define HWND_TOPMOST (HWND(0xFFFFFFFFu))
#define HWND_NOTOPMOST (HWND(0xFFFFFFFEu))
#define HWND_BROADCAST (HWND(0xFFFFu))

#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_NOCOPYBITS 0x0100
#define SWP_NOOWNERZORDER 0x0200
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL GetWindowRect(HWND hwnd, LPRECT rect);  // screen coordinates
BOOL GetClientRect(HWND hwnd, LPRECT rect);  // (0, 0) to the size
BOOL ClientToScreen(HWND hwnd, LPPOINT point);
BOOL ScreenToClient(HWND hwnd, LPPOINT point);

HWND GetDesktopWindow();
HWND GetForegroundWindow();
// Brings a top-level window (or the top-level window of a child) to the front and sends
// WM_ACTIVATE WA_INACTIVE (lParam: the new window) to the window that loses the foreground and
// WA_ACTIVE (lParam: the old one) to the new one.
BOOL SetForegroundWindow(HWND hwnd);
// The focus is per thread: a window of the calling thread, or null. Sends WM_KILLFOCUS and
// WM_SETFOCUS. Returns the window that had the focus.
HWND SetFocus(HWND hwnd);
// The calling thread's focus; a thread without one that made a child window of another
// thread's top-level window shares that thread's input state and gets its focus.
HWND GetFocus();
HWND GetActiveWindow();

// --- messages --------------------------------------------------------------------------------

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};
typedef MSG* LPMSG;

#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002

// A null window posts to the calling thread; HWND_BROADCAST to every top-level window.
BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SendNotifyMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Order: messages sent by other threads (handled inside the call), posted messages and keys,
// WM_QUIT, WM_PAINT, WM_TIMER. A window filter also takes the window's descendants; (HWND)-1
// takes only messages posted to the thread. Returns 0 for WM_QUIT, -1 for a bad window filter.
BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
// A message of another thread's window is handed to that thread and waited for.
LRESULT DispatchMessageW(const MSG* msg);

// Kinds of input a wait wakes for. The phone posts its keys and hotkeys as messages, so every
// kind but QS_TIMER wakes a wait alike.
#define QS_KEY 0x0001
#define QS_MOUSEMOVE 0x0002
#define QS_MOUSEBUTTON 0x0004
#define QS_POSTMESSAGE 0x0008
#define QS_TIMER 0x0010
#define QS_PAINT 0x0020
#define QS_SENDMESSAGE 0x0040
#define QS_HOTKEY 0x0080
#define QS_ALLPOSTMESSAGE 0x0100
#define QS_MOUSE (QS_MOUSEMOVE | QS_MOUSEBUTTON)
#define QS_INPUT (QS_MOUSE | QS_KEY)
#define QS_ALLEVENTS (QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY)
#define QS_ALLINPUT (QS_ALLEVENTS | QS_SENDMESSAGE | QS_ALLPOSTMESSAGE)
// With it, input already in the queue ends the wait; without it only input that came after the
// thread last looked (GetMessageW, PeekMessageW) does. Alertable waits are plain waits here.
#define MWMO_ALERTABLE 0x0002
#define MWMO_INPUTAVAILABLE 0x0004
// Waits for one of count objects (0 to 64) or for input of the wake mask; WAIT_OBJECT_0 + count
// for input, WAIT_TIMEOUT, or WAIT_FAILED for a bad argument.
DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* objects, DWORD milliseconds, DWORD wakeMask,
                                  DWORD flags);
// Posts WM_CHAR for the key-down of a digit, letter, space, Back (8), star (0x77 gives '*') or
// hash (0x78 gives '#') key; letters are lower case unless Shift is down.
BOOL TranslateMessage(const MSG* msg);
#define PostMessage PostMessageW
#define PostThreadMessage PostThreadMessageW
#define SendMessage SendMessageW
#define SendNotifyMessage SendNotifyMessageW
#define GetMessage GetMessageW
#define PeekMessage PeekMessageW
#define DispatchMessage DispatchMessageW

// --- timers ----------------------------------------------------------------------------------

// A window timer (replacing the window's timer of the same id) returns the id; a timer with no
// window gets a new id. WM_TIMER carries the id in wParam and the procedure in lParam;
// DispatchMessageW calls the procedure when there is one. Periods are at least 10 ms.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

// --- painting and the screen -----------------------------------------------------------------

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;  // the background still needs erasing (WM_ERASEBKGND returned 0)
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};
typedef PAINTSTRUCT* LPPAINTSTRUCT;

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
// The update area of a window is one rectangle: invalidating two areas asks for their bounding
// rectangle; validating clears it only where the validated rectangle covers it.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);
BOOL UpdateWindow(HWND hwnd);

#define RDW_INVALIDATE 0x0001
#define RDW_INTERNALPAINT 0x0002
#define RDW_ERASE 0x0004
#define RDW_VALIDATE 0x0008
#define RDW_NOINTERNALPAINT 0x0010
#define RDW_NOERASE 0x0020
#define RDW_NOCHILDREN 0x0040
#define RDW_ALLCHILDREN 0x0080
#define RDW_UPDATENOW 0x0100
#define RDW_ERASENOW 0x0200
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags);

// GetDC(NULL) draws on and reads the composed screen; what is drawn there stays until the
// windows under it change.
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);

// --- keypad and hotkeys ----------------------------------------------------------------------

#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_DELETE 0x2E
#define VK_LWIN 0x5B
#define VK_RWIN 0x5C
#define VK_MULTIPLY 0x6A
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_F3 0x72
#define VK_F4 0x73
#define VK_F5 0x74
#define VK_F6 0x75
#define VK_F7 0x76
#define VK_F8 0x77
#define VK_F9 0x78
#define VK_F10 0x79
#define VK_LSHIFT 0xA0
#define VK_RSHIFT 0xA1
#define VK_LCONTROL 0xA2
#define VK_RCONTROL 0xA3
#define VK_LMENU 0xA4
#define VK_RMENU 0xA5

#define MOD_ALT 0x0001
#define MOD_CONTROL 0x0002
#define MOD_SHIFT 0x0004
#define MOD_WIN 0x0008

// A key with its modifiers belongs to one registration at a time. WM_HOTKEY goes to the window
// (or, for a null window, to the calling thread) with wParam = id and lParam = MAKELPARAM
// (modifiers, key); with MOD_KEYUP a second one follows on the release, MOD_KEYUP set in the
// modifiers. The same window and id registering again replaces its registration.
BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT vk);
BOOL UnregisterHotKey(HWND hwnd, int id);

// 0x8000 while the key is down.
SHORT GetAsyncKeyState(int vk);
// For Shift, Ctrl and Alt: 0x8000 when the modifier was down for the key message the calling
// thread fetched last (held when the keypad or keybd_event made it, or KeyShiftAnyShiftFlag of
// PostKeybdMessage), so that a key sent with Shift is read with Shift however late it is
// handled. Any other key reads as GetAsyncKeyState.
SHORT GetKeyState(int vk);

#define KEYEVENTF_EXTENDEDKEY 0x0001
#define KEYEVENTF_KEYUP 0x0002
// A key event as if from the keypad (hotkeys, game input and key state included), even while the
// hardware keyboard is off.
void keybd_event(BYTE vk, BYTE scan, DWORD flags, ULONG_PTR extraInfo);

#define INPUT_MOUSE 0
#define INPUT_KEYBOARD 1
#define INPUT_HARDWARE 2
struct MOUSEINPUT {
  LONG dx;
  LONG dy;
  DWORD mouseData;
  DWORD dwFlags;
  DWORD time;
  ULONG_PTR dwExtraInfo;
};
struct KEYBDINPUT {
  WORD wVk;
  WORD wScan;
  DWORD dwFlags;
  DWORD time;
  ULONG_PTR dwExtraInfo;
};
struct HARDWAREINPUT {
  DWORD uMsg;
  WORD wParamL;
  WORD wParamH;
};
struct INPUT {
  DWORD type;
  union {
    MOUSEINPUT mi;
    KEYBDINPUT ki;
    HARDWAREINPUT hi;
  };
};
typedef INPUT* LPINPUT;
// Each keyboard record acts as keybd_event; returns the number of keyboard records taken. The
// phone has no pointer: other records are skipped.
UINT SendInput(UINT count, LPINPUT inputs, int size);

// --- system metrics --------------------------------------------------------------------------

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CYMENU 15
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_CXEDGE 45
#define SM_CYEDGE 46
#define SM_CXSMICON 49
#define SM_CYSMICON 50
int GetSystemMetrics(int index);

// --- rectangles (right and bottom edges are outside the rectangle) --------------------------

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(LPRECT rect);
BOOL CopyRect(LPRECT to, const RECT* from);
BOOL IsRectEmpty(const RECT* rect);
BOOL EqualRect(const RECT* a, const RECT* b);
BOOL PtInRect(const RECT* rect, POINT point);
BOOL OffsetRect(LPRECT rect, int dx, int dy);
BOOL InflateRect(LPRECT rect, int dx, int dy);
// Both return FALSE (and an empty result) when the result is empty.
BOOL IntersectRect(LPRECT result, const RECT* a, const RECT* b);
BOOL UnionRect(LPRECT result, const RECT* a, const RECT* b);
