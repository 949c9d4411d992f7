// The Start menu with its quick launch slots and System Power menu, and the lists it opens in
// its popup: the file explorer, Control Panel, My Schedules and My Contacts.
#pragma once

#include <windows.h>

#include "core/messages.h"
#include "launcher/menu_list.h"

// The launcher's commands to the main window are the dispatcher's (core/messages.h); the
// System Power entries post 3000 + entry, and My Schedules adds or removes with these.
#define CMD_POWER_BASE 3000         // + 1 lock, 2 reboot, 3 shut down, 4 exit
#define SCHEDULE_ADD 0x10000
#define SCHEDULE_REMOVE 0x20000

#define QUICK_LAUNCH_SLOTS 6
// The stored quick launch list is read up to this many code units; a longer one is absent.
#define QUICK_LAUNCH_TEXT_MAX 1560

// The Start menu: the popup, the six quick launch slots and the selection in two columns.
struct StartMenu {
  MenuPopup popup;  // first, so that AppState's popup names the Start menu too
  WCHAR launcherPaths[QUICK_LAUNCH_SLOTS][MAX_PATH];
  WCHAR launcherNames[QUICK_LAUNCH_SLOTS][MAX_PATH];
  HICON launcherIcons[QUICK_LAUNCH_SLOTS];
  int launcherIsFolder[QUICK_LAUNCH_SLOTS];
  int selection;          // row 0 to 6
  int previousSelection;  // at the last drawing
  int column;             // 0 quick launch, 1 the system entries
  int previousColumn;
  int activated;          // the selected row is being activated
};

// Start menu modes of DrawStartMenu.
#define START_DRAW_CHANGES 0
#define START_DRAW_ALL 1
#define START_DRAW_FIRST 2

// --- the Start menu (start_menu.cpp, start_menu_draw.cpp, system_power.cpp) ---

// Runs the Start menu; nonzero when the taskbar is to stay open.
int OpenStartMenu();
void DrawStartMenu(StartMenu* menu, int mode);
// Selects into dc the font of the texts of the column in front: the list font, or where a text
// is wider than its row the fitting font of the widest for all rows; returns the font it
// replaced, for RestoreFont.
HFONT SelectStartColumnFont(HDC dc, const StartMenu* menu);
// The System Power entry chosen (1 to 4, its command posted), or 0.
int SystemPowerMenu();
// The platform's Start Menu folder, "<Windows>\Start Menu".
void StartMenuFolder(WCHAR* folder, int folderCch);

// --- quick launch (quick_launch.cpp) ---

// The six slots from the phone's Start menu order and the "quick_launch" setting, each with
// the shell's name, small icon and folder flag.
void LoadQuickLaunch(StartMenu* menu);
void SaveQuickLaunch(const StartMenu* menu);
// Puts path into slot 1 to 6 of the open Start menu (or of the stored list) and saves it.
void PinToQuickLaunch(int slot, const WCHAR* path);
void FreeQuickLaunchIcons(StartMenu* menu);
// Reads a stored quick launch text over the slots; lines count only when ended by a line feed.
void ReadQuickLaunchText(StartMenu* menu, const WCHAR* text);

// --- the file explorer (file_explorer.cpp, file_folder.cpp, file_commands.cpp) ---

// Results of one folder view.
#define FOLDER_GO 1         // show the folder in the path buffer
#define FOLDER_LEAVE 2      // back to the taskbar: the Start menu closes
#define FOLDER_CLOSE_ALL 3  // close everything
#define FOLDER_RELOAD 15    // show the folder again after a file command

// The file commands of a folder's option menu.
#define FILE_EXPLORE 12
#define FILE_COPY 13
#define FILE_CUT 14
#define FILE_PASTE 15
#define FILE_PASTE_SHORTCUT 16
#define FILE_DELETE 17
#define FILE_EXPLORE_SELECTED 18

// Runs the explorer from start; nonzero when the Start menu is to stay open. Clears *keepOpen
// when everything is to close.
int BrowseFolder(const WCHAR* start, int* keepOpen);
// Lists folder and runs its loop; path holds an item to select on entry, the next folder on
// return with FOLDER_GO or FOLDER_RELOAD.
int ShowFolder(const WCHAR* folder, WCHAR (&path)[MAX_PATH]);
// Lists folder into list: folders first, then files, each by display text.
void ListFolder(MenuList* list, const WCHAR* folder);
// The shell's icons of the rows first to first + rows - 1 of a folder's list that have none yet.
void FetchRowIcons(MenuList* list, int first, int rows);
// Carries out an option-menu command on the selected item (selected -1: none); *result gets a
// folder result when the view is to end, *keepLoop 0 then.
void FileCommand(int command, const WCHAR* folder, WCHAR (&path)[MAX_PATH], int selected, int* result, int* keepLoop);
// "folder\name" into path; the root folder is the empty path. 0, with path empty, when it does
// not fit: a cut path would name another file.
int JoinPath(WCHAR* path, int pathCch, const WCHAR* folder, const WCHAR* name);

// --- Control Panel, My Schedules, My Contacts ---

int ControlPanelMenu(int* keepOpen);
void LoadControlPanelItems(MenuList* list);
int SchedulesMenu(int* keepOpen);
// One row per entry of the scheduler's table: "[hh:mm] action".
void LoadScheduleItems(MenuList* list);
int ContactsMenu(int* keepOpen);
// Builds the contacts and their numbers; *details gets a heap array parallel to the items
// (owned through *detailMem).
void LoadContacts(MenuList* list, ItemDetail** details, HLOCAL* detailMem);
void FreeContacts(MenuList* list, ItemDetail* details, HLOCAL detailMem);
// Shows the contact with that object id in the phone's contacts program (command 2007).
void ShowContact(LONG oid);

// --- shared by the lists ---

// Posts a command to the main window.
void PostCommand(WPARAM command, LPARAM argument);
// Copies text into the selected-item text and posts the command.
void PostWithSelected(WPARAM command, const WCHAR* text);
// Sets the popup's title and icon and the title mode, and redraws the taskbar.
void SetListTitle(const WCHAR* title, HICON icon, int mode);
// The pressed look on the selected row, then the key released and the queued keys dropped.
void PressSelectedRow(MenuList* list, int waitKey);
// The plain lists (Control Panel, My Schedules): shows the loaded list under its title in
// navigate mode and returns the keypad mode to restore; closing frees the items, restores the
// mode and the taskbar's title, clears *keepOpen when back is 0, and returns back.
DWORD OpenPlainList(MenuList* list, const WCHAR* title);
int ClosePlainList(MenuList* list, DWORD savedMode, int back, int* keepOpen);
