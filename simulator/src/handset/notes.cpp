// notes.exe: the phone's notes editor. A titled window with one multi-line edit filling it and
// the phone's own soft-key bar ("Done" closes it, its "Menu" clears the text); a second start
// brings the first one forward.
// It journals "app notes.exe COMMANDLINE" as the other stock programs do.
#include <memory>

#include "handset/handset_internal.h"
#include "handset/shell_look.h"

namespace kel::sim {

namespace {

constexpr char16_t kNotesClass[] = u"Notes";
constexpr int kEditId = 100;

struct Notes {
  HWND edit;
};

void Paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  const Metrics m = ScreenMetrics();
  RECT client;
  GetClientRect(hwnd, &client);
  Fill(dc, RECT{0, 0, client.right, m.row}, colour::kHeading);
  ScopedFont font(dc, m.row * 3 / 5, true);
  const int pad = m.row / 4;
  Text(dc, u"Notes", RECT{pad, 0, client.right - pad, m.row}, DT_LEFT | DT_VCENTER, colour::kSelectionText);
  EndPaint(hwnd, &ps);
}

LRESULT CALLBACK NotesProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Notes* notes = StateOf<Notes>(hwnd, message, lParam);
  if (!notes) return DefWindowProcW(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_CREATE: {
      const HINSTANCE instance = reinterpret_cast<CREATESTRUCTW*>(lParam)->hInstance;
      const Metrics m = ScreenMetrics();
      RECT client;
      GetClientRect(hwnd, &client);
      // Under the heading, above the soft-key bar, which lies over the bottom row.
      notes->edit = CreateWindowExW(0, u"EDIT", u"", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_WANTRETURN, 0, m.row,
                                    client.right, client.bottom - 2 * m.row, hwnd, HMENU(kEditId), instance, nullptr);
      CreatePhoneBar(hwnd, instance, kNotesBar);
      return notes->edit ? 0 : -1;
    }
    case WM_SIZE:
      // The screen turned: the edit fills the new client area.
      if (notes->edit) {
        const Metrics m = ScreenMetrics();
        MoveWindow(notes->edit, 0, m.row, LOWORD(lParam), HIWORD(lParam) - 2 * m.row, TRUE);
      }
      return 0;
    case WM_SETTINGCHANGE: {
      const Metrics m = ScreenMetrics();
      MoveWindow(hwnd, 0, m.row, m.width, m.height - m.row, TRUE);
      return 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE && notes->edit) SetFocus(notes->edit);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_COMMAND:
      if (LOWORD(wParam) == kNotesDoneCommand) DestroyWindow(hwnd);
      if (LOWORD(wParam) == kNotesClearCommand) SetWindowTextW(notes->edit, u"");
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace

int NotesMain(HINSTANCE instance, LPWSTR commandLine) {
  const std::u16string line = commandLine ? commandLine : u"";
  JournalLine("app notes.exe" + (line.empty() ? std::string() : " " + Utf8(line.c_str())));
  if (HWND shown = FindWindowW(kNotesClass, nullptr)) {
    SetForegroundWindow(shown);
    return 0;
  }
  WNDCLASSW wc{};
  wc.lpfnWndProc = NotesProc;
  wc.hInstance = instance;
  wc.lpszClassName = kNotesClass;
  if (!RegisterClassW(&wc)) return 1;
  auto notes = std::make_unique<Notes>();
  const Metrics m = ScreenMetrics();
  HWND hwnd = CreateWindowExW(0, kNotesClass, u"Notes", WS_POPUP | WS_VISIBLE, 0, m.row, m.width, m.height - m.row,
                              HWND(), HMENU(), instance, notes.get());
  if (!hwnd) return 1;
  SetForegroundWindow(hwnd);
  SetFocus(notes->edit);
  MSG msg;
  while (GetMessageW(&msg, HWND(), 0, 0)) {
    // Back deletes a character; on an empty note it closes the editor.
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_TBACK && msg.hwnd == notes->edit &&
        GetWindowTextLengthW(notes->edit) == 0) {
      DestroyWindow(hwnd);
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}

}  // namespace kel::sim
