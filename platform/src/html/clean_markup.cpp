// Parses a page and writes it out again within the layout's bounds.
#include "html/clean_markup.h"

#include <gumbo.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "html/css_guard.h"
#include "html/page_source.h"

namespace kel::html {

namespace {

constexpr size_t kMaxAttributeBytes = 4096;
constexpr int kMaxSpan = 64;
constexpr int kMaxLength = 10000;  // sizes written in attributes, in pixels

struct OutputDeleter {
  void operator()(GumboOutput* output) const { gumbo_destroy_output(&kGumboDefaultOptions, output); }
};

bool IsVoid(std::string_view name) {
  static const char* const names[] = {"area", "base", "basefont", "bgsound", "br", "col", "embed", "hr", "img",
                                      "input", "keygen", "link", "meta", "param", "source", "track", "wbr", "frame"};
  return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return name == n; });
}

// Elements the page loses with all they hold: the control runs no scripts and has no frames.
bool IsDropped(GumboTag tag) {
  return tag == GUMBO_TAG_SCRIPT || tag == GUMBO_TAG_TEMPLATE || tag == GUMBO_TAG_IFRAME || tag == GUMBO_TAG_NOEMBED ||
         tag == GUMBO_TAG_NOFRAMES || tag == GUMBO_TAG_FRAMESET || tag == GUMBO_TAG_FRAME || tag == GUMBO_TAG_OBJECT ||
         tag == GUMBO_TAG_EMBED || tag == GUMBO_TAG_APPLET;
}

// The element's name as it is written again, or empty when its tag is left out (its content
// stays): an unknown name that is not plain letters, digits and hyphens.
std::string TagName(const GumboElement& e) {
  // Raw text elements become plain ones, so that their text reads the same when parsed again.
  if (e.tag == GUMBO_TAG_PLAINTEXT || e.tag == GUMBO_TAG_XMP) return "pre";
  if (e.tag != GUMBO_TAG_UNKNOWN) return gumbo_normalized_tagname(e.tag);
  GumboStringPiece piece = e.original_tag;
  if (!piece.data || piece.length < 2) return {};
  gumbo_tag_from_original_text(&piece);
  std::string name;
  for (size_t k = 0; k < piece.length && k < 32; ++k) {
    char c = piece.data[k];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9' && k > 0) || (c == '-' && k > 0))) return {};
    name += c;
  }
  return piece.length > 32 ? std::string() : name;
}

bool PlainAttributeName(std::string_view name) {
  if (name.empty() || name.size() > 64 || name.substr(0, 2) == "on") return false;
  for (size_t k = 0; k < name.size(); ++k) {
    char c = name[k];
    bool ok = (c >= 'a' && c <= 'z') || c == '_' || c == ':' || (k > 0 && ((c >= '0' && c <= '9') || c == '-' || c == '.'));
    if (!ok) return false;
  }
  return true;
}

// A number of pixels or percent kept within bounds ("99999" becomes "10000").
std::string BoundedNumber(std::string_view value, int low, int high) {
  size_t k = 0;
  while (k < value.size() && (value[k] == ' ' || value[k] == '\t')) ++k;
  long n = 0;
  bool digits = false;
  for (; k < value.size() && value[k] >= '0' && value[k] <= '9'; ++k) {
    digits = true;
    n = std::min<long>(n * 10 + (value[k] - '0'), high);
  }
  if (!digits) return std::to_string(low);
  std::string out = std::to_string(std::clamp<long>(n, low, high));
  if (k < value.size() && value[k] == '%') out += '%';
  return out;
}

std::string AttributeValue(std::string_view name, std::string_view value) {
  if (name == "colspan" || name == "rowspan") return BoundedNumber(value, 1, kMaxSpan);
  if (name == "width" || name == "height" || name == "border" || name == "cellpadding" || name == "cellspacing" ||
      name == "hspace" || name == "vspace" || name == "size")
    return BoundedNumber(value, 0, kMaxLength);
  if (name == "style") return EscapeText(GuardDeclarations(value));
  std::string_view kept = value.substr(0, kMaxAttributeBytes);
  while (!kept.empty() && (static_cast<unsigned char>(kept.back()) & 0xC0) == 0x80 && kept.size() < value.size())
    kept.remove_suffix(1);
  return EscapeText(kept);
}

bool IsText(const GumboNode* node) {
  return node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_CDATA || node->type == GUMBO_NODE_WHITESPACE;
}

bool IsTablePart(GumboTag tag) {
  return tag == GUMBO_TAG_TABLE || tag == GUMBO_TAG_TBODY || tag == GUMBO_TAG_THEAD || tag == GUMBO_TAG_TFOOT ||
         tag == GUMBO_TAG_TR || tag == GUMBO_TAG_TD || tag == GUMBO_TAG_TH || tag == GUMBO_TAG_CAPTION ||
         tag == GUMBO_TAG_COL || tag == GUMBO_TAG_COLGROUP;
}

class Writer {
 public:
  Writer(CleanPage* page, const std::vector<std::string>& sheets) : page_(page), sheets_(sheets) {}

  void Write(GumboNode* root) {
    struct Frame {
      GumboNode* node;
      unsigned next;     // the next child to write
      std::string name;  // the end tag to write; empty when the tag was left out
      bool counted;      // it adds to the depth
      bool table;        // a table element, kept or not
    };
    std::vector<Frame> stack;
    int depth = 0;
    int tables = 0;  // tables open, kept or not
    auto enter = [&](GumboNode* node) {
      if (IsText(node)) return Text(node);
      if (node->type != GUMBO_NODE_ELEMENT) return;  // comments and template contents
      const GumboElement& e = node->v.element;
      if (e.tag_namespace != GUMBO_NAMESPACE_HTML || IsDropped(e.tag)) return;
      std::string name = TagName(e);
      bool tooManyTables = IsTablePart(e.tag) && tables >= (e.tag == GUMBO_TAG_TABLE ? kMaxTableNesting : kMaxTableNesting + 1);
      bool keep = !name.empty() && depth < kMaxTreeDepth && page_->elements < kMaxElements && !tooManyTables;
      if (!name.empty() && !keep) page_->cut = true;
      if (keep) {
        // A break that follows a break ends an empty line, which the layout would not give a
        // height: a zero-width space stands on it.
        if (e.tag == GUMBO_TAG_BR && afterBreak_) page_->html += "\u200B";
        afterBreak_ = e.tag == GUMBO_TAG_BR;
        OpenTag(name, e);
        ++depth;
        ++page_->elements;
        page_->depth = std::max(page_->depth, depth);
        if (IsVoid(name)) {
          --depth;
          return;
        }
        if (e.tag == GUMBO_TAG_HEAD) Styles();
        if (e.tag == GUMBO_TAG_STYLE) {
          StyleContent(e);
          --depth;
          return;
        }
        // The parser drops a newline just after these tags: keep one that belongs to the text.
        if ((e.tag == GUMBO_TAG_PRE || e.tag == GUMBO_TAG_TEXTAREA || e.tag == GUMBO_TAG_LISTING) && e.children.length &&
            IsText(static_cast<GumboNode*>(e.children.data[0]))) {
          const char* text = static_cast<GumboNode*>(e.children.data[0])->v.text.text;
          if (text && text[0] == '\n') page_->html += '\n';
        }
      }
      bool table = e.tag == GUMBO_TAG_TABLE;
      tables += table;
      stack.push_back({node, 0, keep ? name : std::string(), keep, table});
    };
    enter(root);
    while (!stack.empty()) {
      Frame& f = stack.back();
      const GumboVector& children = f.node->v.element.children;
      if (f.next < children.length) {
        GumboNode* child = static_cast<GumboNode*>(children.data[f.next++]);
        enter(child);  // may grow the stack: f is not used after this
        continue;
      }
      if (f.counted) {
        page_->html += "</" + f.name + ">";
        afterBreak_ = false;
        --depth;
      }
      tables -= f.table;
      stack.pop_back();
    }
  }

 private:
  void OpenTag(const std::string& name, const GumboElement& e) {
    std::string& out = page_->html;
    out += '<';
    out += name;
    for (unsigned k = 0; k < e.attributes.length; ++k) {
      const auto* a = static_cast<const GumboAttribute*>(e.attributes.data[k]);
      if (a->attr_namespace != GUMBO_ATTR_NAMESPACE_NONE || !a->name || !a->value || !PlainAttributeName(a->name)) continue;
      out += ' ';
      out += a->name;
      out += "=\"";
      out += AttributeValue(a->name, a->value);
      out += '"';
    }
    out += '>';
  }

  void Text(const GumboNode* node) {
    if (!node->v.text.text) return;
    std::string_view text = node->v.text.text;
    if (node->type != GUMBO_NODE_WHITESPACE) afterBreak_ = false;
    if (text.size() > kMaxTextBytes - std::min(textBytes_, kMaxTextBytes)) {
      page_->cut = true;
      std::string kept;
      AppendBounded(&kept, text, kMaxTextBytes - std::min(textBytes_, kMaxTextBytes));
      textBytes_ = kMaxTextBytes;
      page_->html += EscapeText(kept);
      return;
    }
    textBytes_ += text.size();
    page_->html += node->type == GUMBO_NODE_WHITESPACE ? std::string(text) : EscapeText(text);
  }

  // The control's style sheets, ahead of any the page holds.
  void Styles() {
    std::string css;
    for (const std::string& sheet : sheets_) GuardCss(sheet, &css_, &css);
    if (!css.empty()) page_->html += "<style>" + css + "</style>";
  }

  void StyleContent(const GumboElement& e) {
    std::string text;
    for (unsigned k = 0; k < e.children.length; ++k) {
      const auto* child = static_cast<const GumboNode*>(e.children.data[k]);
      if (IsText(child) && child->v.text.text)
        text += child->v.text.text;
    }
    GuardCss(text, &css_, &page_->html);
    page_->html += "</style>";
  }

  CleanPage* page_;
  const std::vector<std::string>& sheets_;
  CssBudget css_;
  size_t textBytes_ = 0;
  bool afterBreak_ = false;  // the last thing written was a break
};

}  // namespace

CleanPage CleanMarkup(std::string_view html, const std::vector<std::string>& sheets) {
  CleanPage page;
  GumboOptions options = kGumboDefaultOptions;
  options.max_errors = 0;  // the parser would otherwise copy its open elements into every error
  std::unique_ptr<GumboOutput, OutputDeleter> output(gumbo_parse_with_options(&options, html.data(), html.size()));
  if (!output || !output->root) return page;
  page.html.reserve(html.size() + 64);
  Writer(&page, sheets).Write(output->root);
  return page;
}

}  // namespace kel::html
