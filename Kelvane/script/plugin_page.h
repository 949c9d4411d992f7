// The page record: everything one plugin page needs while it is built, shown and acted on. The
// viewer window creates one zeroed record when it opens and frees it when it closes.
#pragma once

#include <windows.h>

#include "script/tag_splitter.h"
#include "script/values.h"

// Page kinds.
#define PAGE_KIND_NONE 0
#define PAGE_KIND_INFO 1    // the built-in "RES:INFO"
#define PAGE_KIND_ABOUT 2   // the built-in "RES:ABOUT"
#define PAGE_KIND_FILE 3    // "%s\plugins\%s\index.plug" or a page it links to

// Error codes of a page build; ScriptErrorMessage gives their texts.
#define SCRIPT_ERR_NONE 0
#define SCRIPT_ERR_SYNTAX 1
#define SCRIPT_ERR_TAG_NAME 2
#define SCRIPT_ERR_SECTION 3
#define SCRIPT_ERR_CONTEXT 4
#define SCRIPT_ERR_TIMEOUT 5
#define SCRIPT_ERR_CONTEXT_TOO_BIG 6
#define SCRIPT_ERR_ARG_COUNT 7
#define SCRIPT_ERR_COMMAND_SECTION 8
#define SCRIPT_ERR_UNEXPECTED_END 9
#define SCRIPT_ERR_MULTIPLE_LINK 10
#define SCRIPT_ERR_PARAM_TYPE 11
#define SCRIPT_ERR_IN_LINK 12
#define SCRIPT_ERR_PARAM_VALUE 13
#define SCRIPT_ERR_STREAM 14
#define SCRIPT_ERR_FILE_TOO_LARGE 15   // a script file longer than TAG_TEXT_MAX code units
#define SCRIPT_ERR_VALUE_TOO_LONG 16   // a value longer than SCRIPT_VALUE_MAX, or no memory for it
#define SCRIPT_ERR_TOO_DEEP 17         // parentheses nested deeper than EXPR_MAX_DEPTH
#define SCRIPT_ERR_LAST 17

// Sections of a script.
#define SECTION_OUTSIDE 0
#define SECTION_PLUGIN 1
#define SECTION_ACTION 2
#define SECTION_MAIN 3

#define SCRIPT_LOOP_MAX 50
// Every loop nesting level may run this long in one page build.
#define SCRIPT_LOOP_BUDGET_MS 10000

// What a handset spends on one tag and on reading one system value; the loop budget counts
// these costs (see PluginPage::workMicros).
#define SCRIPT_TAG_COST_US 50
#define SCRIPT_SYSTEM_VALUE_COST_US 50

// Parentheses nest at most this deep in one argument: each level is a call of the evaluator on
// the phone's small thread stack.
#define EXPR_MAX_DEPTH 32

// One level of the loop stack. The start time of a level is set the first time a loop reaches
// that level in a build and is kept when the loop ends: all loops of one level share a budget.
struct ScriptLoop {
  int whileTag;       // index of the running "while" tag
  DWORD startTime;    // ms, on the loop clock
  BOOL started;
};

// Where the pieces of a page go. Null: the HTML control window (htmlWnd).
typedef LRESULT (*HtmlSinkProc)(void* context, UINT msg, WPARAM wParam, LPARAM lParam);
// Redraws the soft-key bar under the viewer; update also puts it on the screen.
typedef void (*ViewerBarProc)(int update);

struct PluginPage {
  // --- which page ---
  int kind;                      // PAGE_KIND_*
  WCHAR path[MAX_PATH];          // the built-in name or the full path of the script file
  WCHAR title[131];              // shown in the viewer's title area; longer titles are cut

  // --- the script ---
  const WCHAR* script;           // the script text (a built-in text or scriptMem)
  int scriptLen;
  HLOCAL scriptMem;              // the text read from a file, owned by the page
  TagArray tags;

  // --- build state ---
  BYTE errorCode;                // SCRIPT_ERR_*
  DWORD errorLine;               // 0 until known
  BYTE section;                  // SECTION_*
  int skipDepth;                 // > 0 while the tags of a false branch are passed over
  int tagIndex;                  // the tag being processed
  BOOL ended;                    // "/kelplugin" was met
  ScriptLoop loops[SCRIPT_LOOP_MAX];
  int loopCount;
  // The clock stands still while a thread of the phone computes, so a page build counts what
  // its tags cost on a handset and adds that to the tick count when it checks the loop budget.
  // This also keeps a runaway page from reading the clock without end.
  DWORD workMicros;
  VarTable vars;                 // "$name" variables and "~name" headers of this build
  ParamTable params;             // the parameters of the last "go"; survives page changes

  // --- running style of the page ---
  WCHAR textColor[128];
  WCHAR bgColor[128];
  int fontSize;                  // 8 to 60
  BOOL linkOpen;

  // --- output ---
  HWND viewerWnd;
  HWND htmlWnd;                  // the HTML control ("DISPLAYCLASS")
  HtmlSinkProc sink;             // set by tools and tests that collect the pieces themselves
  void* sinkContext;

  // --- the viewer window (while the viewer shows the page) ---
  ViewerBarProc drawBar;         // redraws the soft-key bar under the viewer, which the viewer's
                                 // opener owns (the taskbar); null for none
  HMODULE htmlModule;            // htmlview.dll
  int x, y;                      // where the window stands on the screen
  RECT windowRect;               // (0, 0, width, height); the window is width + shadow wide
  RECT htmlRect;                 // the HTML area; the control sits 2 pixels inside it
  int shadow;                    // columns of the shadow right of the frame
  BOOL fullScreen;
  HDC frameDC;                   // the frame image: width + shadow by height
  HBITMAP frameBitmap;
  HGDIOBJ frameOld;
  // The frame's rows under the title without it: frameDC shows titledText over them, drawn in
  // titledLook (colour, font size setting, character set), so that each paint is one copy.
  HDC stripDC;
  HBITMAP stripBitmap;
  HGDIOBJ stripOld;
  BOOL titled;                   // frameDC holds a title: titledText in titledLook
  WCHAR titledText[131];
  DWORD titledLook[3];
  int result;                    // 1, or 0 when the viewer closed itself (WM_KEL_VIEWERCLOSE)

  // --- work space of the evaluator and the tags, kept from tag to tag (see ScriptValue) ---
  ScriptValue exprLeft[EXPR_MAX_DEPTH + 1];
  ScriptValue exprOperand;
  ScriptValue exprName;
  ScriptValue args[5];
};
