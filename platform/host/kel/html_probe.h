// What an HTML control holds, for tests: the text of its laid-out page, its links and focus,
// and how much of the page it kept. Call it on the control's own thread or between runs.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <plat/types.h>

namespace kel {

struct HtmlControlProbe {
  bool laidOut = false;              // a page has been built
  std::string text;                  // the page's visible text, runs of blanks as one
  int pageWidth = 0, pageHeight = 0;
  int scroll = 0;                    // page rows above the view
  RECT view{};                       // where the page shows, in client coordinates
  std::vector<std::string> targets;  // the links' targets and buttons ("" for a button) in order
  int focused = -1;                  // index into targets
  RECT focusBox{};                   // the focused one's box, in client coordinates
  size_t sourceBytes = 0;
  bool sourceCut = false;
  size_t droppedTags = 0;            // start tags the nesting cut took out
  int scanDepth = 0;                 // nesting the cut counted
  int treeDepth = 0;                 // deepest element the layout got
  size_t elements = 0;               // elements the layout got
  size_t images = 0;                 // pictures loaded
  size_t measures = 0;               // text measurements so far (layout work)
};

// False when hwnd is no HTML control.
bool ProbeHtmlControl(HWND hwnd, HtmlControlProbe* probe);

}  // namespace kel
