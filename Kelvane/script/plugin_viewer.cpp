// The plugin viewer's window, procedure and loop: it holds the keypad while it is open, builds
// the page the last opening showed (or "Resources Info"), rebuilds when a link or an action
// asks, and closes on the left soft key, Back, Home, End or when it loses the foreground.
#include <htmlctrl.h>
#include <strsafe.h>

#include "appearance/drawing.h"
#include "appearance/lang_table.h"
#include "appearance/skin.h"
#include "core/app_state.h"
#include "core/messages.h"
#include "core/modal_wait.h"
#include "hotkeys/key_toolkit.h"
#include "launcher/menu_list.h"
#include "script/actions.h"
#include "script/builtin_scripts.h"
#include "script/interpreter.h"
#include "script/page_load.h"
#include "script/viewer.h"

// What the viewer loop does next.
#define VIEWER_CLOSE 0
#define VIEWER_RELOAD 1

void RequestPluginPage(LPCWSTR path) {
  AppState* app = GetAppState();
  if (!path || FAILED(StringCchCopyW(app->lastPagePath, MAX_PATH, path))) return;
  app->lastPageKind = PAGE_KIND_FILE;
}

static void SetTitle(PluginPage* page, int textId) { StringCchCopyW(page->title, ARRAYSIZE(page->title), GetLangText(textId)); }

static void PaintViewer(PluginPage* page, HDC dc) {
  BOOL titled = PutViewerTitle(page);
  if (page->frameDC) BitBlt(dc, 0, 0, page->windowRect.right + page->shadow, page->windowRect.bottom, page->frameDC, 0, 0, SRCCOPY);
  if (!titled) DrawViewerTitle(page, dc);
}

static void Redraw(HWND hwnd) {
  InvalidateRect(hwnd, nullptr, TRUE);
  UpdateWindow(hwnd);
}

// The window that comes to the front is the viewer's own (the message box of an action).
static BOOL OwnWindow(HWND viewer, HWND other) { return other && GetWindow(other, GW_OWNER) == viewer; }

LRESULT CALLBACK ViewerWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  PluginPage* page = GetAppState()->viewerPage;
  if (!page || page->viewerWnd != hwnd) return DefWindowProcW(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      PaintViewer(page, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // the paint that follows on the same DC covers the whole window
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) {
        // Back from the page menu or a message box: the next key is the page's at once.
        if (page->htmlWnd) SetFocus(page->htmlWnd);
      } else if (!OwnWindow(hwnd, (HWND)lParam)) {
        PostMessageW(hwnd, WM_KEL_VIEWERCLOSE, 0, 0);
      }
      return 0;
    case WM_NOTIFY: {
      const NMHDR* note = reinterpret_cast<const NMHDR*>(lParam);
      if (!note || note->hwndFrom != page->htmlWnd) break;
      if (note->code == NM_HOTSPOT) {
        RunLinkTarget(page, reinterpret_cast<const NM_HTMLVIEW*>(lParam)->szTarget);
      } else if (note->code == NM_DOCUMENTCOMPLETE) {
        // The title may have changed with the page; the control is shown afresh over the frame.
        BOOL focused = GetFocus() == page->htmlWnd;
        Redraw(hwnd);
        ShowWindow(page->htmlWnd, SW_HIDE);
        ShowWindow(page->htmlWnd, SW_SHOW);
        if (focused) SetFocus(page->htmlWnd);
      }
      return 0;
    }
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The window, its frame and the HTML control; FALSE when any of them cannot be made (what was
// made is released by DestroyViewer).
static BOOL CreateViewer(PluginPage* page) {
  const AppState* app = GetAppState();
  WNDCLASSW wc = {};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = app->instance;
  wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
  wc.lpszClassName = VIEWER_CLASS;
  RegisterClassW(&wc);
  ComputeViewerGeometry(page);
  page->viewerWnd = CreateWindowExW(0, VIEWER_CLASS, TEXT("HTML"), WS_POPUP, page->x, page->y,
                                    page->windowRect.right + page->shadow, page->windowRect.bottom, HWND(), HMENU(),
                                    app->instance, nullptr);
  if (!page->viewerWnd) return FALSE;
  BuildViewerFrame(page);
  page->htmlModule = LoadLibraryW(TEXT("htmlview.dll"));
  if (!page->htmlModule) return FALSE;
  auto init = reinterpret_cast<PFNINITHTMLCONTROL>(GetProcAddressW(page->htmlModule, TEXT("InitHTMLControl")));
  if (!init || !init(app->instance)) return FALSE;
  RECT r = page->htmlRect;
  InflateRect(&r, -2, -2);
  page->htmlWnd = CreateWindowExW(0, DISPLAYCLASS, TEXT(""), WS_CHILD | WS_VISIBLE | WS_BORDER, r.left, r.top,
                                  r.right - r.left, r.bottom - r.top, page->viewerWnd, HMENU(), app->instance, nullptr);
  if (!page->htmlWnd) return FALSE;
  SetWindowLongW(page->viewerWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(ViewerWndProc));
  ShowWindow(page->viewerWnd, SW_SHOW);
  UpdateWindow(page->viewerWnd);
  SetFocus(page->htmlWnd);
  return TRUE;
}

static void DestroyViewer(PluginPage* page) {
  if (page->htmlWnd) DestroyWindow(page->htmlWnd);
  page->htmlWnd = HWND();
  FreeViewerFrame(page);
  if (page->viewerWnd) DestroyWindow(page->viewerWnd);
  page->viewerWnd = HWND();
  if (page->htmlModule) FreeLibrary(page->htmlModule);
  page->htmlModule = HMODULE();
  UnregisterClassW(VIEWER_CLASS, GetAppState()->instance);
}

// Builds the page the record names and remembers it as the last page of the run.
static void LoadViewerPage(PluginPage* page) {
  AppState* app = GetAppState();
  HCURSOR cursor = SetCursor(LoadCursorW(HINSTANCE(), IDC_WAIT));
  SetTitle(page, TXT_PLEASE_WAIT);
  Redraw(page->viewerWnd);
  ShowWindow(page->htmlWnd, SW_SHOW);
  EnableWindow(page->htmlWnd, TRUE);
  LoadAndBuildPage(page);
  app->lastPageKind = page->kind;
  StringCchCopyW(app->lastPagePath, ARRAYSIZE(app->lastPagePath), page->path);
  SetCursor(cursor);
}

static void SetBuiltinPage(PluginPage* page, int kind) {
  page->kind = kind;
  StringCchCopyW(page->path, ARRAYSIZE(page->path), kind == PAGE_KIND_ABOUT ? BUILTIN_ABOUT_NAME : BUILTIN_INFO_NAME);
}

// The key is up and nothing it left queued reaches the next window.
static void ReleaseKey(const PluginPage* page, BYTE key) {
  WaitKeyRelease(key);
  DropQueuedKeys(page->viewerWnd);
}

// Back, End and Home close the viewer: the phone's Home key (VK_THOME) as well as a keyboard's.
static BOOL IsClosingKey(WPARAM key) {
  return key == VK_ESCAPE || key == VK_HOME || key == VK_THOME || key == VK_TEND;
}

// The messages of one shown page, until it is to be rebuilt or the viewer closes.
static int RunPageMessages(PluginPage* page) {
  MSG msg;
  for (;;) {
    if (GetModalMessage(&msg, page->viewerWnd, 0, 0) <= 0) return VIEWER_CLOSE;
    switch (msg.message) {
      case WM_KEL_VIEWERRELOAD:
        return VIEWER_RELOAD;
      case WM_KEL_VIEWERCLOSE:
        page->result = 0;
        return VIEWER_CLOSE;
      case WM_KEYDOWN:
        if (msg.wParam == VK_TSOFT1) {
          SetViewerBarState(page, TITLE_VIEWER_BACK);
          ReleaseKey(page, VK_TSOFT1);
          ShowWindow(page->htmlWnd, SW_HIDE);
          SetViewerBarState(page, TITLE_NORMAL);
          return VIEWER_CLOSE;
        }
        if (msg.wParam == VK_TSOFT2) {
          int command = ShowPageMenu(page);
          if (command == PAGE_MENU_INFO || command == PAGE_MENU_ABOUT) SetBuiltinPage(page, command);
          else if (command >= PAGE_MENU_FIRST_FOLDER) page->kind = PAGE_KIND_FILE;  // its path is set
          if (command) return VIEWER_RELOAD;
          ReleaseKey(page, VK_ESCAPE);
          continue;
        }
        break;
      case WM_KEYUP:
        if (GetFocus() != page->htmlWnd) SetFocus(page->htmlWnd);
        if (IsClosingKey(msg.wParam)) {
          ShowWindow(page->htmlWnd, SW_HIDE);
          return VIEWER_CLOSE;
        }
        break;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

static void RunViewerLoop(PluginPage* page) {
  const AppState* app = GetAppState();
  if (app->lastPageKind == PAGE_KIND_FILE) {
    page->kind = PAGE_KIND_FILE;
    StringCchCopyW(page->path, ARRAYSIZE(page->path), app->lastPagePath);
  } else {
    SetBuiltinPage(page, app->lastPageKind == PAGE_KIND_ABOUT ? PAGE_KIND_ABOUT : PAGE_KIND_INFO);
  }
  do LoadViewerPage(page);
  while (RunPageMessages(page) == VIEWER_RELOAD);
  FreePageScript(page);
  ClearVarTable(&page->params);
}

int OpenPluginViewer(ViewerBarProc drawBar) {
  AppState* app = GetAppState();
  if (app->viewerPage) return 1;  // one viewer at a time
  HLOCAL mem = LocalAlloc(LPTR, sizeof(PluginPage));
  PluginPage* page = mem ? static_cast<PluginPage*>(LocalLock(mem)) : nullptr;
  if (!page) return 1;
  page->result = 1;
  page->drawBar = drawBar;
  SetTitle(page, TXT_PLEASE_WAIT);
  app->viewerPage = page;
  GetBarImage();  // the screen layout the geometry is computed from
  if (CreateViewer(page)) {
    int tookInput = OpenGameInput();
    WaitAllKeysReleased();
    DropQueuedHotkeys(app->launcherWnd);
    DropQueuedKeys(page->viewerWnd);
    RunViewerLoop(page);
    if (tookInput) CloseGameInput();
  }
  DestroyViewer(page);
  app->viewerPage = nullptr;
  int result = page->result;
  LocalFree(mem);
  return result;
}
