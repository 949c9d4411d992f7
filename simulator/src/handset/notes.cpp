// notes.exe: the phone's notes editor. A titled window with one multi-line edit filling it and
// the phone's own soft-key bar ("Done" saves and closes it, its "Menu" clears the text).
// Started with a text file (the shell passes documents quoted) it shows and edits that file;
// started without one, a note that is not empty is saved as a new "Note N.txt" in My Documents.
// The file keeps its encoding: 8-bit text (and so a new file) stays 8-bit while every character
// fits, otherwise it becomes UTF-16 with a byte-order mark; UTF-16 stays UTF-16. A file it cannot read, or one
// larger than the editor holds, is not opened, and a note it cannot save stays open, so that
// nothing is lost. A second start brings the first one forward; one naming a file closes the
// first (which saves it) and opens that file.
// It journals "app notes.exe COMMANDLINE" as the other stock programs do, and "note-saved PATH".
#include <memory>
#include <string>

#include "handset/handset_internal.h"
#include "handset/shell_look.h"

namespace kel::sim {

namespace {

constexpr char16_t kNotesClass[] = u"Notes";
constexpr char16_t kNotesFolder[] = u"\\My Documents";
constexpr int kEditId = 100;
constexpr DWORD kMaxNoteBytes = 128 * 1024;  // the editor holds 64K characters
constexpr size_t kMaxNoteCharacters = 65535;

enum class Encoding { Bytes, Utf16, Utf16WithMark };

struct Notes {
  HWND edit;
  std::u16string path;   // empty: a new note, not saved yet
  std::u16string saved;  // the text as it was read or last saved
  Encoding encoding = Encoding::Bytes;  // of the file, and of a new one
  std::u16string title;
};

std::u16string TitleOf(const std::u16string& path) {
  if (path.empty()) return u"Notes";
  std::u16string name = path.substr(path.find_last_of(u'\\') + 1);
  const size_t dot = name.find_last_of(u'.');
  return dot == std::u16string::npos || dot == 0 ? name : name.substr(0, dot);
}

// The document named on the command line: one path of the phone, quoted or not; anything else
// names none.
std::u16string PathOf(std::u16string line) {
  while (!line.empty() && (line.back() == u' ' || line.back() == u'\t')) line.pop_back();
  size_t start = line.find_first_not_of(u" \t");
  if (start == std::u16string::npos) return u"";
  line = line.substr(start);
  if (line.size() >= 2 && line.front() == u'"' && line.back() == u'"') line = line.substr(1, line.size() - 2);
  return line.size() > 1 && line.size() < MAX_PATH && line.front() == u'\\' ? line : u"";
}

// UTF-16 text carries a byte-order mark, or zero high bytes in most of its first characters.
Encoding EncodingOf(const std::string& bytes) {
  if (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xFF && static_cast<uint8_t>(bytes[1]) == 0xFE)
    return Encoding::Utf16WithMark;
  if (bytes.size() < 2 || bytes.size() % 2) return Encoding::Bytes;
  size_t pairs = 0, zeros = 0;
  for (size_t i = 1; i < bytes.size() && pairs < 256; i += 2, ++pairs) zeros += bytes[i] == 0;
  return zeros * 2 > pairs ? Encoding::Utf16 : Encoding::Bytes;
}

std::u16string Decode(const std::string& bytes, Encoding encoding) {
  std::u16string text;
  if (encoding == Encoding::Bytes) {
    const int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    text.resize(static_cast<size_t>(n > 0 ? n : 0));
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), n);
    return text;
  }
  for (size_t i = encoding == Encoding::Utf16WithMark ? 2 : 0; i + 1 < bytes.size(); i += 2)
    text += static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
  return text;
}

std::string Encode(const std::u16string& text, Encoding encoding) {
  std::string bytes;
  if (encoding == Encoding::Bytes) {
    for (char16_t c : text) bytes += static_cast<char>(c);
    return bytes;
  }
  if (encoding == Encoding::Utf16WithMark) bytes = "\xFF\xFE";
  for (char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

enum class Loaded { Read, Missing, Unreadable, TooLarge };

Loaded Load(Notes& notes) {
  HANDLE file = CreateFileW(notes.path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, HANDLE());
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD attributes = GetFileAttributesW(notes.path.c_str());
    return attributes == INVALID_FILE_ATTRIBUTES ? Loaded::Missing : Loaded::Unreadable;
  }
  const DWORD size = GetFileSize(file, nullptr);
  if (size > kMaxNoteBytes) {
    CloseHandle(file);
    return Loaded::TooLarge;
  }
  std::string bytes(size, '\0');
  DWORD read = 0;
  const bool ok = size == 0 || (ReadFile(file, bytes.data(), size, &read, nullptr) && read == size);
  CloseHandle(file);
  if (!ok) return Loaded::Unreadable;
  notes.encoding = EncodingOf(bytes);
  notes.saved = Decode(bytes, notes.encoding);
  return notes.saved.size() > kMaxNoteCharacters ? Loaded::TooLarge : Loaded::Read;
}

std::u16string EditText(HWND edit) {
  std::u16string text(static_cast<size_t>(GetWindowTextLengthW(edit)) + 1, u'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
  return text;
}

// "Note.txt", "Note 2.txt", ... in My Documents: the first name not taken.
std::u16string NewNotePath() {
  CreateDirectoryW(kNotesFolder, nullptr);
  for (int n = 1; n < 1000; ++n) {
    WCHAR path[MAX_PATH];
    if (n == 1)
      wsprintfW(path, u"%s\\Note.txt", kNotesFolder);
    else
      wsprintfW(path, u"%s\\Note %i.txt", kNotesFolder, n);
    if (GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES) return path;
  }
  return u"";
}

bool WriteWhole(const std::u16string& path, const std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, HANDLE());
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = bytes.empty() || (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                                    written == bytes.size());
  return CloseHandle(file) && ok;
}

// Saves what changed; false (after telling the user) when it could not be saved.
bool Save(HWND hwnd, Notes& notes) {
  const std::u16string text = EditText(notes.edit);
  if (text == notes.saved && (!notes.path.empty() || text.empty())) return true;
  std::u16string path = notes.path.empty() ? NewNotePath() : notes.path;
  Encoding encoding = notes.encoding;
  if (encoding == Encoding::Bytes)
    for (char16_t c : text)
      if (c > 0xFF) encoding = Encoding::Utf16WithMark;  // kept whole rather than cut to bytes
  if (path.empty() || !WriteWhole(path, Encode(text, encoding))) {
    MessageBoxW(hwnd, u"The note could not be saved.", notes.title.c_str(), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  notes.path = path;
  notes.saved = text;
  notes.encoding = encoding;
  JournalLine("note-saved " + Utf8(path.c_str()));
  return true;
}

void SaveAndClose(HWND hwnd, Notes& notes) {
  if (Save(hwnd, notes)) DestroyWindow(hwnd);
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
      notes->edit = CreateWindowExW(0, u"EDIT", notes->saved.c_str(), WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_WANTRETURN,
                                    0, m.row, client.right, client.bottom - 2 * m.row, hwnd, HMENU(kEditId), instance,
                                    nullptr);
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
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE && notes->edit) SetFocus(notes->edit);
      return 0;
    case WM_CLOSE:
      SaveAndClose(hwnd, *notes);
      return 0;
    case WM_PAINT:  // the edit control covers the rest
      PaintPage(hwnd, notes->title.c_str(), [](HDC, const RECT&, const Metrics&) {});
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kNotesDoneCommand) SaveAndClose(hwnd, *notes);
      if (LOWORD(wParam) == kNotesClearCommand) SetWindowTextW(notes->edit, u"");
      return 0;
    default:
      return DefPageProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

int NotesMain(HINSTANCE instance, LPWSTR commandLine) {
  const std::u16string line = commandLine ? commandLine : u"";
  JournalLine("app notes.exe" + (line.empty() ? std::string() : " " + Utf8(line.c_str())));
  auto notes = std::make_unique<Notes>();
  notes->path = PathOf(line);
  if (HWND shown = FindWindowW(kNotesClass, nullptr)) {
    if (notes->path.empty()) {
      SetForegroundWindow(shown);
      return 0;
    }
    SendMessageW(shown, WM_CLOSE, 0, 0);  // it saves its note first
    if (IsWindow(shown)) {                // it could not: it stays with its note
      SetForegroundWindow(shown);
      return 0;
    }
  }
  notes->title = TitleOf(notes->path);
  if (!notes->path.empty()) {
    const Loaded loaded = Load(*notes);
    if (loaded == Loaded::Unreadable || loaded == Loaded::TooLarge) {
      MessageBoxW(HWND(), loaded == Loaded::TooLarge ? u"The file is too large for Notes." : u"The file cannot be read.",
                  notes->title.c_str(), MB_OK | MB_ICONEXCLAMATION);
      return 1;
    }
  }
  HWND hwnd = CreatePage(instance, kNotesClass, NotesProc, notes->title.c_str(), notes.get());
  if (!hwnd) return 1;
  SetForegroundWindow(hwnd);
  SetFocus(notes->edit);
  MSG msg;
  while (GetMessageW(&msg, HWND(), 0, 0)) {
    // Back deletes a character; on an empty note it closes the editor.
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_TBACK && msg.hwnd == notes->edit &&
        GetWindowTextLengthW(notes->edit) == 0) {
      SaveAndClose(hwnd, *notes);
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}

}  // namespace kel::sim
