// Dialog templates built in memory, in the phone's classic layout, for the dialog tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <windows.h>

namespace kel::test {

class TemplateBytes {
 public:
  TemplateBytes(DWORD style, const std::u16string& caption, short x, short y, short cx, short cy) {
    Dword(style);
    Dword(0);
    Word(0);  // the count, kept up to date
    for (short v : {x, y, cx, cy}) Word(static_cast<uint16_t>(v));
    Word(0);  // no menu
    Word(0);  // the phone's class
    Text(caption);
  }
  // A control whose class is a name, or (the other form) a predefined ordinal such as 0x0082.
  void Control(const std::u16string& cls, WORD id, const std::u16string& text, DWORD style, short x, short y, short cx,
               short cy) {
    Item(id, style, x, y, cx, cy);
    Text(cls);
    Finish(text);
  }
  void Control(WORD ordinal, WORD id, const std::u16string& text, DWORD style, short x, short y, short cx, short cy) {
    Item(id, style, x, y, cx, cy);
    Word(0xFFFF);
    Word(ordinal);
    Finish(text);
  }
  void SetCount(WORD count) {
    bytes_[8] = static_cast<uint8_t>(count);
    bytes_[9] = static_cast<uint8_t>(count >> 8);
  }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  // The template as DialogBoxIndirectParamW takes it: followed by zeros, as memory after a
  // template would be, so that a template that claims more than it holds is read safely.
  LPCDLGTEMPLATEW Get() {
    padded_ = bytes_;
    padded_.resize(bytes_.size() + 65536, 0);
    return reinterpret_cast<LPCDLGTEMPLATEW>(padded_.data());
  }

 private:
  void Word(uint16_t v) {
    bytes_.push_back(static_cast<uint8_t>(v));
    bytes_.push_back(static_cast<uint8_t>(v >> 8));
  }
  void Dword(uint32_t v) {
    Word(static_cast<uint16_t>(v));
    Word(static_cast<uint16_t>(v >> 16));
  }
  void Text(const std::u16string& s) {
    for (char16_t c : s) Word(c);
    Word(0);
  }
  void Item(WORD id, DWORD style, short x, short y, short cx, short cy) {
    while (bytes_.size() % 4) bytes_.push_back(0);
    Dword(style);
    Dword(0);
    for (short v : {x, y, cx, cy}) Word(static_cast<uint16_t>(v));
    Word(id);
    SetCount(static_cast<WORD>(++count_));
  }
  void Finish(const std::u16string& text) {
    Text(text);
    Word(0);  // no creation data
  }

  std::vector<uint8_t> bytes_;
  std::vector<uint8_t> padded_;
  int count_ = 0;
};

}  // namespace kel::test
