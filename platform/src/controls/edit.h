// The edit control's state, and its view: lines, scrolling, the caret and drawing
// (edit_view.cpp); the editing itself is in edit.cpp.
#pragma once

#include <string>
#include <vector>

#include "controls/controls.h"
#include "controls/multitap.h"

namespace kel {

inline constexpr size_t kMaxEditText = 65535;
inline constexpr size_t kNoTap = static_cast<size_t>(-1);

struct EditState final : ControlState {
  std::u16string text;  // line breaks are "\r\n" (a lone "\n" also breaks)
  size_t anchor = 0;    // the selection runs from anchor to caret
  size_t caret = 0;
  size_t limit = kMaxEditText;
  // One step of undo; undoing again redoes.
  std::u16string undoText;
  size_t undoAnchor = 0, undoCaret = 0;
  bool canUndo = false;
  MultiTap tap;
  size_t tapAt = kNoTap;  // where the pending multi-tap letter is
  WCHAR swallow = 0;      // the WM_CHAR that the key just taken as multi-tap will bring
  UINT swallowKey = 0;

  struct Line {
    size_t start;
    size_t length;  // without the line break
  };
  std::vector<Line> lines;
  int scrollX = 0;  // single line: pixels scrolled
  int topLine = 0;  // several lines: the first line shown

  size_t SelStart() const { return std::min(anchor, caret); }
  size_t SelEnd() const { return std::max(anchor, caret); }
};

// Lays the text out again and scrolls the caret into view; call after every change.
void EditLayout(HWND hwnd, EditState& s);
void EditPaint(HWND hwnd);
// The line holding a text position, and the position on another line nearest in x.
size_t EditLineOf(const EditState& s, size_t pos);
size_t EditPositionOnLine(HWND hwnd, const EditState& s, size_t fromPos, size_t line);

}  // namespace kel
