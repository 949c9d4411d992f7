#include "controls/multitap.h"

#include <plat/text.h>
#include <plat/user.h>

namespace kel {

namespace {

// What each digit key steps through.
const char16_t* const kLetters[10] = {u" 0",   u".,?!1", u"abc2",  u"def3", u"ghi4",
                                      u"jkl5", u"mno6",  u"pqrs7", u"tuv8", u"wxyz9"};

}  // namespace

bool MultiTap::IsKey(UINT key) { return (key >= '0' && key <= '9') || key == VK_TSTAR || key == VK_TPOUND; }

bool MultiTap::Press(UINT key, uint32_t now, Step* step) {
  if (key == VK_TSTAR || key == VK_TPOUND) {
    Commit();
    if (key == VK_TPOUND)
      digits_ = !digits_;
    else if (digits_)
      digits_ = false;
    else
      letters_ = letters_ == Mode::Small ? Mode::NextCapital : letters_ == Mode::NextCapital ? Mode::Capitals : Mode::Small;
    return false;
  }
  if (key < '0' || key > '9') return false;
  if (digits_) {
    Commit();
    *step = Step{false, static_cast<WCHAR>(key)};
    return true;
  }
  const char16_t* letters = kLetters[key - '0'];
  const size_t count = wcslen(letters);
  if (pending_ && key == key_ && now - at_ < kTimeout) {
    index_ = (index_ + 1) % count;
    step->replace = true;
  } else {
    key_ = key;
    index_ = 0;
    pending_ = true;
    capital_ = letters_ != Mode::Small;
    if (letters_ == Mode::NextCapital) letters_ = Mode::Small;
    step->replace = false;
  }
  at_ = now;
  step->ch = capital_ ? KelToUpper(letters[index_]) : letters[index_];
  return true;
}

}  // namespace kel
