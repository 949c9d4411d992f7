// The plugin viewer: a popup over the taskbar that shows one plugin page at a time through the
// phone's HTML control, with a menu of pages on the right soft key.
#pragma once

#include <windows.h>

#include "script/plugin_page.h"

#define VIEWER_CLASS TEXT("KEL_HTMLVIEWER")
// DT_CENTER | DT_BOTTOM | DT_NOPREFIX
#define TITLE_TEXT_FLAGS 2057

// Commands of the page menu: 1 and 2 are the built-in pages (their page kinds), the plugin
// folders follow from 3 in the order the platform lists them.
#define PAGE_MENU_INFO PAGE_KIND_INFO
#define PAGE_MENU_ABOUT PAGE_KIND_ABOUT
#define PAGE_MENU_FIRST_FOLDER 3
#define PAGE_MENU_FULLSCREEN 999
// Folders beyond this many are not listed, so that no folder's command meets Fullscreen's.
#define PAGE_MENU_FOLDERS_MAX (PAGE_MENU_FULLSCREEN - PAGE_MENU_FIRST_FOLDER)

// --- plugin_viewer.cpp ---

// Runs the viewer until it closes: 0 when it closed itself (an action's close, losing the
// foreground), 1 otherwise (the left soft key, Back, Home, End, or no viewer could be made).
// drawBar redraws the soft-key bar under the viewer after each change of its state.
int OpenPluginViewer(ViewerBarProc drawBar);
// The hotkey's page request: the next opening shows the plugin file at path.
void RequestPluginPage(LPCWSTR path);
LRESULT CALLBACK ViewerWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// --- viewer_frame.cpp ---

// Position, size, HTML area and shadow of the window, normal or full screen, for the screen
// layout recorded in AppState.
void ComputeViewerGeometry(PluginPage* page);
// Builds the frame image over what the screen shows under the window now (replacing any
// earlier one).
void BuildViewerFrame(PluginPage* page);
void FreeViewerFrame(PluginPage* page);
// Draws the page's title in its place on dc.
void DrawViewerTitle(const PluginPage* page, HDC dc);
// Draws the page's title over the frame image, unless the image shows that title already;
// FALSE when there is no frame image to draw it on.
BOOL PutViewerTitle(PluginPage* page);
// After a full-screen toggle: the window, its frame and the control take the new geometry; the
// page in the control is laid out again, not rebuilt.
void RelayoutViewer(PluginPage* page);
// Sets the soft-key bar state the taskbar draws (TITLE_*) and has the bar redrawn.
void SetViewerBarState(const PluginPage* page, int state);

// --- page_menu.cpp ---

// The page menu of the right soft key: the command chosen (1 or 2 a built-in page; 3 or more a
// plugin folder, whose "index.plug" becomes the page path), or 0 for none. Fullscreen toggles
// and re-lays the window out and counts as no choice.
int ShowPageMenu(PluginPage* page);
