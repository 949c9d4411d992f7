/*
 * Turns the raw bytes of a menu-bar or dialog resource into plain structures. Both parsers walk
 * the bytes once, front to back, through a Reader whose first failed read makes the later ones
 * fail too. That lets them read several fields in a row and ask Ok() at the end of a step. Counts
 * and lengths are held to fixed limits, and menus recurse through ReadMenu with a depth. The
 * output is filled as reading goes on, so it is meaningful only when the parser returns true.
 */
#include "controls/templates.h"

#include <algorithm>

#include "controls/menu.h"

namespace kel {

namespace {

// Reads little-endian fields within the bytes given; any read past the end fails the reader.
class Reader {
 public:
  // Null data counts as zero bytes, so the first field read fails instead of touching the pointer.
  Reader(const uint8_t* data, size_t size) : data_(data), size_(data ? size : 0) {}

  bool Ok() const { return ok_; }
  size_t Offset() const { return at_; }

  uint16_t Word() {
    if (!Need(2)) return 0;
    const uint16_t v = static_cast<uint16_t>(data_[at_] | (data_[at_ + 1] << 8));
    at_ += 2;
    return v;
  }
  uint32_t Dword() {
    // The low word is read in a statement of its own because C++ does not fix the order in which
    // the operands of | are evaluated.
    const uint32_t low = Word();
    return low | (static_cast<uint32_t>(Word()) << 16);
  }
  int16_t Short() { return static_cast<int16_t>(Word()); }
  // length code units, no terminator.
  std::u16string Text(size_t length) {
    std::u16string s;
    if (!Need(length * 2)) return s;
    for (size_t i = 0; i < length; ++i) s += static_cast<char16_t>(Word());
    return s;
  }
  // A zero-terminated text of at most max code units.
  std::u16string Terminated(size_t max) {
    std::u16string s;
    for (;;) {
      const char16_t c = static_cast<char16_t>(Word());
      if (!ok_ || c == 0) break;
      // With max 255, a text of 255 units and its zero passes; a 256th unit fails the reader.
      if (s.size() >= max) {
        Fail();
        return s;
      }
      s += c;
    }
    return s;
  }
  void Bytes(size_t n, std::vector<uint8_t>* out) {
    if (!Need(n)) return;
    out->assign(data_ + at_, data_ + at_ + n);
    at_ += n;
  }
  void AlignTo(size_t n) {
    // At offset 18 with n = 4 the pad is (4 - 2) % 4 = 2; at 20 the outer % turns 4 into 0, so an
    // aligned offset stays put.
    const size_t pad = (n - at_ % n) % n;
    if (Need(pad)) at_ += pad;
  }
  void Fail() { ok_ = false; }

 private:
  bool Need(size_t n) {
    // at_ never passes size_, so the subtraction cannot wrap, while at_ + n could overflow for a
    // huge n.
    if (!ok_ || n > size_ - at_) ok_ = false;
    return ok_;
  }

  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
  bool ok_ = true;
};

// --- menu bars ---

std::u16string CountedText(Reader& r, size_t max) {
  const uint16_t length = r.Word();
  if (length > max) r.Fail();
  return r.Ok() ? r.Text(length) : std::u16string();
}

bool ReadMenu(Reader& r, int depth, std::vector<MenuItemTemplate>* items) {
  const uint16_t count = r.Word();
  // The depth starts at 1 for a button's menu and grows by one per submenu, so this test bounds
  // the recursion.
  if (count > kMaxMenuEntries || depth > kMaxMenuDepth) return false;
  for (uint16_t i = 0; i < count && r.Ok(); ++i) {
    MenuItemTemplate item;
    const uint16_t kind = r.Word();
    if (kind == MenuItemTemplate::Item) {
      item.id = r.Word();
      item.text = CountedText(r, kMaxMenuText);
    } else if (kind == MenuItemTemplate::Submenu) {
      item.text = CountedText(r, kMaxMenuText);
      if (!ReadMenu(r, depth + 1, &item.items)) return false;
    } else if (kind != MenuItemTemplate::Separator) {
      return false;
    }
    // The cast comes after the branches above have refused every value outside the enum.
    item.kind = static_cast<MenuItemTemplate::Kind>(kind);
    items->push_back(std::move(item));
  }
  return r.Ok();
}

// --- dialogs ---

const char16_t* const kPredefinedClasses[] = {u"Button", u"Edit", u"Static", u"ListBox", u"ScrollBar", u"ComboBox"};

// A name or an ordinal field: 0x0000 none, 0xFFFF and a word, or a terminated text.
std::u16string NameOrOrdinal(Reader& r, uint16_t* ordinal) {
  // The ordinal is written only after 0xFFFF, so callers set it to 0 beforehand. Otherwise this
  // first word is already the first character of the text.
  const uint16_t first = r.Word();
  if (first == 0) return {};
  if (first == 0xFFFF) {
    *ordinal = r.Word();
    return {};
  }
  std::u16string s(1, static_cast<char16_t>(first));
  return s + r.Terminated(255);
}

RECT Units(Reader& r) {
  const LONG x = r.Short(), y = r.Short(), cx = r.Short(), cy = r.Short();
  if (cx < 0 || cy < 0) r.Fail();
  // The four shorts are widened to LONG first, so the sums cannot overflow: 10, 20, 100, 50
  // becomes {10, 20, 110, 70}.
  return RECT{x, y, x + cx, y + cy};
}

}  // namespace

bool ParseMenuBar(const uint8_t* data, size_t size, BarTemplate* bar) {
  Reader r(data, size);
  *bar = BarTemplate{};
  if (r.Word() != 1) return false;
  const uint16_t buttons = r.Word();
  if (buttons > 2) return false;
  for (uint16_t i = 0; i < buttons && r.Ok(); ++i) {
    BarButtonTemplate b;
    b.command = r.Word();
    const uint16_t flags = r.Word();
    b.text = CountedText(r, kMaxButtonText);
    b.hasMenu = (flags & 1) != 0;
    if (b.hasMenu && !ReadMenu(r, 1, &b.menu)) return false;
    bar->buttons.push_back(std::move(b));
  }
  return r.Ok();
}

bool ParseDialogTemplate(const uint8_t* data, size_t size, DialogTemplate* dialog) {
  Reader r(data, std::min(size, kMaxTemplateBytes));
  *dialog = DialogTemplate{};
  dialog->style = r.Dword();
  dialog->exStyle = r.Dword();
  const uint16_t count = r.Word();
  dialog->dlu = Units(r);
  if (count > kMaxDialogItems) return false;
  uint16_t ordinal = 0;
  NameOrOrdinal(r, &ordinal);  // a menu: the phone's dialogs have soft-key bars instead
  ordinal = 0;
  dialog->className = NameOrOrdinal(r, &ordinal);
  if (ordinal) return false;  // a class by atom is not something a template can rely on
  dialog->caption = r.Terminated(255);
  if (dialog->style & DS_SETFONT) {
    // The font's size and face are read only to step over them; the caption's end and the items
    // would otherwise be out of place.
    r.Word();
    r.Terminated(LF_FACESIZE);
  }
  for (uint16_t i = 0; i < count && r.Ok(); ++i) {
    // The alignment counts from the start of the template, not from the address in memory.
    r.AlignTo(4);
    DialogItemTemplate item;
    item.style = r.Dword();
    item.exStyle = r.Dword();
    item.dlu = Units(r);
    item.id = r.Word();
    uint16_t atom = 0;
    item.className = NameOrOrdinal(r, &atom);
    if (atom) {
      if (atom < 0x80 || atom > 0x85) return false;
      // Atom 0x82 gives index 2, "Static"; the range test above keeps the index within the six
      // names.
      item.className = kPredefinedClasses[atom - 0x80];
    }
    if (item.className.empty()) return false;
    item.text = NameOrOrdinal(r, &item.textResource);
    const uint16_t extra = r.Word();
    r.Bytes(extra, &item.creationData);
    dialog->items.push_back(std::move(item));
  }
  return r.Ok();
}

}  // namespace kel
