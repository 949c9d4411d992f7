// The rules of phone paths: what a path may hold and its canonical form.
#include <vector>

#include "files/file_system.h"

namespace kel {

namespace {

bool Forbidden(char16_t c, bool wildcards) {
  if (c < 0x20) return true;  // control characters, NUL included
  switch (c) {
    case u'/':
    case u':':  // drive letters and streams
    case u'"':
    case u'<':
    case u'>':
    case u'|':
      return true;
    case u'*':
    case u'?':
      return !wildcards;
    default:
      return false;
  }
}

// A part that can name an entry: no forbidden character, surrogates only in pairs (the host
// spells names in UTF-8), and not made of dots alone ("..", "...").
bool ValidPart(std::u16string_view part, bool wildcards) {
  bool onlyDots = true;
  for (size_t i = 0; i < part.size(); ++i) {
    char16_t c = part[i];
    if (Forbidden(c, wildcards)) return false;
    if (c != u'.') onlyDots = false;
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= part.size() || part[i + 1] < 0xDC00 || part[i + 1] > 0xDFFF) return false;
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return false;
    }
  }
  return !onlyDots;
}

// The parts of a path without empty and "." parts; false when the path is not a phone path.
bool SplitPath(std::u16string_view path, bool patternLast, std::vector<std::u16string_view>* parts) {
  if (path.size() >= MAX_PATH) return false;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(u'\\', start);
    if (end == std::u16string_view::npos) end = path.size();
    std::u16string_view part = path.substr(start, end - start);
    if (!part.empty() && part != u".") parts->push_back(part);
    start = end + 1;
  }
  for (size_t i = 0; i < parts->size(); ++i)
    if (!ValidPart((*parts)[i], patternLast && i + 1 == parts->size())) return false;
  return true;
}

std::u16string Join(const std::vector<std::u16string_view>& parts, size_t count) {
  if (count == 0) return u"\\";
  std::u16string path;
  for (size_t i = 0; i < count; ++i) {
    path += u'\\';
    path += parts[i];
  }
  return path;
}

// A path already in its canonical form, as most paths the phone's programs pass are: then it
// is its own canonical form, without splitting and joining it.
bool Canonical(std::u16string_view path) {
  if (path.empty() || path[0] != u'\\' || path.size() >= MAX_PATH) return false;
  if (path.size() == 1) return true;
  for (size_t start = 1;;) {
    size_t end = path.find(u'\\', start);
    if (end == std::u16string_view::npos) end = path.size();
    std::u16string_view part = path.substr(start, end - start);
    if (part.empty() || part == u"." || !ValidPart(part, false)) return false;
    if (end == path.size()) return true;
    start = end + 1;
  }
}

}  // namespace

bool FileSystem::ValidName(std::u16string_view name) { return ValidPart(name, false); }

bool FileSystem::Normalize(std::u16string_view path, std::u16string* canonical) {
  if (Canonical(path)) {
    canonical->assign(path);
    return true;
  }
  std::vector<std::u16string_view> parts;
  if (!SplitPath(path, false, &parts)) return false;
  std::u16string joined = Join(parts, parts.size());
  if (joined.size() >= MAX_PATH) return false;
  *canonical = std::move(joined);
  return true;
}

bool FileSystem::NormalizePattern(std::u16string_view path, std::u16string* folder, std::u16string* pattern) {
  std::vector<std::u16string_view> parts;
  if (!SplitPath(path, true, &parts) || Join(parts, parts.size()).size() >= MAX_PATH) return false;
  *folder = Join(parts, parts.empty() ? 0 : parts.size() - 1);
  *pattern = parts.empty() ? std::u16string() : std::u16string(parts.back());
  return true;
}

}  // namespace kel
