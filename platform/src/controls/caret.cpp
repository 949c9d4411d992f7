// The caret: one per thread, kept for GetCaretPos (the edit control draws its own).
#include "controls/controls.h"
#include "user/window_manager.h"
#include <plat/kernel.h>

using namespace kel;

namespace {

// Gives a pointer into the carets map, good only until that thread's entry is erased; null when
// the thread has none.
Caret* CaretOf(DWORD thread) {
  auto& carets = TheControls().carets;
  auto it = carets.find(thread);
  if (it == carets.end()) return nullptr;
  if (!IsWindow(it->second.hwnd)) {  // its window went without destroying it
    carets.erase(it);
    return nullptr;
  }
  return &it->second;
}

}  // namespace

BOOL CreateCaret(HWND hwnd, HBITMAP, int width, int height) {
  const Window* w = Windows().Require(hwnd);
  if (!w) return FALSE;
  if (!WindowManager::OnOwnThread(*w)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // Replaces any caret the thread had, starting again at 0,0. The bitmap argument is ignored.
  TheControls().carets[w->threadId] = Caret{hwnd, POINT{0, 0}, width, height};
  return TRUE;
}

// erase gives the number of entries removed, 0 or 1, so a thread without a caret gets FALSE.
BOOL DestroyCaret() { return TheControls().carets.erase(GetCurrentThreadId()) ? TRUE : FALSE; }

BOOL SetCaretPos(int x, int y) {
  Caret* caret = CaretOf(GetCurrentThreadId());
  if (!caret) return FALSE;
  caret->pos = POINT{x, y};
  return TRUE;
}

BOOL GetCaretPos(LPPOINT point) {
  Caret* caret = CaretOf(GetCurrentThreadId());
  if (!caret) {
    // A thread without a caret of its own gets the one of the thread whose window has the keys, so
    // one program can ask where another is typing.
    const Window* keys = Windows().Find(Windows().KeyFocus());
    caret = keys ? CaretOf(keys->threadId) : nullptr;
  }
  if (!caret || !point) return FALSE;
  *point = caret->pos;
  return TRUE;
}
