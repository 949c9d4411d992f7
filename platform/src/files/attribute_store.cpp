/*
 * Keeps the file attributes that the phone remembers, in a text file with one hex value and phone
 * path a line. entries_ is ordered by folded path, so a folder's contents form one range that
 * Move, Forget and AnyAtOrBelow can treat together. Get reads a second table, byPath_, which Index
 * rebuilds from entries_. A change to entries_ must therefore end in Index, either directly as in
 * Load or through Save, which also rewrites the file.
 */
#include "files/attribute_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <limits>
#include <vector>

#include "core/device_core.h"
#include "files/file_system.h"
#include "files/host_io.h"

namespace kel {

namespace {

constexpr char kHeader[] = "# attributes the phone keeps: hex value, phone path\n";
// The longest line a valid file holds: eight hex digits, a space and a path of MAX_PATH code
// units of up to three UTF-8 bytes each.
constexpr size_t kMaxLine = 8 + 1 + 3 * MAX_PATH;

// Parses "XXXXXXXX path"; false for anything else.
bool ParseLine(const std::string& line, DWORD* attributes, std::u16string* path, const char** reason) {
  size_t space = line.find(' ');
  // At most eight digits may precede the space, so the value fits in 32 bits.
  if (space == 0 || space == std::string::npos || space > 8) {
    *reason = "no hex value";
    return false;
  }
  DWORD value = 0;
  for (size_t i = 0; i < space; ++i) {
    char c = line[i];
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) {
      *reason = "bad hex value";
      return false;
    }
    // Each digit shifts the earlier ones up by four bits: "1F" gives 1, then 16 + 15 = 31.
    value = value << 4 | static_cast<DWORD>(digit);
  }
  std::string text = line.substr(space + 1);
  std::u16string wide = ToUtf16(text);
  // Text that does not survive the way to UTF-16 and back was not valid UTF-8. A path of one
  // character is the root, which is refused too.
  if (ToUtf8(wide) != text || !FileSystem::Normalize(wide, path) || path->size() == 1) {
    *reason = "bad phone path";
    return false;
  }
  *attributes = value & AttributeStore::kKept;
  return true;
}

}  // namespace

AttributeStore::AttributeStore(Device& device, std::filesystem::path file) : device_(device), file_(std::move(file)) {}

void AttributeStore::Load() {
  entries_.clear();
  byPath_.clear();
  std::error_code ec;
  std::filesystem::remove(file_.string() + ".tmp", ec);  // what a save cut short left
  std::ifstream in(file_, std::ios::binary);
  if (!in) return;
  // getline stores one character less than the buffer's size, here kMaxLine + 1, so a line that is
  // too long by a single byte is still recognised.
  std::vector<char> buffer(kMaxLine + 2);
  for (int number = 1;; ++number) {
    in.getline(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    if (in.bad() || (in.eof() && in.gcount() == 0)) break;
    bool cut = in.fail() && !in.eof();  // the buffer filled up before the line ended
    bool delimited = !in.fail() && !in.eof();
    // gcount includes the line break, which is not stored. A last line without a break has nothing
    // to take off.
    std::string line(buffer.data(), static_cast<size_t>(in.gcount()) - (delimited ? 1 : 0));
    const char* reason = nullptr;
    if (cut) {
      // The failed state must be cleared before the rest of the line can be skipped. Skipping it
      // keeps the line numbers right and the tail from being read as a line.
      in.clear();
      in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    if (line.size() > kMaxLine) reason = "line too long";
    DWORD attributes = 0;
    std::u16string path;
    if (!reason && (line.empty() || line[0] == '#')) continue;
    if (!reason && ParseLine(line, &attributes, &path, &reason)) {
      // A later line for the same path, whatever its case, replaces an earlier one.
      if (attributes) entries_[FoldCase(path)] = Entry{path, attributes};
      continue;
    }
    // A damaged line is reported and dropped, and the lines after it are still read.
    std::fprintf(stderr, "kelvane: attribute file damaged at line %d: %s\n", number, reason);
    device_.Journal("attributes-damaged " + std::to_string(number) + " " + reason);
  }
  Index();
}

DWORD AttributeStore::Get(std::u16string_view path) const {
  // Folded on the stack: the phone asks for the attributes of every file it looks at.
  char16_t buffer[MAX_PATH];
  std::u16string longer;
  std::u16string_view folded;
  if (path.size() <= MAX_PATH) {
    FoldCase(path, buffer);
    folded = std::u16string_view(buffer, path.size());
  } else {
    // folded is just a view, so longer must hold the text until the lookup is done.
    folded = longer = FoldCase(path);
  }
  auto it = byPath_.find(folded);
  return it == byPath_.end() ? 0 : it->second;
}

// Zero removes the entry. The file is rewritten only if the value or the spelling of the path
// changes.
void AttributeStore::Set(std::u16string_view path, DWORD attributes) {
  attributes &= kKept;
  std::u16string folded = FoldCase(path);
  auto it = entries_.find(folded);
  if (attributes == 0) {
    if (it == entries_.end()) return;
    entries_.erase(it);
  } else {
    if (it != entries_.end() && it->second.attributes == attributes && it->second.path == path) return;
    entries_[folded] = Entry{std::u16string(path), attributes};
  }
  Save();
}

// The range leaves out the folder itself, so callers deal with that entry separately. For "\A" it
// holds "\A\B" but not "\AB". The root already ends in a backslash and gets no second one.
std::pair<AttributeStore::Map::iterator, AttributeStore::Map::iterator> AttributeStore::Below(
    const std::u16string& folded) {
  // The keys below "\A" are those from "\A\" up to "\A]": ']' follows '\' in code order.
  std::u16string first = folded.size() == 1 ? folded : folded + u'\\';
  std::u16string last = first;
  last.back() = u']';
  return {entries_.lower_bound(first), entries_.lower_bound(last)};
}

std::pair<AttributeStore::Map::const_iterator, AttributeStore::Map::const_iterator> AttributeStore::Below(
    const std::u16string& folded) const {
  // The cast is harmless to entries_, as the other form only looks up positions.
  auto range = const_cast<AttributeStore*>(this)->Below(folded);
  return {range.first, range.second};
}

void AttributeStore::Move(std::u16string_view from, std::u16string_view to) {
  std::u16string source = FoldCase(from);
  std::u16string target = FoldCase(to);
  // Moved entries are collected first and inserted last, so clearing the source and target ranges
  // cannot remove them.
  std::vector<Entry> moved;
  if (auto it = entries_.find(source); it != entries_.end()) {
    moved.push_back(Entry{std::u16string(to), it->second.attributes});
    entries_.erase(it);
  }
  auto [first, last] = Below(source);
  for (auto it = first; it != last; ++it)
    moved.push_back(Entry{std::u16string(to) + it->second.path.substr(from.size()), it->second.attributes});
  entries_.erase(first, last);
  // What the target held before (left by a host that removed files behind the phone's back)
  // does not belong to what arrives.
  if (source != target) {
    entries_.erase(target);
    auto [stale, staleEnd] = Below(target);
    entries_.erase(stale, staleEnd);
  }
  for (Entry& e : moved) entries_[FoldCase(e.path)] = std::move(e);
  Save();
}

void AttributeStore::Forget(std::u16string_view path) {
  std::u16string folded = FoldCase(path);
  size_t before = entries_.size();
  entries_.erase(folded);
  auto [first, last] = Below(folded);
  entries_.erase(first, last);
  // The file is left alone when nothing was removed.
  if (entries_.size() != before) Save();
}

// One matching bit on the path itself or on anything below it is enough.
bool AttributeStore::AnyAtOrBelow(std::u16string_view path, DWORD bits) const {
  std::u16string folded = FoldCase(path);
  if (auto it = entries_.find(folded); it != entries_.end() && (it->second.attributes & bits)) return true;
  auto [first, last] = Below(folded);
  for (auto it = first; it != last; ++it)
    if (it->second.attributes & bits) return true;
  return false;
}

void AttributeStore::Index() {
  byPath_.clear();
  for (const auto& [folded, e] : entries_) byPath_.emplace(folded, e.attributes);
}

void AttributeStore::Save() {
  // The index is rebuilt before writing, so Get gives the new values even if the file cannot be
  // written.
  Index();
  std::string text = kHeader;
  char value[16];
  for (const auto& [folded, e] : entries_) {
    // Eight padded digits and a space are what ParseLine accepts; with the terminator they take 10
    // of the 16 bytes.
    std::snprintf(value, sizeof value, "%08X ", static_cast<unsigned>(e.attributes));
    text += value;
    text += ToUtf8(e.path);
    text += '\n';
  }
  // A failed write is journalled and not returned to the caller. The entries stay in memory, and
  // the next change tries to write them again.
  if (!WriteFileAtomically(file_, text)) {
    std::fprintf(stderr, "kelvane: the attribute file could not be written\n");
    device_.Journal("attributes-unsaved " + file_.string());
  }
}

}  // namespace kel
