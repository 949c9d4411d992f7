// The built-in English texts of the language table, by text id.
#include "appearance/lang_table.h"

// Supplies the English text for each id, the array position being the id. BuildLangTable copies
// all entries into slots before ReadLangFile overwrites them, so a language file that ends early
// leaves English in the rest; GetLangText reads this array directly when no table is built. Order
// matters beyond the code: after the charset line, the next non-comment line of a language file
// replaces entry 0, the one after it entry 1, so inserting an entry midway shifts every later
// translation. Keep exactly LANG_TEXT_COUNT entries, since a missing one would be a null pointer.
// Equal texts, such as 106 and 168, remain separately translatable.
const WCHAR* const g_langDefaults[LANG_TEXT_COUNT] = {
    u"Start",  // 0
    u"Task",  // 1
    u"Plugins",  // 2
    u"All Programs",  // 3
    u"Lock Keypad",  // 4
    u"Reboot",  // 5
    u"Shutdown",  // 6
    u"Options",  // 7
    u"Processes",  // 8
    u"Applications",  // 9
    u"Close All Except Selected",  // 10
    u"Close All Except Current",  // 11
    u"Close All",  // 12
    u"Hibernate",  // 13
    u"Capture Current Screen",  // 14
    u"Capture Selected Window",  // 15
    u"Capture After",  // 16
    u"Seconds",  // 17
    u"Exclude",  // 18
    u"More",  // 19
    u"( Empty folder )",  // 20
    u"Back",  // 21
    u"Navigate Mode",  // 22
    u"Numeric Mode",  // 23
    u"Search Mode",  // 24
    u"Parent",  // 25
    u"Pin To Quicklaunch",  // 26
    u"Launcher #",  // 27
    u"Mark",  // 28
    u"Copy",  // 29
    u"Cut",  // 30
    u"Paste",  // 31
    u"On Homescreen",  // 32
    u"OK",  // 33
    u"Cancel",  // 34
    u"Yes",  // 35
    u"No",  // 36
    u"Available memory before hibernation",  // 37
    u"Available memory after hibernation",  // 38
    u"Process Information",  // 39
    u"Memory Usage",  // 40
    u"Process ID",  // 41
    u"Path",  // 42
    u"End Process Information",  // 43
    u"Terminating system process is too risk!",  // 44
    u"WARNING: Terminating a process can cause undesired results including loss data and system instability.",  // 45
    u"Are you sure you want to terminate the process?",  // 46
    u"End Process",  // 47
    u"Call",  // 48
    u"End Now",  // 49
    u"End Program",  // 50
    u"The system cannot end this program.",  // 51
    u"You can force to end the program, but you may lose any unsaved data. To end the program now, click End Now.",  // 52
    u"Screen Capture",  // 53
    u"The Captured file has been saved in",  // 54
    u"My Documents",  // 55
    u"My Schedules",  // 56
    u"My Device",  // 57
    u"Storage Card",  // 58
    u"My Contacts",  // 59
    u"Control Panel",  // 60
    u"System Power",  // 61
    u"Default",  // 62
    u"Appearance",  // 63
    u"Skin",  // 64
    u"Icon Set",  // 65
    u"Language",  // 66
    u"Mobile",  // 67
    u"Home",  // 68
    u"Work",  // 69
    u"Other",  // 70
    u"Profile",  // 71
    u"Add New Schedule",  // 72
    u"Delete Schedule",  // 73
    u"Open File",  // 74
    u"Alarm",  // 75
    u"Run Program",  // 76
    u"Change Profile",  // 77
    u"Are you sure?",  // 78
    u"Exit Kelvane",  // 79
    u"Vibrate",  // 80
    u"Blink Light",  // 81
    u"Sunday",  // 82
    u"Monday",  // 83
    u"Tuesday",  // 84
    u"Wednesday",  // 85
    u"Thursday",  // 86
    u"Friday",  // 87
    u"Saturday",  // 88
    u"Please Wait...",  // 89
    u"Hotkeys",  // 90
    u"Hour and Minute",  // 91
    u"Recurrence",  // 92
    u"Type",  // 93
    u"File",  // 94
    u"General",  // 95
    u"Animation",  // 96
    u"No Animation",  // 97
    u"Scroll Animation",  // 98
    u"Fade Animation",  // 99
    u"Font Size",  // 100
    u"Small",  // 101
    u"Medium",  // 102
    u"Large",  // 103
    u"Auto Hide Taskbar",  // 104
    u"Done",  // 105
    u"Key",  // 106
    u"Taskbar",  // 107
    u"Clipboard",  // 108
    u"Add",  // 109
    u"Delete",  // 110
    u"Change Program",  // 111
    u"Change Key",  // 112
    u"Change Delay",  // 113
    u"Instant",  // 114
    u"After",  // 115
    u"Before",  // 116
    u"Press the key...",  // 117
    u"The key is Forbidden to use",  // 118
    u"Key already used...",  // 119
    u"Combination Key",  // 120
    u"Edit",  // 121
    u"Undo",  // 122
    u"Redo",  // 123
    u"Clear All",  // 124
    u"Select All",  // 125
    u"Paste Shortcut",  // 126
    u"Explore",  // 127
    u"Unlock",  // 128
    u"Title",  // 129
    u"Parameters",  // 130
    u"Auto Keylock",  // 131
    u"Disable",  // 132
    u"Homescreen only",  // 133
    u"Disable when charging",  // 134
    u"Screen Saver",  // 135
    u"Blank Screen",  // 136
    u"Digital Clock",  // 137
    u"Analog Clock",  // 138
    u"Error Plugin",  // 139
    u"Show Tray",  // 140
    u"Background",  // 141
    u"Resources Info",  // 142
    u"About",  // 143
    u"Properties",  // 144
    u"Gradient Background",  // 145
    u"Image Background",  // 146
    u"Charset",  // 147
    u"Show Deskbar",  // 148
    u"Kelvane Start Menu",  // 149
    u"Kelvane Taskbar",  // 150
    u"Paste Error",  // 151
    u"Move File Unsuccessfull...",  // 152
    u"File Already Exist, Do you want to overwrite the file?",  // 153
    u"Copy File Unsuccessfull...",  // 154
    u"Create Shortcut Unsuccessfull...",  // 155
    u"Explore Selected",  // 156
    u"Delete File Unsuccessfull...",  // 157
    u"File Explorer",  // 158
    u"Please set the file explorer program in general control panel..",  // 159
    u"Reset Quicklaunch",  // 160
    u"Reset All Settings",  // 161
    u"Show Network Info",  // 162
    u"Fullscreen",  // 163
    u"Action",  // 164
    u"Volume Control",  // 165
    u"Popup Launcher",  // 166
    u"Delay",  // 167
    u"Key",  // 168
    u"Tools",  // 169
    u"Run on Windows Start Up",  // 170
    u"Show clock on tray",  // 171
    u"Show clock on taskbar",  // 172
    u"Show clock on deskbar",  // 173
    u"Show Start text",  // 174
    u"Show Task text",  // 175
    u"Tray clock format 12 hours",  // 176
    u"Taskbar hotkey on Deskbar",  // 177
    u"Back key on Deskbar",  // 178
    u"Show Plugins",  // 179
    u"Show Gadgets",  // 180
    u"Gadgets",  // 181
    u"Shortcut",  // 182
    u"Move Up",  // 183
    u"Move Down",  // 184
    u"Configuration",  // 185
    u"No configuration for this gadgets",  // 186
    u"Is not valid gadgets library file.",  // 187
    u"Separator",  // 188
    u"Items",  // 189
    u"Wait on Windows Start Up",  // 190
    u"Send Text Message",  // 191
    u"New Contact",  // 192
    u"Global System Skinning",  // 193
};
