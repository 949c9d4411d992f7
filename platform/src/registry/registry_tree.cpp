#include "registry/registry_tree.h"

#include <algorithm>

#include "core/device_core.h"

namespace kel {

namespace {

// Gives the first item whose folded name is not below the one sought, which is also where a new
// name belongs. With B and D stored, C gives D, so a lookup must still compare for equality.
template <class Items, class Folded>
auto LowerBound(Items& items, std::u16string_view folded, Folded key) {
  return std::lower_bound(items.begin(), items.end(), folded,
                          [key](const auto& item, std::u16string_view f) { return key(item) < f; });
}

const std::u16string& KeyFolded(const std::shared_ptr<RegKey>& k) { return k->folded; }
const std::u16string& ValueFolded(const RegValue& v) { return v.folded; }

// Works down the whole subtree before clearing the lists that own it. The parent pointer is
// cleared because a key held by a handle may outlive its parent.
void MarkDeleted(RegKey& key) {
  key.deleted = true;
  key.parent = nullptr;
  for (auto& sub : key.subkeys) MarkDeleted(*sub);
  key.subkeys.clear();
  key.values.clear();
}

}  // namespace

RegKey* RegKey::FindSubkey(std::u16string_view f) const {
  auto it = LowerBound(subkeys, f, KeyFolded);
  return it != subkeys.end() && (*it)->folded == f ? it->get() : nullptr;
}

RegKey& RegKey::AddSubkey(std::u16string subName) {
  // The key must be owned by a shared_ptr, as OpenHandle calls shared_from_this on it.
  auto key = std::make_shared<RegKey>();
  key->folded = FoldCase(subName);
  key->name = std::move(subName);
  key->parent = this;
  key->depth = depth + 1;
  auto it = LowerBound(subkeys, key->folded, KeyFolded);
  return **subkeys.insert(it, std::move(key));
}

bool RegKey::RemoveSubkey(std::u16string_view f) {
  auto it = LowerBound(subkeys, f, KeyFolded);
  if (it == subkeys.end() || (*it)->folded != f) return false;
  // Open handles keep the removed keys alive; marking them lets those handles fail cleanly.
  MarkDeleted(**it);
  // Marking has to come first, since this erase destroys the key when nothing else holds it.
  subkeys.erase(it);
  return true;
}

const RegValue* RegKey::FindValue(std::u16string_view f) const {
  auto it = LowerBound(values, f, ValueFolded);
  return it != values.end() && it->folded == f ? &*it : nullptr;
}

bool RegKey::SetValue(std::u16string_view valueName, DWORD type, std::vector<BYTE> data) {
  std::u16string f = FoldCase(valueName);
  auto it = LowerBound(values, f, ValueFolded);
  if (it == values.end() || it->folded != f) {
    values.insert(it, RegValue{std::u16string(valueName), std::move(f), type, std::move(data)});
    return true;
  }
  // A value keeps the case it was first written with, so the same type and data change nothing.
  if (it->type == type && it->data == data) return false;
  it->type = type;
  it->data = std::move(data);
  return true;
}

bool RegKey::RemoveValue(std::u16string_view f) {
  auto it = LowerBound(values, f, ValueFolded);
  if (it == values.end() || it->folded != f) return false;
  values.erase(it);
  return true;
}

RegRoots::RegRoots() {
  for (size_t i = 0; i < keys.size(); ++i) {
    keys[i] = std::make_shared<RegKey>();
    for (const char* c = kNames[i]; *c; ++c) keys[i]->name.push_back(static_cast<char16_t>(*c));
    // The root names are upper-case ASCII already and serve as their own folded form.
    keys[i]->folded = keys[i]->name;
  }
}

bool SplitKeyPath(std::u16string_view path, std::vector<std::u16string_view>* parts) {
  parts->clear();
  size_t start = 0;
  // An end at path.size() sets start one past it, which ends the loop. "\A\\B\" gives A and B, and
  // an empty path gives no parts and succeeds.
  while (start <= path.size()) {
    size_t end = path.find(u'\\', start);
    if (end == std::u16string_view::npos) end = path.size();
    if (end > start) {
      if (end - start > kMaxKeyNameLength || parts->size() == kMaxKeyDepth) return false;
      // The parts are views into path and last only as long as its text.
      parts->push_back(path.substr(start, end - start));
    }
    start = end + 1;
  }
  return true;
}

}  // namespace kel
