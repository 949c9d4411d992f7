/*
 * Holds a translation against the English texts, line by line, and collects what differs.
 * CheckLang turns away a file that is too large or fails the UTF-16 check, cuts the text at the
 * first zero unit and gives it to ReadLangLines, which calls CheckLine for its lines. LangCheck
 * carries the problem list through that callback, and ReportProblems prints the list and sets the
 * exit status.
 */
#include "lang_check.h"

#include <string>
#include <vector>

#include <kel/device.h>
#include <windows.h>

#include "appearance/lang_table.h"

#include "author_files.h"

namespace kel::sim {

namespace {

// 194 texts of at most 149 characters are some 60 KB; a file this large is something else.
constexpr size_t kMaxLangBytes = 4u << 20;

// The "%" conversions of a text in order, each as written ("%s", "%02i", "%%").
std::vector<std::u16string> Conversions(std::u16string_view text) {
  // A space counts as a flag, as in printf: "50% sure" yields "% s". A "%" that ends the text
  // yields "%" alone.
  std::vector<std::u16string> found;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'%') continue;
    size_t end = i + 1;
    if (end < text.size() && text[end] == u'%') {
      found.emplace_back(u"%%");
      // Steps over the second sign, so that "%%d" is read as "%%" and a plain "d", not as "%d".
      i = end;
      continue;
    }
    while (end < text.size() && std::u16string_view(u"-+ #0123456789.lh").find(text[end]) != std::u16string_view::npos) ++end;
    if (end < text.size()) ++end;  // the conversion's letter
    found.emplace_back(text.substr(i, end - i));
    i = end - 1;
  }
  return found;
}

// "&" markers: an "&" that is not half of "&&" (which stands for the sign itself).
int Markers(std::u16string_view text) {
  // In "&&&File" the first two signs are a pair and the third is a marker, so the count is 1.
  int count = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (i + 1 < text.size() && text[i + 1] == u'&') ++i;
    else ++count;
  }
  return count;
}

std::string Listed(const std::vector<std::u16string>& conversions) {
  if (conversions.empty()) return "none";
  std::string s;
  for (const std::u16string& c : conversions) s += (s.empty() ? "" : " ") + ToUtf8(c);
  return s;
}

std::string MarkersText(int n) {
  return n == 0 ? "none" : std::to_string(n) + (n == 1 ? " \"&\" marker" : " \"&\" markers");
}

struct LangCheck {
  std::vector<Problem>* problems;
  bool anyLine = false;
};

// A line holding a single space stands for an empty one, both for the character set and for a
// text.
BOOL CheckLine(void* context, const LangLine* line) {
  auto* check = static_cast<LangCheck*>(context);
  check->anyLine = true;
  const std::u16string_view text = line->text;
  auto add = [&](std::string message) { check->problems->push_back({line->line, std::move(message)}); };
  if (line->id == LANG_LINE_CHARSET) {
    // A byte-order mark in front is told of on its own.
    const WCHAR* tag = line->text[0] == 0xFEFF ? line->text + 1 : line->text;
    if (text != u" " && FindLangCharset(tag) < 0)
      add("the first line \"" + ToUtf8(text) +
          "\" is no character-set tag such as <CHARSET:DEFAULT> (leave it empty for none); the program never shows it");
    return TRUE;
  }
  // Guards the index into g_langDefaults below. The message covers the later lines too, so one is
  // enough.
  if (line->id >= LANG_TEXT_COUNT) {
    add("a line beyond the last text (id " + std::to_string(LANG_TEXT_COUNT - 1) + "), which the program ignores, as every line after it");
    return FALSE;
  }
  const std::u16string_view english = g_langDefaults[line->id];
  const std::string which = "text " + std::to_string(line->id) + " (\"" + ToUtf8(english) + "\")";
  if (text == u" " && english != u" ") add(which + " is empty");
  if (line->cut)
    add(which + " is longer than " + std::to_string(LANG_TEXT_MAX) + " characters; the program keeps the first " +
        std::to_string(LANG_TEXT_MAX));
  // Number, order and spelling must all agree, because printf-style arguments are taken by
  // position: "%s %d" against "%d %s" is reported, and so is "%2i" against "%02i".
  const std::vector<std::u16string> mine = Conversions(text), theirs = Conversions(english);
  if (mine != theirs) add(which + " has the conversions " + Listed(mine) + " where the English text has " + Listed(theirs));
  const int marks = Markers(text), englishMarks = Markers(english);
  if (marks != englishMarks) add(which + " has " + MarkersText(marks) + " where the English text has " + MarkersText(englishMarks));
  return TRUE;
}

}  // namespace

int CheckLang(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
  const std::optional<std::string> bytes = ReadAuthorFile(file, kMaxLangBytes);
  if (!bytes) {
    err << file.string() << ": cannot be read\n";
    return kCheckUnreadable;
  }
  std::vector<Problem> problems;
  // ReadAuthorFile gets the same limit, so a result longer than it marks a file that is too large.
  if (bytes->size() > kMaxLangBytes) {
    problems.push_back({1, "the file is larger than " + std::to_string(kMaxLangBytes >> 20) + " MB, far more than a language file holds"});
    return ReportProblems(std::move(problems), out);
  }
  if (!CheckUtf16(*bytes, true, &problems)) return ReportProblems(std::move(problems), out);
  std::u16string text = Utf16Units(*bytes);
  // ReadLangLines gets a zero-terminated string and could not see past this unit. The line number
  // is taken before the cut.
  const size_t zero = text.find(u'\0');
  if (zero != std::u16string::npos) {
    problems.push_back({LineAt(text, zero), "a zero code unit, after which the program reads nothing"});
    text.resize(zero);
  }
  LangCheck check{&problems};
  ReadLangLines(text.c_str(), CheckLine, &check);
  if (!check.anyLine) problems.push_back({1, "the file holds no character-set line and no text"});
  return ReportProblems(std::move(problems), out);
}

}  // namespace kel::sim
