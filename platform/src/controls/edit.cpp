// "Edit": single- and multi-line text with a selection and a caret, one step of undo, the
// clipboard, a length limit, and the keypad's multi-tap letters (see plat/controls.h).
#include <algorithm>
#include <cstring>

#include "controls/edit.h"
#include "core/device_core.h"
#include "shell/status_bar.h"
#include <plat/kernel.h>
#include <plat/text.h>

namespace kel {

namespace {

constexpr UINT_PTR kTapTimer = 0x4B01;

EditState* StateOf(HWND hwnd) { return TheControls().Get<EditState>(hwnd); }
bool Multiline(HWND hwnd) { return (GetWindowLongW(hwnd, GWL_STYLE) & ES_MULTILINE) != 0; }

// The window keeps a copy of the text, so that other threads read it with GetWindowTextW.
void Changed(HWND hwnd, EditState& s, bool notify) {
  // Goes straight to the default procedure: sending WM_SETTEXT to the window would re-enter
  // EditProc and end up here again.
  DefWindowProcW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(s.text.c_str()));
  EditLayout(hwnd, s);
  InvalidateRect(hwnd, nullptr, TRUE);
  // Told last, when the window's copy and the line layout already match the new text, as the
  // parent may query the control while handling it.
  if (notify) NotifyParent(hwnd, EN_CHANGE);
}

// For changes of caret, size or font that leave the text alone: a new layout and a redraw, but no
// EN_CHANGE.
void Moved(HWND hwnd, EditState& s) {
  EditLayout(hwnd, s);
  InvalidateRect(hwnd, nullptr, TRUE);
}

// The pending letter stays as typed; the control stops tracking where it stands.
void ForgetTap(HWND hwnd, EditState& s) {
  if (s.tapAt == kNoTap) return;
  s.tapAt = kNoTap;
  KillTimer(hwnd, kTapTimer);
  InvalidateRect(hwnd, nullptr, TRUE);
}

// Also ends the letter in the tapper, so the next press of the same key starts a new letter
// instead of cycling this one. ForgetTap alone leaves the tapper's state untouched.
void KeepTap(HWND hwnd, EditState& s) {
  if (s.tapAt == kNoTap) return;
  s.tap.Commit();
  ForgetTap(hwnd, s);
}

// Must run before the text is altered. It overwrites the previous step, so just the latest change
// can be undone.
void SaveUndo(EditState& s) {
  s.undoText = s.text;
  s.undoAnchor = s.anchor;
  s.undoCaret = s.caret;
  s.canUndo = true;
}

// A single-line edit keeps no line breaks: text stops at the first.
std::u16string Fitting(HWND hwnd, std::u16string text) {
  // Without a break the search gives npos, and substr then keeps the whole text; "ab\r\ncd"
  // becomes "ab".
  if (!Multiline(hwnd)) text = text.substr(0, text.find_first_of(u"\r\n"));
  return text;
}

// Replaces the selection with text, cut to the limit; false when the limit left no room at all.
bool ReplaceSelection(HWND hwnd, EditState& s, std::u16string text) {
  const size_t a = s.SelStart(), b = s.SelEnd();
  const size_t kept = s.text.size() - (b - a);
  // The text can already be longer than the limit, since EM_LIMITTEXT does not cut it and
  // WM_SETTEXT does not check it; the test keeps the unsigned subtraction from wrapping. With
  // limit 10, 8 characters and 3 of them selected, kept is 5 and room is 5, so a text of 7 loses
  // its last 2.
  const size_t room = s.limit > kept ? s.limit - kept : 0;
  if (text.size() > room) {
    text.resize(room);
    NotifyParent(hwnd, EN_MAXTEXT);
    // With a selection the call goes on even when nothing of the new text fits: the selection is
    // still deleted and the result is true.
    if (text.empty() && a == b) return false;
  }
  if (text.empty() && a == b) return true;
  SaveUndo(s);
  s.text.replace(a, b - a, text);
  s.anchor = s.caret = a + text.size();
  Changed(hwnd, s, true);
  return true;
}

// With nothing selected, it selects the one character and lets ReplaceSelection remove it, so undo
// brings that character back selected. In "a\r\nb" with the caret at 3, deleting backwards widens
// the range from 2..3 to 1..3 and takes both break characters.
void DeleteOne(HWND hwnd, EditState& s, bool before) {
  if (s.anchor == s.caret) {
    if (before && s.caret == 0) return;
    if (!before && s.caret >= s.text.size()) return;
    size_t from = before ? s.caret - 1 : s.caret, to = from + 1;
    // A line break goes as one.
    if (before && from > 0 && s.text[from] == u'\n' && s.text[from - 1] == u'\r') --from;
    if (!before && s.text[from] == u'\r' && to < s.text.size() && s.text[to] == u'\n') ++to;
    s.anchor = from;
    s.caret = to;
  }
  ReplaceSelection(hwnd, s, u"");
}

// Back takes the character before the caret; a pending multi-tap letter goes with it.
void Backspace(HWND hwnd, EditState& s) {
  KeepTap(hwnd, s);
  DeleteOne(hwnd, s, true);
}

// The tapper decides whether the key types, and whether its letter replaces the pending one or
// starts a new one; this function applies that to the text and keeps tapAt in step.
void Tap(HWND hwnd, EditState& s, UINT vk) {
  MultiTap::Step step;
  const MultiTap::Mode before = s.tap.CurrentMode();
  const bool types = s.tap.Press(vk, GetTickCount(), &step);
  if (s.tap.CurrentMode() != before) StatusBarChanged(Core());  // the status bar shows the mode
  // Digit keys have the same codes as their characters, so the cast gives the WM_CHAR to expect;
  // star and pound have key codes of their own and need mapping.
  s.swallow = vk == VK_TSTAR ? u'*' : vk == VK_TPOUND ? u'#' : static_cast<WCHAR>(vk);
  s.swallowKey = vk;
  if (!types) {
    KeepTap(hwnd, s);
    return;
  }
  // Overwriting in place keeps the length, so the limit needs no check. The test on tapAt makes
  // sure the position still lies within the text.
  if (step.replace && s.tapAt != kNoTap && s.tapAt < s.text.size()) {
    SaveUndo(s);
    s.text[s.tapAt] = step.ch;
    s.anchor = s.caret = s.tapAt + 1;
    Changed(hwnd, s, true);
  } else {
    // The tapper has already moved on to the new letter: committing it here would end it.
    ForgetTap(hwnd, s);
    const size_t at = s.SelStart();
    // A true result is not enough: at the limit, a selection may have been deleted with no letter
    // put in, leaving the caret at the old start. The tapper is then committed, so that the next
    // press does not try to replace a letter that is not there.
    if (!ReplaceSelection(hwnd, s, std::u16string(1, step.ch)) || s.caret != at + 1) {
      s.tap.Commit();
      return;
    }
    s.tapAt = s.tap.Pending() ? at : kNoTap;
  }
  // Setting the same timer id again restarts it, so the timeout runs from the latest press.
  if (s.tapAt != kNoTap) SetTimer(hwnd, kTapTimer, MultiTap::kTimeout, nullptr);
}

void MoveCaret(HWND hwnd, EditState& s, size_t to) {
  KeepTap(hwnd, s);
  const bool extend = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  // Callers may pass a position past the end, as VK_RIGHT does with caret + 1. Without Shift the
  // anchor follows the caret, which drops the selection.
  s.caret = std::min(to, s.text.size());
  if (!extend) s.anchor = s.caret;
  Moved(hwnd, s);
}

void Key(HWND hwnd, EditState& s, WPARAM vk) {
  const bool selection = s.anchor != s.caret;
  const size_t line = EditLineOf(s, s.caret);
  switch (vk) {
    case VK_LEFT: {
      // Without Shift, a selection collapses to its near edge instead of the caret moving by one.
      size_t to = selection && !(GetKeyState(VK_SHIFT) & 0x8000) ? s.SelStart() : s.caret ? s.caret - 1 : 0;
      // The caret must not stop between the two characters of a break. In "a\r\nb", Left from 3
      // reaches 2 and goes on to 1; Right from 1 reaches 2 and goes on to 3.
      if (to > 0 && s.text[to] == u'\n' && s.text[to - 1] == u'\r') --to;
      MoveCaret(hwnd, s, to);
      break;
    }
    case VK_RIGHT: {
      size_t to = selection && !(GetKeyState(VK_SHIFT) & 0x8000) ? s.SelEnd() : s.caret + 1;
      if (to < s.text.size() && s.text[to - 1] == u'\r' && s.text[to] == u'\n') ++to;
      MoveCaret(hwnd, s, to);
      break;
    }
    case VK_UP:
      if (line > 0) MoveCaret(hwnd, s, EditPositionOnLine(hwnd, s, s.caret, line - 1));
      break;
    case VK_DOWN:
      if (line + 1 < s.lines.size()) MoveCaret(hwnd, s, EditPositionOnLine(hwnd, s, s.caret, line + 1));
      break;
    case VK_HOME: MoveCaret(hwnd, s, s.lines.empty() ? 0 : s.lines[line].start); break;
    case VK_END: MoveCaret(hwnd, s, s.lines.empty() ? 0 : s.lines[line].start + s.lines[line].length); break;
    case VK_DELETE:
      KeepTap(hwnd, s);
      DeleteOne(hwnd, s, false);
      break;
    case VK_BACK:
    case VK_TBACK: Backspace(hwnd, s); break;
    case VK_RETURN:
      if (Multiline(hwnd)) {
        KeepTap(hwnd, s);
        ReplaceSelection(hwnd, s, u"\r\n");
      }
      break;
    default:
      if (MultiTap::IsKey(static_cast<UINT>(vk))) Tap(hwnd, s, static_cast<UINT>(vk));
  }
}

void Character(HWND hwnd, EditState& s, WCHAR c) {
  if (s.swallow && c == s.swallow) {
    s.swallow = 0;  // the character of a key already taken as multi-tap
    return;
  }
  if (c == u'\r') {
    if (Multiline(hwnd)) ReplaceSelection(hwnd, s, u"\r\n");
    return;
  }
  if (c < 0x20 && c != u'\t') return;  // control characters: their keys did what they do
  KeepTap(hwnd, s);
  ReplaceSelection(hwnd, s, std::u16string(1, c));
}

// --- the clipboard ---

void Copy(HWND hwnd, const EditState& s) {
  const size_t a = s.SelStart(), b = s.SelEnd();
  // With nothing selected the clipboard keeps what it had.
  if (a == b || !OpenClipboard(hwnd)) return;
  EmptyClipboard();
  // One extra character for the terminator: three selected characters take 8 bytes.
  HLOCAL block = LocalAlloc(LMEM_FIXED, (b - a + 1) * sizeof(WCHAR));
  if (auto* p = static_cast<WCHAR*>(LocalLock(block))) {
    std::memcpy(p, s.text.data() + a, (b - a) * sizeof(WCHAR));
    p[b - a] = 0;
    // Once accepted, the block belongs to the clipboard and must not be freed here; it is still
    // ours only on refusal.
    if (!SetClipboardData(CF_UNICODETEXT, block)) LocalFree(block);
  }
  CloseClipboard();
}

void Paste(HWND hwnd, EditState& s) {
  if (!OpenClipboard(hwnd)) return;
  std::u16string text;
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  // The block's size bounds the search for the terminator, so a block without one is not read past
  // its end. The text is copied out before closing, as the block stays the clipboard's and goes
  // when that is emptied.
  if (const auto* p = static_cast<const WCHAR*>(LocalLock(HLOCAL(data.value))))
    text.assign(p, wcsnlen(p, LocalSize(HLOCAL(data.value)) / sizeof(WCHAR)));
  CloseClipboard();
  if (text.empty()) return;
  KeepTap(hwnd, s);
  ReplaceSelection(hwnd, s, Fitting(hwnd, std::move(text)));
}

// A start of -1 drops the selection at the caret; otherwise a negative position means the end of
// the text. With 5 characters, 0 and -1 give anchor 0 and caret 5. A start beyond the end is kept
// that way round, so the caret can be at the lower edge.
LRESULT SetSel(HWND hwnd, EditState& s, WPARAM wParam, LPARAM lParam) {
  const INT_PTR start = static_cast<INT_PTR>(wParam), end = lParam;
  KeepTap(hwnd, s);
  if (start == -1) {
    s.anchor = s.caret;
  } else {
    auto clamp = [&](INT_PTR v) { return v < 0 ? s.text.size() : std::min(static_cast<size_t>(v), s.text.size()); };
    s.anchor = clamp(start);
    s.caret = clamp(end);
  }
  Moved(hwnd, s);
  return 0;
}

LRESULT GetSel(const EditState& s, WPARAM wParam, LPARAM lParam) {
  const auto a = static_cast<DWORD>(s.SelStart()), b = static_cast<DWORD>(s.SelEnd());
  if (auto* p = reinterpret_cast<DWORD*>(wParam)) *p = a;
  if (auto* p = reinterpret_cast<DWORD*>(lParam)) *p = b;
  return MAKELRESULT(std::min<DWORD>(a, 0xFFFF), std::min<DWORD>(b, 0xFFFF));
}

// IsDialogMessageW asks this with the key in wParam. A single-line edit leaves Up and Down to the
// dialog, which moves the focus. With three lines and the caret on the last, Down also leaves the
// control while Up stays. Return is claimed only with ES_WANTRETURN; otherwise the dialog turns it
// into IDOK.
LRESULT DialogCode(HWND hwnd, const EditState& s, WPARAM vk) {
  LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL;
  if (!Multiline(hwnd)) return code;
  const size_t line = EditLineOf(s, s.caret);
  // Up and Down stay in the text while there is a line to go to.
  if ((vk == VK_UP && line > 0) || (vk == VK_DOWN && line + 1 < s.lines.size())) code |= DLGC_WANTARROWS;
  if (vk == VK_RETURN && (GetWindowLongW(hwnd, GWL_STYLE) & ES_WANTRETURN)) code |= DLGC_WANTALLKEYS;
  return code;
}

}  // namespace

LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    EditState& s = TheControls().Make<EditState>(hwnd);
    const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    s.text =
        Fitting(hwnd, cs && cs->lpszName ? std::u16string(cs->lpszName, wcsnlen(cs->lpszName, kMaxEditText)) : u"");
    s.anchor = s.caret = s.text.size();
    Changed(hwnd, s, false);
    return 0;
  }
  EditState* state = StateOf(hwnd);
  // Messages that come before WM_CREATE or after WM_DESTROY find no state and get the default
  // handling.
  if (!state) return DefWindowProcW(hwnd, message, wParam, lParam);
  EditState& s = *state;
  switch (message) {
    case WM_DESTROY:
      // Carets are kept per thread, so destroying one without having the focus could take another
      // window's caret.
      if (GetFocus() == hwnd) DestroyCaret();
      TheControls().Drop(hwnd);
      return 0;
    case WM_PAINT: EditPaint(hwnd); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: Moved(hwnd, s); return 0;
    case WM_SETFONT:
      // The default procedure has to store the font first, so that the new layout can measure with
      // it.
      DefWindowProcW(hwnd, message, wParam, lParam);
      Moved(hwnd, s);
      return 0;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_SETFOCUS:
      CreateCaret(hwnd, HBITMAP(), 1, TheControls().look.Row());
      Moved(hwnd, s);
      NotifyParent(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      KeepTap(hwnd, s);
      DestroyCaret();
      InvalidateRect(hwnd, nullptr, TRUE);
      NotifyParent(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_TIMER:
      // The tapper is asked as well, because a timer message may already be waiting when a newer
      // press restarts the wait.
      if (wParam == kTapTimer && s.tap.Expired(GetTickCount())) KeepTap(hwnd, s);
      return 0;
    case WM_GETDLGCODE: return DialogCode(hwnd, s, wParam);
    case WM_KEYDOWN: Key(hwnd, s, wParam); return 0;
    case WM_KEYUP:
      // Releasing the key clears the expectation, so that if its character never came, a later one
      // typed by other means is not lost.
      if (wParam == s.swallowKey) {
        s.swallow = 0;
        s.swallowKey = 0;
      }
      return 0;
    case WM_CHAR: Character(hwnd, s, static_cast<WCHAR>(wParam)); return 0;
    case WM_SETTEXT: {
      const auto* text = reinterpret_cast<const WCHAR*>(lParam);
      // Has to come before the text is replaced, or tapAt would point into text that is gone.
      KeepTap(hwnd, s);
      s.text = Fitting(hwnd, text ? std::u16string(text, wcsnlen(text, kMaxEditText)) : u"");
      s.anchor = s.caret = s.text.size();
      s.canUndo = false;
      Changed(hwnd, s, true);
      return TRUE;
    }
    case WM_GETTEXT: {
      auto* out = reinterpret_cast<WCHAR*>(lParam);
      if (!out || wParam == 0) return 0;
      // The caller's size counts the terminator: with size 4, "hello" gives "hel" and returns 3.
      const size_t n = std::min<size_t>(s.text.size(), wParam - 1);
      std::memcpy(out, s.text.data(), n * sizeof(WCHAR));
      out[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(s.text.size());
    case EM_SETSEL: return SetSel(hwnd, s, wParam, lParam);
    case EM_GETSEL: return GetSel(s, wParam, lParam);
    case EM_LIMITTEXT: s.limit = wParam == 0 || wParam > kMaxEditText ? kMaxEditText : wParam; return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(s.limit);
    case EM_CANUNDO: return s.canUndo;
    case WM_UNDO:
    case EM_UNDO:
      if (!s.canUndo) return FALSE;
      KeepTap(hwnd, s);
      // Swapping, with canUndo left set, makes a second undo restore what the first took away.
      std::swap(s.text, s.undoText);
      std::swap(s.anchor, s.undoAnchor);
      std::swap(s.caret, s.undoCaret);
      Changed(hwnd, s, true);
      return TRUE;
    case WM_COPY: Copy(hwnd, s); return 0;
    case WM_CUT: Copy(hwnd, s); [[fallthrough]];
    case WM_CLEAR:
      KeepTap(hwnd, s);
      if (s.anchor != s.caret) ReplaceSelection(hwnd, s, u"");
      return 0;
    case WM_PASTE: Paste(hwnd, s); return 0;
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace kel
