// The actions of a plugin page: following a link to another page, running an action block, and
// the five commands such a block holds (go, exec, system, sendmessage, close).
#include "script/actions.h"

#include <string.h>
#include <strsafe.h>

#include "appearance/lang_table.h"
#include "core/app_state.h"
#include "core/find_main_window.h"
#include "core/messages.h"
#include "core/paths.h"
#include "hotkeys/phone_actions.h"
#include "screens/message_box.h"
#include "script/expr.h"
#include "script/interpreter.h"
#include "script/script_tags.h"

// A "Sleep" of an action holds the viewer's thread, which also runs the program's hotkeys: it
// is bounded like one loop level of a page build, and a negative time sleeps not at all.
#define ACTION_SLEEP_MAX_MS SCRIPT_LOOP_BUDGET_MS
// The message box of "MessageBox" closes by itself like every notice of the program.
#define ACTION_BOX_SECONDS 10
// The platform's controls that take addresses in their own messages (soft-key bars, list views,
// the HTML control): no plugin posts to them.
static const WCHAR* const kAddressTakingClasses[] = {TEXT("MS_SOFTKEY_CE_1.0"), TEXT("SysListView32"), TEXT("DISPLAYCLASS")};
// The platform's messages below WM_USER whose wParam or lParam is an address (of a text, a
// buffer, a record, the creator's data or a timer's code). Every other one passes: WM_CLOSE, the
// keys, the program's own command message.
static const UINT kAddressMessages[] = {
    WM_CREATE,     WM_SETTEXT,   WM_GETTEXT,      WM_SETTINGCHANGE, WM_COPYDATA, WM_NOTIFY,    WM_GETDLGCODE,
    WM_INITDIALOG, WM_TIMER,     EM_GETSEL,       LB_ADDSTRING,     LB_INSERTSTRING, LB_GETTEXT, LB_SETITEMDATA,
};

static void PostToViewer(const PluginPage* page, UINT msg) {
  if (page->viewerWnd) PostMessageW(page->viewerWnd, msg, 0, 0);
}

static void PostToMain(UINT msg, WPARAM wParam) {
  HWND main = GetAppState()->mainWnd;
  if (main) PostMessageW(main, msg, wParam, 0);
}

// The value is exactly word (a value may hold zeros, so lengths count too).
static BOOL Is(const ScriptValue* v, const WCHAR* word) {
  return v->len == static_cast<int>(wcslen(word)) && wcscmp(v->text, word) == 0;
}

// The page becomes the file target of the current page's folder, which the viewer builds next.
// A path too long to be kept names no file, so the next page reports that it cannot be read.
static void OpenPageOfFolder(PluginPage* page, const WCHAR* target) {
  WCHAR folder[MAX_PATH];
  WCHAR path[MAX_PATH];
  FolderOfPath(page->path, folder, MAX_PATH);
  if (FAILED(StringCchPrintfW(path, MAX_PATH, TEXT("%s\\%s"), folder, target))) path[0] = 0;
  StringCchCopyW(page->path, ARRAYSIZE(page->path), path);
  page->kind = PAGE_KIND_FILE;
  PostToViewer(page, WM_KEL_VIEWERRELOAD);
}

// --- the commands ---------------------------------------------------------------------------

// Arguments 0 to count - 1 of tag into values; FALSE (with the page's error set) when one of
// them cannot be computed, and the command then does not run.
static BOOL EvalArgs(PluginPage* page, const ScriptTag* tag, int count, ScriptValue* values) {
  for (int k = 0; k < count; ++k)
    if (!EvalTagArg(page, tag, k, &values[k])) return FALSE;
  return TRUE;
}

// The window a page names by class and title. The program's class and an empty title name the
// main window, whichever other window of that class stands before it.
static HWND FindNamedWindow(const ScriptValue* className, const ScriptValue* title) {
  if (title->len == 0 && lstrcmpiW(className->text, KEL_MAIN_CLASS) == 0) return FindMainWindow();
  return FindWindowW(className->text, title->text);
}

// go: the parameters "1", "2", ... for the next page, then that page.
static BOOL RunGo(PluginPage* page, const ScriptTag* tag) {
  if (tag->argCount == 0) return TRUE;
  ScriptValue* target = &page->args[0];
  ScriptValue* value = &page->args[1];
  if (!EvalTagArg(page, tag, 0, target)) return TRUE;
  ClearVarTable(&page->params);
  for (int k = 1; k < tag->argCount; ++k) {
    WCHAR name[4];
    StringCchPrintfW(name, ARRAYSIZE(name), TEXT("%i"), k);
    if (!EvalTagArg(page, tag, k, value)) return TRUE;
    SetVar(&page->params, name, static_cast<int>(wcslen(name)), value->text, value->len);
  }
  OpenPageOfFolder(page, target->text);
  return TRUE;
}

// exec: a program or document with its parameter text, started by the shell (no command
// interpreter: the parameters stay parameters).
static void RunExec(PluginPage* page, const ScriptTag* tag) {
  if (tag->argCount == 0) return;
  ScriptValue* file = &page->args[0];
  ScriptValue* parameters = &page->args[1];
  if (!EvalArgs(page, tag, tag->argCount >= 2 ? 2 : 1, page->args)) return;
  ShellRun(file->text, tag->argCount >= 2 ? parameters->text : nullptr);
}

// The power and lock words close the viewer first; the questions are the main window's.
struct SystemCommand {
  const WCHAR* word;
  WPARAM command;
};
static const SystemCommand kSystemCommands[] = {
    {TEXT("Reboot"), CMD_REBOOT_QUESTION}, {TEXT("Keylock"), CMD_KEYLOCK}, {TEXT("Shutdown"), CMD_SHUTDOWN_QUESTION}};

static BOOL RunSystemWord(PluginPage* page, const ScriptValue* word) {
  for (const SystemCommand& c : kSystemCommands) {
    if (!Is(word, c.word)) continue;
    PostToViewer(page, WM_KEL_VIEWERCLOSE);
    PostToMain(WM_KEL_COMMAND, c.command);
    return TRUE;
  }
  BOOL reboot = Is(word, TEXT("RebootNoMessage"));
  if (reboot || Is(word, TEXT("ShutdownNoMessage"))) {
    PostToViewer(page, WM_KEL_VIEWERCLOSE);
    PostToMain(WM_KEL_EXIT, 0);
    if (reboot) RebootPhone();
    else PowerOffPhone();
    return TRUE;
  }
  if (Is(word, TEXT("ShowDesktop"))) SetForegroundWindow(GetDesktopWindow());
  return FALSE;
}

static void RunSystemValue(const ScriptValue* word, const ScriptValue* value) {
  if (Is(word, TEXT("MessageBeep"))) {
    UINT sound = 0xFFFFFFFF;
    if (Is(value, TEXT("Asterisk"))) sound = MB_ICONASTERISK;
    else if (Is(value, TEXT("Exclamation"))) sound = MB_ICONEXCLAMATION;
    else if (Is(value, TEXT("Hand"))) sound = MB_ICONHAND;
    else if (Is(value, TEXT("Question"))) sound = MB_ICONQUESTION;
    MessageBeep(sound);
  } else if (Is(word, TEXT("Sleep"))) {
    int ms = StrToInt(value->text, value->len);
    Sleep(ms < 0 ? 0 : ms > ACTION_SLEEP_MAX_MS ? ACTION_SLEEP_MAX_MS : static_cast<DWORD>(ms));
  }
}

// The window commands find their window by class and title, both passed as they are.
static void RunSystemWindow(PluginPage* page, const ScriptValue* word, const ScriptValue* a, const ScriptValue* b) {
  if (Is(word, TEXT("MessageBox"))) {
    ShowMessageBox(page->viewerWnd, b->text, a->text, GetLangText(TXT_OK), nullptr, 1, ACTION_BOX_SECONDS);
    return;
  }
  HWND window = FindNamedWindow(a, b);
  if (!window) return;
  if (Is(word, TEXT("SetForegroundWindow"))) SetForegroundWindow(window);
  else if (Is(word, TEXT("CloseWindow"))) SendMessageW(window, WM_CLOSE, 0, 0);
  else if (Is(word, TEXT("HideWindow"))) ShowWindow(window, SW_HIDE);
  else if (Is(word, TEXT("ShowWindow"))) ShowWindow(window, SW_SHOW);
}

// system: by its number of arguments, a word, a word and a value, or a word and two texts.
static BOOL RunSystem(PluginPage* page, const ScriptTag* tag) {
  int n = tag->argCount;
  if (n < 1 || n > 3) return FALSE;
  ScriptValue* v = page->args;
  if (!EvalArgs(page, tag, n, v)) return TRUE;
  if (n == 1) return RunSystemWord(page, &v[0]);
  if (n == 2) RunSystemValue(&v[0], &v[1]);
  else RunSystemWindow(page, &v[0], &v[1], &v[2]);
  return FALSE;
}

// A number from a script must never become an address in another program. Messages from 0xC000
// on are registered between programs, which alone know what their parameters hold.
static BOOL MayPost(HWND window, UINT msg) {
  if (msg > 0xBFFF) return FALSE;
  for (UINT refused : kAddressMessages)
    if (msg == refused) return FALSE;
  WCHAR className[32];
  if (!GetClassNameW(window, className, ARRAYSIZE(className))) return FALSE;
  for (const WCHAR* refused : kAddressTakingClasses)
    if (lstrcmpiW(className, refused) == 0) return FALSE;
  return TRUE;
}

// sendmessage: posts a message to a window found by class and title, then closes the viewer.
static BOOL RunSendMessage(PluginPage* page, const ScriptTag* tag) {
  if (tag->argCount == 5) {
    ScriptValue* v = page->args;
    if (!EvalArgs(page, tag, 5, v)) return TRUE;
    HWND window = FindNamedWindow(&v[0], &v[1]);
    UINT msg = static_cast<UINT>(StrToInt(v[2].text, v[2].len));
    WPARAM wParam = static_cast<WPARAM>(static_cast<UINT>(StrToInt(v[3].text, v[3].len)));
    LPARAM lParam = static_cast<LPARAM>(StrToInt(v[4].text, v[4].len));
    if (window && MayPost(window, msg)) PostMessageW(window, msg, wParam, lParam);
  }
  PostToViewer(page, WM_KEL_VIEWERCLOSE);
  return TRUE;
}

// --- links and action blocks ----------------------------------------------------------------

BOOL RunActionTag(PluginPage* page, const ScriptTag* tag) {
  switch (tag->code) {
    case TAG_GO: return RunGo(page, tag);
    case TAG_EXEC: RunExec(page, tag); return FALSE;
    case TAG_SYSTEM: return RunSystem(page, tag);
    case TAG_SENDMESSAGE: return RunSendMessage(page, tag);
    case TAG_CLOSE: PostToViewer(page, WM_KEL_VIEWERCLOSE); return TRUE;
  }
  return FALSE;  // data tags ran while the page was built; the others do nothing here
}

void RunLinkTarget(PluginPage* page, const WCHAR* target) {
  // An error page has no links of its own to follow.
  if (!target || !target[0] || page->errorCode) return;
  if (target[0] != TEXT('#')) {
    OpenPageOfFolder(page, target);
    EnableWindow(page->htmlWnd, FALSE);
    return;
  }
  // The first block whose evaluated name follows the "#" runs; a later one of the same name never.
  const WCHAR* wanted = target + 1;
  int wantedLen = static_cast<int>(wcslen(wanted));
  ScriptValue* name = &page->args[0];
  BOOL running = FALSE;
  for (int i = 0; i < page->tags.count; ++i) {
    const ScriptTag* tag = &page->tags.items[i];
    page->tagIndex = i;
    if (!running) {
      if (tag->code != TAG_ACTION || tag->argCount != 1) continue;
      if (EvalTagArg(page, tag, 0, name))
        running = name->len == wantedLen &&
                  memcmp(name->text, wanted, static_cast<size_t>(wantedLen) * sizeof(WCHAR)) == 0;
    } else if (tag->code == TAG_END_ACTION) {
      return;
    } else if (RunActionTag(page, tag) && !page->errorCode) {
      EnableWindow(page->htmlWnd, FALSE);
      return;
    }
    // A command whose values could not be computed has not run: the page tells why and where.
    if (page->errorCode) return ShowErrorPage(page);
  }
}
