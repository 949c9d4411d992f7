// The style sheet filter: a reader of rules that keeps only what the layout matches quickly.
#include "html/css_guard.h"

#include <vector>

#include "html/page_source.h"

namespace kel::html {

namespace {

constexpr size_t kMaxSelectorBytes = 256;
constexpr size_t kMaxBlockBytes = 8192;
constexpr int kMaxBrackets = 8;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

class Reader {
 public:
  explicit Reader(std::string_view s) : s_(s) {}

  bool AtEnd() const { return i_ >= s_.size(); }
  char Peek() const { return s_[i_]; }
  void Skip() { ++i_; }

  void SkipSpace() {
    while (!AtEnd()) {
      if (IsSpace(Peek())) {
        ++i_;
      } else if (s_.substr(i_, 2) == "/*") {
        size_t end = s_.find("*/", i_ + 2);
        i_ = end == std::string_view::npos ? s_.size() : end + 2;
      } else {
        return;
      }
    }
  }

  // Reads up to one of the stop characters outside strings and brackets; comments become a blank.
  // The stop character is left unread; 0 at the end of the input. deep is set when brackets nest
  // beyond kMaxBrackets.
  char ReadUntil(std::string_view stops, std::string* text, bool* deep) {
    int depth = 0;
    while (!AtEnd()) {
      char c = Peek();
      if (depth == 0 && stops.find(c) != std::string_view::npos) return c;
      if (s_.substr(i_, 2) == "/*") {
        SkipSpace();
        *text += ' ';
        continue;
      }
      if (c == '"' || c == '\'') {
        ReadString(text);
        continue;
      }
      if (c == '(' || c == '[') {
        if (++depth > kMaxBrackets) *deep = true;
      } else if ((c == ')' || c == ']') && depth > 0) {
        --depth;
      } else if (c == '{' || c == '}') {
        if (stops.find(c) == std::string_view::npos) *deep = true;  // a block where none belongs
      }
      *text += c;
      ++i_;
    }
    return 0;
  }

  // Skips a block whose '{' is next, with every block inside it.
  void SkipBlock() {
    int depth = 0;
    while (!AtEnd()) {
      char c = Peek();
      if (c == '"' || c == '\'') {
        std::string ignored;
        ReadString(&ignored);
        continue;
      }
      ++i_;
      if (c == '{') ++depth;
      if (c == '}' && --depth <= 0) return;
    }
  }

 private:
  void ReadString(std::string* text) {
    char quote = Peek();
    *text += quote;
    ++i_;
    while (!AtEnd()) {
      char c = Peek();
      ++i_;
      if (c == '\\' && !AtEnd()) {
        *text += c;
        *text += Peek();
        ++i_;
        continue;
      }
      *text += c;
      if (c == quote || c == '\n') return;
    }
  }

  std::string_view s_;
  size_t i_ = 0;
};

// The combinators of a selector, or -1 when it holds what the filter refuses.
int Combinators(std::string_view sel) {
  int combinators = 0;
  int brackets = 0;
  bool compound = false, space = false;
  for (size_t k = 0; k < sel.size(); ++k) {
    char c = sel[k];
    if (c == '<' || c == '{' || c == '}' || c == ';') return -1;
    if (c == '(') {  // only simple arguments such as nth-child(2n+1) or lang(en)
      size_t close = sel.find(')', k);
      if (close == std::string_view::npos) return -1;
      for (char a : sel.substr(k + 1, close - k - 1))
        if (!(IsSpace(a) || a == '+' || a == '-' || (a >= '0' && a <= '9') || (a >= 'a' && a <= 'z') || (a >= 'A' && a <= 'Z')))
          return -1;
      k = close;
      compound = true;
      continue;
    }
    if (c == '[') ++brackets;
    if (c == ']' && brackets > 0) --brackets;
    if (brackets > 0) {
      compound = true;
      continue;
    }
    if (c == '>' || c == '+' || c == '~') {
      ++combinators;
      compound = space = false;
    } else if (IsSpace(c)) {
      space = compound;
    } else {
      if (space) ++combinators;
      space = false;
      compound = true;
    }
  }
  return combinators;
}

// The selectors of a rule that the filter keeps, joined with commas.
std::string KeepSelectors(std::string_view prelude, CssBudget* budget) {
  std::string kept;
  size_t start = 0;
  int brackets = 0;
  char quote = 0;
  for (size_t k = 0; k <= prelude.size(); ++k) {
    char c = k < prelude.size() ? prelude[k] : ',';
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') quote = c;
    else if (c == '(' || c == '[') ++brackets;
    else if ((c == ')' || c == ']') && brackets > 0) --brackets;
    if (c != ',' || brackets > 0) continue;
    std::string_view sel = Trim(prelude.substr(start, k - start));
    start = k + 1;
    if (sel.empty() || sel.size() > kMaxSelectorBytes || budget->selectors >= kMaxSelectors) continue;
    int combinators = Combinators(sel);
    if (combinators < 0 || combinators > kMaxCombinators) continue;
    if (!kept.empty()) kept += ',';
    kept += sel;
    ++budget->selectors;
  }
  return kept;
}

std::string Lower(std::string_view text) {
  std::string out(Trim(text));
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

// Whether a declaration is kept. The layout lays out a float, an inline block, a table part or
// a positioned box twice (once to measure it), so such boxes nested in one another cost twice
// as much at each level; pages get them only from their tags, whose nesting the cleaning bounds.
bool KeepDeclaration(std::string_view declaration) {
  size_t colon = declaration.find(':');
  if (colon == std::string_view::npos) return false;
  std::string name = Lower(declaration.substr(0, colon));
  std::string value = Lower(declaration.substr(colon + 1));
  if (size_t bang = value.find('!'); bang != std::string::npos) value = Lower(value.substr(0, bang));
  if (name == "float") return value == "none";
  if (name == "position") return value == "static" || value == "relative";
  if (name == "display") return value == "none" || value == "block" || value == "inline" || value == "list-item";
  return true;
}

// The declarations of a block that are kept, with no '<' (so the text never ends the element
// that holds it).
std::string KeepDeclarations(std::string_view block) {
  std::string out;
  size_t start = 0;
  int brackets = 0;
  char quote = 0;
  for (size_t k = 0; k <= block.size(); ++k) {
    char c = k < block.size() ? block[k] : ';';
    if (quote) {
      if (c == '\\') ++k;
      else if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') quote = c;
    else if (c == '(') ++brackets;
    else if (c == ')' && brackets > 0) --brackets;
    if (c != ';' || brackets > 0) continue;
    std::string_view declaration = Trim(block.substr(start, k - start));
    start = k + 1;
    if (declaration.empty() || !KeepDeclaration(declaration)) continue;
    for (char d : declaration) {
      if (d == '<') out += "\\3c ";
      else out += d;
    }
    out += ';';
  }
  return out;
}

void Rules(Reader& r, CssBudget* budget, std::string* out, bool inMedia) {
  for (;;) {
    r.SkipSpace();
    if (r.AtEnd()) return;
    if (r.Peek() == '}') {
      r.Skip();
      if (inMedia) return;
      continue;
    }
    std::string prelude;
    bool deep = false;
    char stop = r.ReadUntil("{};", &prelude, &deep);
    if (stop == 0) return;
    if (stop != '{') {  // a statement such as @import, or a stray '}' (read again above)
      if (stop == ';') r.Skip();
      continue;
    }
    std::string_view head = Trim(prelude);
    if (!head.empty() && head.front() == '@') {
      if (!inMedia && !deep && head.substr(0, 6) == "@media" && head.find('<') == std::string_view::npos) {
        r.Skip();
        std::string inner;
        Rules(r, budget, &inner, true);
        if (!inner.empty() && budget->bytes + head.size() + inner.size() + 2 <= kMaxStyleBytes) {
          *out += head;
          *out += '{' + inner + '}';
          budget->bytes += head.size() + inner.size() + 2;
        }
      } else {
        r.SkipBlock();
      }
      continue;
    }
    r.Skip();
    std::string block;
    bool blockDeep = false;
    char end = r.ReadUntil("}", &block, &blockDeep);
    if (end == '}') r.Skip();
    if (deep || blockDeep || block.size() > kMaxBlockBytes) continue;
    std::string selectors = KeepSelectors(head, budget);
    if (selectors.empty()) continue;
    std::string rule = selectors + '{' + KeepDeclarations(block) + '}';
    if (budget->bytes + rule.size() > kMaxStyleBytes) return;
    *out += rule;
    budget->bytes += rule.size();
  }
}

}  // namespace

void GuardCss(std::string_view css, CssBudget* budget, std::string* out) {
  Reader r(css.substr(0, kMaxStyleBytes));
  Rules(r, budget, out, false);
}

std::string GuardDeclarations(std::string_view declarations) {
  if (declarations.size() > kMaxBlockBytes / 4) return {};
  Reader r(declarations);
  std::string text;
  bool deep = false;
  r.ReadUntil("{}", &text, &deep);
  if (deep || !r.AtEnd()) return {};
  return KeepDeclarations(text);
}

}  // namespace kel::html
