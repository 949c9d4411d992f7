// What the dialog manager keeps for each dialog window.
#pragma once

#include <vector>

#include "controls/controls.h"

namespace kel {

struct DialogState final : ControlState {
  bool modal = false;
  bool ended = false;
  INT_PTR result = 0;
  HWND focus;  // the control that had the focus when the dialog last lost the foreground
  // The messages the dialog procedure is handling now, innermost last.
  struct Call {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Call&) const = default;
  };
  std::vector<Call> calls;
};

// What a dialog does with a message its procedure left alone.
LRESULT DialogDefaults(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace kel
