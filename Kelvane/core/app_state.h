// AppState: the one process-wide record of the program, zeroed at start and never freed. Its
// fields are plain values, handles and fixed UTF-16 buffers; each subsystem keeps its own group.
#pragma once

#include <windows.h>

#include "appearance/lang_table.h"

struct SkinInfo;

struct AppState {
  // --- start-up and main loop ---
  HMODULE coredll;         // "coredll.dll", loaded at start, freed at exit
  int oldOs;               // 1 on platform major version below 5
  HINSTANCE instance;      // the program's own module
  HWND mainWnd;            // the hidden main window "ORVENNA_KELVANE"
  HWND mainWndCopy;        // set after start-up; the main loop filters GetMessageW by it
  WCHAR programFolder[MAX_PATH];  // folder of Kelvane.exe, without the trailing backslash

  // --- settings read at start (their defaults are set before reading) ---
  DWORD charsetSetting;    // "charset": index into the character-set table
  WCHAR langId[32];        // "lang_id": language file name, empty = built-in English

  // --- texts ---
  LangTable lang;
  int charset;             // GDI character set for every font the program creates

  // --- screen layout, recorded by the bar image at its last layout check (0 until then) ---
  int screenW;             // screen width
  int screenH;             // screen height
  int rowH;                // height of the phone's status bar: every bar and list row is this high

  // --- skin ---
  SkinInfo* skin;          // the loaded skin, null without one
};

// The accessor every subsystem uses.
AppState* GetAppState();
