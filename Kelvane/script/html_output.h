// The HTML a plugin page writes: each output tag appends its pieces to the HTML control as soon
// as it runs; nothing of the document is kept in memory.
#pragma once

#include "script/plugin_page.h"

// Every message to the HTML control goes through here: to page->sink when one is set,
// otherwise to the control window page->htmlWnd.
LRESULT SendToHtmlControl(PluginPage* page, UINT msg, WPARAM wParam, LPARAM lParam);

// Pixels of font size n on this phone: n * small-icon height / 16.
int FontPixels(int n);
// "#RRGGBB" of a 0x00BBGGRR colour.
void ColorText(COLORREF color, WCHAR (&text)[8]);

// Clears the control, resets the running style and sends the style sheets and opening markup.
void BeginPage(PluginPage* page);
// Runs output tag tag (codes 18 to 36); sets page->errorCode when the tag is malformed.
void EmitTag(PluginPage* page, const ScriptTag* tag);
// Re-opens the styled span after a style change, closing the open one first if asked.
void RestartSpan(PluginPage* page, BOOL closeFirst);
// Closing markup and the end of the source.
void EndPage(PluginPage* page);
// Adds HTML (plain FALSE) or text the control shows literally (plain TRUE).
void AddHtml(PluginPage* page, const WCHAR* text, BOOL plain = FALSE);
