// The task manager: the list of running applications or processes with its exclusion list, the
// actions on the selected task, and the popup window above the taskbar that shows them.
#pragma once

#include <windows.h>

#define TASK_MAX 127             // entries of one list; further windows are ignored
#define TASK_EXCLUDED_MAX 520    // code units of the exclusion text, read and stored
#define TASK_MODE_PROCESSES 0
#define TASK_MODE_APPLICATIONS 1

// The stored exclusion list when the setting is absent or empty.
#define TASK_EXCLUDED_DEFAULT                                                                        \
  TEXT("||home|NK|filesys|telshell|device|gwes|connmgr|srvtrust|services|appman|cdial|cprog|ConManClient2|") \
  TEXT("EmulatorStub|edm|repllog|rapiclnt|rapiclnt|")

// Results of the actions: the task manager stays open or ends.
#define TASK_LEAVE 0
#define TASK_STAY 1

// Buttons of the bottom row, left to right.
#define TASK_BUTTON_CAPTURE 0
#define TASK_BUTTON_OPTIONS 1
#define TASK_BUTTON_SWITCH 2  // switch to, or process information
#define TASK_BUTTON_END 3

// Options menu commands.
#define TASK_CMD_MODE 1
#define TASK_CMD_CLOSE_EXCEPT_SELECTED 2
#define TASK_CMD_CLOSE_EXCEPT_CURRENT 3
#define TASK_CMD_CLOSE_ALL 4
#define TASK_CMD_HIBERNATE 5
#define TASK_CMD_EXCLUDE 6

// Capture menu commands: 1 the screen, 2 the selected window, 3 to 8 after 5 to 30 seconds.
#define CAPTURE_CMD_SCREEN 1
#define CAPTURE_CMD_WINDOW 2
#define CAPTURE_CMD_AFTER_FIRST 3
#define CAPTURE_CMD_AFTER_LAST 8

// Drawing parts of DrawTaskManager.
#define TASK_DRAW_ALL 0
#define TASK_DRAW_LIST 1
#define TASK_DRAW_BUTTONS 2

// One row of the list: 1060 bytes, each allocated on its own.
struct TaskEntry {
  DWORD processId;
  WCHAR name[MAX_PATH];        // the window title, or the program's display name and ".exe"
  WCHAR modulePath[MAX_PATH];  // the program file of the process
  HICON icon;                  // the program's small icon; none for the shell's generic one
  HWND window;                 // Applications mode: the listed window
  int windowCount;             // Applications mode: 1
  int isProtected;             // Processes mode: excluded, or this program itself
};
static_assert(sizeof(TaskEntry) == 1060, "a task entry is 1060 bytes");

// One opening of the task manager, on the stack of RunTaskManager; AppState's taskManager names it.
struct TaskManager {
  // --- the list ---
  int mode;                              // TASK_MODE_*
  int count;
  TaskEntry* entries[TASK_MAX];          // in enumeration order: front to back
  HLOCAL entryMem[TASK_MAX];             // owns entries
  WCHAR excluded[TASK_EXCLUDED_MAX + 1]; // "||name|name|"
  int restart;                           // rebuild the window and the list in buildMode
  int closeAll;                          // the taskbar closes too
  int buildMode;                         // the mode of the next build
  // --- the window ---
  int pageRows;                          // list rows shown (P)
  int top;                               // first entry shown
  int cursor;                            // row of the selection on the page
  int selected;                          // the selected entry, set while drawing
  int selectedWindow;                    // 0 in Applications mode, -1 in Processes mode
  int button;                            // selected button, 0 to 3
  int pressed;                           // the action key is held on the button
  RECT windowRect;                       // on the screen
  RECT clientRect;                       // (0, 0, W, H)
  HDC backDC;                            // the window's picture
  HBITMAP backBitmap;
  HGDIOBJ backOld;
  HWND window;
  int gameInput;                         // the first build took the game input
};

// --- the list and the exclusions (task_list.cpp) ---

// Reads "task_excluded" into the task manager's exclusion text; an absent or empty setting gets
// the default text, which is stored at once.
void LoadExclusions();
// Empties the list and fills it in the task manager's mode.
void BuildTaskList();
// The name occurs between two bars in the exclusion text, ignoring case.
bool IsExcluded(const WCHAR* name);
// Removes the name from the exclusion list, or adds it when absent; stores "task_excluded".
void ToggleExclusion(const WCHAR* name);
void FreeTaskList();
// The shell's display name of a program file, empty when the shell cannot name it.
void ProgramDisplayName(const WCHAR* path, WCHAR* name, int nameCch);
// The selected entry (top + cursor) of the task manager, or null with an empty list.
TaskEntry* SelectedTask();

// --- the actions (task_actions.cpp) ---

int SwitchToTask(const TaskEntry* entry);
// Starts the thread that closes window, politely first, offering to force it.
void EndProgram(HWND window);
int EndProcess(const TaskEntry* entry);
int ProcessInfo(const TaskEntry* entry);
// Total bytes of every heap block of the process, 0 when they cannot be read.
DWORD HeapUsage(DWORD processId);
// Drops the task manager window's queued messages 256 to 265 and redraws the taskbar.
void SettleAfterBox();

// --- the menus (task_menus.cpp) ---

int OptionsMenu();
int CaptureMenu();
// Carries out a command of either menu; TASK_STAY or TASK_LEAVE.
int RunOptionsCommand(int command);
int RunCaptureCommand(int command);
// EndProgram on the windows of the entries from index first on, skipping index skip (-1: none).
void CloseTasks(int first, int skip);
// Destroys the task manager window before an action that shows what is behind it.
void DestroyTaskWindow();

// --- the window (task_manager.cpp, task_manager_draw.cpp) ---

// Opens the task manager and runs it until it ends: 0 when the taskbar is to close too.
int RunTaskManager();
void DrawTaskManager(int part);
// The reaction to one key-down: TASK_STAY, or TASK_LEAVE when the task manager ends.
int TaskManagerKeyDown(WPARAM key);
// The selected button's action on the action key's release.
int TaskButtonAction();
