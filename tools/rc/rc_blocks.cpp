// kel-rc's block statements. Each runs from its keyword to the matching '}', over any number of
// lines; nothing may follow that brace on its line.
//
//   menubar <id> {                      a soft-key bar: at most two buttons, left then right
//     button <command> "<text>"         a button that sends its command
//     menu <command> "<text>" {         a button that opens a menu of entries:
//       item <id> "<text>"
//       separator
//       popup "<text>" { ... }          a submenu (at most 8 levels)
//     }
//   }
//   dialog <id> "<caption>" [style <n>] [exstyle <n>] <x> <y> <w> <h> {
//     control "<class>" <id> "<text>" [style <n>] [exstyle <n>] <x> <y> <w> <h>
//   }
//
// A menubar becomes a resource of type "MENUBAR" in the layout the platform's reader documents
// (platform/src/controls/templates.h); a dialog becomes an RT_DIALOG template in the phone's
// classic layout (plat/controls.h): sizes in dialog units, every control a child (WS_CHILD is
// added; WS_VISIBLE is the style's to give), the six predefined classes by ordinal.
#include "rc_script.h"

namespace kelrc {

namespace {

constexpr size_t kMaxButtonText = 63;
constexpr size_t kMaxItemText = 259;
constexpr size_t kMaxName = 255;
constexpr size_t kMaxEntries = 256;
constexpr int kMaxDepth = 8;
constexpr size_t kMaxControls = 255;
constexpr uint32_t kDialog = 5;
constexpr uint32_t kChild = 0x40000000;
constexpr uint32_t kSetFont = 0x40;

// Little-endian output.
struct Bytes {
  std::vector<uint8_t> data;
  void Word(uint32_t v) {
    data.push_back(static_cast<uint8_t>(v & 0xFF));
    data.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
  }
  void Dword(uint32_t v) {
    Word(v & 0xFFFF);
    Word(v >> 16);
  }
  void Units(const std::u16string& s) {
    for (char16_t c : s) Word(c);
  }
  void Terminated(const std::u16string& s) {
    Units(s);
    Word(0);
  }
  void Counted(const std::u16string& s) {
    Word(static_cast<uint32_t>(s.size()));
    Units(s);
  }
  void Align4() {
    while (data.size() % 4) data.push_back(0);
  }
  void PatchWord(size_t at, uint32_t v) {
    data[at] = static_cast<uint8_t>(v & 0xFF);
    data[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
  }
};

std::u16string Text(Compiler& c, size_t max, const char* what) {
  const Token t = c.Next();
  if (!t.quoted) throw ScriptError{std::string("expected ") + what + " in quotes, not '" + t.word + "'"};
  if (t.text.size() > max)
    throw ScriptError{std::string(what) + " is longer than " + std::to_string(max) + " characters"};
  return t.text;
}

bool IsWord(const Token& t, const char* word) { return !t.quoted && t.word == word; }

// A menu's entries up to its closing brace.
void Entries(Compiler& c, int depth, Bytes& out) {
  if (depth > kMaxDepth) throw ScriptError{"menus nest at most " + std::to_string(kMaxDepth) + " deep"};
  const size_t countAt = out.data.size();
  out.Word(0);
  size_t count = 0;
  for (Token t = c.Next(); !IsWord(t, "}"); t = c.Next()) {
    if (++count > kMaxEntries) throw ScriptError{"a menu holds at most " + std::to_string(kMaxEntries) + " entries"};
    if (IsWord(t, "item")) {
      out.Word(0);
      out.Word(c.Id(c.Next()));
      out.Counted(Text(c, kMaxItemText, "the entry's text"));
    } else if (IsWord(t, "separator")) {
      out.Word(1);
    } else if (IsWord(t, "popup")) {
      out.Word(2);
      out.Counted(Text(c, kMaxItemText, "the submenu's text"));
      c.Expect("{");
      Entries(c, depth + 1, out);
    } else {
      throw ScriptError{"expected item, separator, popup or '}', not '" + (t.quoted ? "\"...\"" : t.word) + "'"};
    }
  }
  out.PatchWord(countAt, static_cast<uint32_t>(count));
}

// [style <n>] [exstyle <n>] in either order.
void Styles(Compiler& c, uint32_t* style, uint32_t* exStyle) {
  for (;;) {
    if (c.AtWord("style")) {
      c.Next();
      *style = static_cast<uint32_t>(c.Number(c.Next(), 0, 0xFFFFFFFF));
    } else if (c.AtWord("exstyle")) {
      c.Next();
      *exStyle = static_cast<uint32_t>(c.Number(c.Next(), 0, 0xFFFFFFFF));
    } else {
      return;
    }
  }
}

void Rectangle(Compiler& c, Bytes& out) {
  out.Word(static_cast<uint32_t>(c.Number(c.Next(), -32768, 32767)) & 0xFFFF);
  out.Word(static_cast<uint32_t>(c.Number(c.Next(), -32768, 32767)) & 0xFFFF);
  out.Word(static_cast<uint32_t>(c.Number(c.Next(), 0, 32767)));
  out.Word(static_cast<uint32_t>(c.Number(c.Next(), 0, 32767)));
}

// The predefined classes go by ordinal, as the phone's templates have them.
void ClassField(const std::u16string& name, Bytes& out) {
  static const char16_t* const kClasses[] = {u"button", u"edit", u"static", u"listbox", u"scrollbar", u"combobox"};
  std::u16string folded = name;
  for (char16_t& ch : folded) ch = ch >= u'A' && ch <= u'Z' ? static_cast<char16_t>(ch + 32) : ch;
  for (uint32_t i = 0; i < 6; ++i)
    if (folded == kClasses[i]) {
      out.Word(0xFFFF);
      out.Word(0x80 + i);
      return;
    }
  out.Terminated(name);
}

void Control(Compiler& c, Bytes& out) {
  const std::u16string cls = Text(c, kMaxName, "the control's class");
  if (cls.empty()) throw ScriptError{"a control needs a class"};
  const uint32_t id = static_cast<uint32_t>(c.Number(c.Next(), -1, 65535)) & 0xFFFF;  // -1: no id of its own
  const std::u16string text = Text(c, kMaxName, "the control's text");
  uint32_t style = 0, exStyle = 0;
  Styles(c, &style, &exStyle);
  out.Align4();
  out.Dword(style | kChild);
  out.Dword(exStyle);
  Rectangle(c, out);
  out.Word(id);
  ClassField(cls, out);
  out.Terminated(text);
  out.Word(0);  // no creation data
}

}  // namespace

void CompileMenuBar(Compiler& c) {
  const uint32_t id = c.Id(c.Next());
  c.Expect("{");
  Bytes out;
  out.Word(1);
  out.Word(0);
  size_t buttons = 0;
  for (Token t = c.Next(); !IsWord(t, "}"); t = c.Next()) {
    const bool menu = IsWord(t, "menu");
    if (!menu && !IsWord(t, "button"))
      throw ScriptError{"expected button, menu or '}', not '" + (t.quoted ? "\"...\"" : t.word) + "'"};
    if (++buttons > 2) throw ScriptError{"a menubar has at most two buttons"};
    out.Word(c.Id(c.Next()));
    out.Word(menu ? 1 : 0);
    out.Counted(Text(c, kMaxButtonText, "the button's text"));
    if (menu) {
      c.Expect("{");
      Entries(c, 1, out);
    }
  }
  c.EndBlock();
  out.PatchWord(2, static_cast<uint32_t>(buttons));
  c.Add(Key{0, "MENUBAR"}, Key{id, {}}, std::move(out.data));
}

void CompileDialog(Compiler& c) {
  const uint32_t id = c.Id(c.Next());
  const std::u16string caption = Text(c, kMaxName, "the caption");
  uint32_t style = 0, exStyle = 0;
  Styles(c, &style, &exStyle);
  if (style & kSetFont) throw ScriptError{"a dialog's style cannot have DS_SETFONT (0x40): the phone's font is used"};
  Bytes out;
  out.Dword(style);
  out.Dword(exStyle);
  out.Word(0);  // the count, known at the end
  Rectangle(c, out);
  out.Word(0);  // no menu
  out.Word(0);  // the phone's dialog class
  out.Terminated(caption);
  c.Expect("{");
  size_t controls = 0;
  for (Token t = c.Next(); !IsWord(t, "}"); t = c.Next()) {
    if (!IsWord(t, "control"))
      throw ScriptError{"expected control or '}', not '" + (t.quoted ? "\"...\"" : t.word) + "'"};
    if (++controls > kMaxControls)
      throw ScriptError{"a dialog holds at most " + std::to_string(kMaxControls) + " controls"};
    Control(c, out);
  }
  c.EndBlock();
  out.PatchWord(8, static_cast<uint32_t>(controls));
  c.Add(Key{kDialog, {}}, Key{id, {}}, std::move(out.data));
}

}  // namespace kelrc
