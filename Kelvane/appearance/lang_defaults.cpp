// The built-in English texts of the language table, by text id.
#include "appearance/lang_table.h"

const WCHAR* const g_langDefaults[LANG_TEXT_COUNT] = {
    TEXT("Start"),  // 0
    TEXT("Task"),  // 1
    TEXT("Plugins"),  // 2
    TEXT("All Programs"),  // 3
    TEXT("Lock Keypad"),  // 4
    TEXT("Reboot"),  // 5
    TEXT("Shutdown"),  // 6
    TEXT("Options"),  // 7
    TEXT("Processes"),  // 8
    TEXT("Applications"),  // 9
    TEXT("Close All Except Selected"),  // 10
    TEXT("Close All Except Current"),  // 11
    TEXT("Close All"),  // 12
    TEXT("Hibernate"),  // 13
    TEXT("Capture Current Screen"),  // 14
    TEXT("Capture Selected Window"),  // 15
    TEXT("Capture After"),  // 16
    TEXT("Seconds"),  // 17
    TEXT("Exclude"),  // 18
    TEXT("More"),  // 19
    TEXT("( Empty folder )"),  // 20
    TEXT("Back"),  // 21
    TEXT("Navigate Mode"),  // 22
    TEXT("Numeric Mode"),  // 23
    TEXT("Search Mode"),  // 24
    TEXT("Parent"),  // 25
    TEXT("Pin To Quicklaunch"),  // 26
    TEXT("Launcher #"),  // 27
    TEXT("Mark"),  // 28
    TEXT("Copy"),  // 29
    TEXT("Cut"),  // 30
    TEXT("Paste"),  // 31
    TEXT("On Homescreen"),  // 32
    TEXT("OK"),  // 33
    TEXT("Cancel"),  // 34
    TEXT("Yes"),  // 35
    TEXT("No"),  // 36
    TEXT("Available memory before hibernation"),  // 37
    TEXT("Available memory after hibernation"),  // 38
    TEXT("Process Information"),  // 39
    TEXT("Memory Usage"),  // 40
    TEXT("Process ID"),  // 41
    TEXT("Path"),  // 42
    TEXT("End Process Information"),  // 43
    TEXT("Terminating system process is too risk!"),  // 44
    TEXT("WARNING: Terminating a process can cause undesired results including loss data and system instability."),  // 45
    TEXT("Are you sure you want to terminate the process?"),  // 46
    TEXT("End Process"),  // 47
    TEXT("Call"),  // 48
    TEXT("End Now"),  // 49
    TEXT("End Program"),  // 50
    TEXT("The system cannot end this program."),  // 51
    TEXT("You can force to end the program, but you may lose any unsaved data. To end the program now, click End Now."),  // 52
    TEXT("Screen Capture"),  // 53
    TEXT("The Captured file has been saved in"),  // 54
    TEXT("My Documents"),  // 55
    TEXT("My Schedules"),  // 56
    TEXT("My Device"),  // 57
    TEXT("Storage Card"),  // 58
    TEXT("My Contacts"),  // 59
    TEXT("Control Panel"),  // 60
    TEXT("System Power"),  // 61
    TEXT("Default"),  // 62
    TEXT("Appearance"),  // 63
    TEXT("Skin"),  // 64
    TEXT("Icon Set"),  // 65
    TEXT("Language"),  // 66
    TEXT("Mobile"),  // 67
    TEXT("Home"),  // 68
    TEXT("Work"),  // 69
    TEXT("Other"),  // 70
    TEXT("Profile"),  // 71
    TEXT("Add New Schedule"),  // 72
    TEXT("Delete Schedule"),  // 73
    TEXT("Open File"),  // 74
    TEXT("Alarm"),  // 75
    TEXT("Run Program"),  // 76
    TEXT("Change Profile"),  // 77
    TEXT("Are you sure?"),  // 78
    TEXT("Exit Kelvane"),  // 79
    TEXT("Vibrate"),  // 80
    TEXT("Blink Light"),  // 81
    TEXT("Sunday"),  // 82
    TEXT("Monday"),  // 83
    TEXT("Tuesday"),  // 84
    TEXT("Wednesday"),  // 85
    TEXT("Thursday"),  // 86
    TEXT("Friday"),  // 87
    TEXT("Saturday"),  // 88
    TEXT("Please Wait..."),  // 89
    TEXT("Hotkeys"),  // 90
    TEXT("Hour and Minute"),  // 91
    TEXT("Recurrence"),  // 92
    TEXT("Type"),  // 93
    TEXT("File"),  // 94
    TEXT("General"),  // 95
    TEXT("Animation"),  // 96
    TEXT("No Animation"),  // 97
    TEXT("Scroll Animation"),  // 98
    TEXT("Fade Animation"),  // 99
    TEXT("Font Size"),  // 100
    TEXT("Small"),  // 101
    TEXT("Medium"),  // 102
    TEXT("Large"),  // 103
    TEXT("Auto Hide Taskbar"),  // 104
    TEXT("Done"),  // 105
    TEXT("Key"),  // 106
    TEXT("Taskbar"),  // 107
    TEXT("Clipboard"),  // 108
    TEXT("Add"),  // 109
    TEXT("Delete"),  // 110
    TEXT("Change Program"),  // 111
    TEXT("Change Key"),  // 112
    TEXT("Change Delay"),  // 113
    TEXT("Instant"),  // 114
    TEXT("After"),  // 115
    TEXT("Before"),  // 116
    TEXT("Press the key..."),  // 117
    TEXT("The key is Forbidden to use"),  // 118
    TEXT("Key already used..."),  // 119
    TEXT("Combination Key"),  // 120
    TEXT("Edit"),  // 121
    TEXT("Undo"),  // 122
    TEXT("Redo"),  // 123
    TEXT("Clear All"),  // 124
    TEXT("Select All"),  // 125
    TEXT("Paste Shortcut"),  // 126
    TEXT("Explore"),  // 127
    TEXT("Unlock"),  // 128
    TEXT("Title"),  // 129
    TEXT("Parameters"),  // 130
    TEXT("Auto Keylock"),  // 131
    TEXT("Disable"),  // 132
    TEXT("Homescreen only"),  // 133
    TEXT("Disable when charging"),  // 134
    TEXT("Screen Saver"),  // 135
    TEXT("Blank Screen"),  // 136
    TEXT("Digital Clock"),  // 137
    TEXT("Analog Clock"),  // 138
    TEXT("Error Plugin"),  // 139
    TEXT("Show Tray"),  // 140
    TEXT("Background"),  // 141
    TEXT("Resources Info"),  // 142
    TEXT("About"),  // 143
    TEXT("Properties"),  // 144
    TEXT("Gradient Background"),  // 145
    TEXT("Image Background"),  // 146
    TEXT("Charset"),  // 147
    TEXT("Show Deskbar"),  // 148
    TEXT("Kelvane Start Menu"),  // 149
    TEXT("Kelvane Taskbar"),  // 150
    TEXT("Paste Error"),  // 151
    TEXT("Move File Unsuccessfull..."),  // 152
    TEXT("File Already Exist, Do you want to overwrite the file?"),  // 153
    TEXT("Copy File Unsuccessfull..."),  // 154
    TEXT("Create Shortcut Unsuccessfull..."),  // 155
    TEXT("Explore Selected"),  // 156
    TEXT("Delete File Unsuccessfull..."),  // 157
    TEXT("File Explorer"),  // 158
    TEXT("Please set the file explorer program in general control panel.."),  // 159
    TEXT("Reset Quicklaunch"),  // 160
    TEXT("Reset All Settings"),  // 161
    TEXT("Show Network Info"),  // 162
    TEXT("Fullscreen"),  // 163
    TEXT("Action"),  // 164
    TEXT("Volume Control"),  // 165
    TEXT("Popup Launcher"),  // 166
    TEXT("Delay"),  // 167
    TEXT("Key"),  // 168
    TEXT("Tools"),  // 169
    TEXT("Run on Windows Start Up"),  // 170
    TEXT("Show clock on tray"),  // 171
    TEXT("Show clock on taskbar"),  // 172
    TEXT("Show clock on deskbar"),  // 173
    TEXT("Show Start text"),  // 174
    TEXT("Show Task text"),  // 175
    TEXT("Tray clock format 12 hours"),  // 176
    TEXT("Taskbar hotkey on Deskbar"),  // 177
    TEXT("Back key on Deskbar"),  // 178
    TEXT("Show Plugins"),  // 179
    TEXT("Show Gadgets"),  // 180
    TEXT("Gadgets"),  // 181
    TEXT("Shortcut"),  // 182
    TEXT("Move Up"),  // 183
    TEXT("Move Down"),  // 184
    TEXT("Configuration"),  // 185
    TEXT("No configuration for this gadgets"),  // 186
    TEXT("Is not valid gadgets library file."),  // 187
    TEXT("Separator"),  // 188
    TEXT("Items"),  // 189
    TEXT("Wait on Windows Start Up"),  // 190
    TEXT("Send Text Message"),  // 191
    TEXT("New Contact"),  // 192
    TEXT("Global System Skinning"),  // 193
    TEXT("The screen could not be saved in"),  // 194
    TEXT("The folder does not exist."),  // 195
    TEXT("The file could not be written."),  // 196
};
