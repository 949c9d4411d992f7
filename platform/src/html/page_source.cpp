// The page source: bounded pieces, escaping, and the nesting cut.
//
// The nesting cut follows the tokenizer closely (tags, attribute quotes, comments, raw text) and
// the tree builder loosely. Where it cannot tell what the builder will do it counts the deeper
// outcome: it keeps an element open unless the builder surely closes it, and it adds every
// formatting element the builder may re-open. Its count is thus never much below the depth of
// the tree the parser builds, whatever the input.
#include "html/page_source.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace kel::html {

bool AppendBounded(std::string* out, std::string_view text, size_t limit) {
  if (out->size() >= limit) return text.empty();
  size_t room = limit - out->size();
  if (text.size() <= room) {
    out->append(text);
    return true;
  }
  size_t cut = room;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
  out->append(text.substr(0, cut));
  return false;
}

std::string EscapeText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

namespace {

// What the tree builder does with an element, as flags.
enum : uint16_t {
  kVoid = 1 << 0,         // has no end and no content
  kSpecial = 1 << 1,      // stops the search of an unknown end tag
  kScope = 1 << 2,        // bounds "in scope" searches
  kFormatting = 1 << 3,   // re-opened after it was closed implicitly
  kMarker = 1 << 4,       // starts a new run of formatting elements
  kClosesP = 1 << 5,      // its start tag closes an open paragraph
  kRawText = 1 << 6,      // its content is text up to its own end tag
  kForeign = 1 << 7,      // svg or math: content in another namespace
  kTablePart = 1 << 8,    // tbody, thead, tfoot, tr, td, th, caption, col, colgroup
  kHeading = 1 << 9,
};

uint16_t Flags(const std::string& name) {
  static const std::unordered_map<std::string, uint16_t> table = [] {
    std::unordered_map<std::string, uint16_t> t;
    auto add = [&t](std::initializer_list<const char*> names, uint16_t flags) {
      for (const char* n : names) t[n] |= flags;
    };
    add({"area", "base", "basefont", "bgsound", "br", "col", "embed", "hr", "img", "image", "input",
         "keygen", "link", "meta", "param", "source", "track", "wbr", "frame"},
        kVoid);
    add({"address", "applet", "area", "article", "aside", "base", "basefont", "bgsound", "blockquote",
         "body", "br", "button", "caption", "center", "col", "colgroup", "dd", "details", "dir", "div",
         "dl", "dt", "embed", "fieldset", "figcaption", "figure", "footer", "form", "frame", "frameset",
         "h1", "h2", "h3", "h4", "h5", "h6", "head", "header", "hgroup", "hr", "html", "iframe", "img",
         "input", "keygen", "li", "link", "listing", "main", "marquee", "menu", "meta", "nav", "noembed",
         "noframes", "noscript", "object", "ol", "p", "param", "plaintext", "pre", "script", "section",
         "select", "source", "style", "summary", "table", "tbody", "td", "template", "textarea", "tfoot",
         "th", "thead", "title", "tr", "track", "ul", "wbr", "xmp"},
        kSpecial);
    add({"applet", "caption", "html", "table", "td", "th", "marquee", "object", "template"}, kScope);
    add({"a", "b", "big", "code", "em", "font", "i", "nobr", "s", "small", "strike", "strong", "tt", "u"},
        kFormatting);
    add({"applet", "caption", "marquee", "object", "template", "td", "th"}, kMarker);
    add({"address", "article", "aside", "blockquote", "center", "details", "dialog", "dir", "div", "dl",
         "fieldset", "figcaption", "figure", "footer", "header", "hgroup", "main", "menu", "nav", "ol",
         "p", "section", "summary", "ul", "h1", "h2", "h3", "h4", "h5", "h6", "pre", "listing", "form",
         "li", "dd", "dt", "plaintext", "hr", "xmp"},
        kClosesP);
    add({"script", "style", "xmp", "iframe", "noembed", "noframes", "textarea", "title", "plaintext"}, kRawText);
    add({"svg", "math"}, kForeign);
    add({"tbody", "thead", "tfoot", "tr", "td", "th", "caption", "col", "colgroup"}, kTablePart);
    add({"h1", "h2", "h3", "h4", "h5", "h6"}, kHeading);
    return t;
  }();
  auto it = table.find(name);
  return it == table.end() ? 0 : it->second;
}

// Names that bound scopes only inside svg or math.
bool ForeignScope(const std::string& name) {
  static const std::array<const char*, 9> names = {"foreignobject", "desc", "title", "mi", "mo",
                                                   "mn", "ms", "mtext", "annotation-xml"};
  return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }
bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// A tag as the tokenizer reads it.
struct Tag {
  std::string name;
  bool end = false;
  bool selfClosing = false;
  size_t next = 0;  // just past the tag
};

// Reads a tag whose name starts at i (after "<" or "</"); false when the input ends inside it,
// where the tokenizer drops the tag.
bool ReadTag(std::string_view s, size_t i, Tag* tag) {
  enum State { Name, BeforeAttr, AttrName, AfterAttr, BeforeValue, Quoted, Unquoted, AfterQuoted, SelfClosing };
  State state = Name;
  char quote = 0;
  for (; i < s.size(); ++i) {
    char c = s[i];
    switch (state) {
      case Name:
        if (IsSpace(c)) state = BeforeAttr;
        else if (c == '/') state = SelfClosing;
        else if (c == '>') { tag->next = i + 1; return true; }
        else tag->name += Lower(c);
        break;
      case BeforeAttr:
        if (c == '/') state = SelfClosing;
        else if (c == '>') { tag->next = i + 1; return true; }
        else if (!IsSpace(c)) state = AttrName;
        break;
      case AttrName:
        if (IsSpace(c)) state = AfterAttr;
        else if (c == '/') state = SelfClosing;
        else if (c == '=') state = BeforeValue;
        else if (c == '>') { tag->next = i + 1; return true; }
        break;
      case AfterAttr:
        if (c == '/') state = SelfClosing;
        else if (c == '=') state = BeforeValue;
        else if (c == '>') { tag->next = i + 1; return true; }
        else if (!IsSpace(c)) state = AttrName;
        break;
      case BeforeValue:
        if (c == '"' || c == '\'') { quote = c; state = Quoted; }
        else if (c == '>') { tag->next = i + 1; return true; }
        else if (!IsSpace(c)) state = Unquoted;
        break;
      case Quoted:
        if (c == quote) state = AfterQuoted;
        break;
      case Unquoted:
        if (IsSpace(c)) state = BeforeAttr;
        else if (c == '>') { tag->next = i + 1; return true; }
        break;
      case AfterQuoted:
        if (IsSpace(c)) state = BeforeAttr;
        else if (c == '/') state = SelfClosing;
        else if (c == '>') { tag->next = i + 1; return true; }
        else { state = BeforeAttr; --i; }
        break;
      case SelfClosing:
        if (c == '>') { tag->selfClosing = true; tag->next = i + 1; return true; }
        state = BeforeAttr;
        --i;
        break;
    }
  }
  return false;
}

// Where the raw text of an element ends: at its own end tag, or at the end of the input.
size_t RawTextEnd(std::string_view s, size_t i, const std::string& name) {
  for (;;) {
    size_t at = s.find("</", i);
    if (at == std::string_view::npos) return s.size();
    size_t k = at + 2;
    size_t n = 0;
    while (n < name.size() && k + n < s.size() && Lower(s[k + n]) == name[n]) ++n;
    if (n == name.size() && (k + n == s.size() || IsSpace(s[k + n]) || s[k + n] == '/' || s[k + n] == '>'))
      return at;
    i = at + 2;
  }
}

bool IsDoctype(std::string_view s) {
  static constexpr std::string_view kDoctype = "<!doctype";
  if (s.size() < kDoctype.size()) return false;
  for (size_t k = 0; k < kDoctype.size(); ++k)
    if (Lower(s[k]) != kDoctype[k]) return false;
  return true;
}

// Where a comment or another "<!" or "<?" construct that starts at i ends.
size_t CommentEnd(std::string_view s, size_t i) {
  if (s.substr(i, 4) == "<!--") {
    size_t a = s.find("-->", i + 2);
    size_t b = s.find("--!>", i + 2);
    size_t end = std::min(a == std::string_view::npos ? s.size() : a + 3, b == std::string_view::npos ? s.size() : b + 4);
    return std::min(end, s.size());
  }
  size_t gt = s.find('>', i + 1);
  return gt == std::string_view::npos ? s.size() : gt + 1;
}

// The builder's stack of open elements as the scan sees it, with the formatting elements that
// may be re-opened.
class Model {
 public:
  struct Open {
    std::string name;
    uint16_t flags;
    bool scope;  // bounds scopes here (foreign integration points included)
  };

  int Depth() const { return static_cast<int>(stack_.size() + formatting_) + kImplied; }
  bool InForeign() const { return foreign_ > 0; }
  bool InTable() const { return tables_ > 0; }
  const Open* Top() const { return stack_.empty() ? nullptr : &stack_.back(); }
  bool TopIs(const char* name) const { return !stack_.empty() && stack_.back().name == name; }

  void Push(const std::string& name, uint16_t flags) {
    bool scope = (flags & kScope) || (foreign_ > 0 && ForeignScope(name));
    stack_.push_back({name, flags, scope});
    if (flags & kForeign) ++foreign_;
    if (name == "table" || name == "template") ++tables_;
    if (flags & kMarker) afe_.emplace_back();  // an empty name is a marker
    if ((flags & kFormatting) && !(flags & kMarker)) {
      afe_.push_back(name);
      ++formatting_;
    }
  }

  const Open& At(size_t index) const { return stack_[index]; }
  void PopTop() {
    if (!stack_.empty()) PopTo(stack_.size() - 1);
  }

  // Pops down to and including the element at index.
  void PopTo(size_t index) {
    while (stack_.size() > index) {
      const Open& top = stack_.back();
      if (top.flags & kForeign) --foreign_;
      if (top.name == "table" || top.name == "template") --tables_;
      if (top.flags & kMarker) ClearToMarker();
      stack_.pop_back();
    }
  }

  void RemoveAt(size_t index) {
    if (index + 1 == stack_.size()) return PopTo(index);
    const Open& e = stack_[index];
    if (e.flags & kForeign) --foreign_;
    if (e.name == "table" || e.name == "template") --tables_;
    stack_.erase(stack_.begin() + static_cast<std::ptrdiff_t>(index));
  }

  // The nearest open element accepted by match, searching from the current one and giving up
  // at one that stop accepts. -1 when there is none.
  template <class Match, class Stop>
  long Find(Match match, Stop stop) const {
    for (size_t k = stack_.size(); k-- > 0;) {
      if (match(stack_[k])) return static_cast<long>(k);
      if (stop(stack_[k])) return -1;
    }
    return -1;
  }

  // Forgets the last formatting element of that name since the last marker.
  void ForgetFormatting(const std::string& name) {
    for (size_t k = afe_.size(); k-- > 0;) {
      if (afe_[k].empty()) return;
      if (afe_[k] == name) {
        afe_.erase(afe_.begin() + static_cast<std::ptrdiff_t>(k));
        --formatting_;
        return;
      }
    }
  }

  bool FormattingOpen(const std::string& name) const {
    for (size_t k = afe_.size(); k-- > 0;) {
      if (afe_[k].empty()) return false;
      if (afe_[k] == name) return true;
    }
    return false;
  }

 private:
  static constexpr int kImplied = 3;  // html, head or body, which the builder adds itself

  void ClearToMarker() {
    while (!afe_.empty()) {
      bool marker = afe_.back().empty();
      if (!marker) --formatting_;
      afe_.pop_back();
      if (marker) return;
    }
  }

  std::vector<Open> stack_;
  std::vector<std::string> afe_;
  size_t formatting_ = 0;
  int foreign_ = 0;
  int tables_ = 0;
};


// The default scope, the list item scope (lists too) and the button scope (buttons too).
auto ScopeStop(const char* also = nullptr) {
  return [also](const Model::Open& e) { return e.scope || (also && e.name == also); };
}
bool TableScopeStop(const Model::Open& e) { return e.name == "html" || e.name == "table" || e.name == "template"; }

void CloseParagraph(Model& m) {
  long p = m.Find([](const Model::Open& e) { return e.name == "p"; }, ScopeStop("button"));
  if (p >= 0) m.PopTo(static_cast<size_t>(p));
}

// What a start tag closes before it opens; false when the builder ignores the tag.
bool BeforeStart(Model& m, const std::string& name, uint16_t flags) {
  if (name == "html" || name == "head" || name == "body") return false;
  if ((flags & kTablePart) && !m.InTable()) return false;
  if (name == "li" || name == "dd" || name == "dt") {
    auto same = [&name](const Model::Open& e) {
      return name == "li" ? e.name == "li" : (e.name == "dd" || e.name == "dt");
    };
    auto stop = [](const Model::Open& e) {
      return (e.flags & kSpecial) && e.name != "address" && e.name != "div" && e.name != "p";
    };
    long at = m.Find(same, stop);
    if (at >= 0) m.PopTo(static_cast<size_t>(at));
  }
  if (flags & kClosesP) CloseParagraph(m);
  if ((flags & kHeading) && m.Top() && (m.Top()->flags & kHeading)) m.PopTop();
  if (name == "button") {
    long at = m.Find([](const Model::Open& e) { return e.name == "button"; }, ScopeStop());
    if (at >= 0) m.PopTo(static_cast<size_t>(at));
  }
  if ((name == "option" || name == "optgroup") && m.TopIs("option")) m.PopTop();
  if (name == "a" || name == "nobr") {
    if (m.FormattingOpen(name)) {
      m.ForgetFormatting(name);
      long at = m.Find([&name](const Model::Open& e) { return e.name == name; },
                       [](const Model::Open& e) { return (e.flags & kSpecial) != 0; });
      if (at >= 0) m.PopTo(static_cast<size_t>(at));
    }
  }
  if (name == "td" || name == "th") {
    long at = m.Find([](const Model::Open& e) { return e.name == "td" || e.name == "th"; }, TableScopeStop);
    if (at >= 0) m.PopTo(static_cast<size_t>(at));
  }
  if (name == "tr") {
    long at = m.Find([](const Model::Open& e) { return e.name == "tr"; }, TableScopeStop);
    if (at >= 0) m.PopTo(static_cast<size_t>(at));
  }
  if (name == "tbody" || name == "thead" || name == "tfoot" || name == "caption" || name == "colgroup") {
    long table = m.Find([](const Model::Open& e) { return e.name == "table"; },
                        [](const Model::Open& e) { return e.name == "html" || e.name == "template"; });
    if (table >= 0) m.PopTo(static_cast<size_t>(table) + 1);
  }
  if (name == "table") {
    // A table directly in a table (not in one of its cells) closes it.
    long at = m.Find([](const Model::Open& e) { return e.name == "table" || e.name == "td" || e.name == "th" || e.name == "caption"; },
                     [](const Model::Open& e) { return e.name == "html" || e.name == "template"; });
    if (at >= 0 && m.At(static_cast<size_t>(at)).name == "table") m.PopTo(static_cast<size_t>(at));
  }
  return true;
}

// What an end tag closes.
void End(Model& m, const std::string& name, uint16_t flags) {
  if (name == "html" || name == "body" || name == "head" || name == "br") return;
  if (name == "form") {
    long at = m.Find([](const Model::Open& e) { return e.name == "form"; }, ScopeStop());
    if (at >= 0) m.RemoveAt(static_cast<size_t>(at));
    return;
  }
  if (flags & kFormatting) {
    m.ForgetFormatting(name);
    long at = m.Find([&name](const Model::Open& e) { return e.name == name; },
                     [](const Model::Open& e) { return (e.flags & kSpecial) != 0; });
    if (at >= 0) m.PopTo(static_cast<size_t>(at));
    return;
  }
  if (!(flags & kSpecial)) {
    long at = m.Find([&name](const Model::Open& e) { return e.name == name; },
                     [](const Model::Open& e) { return (e.flags & kSpecial) != 0; });
    if (at >= 0) m.PopTo(static_cast<size_t>(at));
    return;
  }
  long at;
  if (flags & kHeading) {
    at = m.Find([](const Model::Open& e) { return (e.flags & kHeading) != 0; }, ScopeStop());
  } else if ((flags & kTablePart) || name == "table") {
    at = m.Find([&name](const Model::Open& e) { return e.name == name; },
                [&name](const Model::Open& e) { return e.name != name && TableScopeStop(e); });
  } else {
    const char* also = name == "li" ? "ul" : (name == "p" ? "button" : nullptr);
    at = m.Find([&name](const Model::Open& e) { return e.name == name; },
                [&name, also](const Model::Open& e) {
                  return e.name != name && (e.scope || (also && e.name == also) || (name == "li" && e.name == "ol"));
                });
  }
  if (at >= 0) m.PopTo(static_cast<size_t>(at));
}

}  // namespace

NestingScan CapNesting(std::string_view s, int maxDepth) {
  NestingScan scan;
  scan.html.reserve(s.size());
  Model m;
  size_t kept = 0;  // s[kept..i) is still to be copied
  size_t i = 0;
  auto drop = [&](size_t from, size_t to) {
    scan.html.append(s.substr(kept, from - kept));
    kept = to;
    ++scan.dropped;
  };
  while (i < s.size()) {
    size_t lt = s.find('<', i);
    if (lt == std::string_view::npos || lt + 1 >= s.size()) break;
    char c = s[lt + 1];
    if (c == '!' || c == '?') {
      i = CommentEnd(s, lt);
      // A doctype only sets the parser's quirks, and the parser leaks doctypes it ignores.
      if (IsDoctype(s.substr(lt))) {
        scan.html.append(s.substr(kept, lt - kept));
        kept = i;
      }
      continue;
    }
    bool end = c == '/';
    if (end && (lt + 2 >= s.size() || !IsAlpha(s[lt + 2]))) {
      i = (lt + 2 < s.size() && s[lt + 2] == '>') ? lt + 3 : CommentEnd(s, lt);
      continue;
    }
    if (!end && !IsAlpha(c)) {
      i = lt + 1;
      continue;
    }
    Tag tag;
    tag.end = end;
    if (!ReadTag(s, lt + (end ? 2 : 1), &tag)) break;  // cut off inside a tag: the tag is dropped anyway
    i = tag.next;
    uint16_t flags = Flags(tag.name);
    if (tag.end) {
      End(m, tag.name, flags);
      continue;
    }
    bool foreign = m.InForeign();
    if ((flags & kVoid) || (foreign && tag.selfClosing)) {
      if (flags & kClosesP) CloseParagraph(m);  // hr
      continue;
    }
    // Rows and cells put directly in a table get the row group and row the builder adds.
    int implied = 0;
    const Model::Open* top = m.Top();
    bool inTable = top && top->name == "table";
    bool inGroup = top && (top->name == "tbody" || top->name == "thead" || top->name == "tfoot");
    if ((tag.name == "td" || tag.name == "th") && (inTable || inGroup)) implied = inTable ? 2 : 1;
    if (tag.name == "tr" && inTable) implied = 1;
    if (m.Depth() + 1 + implied > maxDepth) {
      drop(lt, tag.next);
      continue;
    }
    if (!BeforeStart(m, tag.name, flags)) continue;
    top = m.Top();
    if ((tag.name == "td" || tag.name == "th" || tag.name == "tr") && top && top->name == "table")
      m.Push("tbody", Flags("tbody"));
    top = m.Top();
    if ((tag.name == "td" || tag.name == "th") && top &&
        (top->name == "tbody" || top->name == "thead" || top->name == "tfoot"))
      m.Push("tr", Flags("tr"));
    m.Push(tag.name, flags);
    scan.deepest = std::max(scan.deepest, m.Depth());
    if ((flags & kRawText) && !foreign) {
      if (tag.name == "plaintext") break;  // everything after it is text
      i = RawTextEnd(s, i, tag.name);
    }
  }
  scan.html.append(s.substr(kept));
  return scan;
}

}  // namespace kel::html
