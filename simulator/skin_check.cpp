/*
 * Checks a skin file on a simulated phone with the screen its name gives, using the program's own
 * tag splitter and loader. CheckSkin looks at the name, size and encoding on the host, puts the
 * file on the phone and runs SkinChecker on a phone thread. The checker first goes through the
 * tags, copying each picture it meets onto the phone, then has the program load the skin and
 * checks where the pictures land. That second pass needs the pictures and line numbers gathered by
 * the first. Problems from all the steps share one list, which ReportProblems prints at the end.
 */
#include "skin_check.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include <kel/device.h>
#include <kel/sim/install_kelvane.h>
#include <kelimage.h>
#include <windows.h>

#include "appearance/skin.h"
#include "core/app_state.h"
#include "core/str_to_int.h"
#include "script/tag_splitter.h"

#include "author_files.h"

namespace kel::sim {

namespace {

namespace fs = std::filesystem;

// Pictures of a bar or a box are small; a file larger than this is not one.
constexpr size_t kMaxPictureBytes = 8u << 20;

// The screen a skin file is for, from its name "<W>x<H>.skin" (the phone's names ignore case).
bool ScreenOfName(const fs::path& file, DeviceProfile* profile) {
  // "240X320.SKIN" becomes "240x320" for FromName. A name that is only ".skin" is refused, and
  // without the suffix the profile keeps the value it came with.
  std::string name = file.filename().string();
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const std::string suffix = ".skin";
  if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
  return DeviceProfile::FromName(name.substr(0, name.size() - suffix.size()), profile);
}

// An optional "-" and at least one digit: what a number argument must be for StrToInt to read
// it as written.
bool WholeNumber(std::u16string_view s) {
  // Accepts "12" and "-12", but not "-", "+5", "1.5" or an empty argument. The size of the number
  // is not looked at.
  if (!s.empty() && s[0] == u'-') s.remove_prefix(1);
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

// The lengths are compared first because the view need not end in a zero; the comparison then
// stays within it.
bool SameIgnoringCase(std::u16string_view a, const WCHAR* b) {
  const std::u16string_view w = b;
  return a.size() == w.size() && _wcsnicmp(a.data(), b, a.size()) == 0;
}

// "base, highlight or box_text" from a list of words.
std::string Choices(const WCHAR* const* words, size_t count) {
  std::string s;
  for (size_t i = 0; i < count; ++i) s += (i == 0 ? "" : i + 1 == count ? " or " : ", ") + ToUtf8(words[i]);
  return s;
}

// The same from a tag list ":name:name:...:".
std::string TagChoices(std::u16string_view list) {
  // Starts at 1 to skip the leading colon; each name ends at the next one, so ":a:b:" gives "a"
  // and "b".
  std::vector<std::u16string> names;
  for (size_t start = 1, end; (end = list.find(u':', start)) != std::u16string_view::npos; start = end + 1)
    names.emplace_back(list.substr(start, end - start));
  // The pointers are taken only once the list of names is complete, since a growing vector moves
  // its strings.
  std::vector<const WCHAR*> words;
  for (const std::u16string& n : names) words.push_back(n.c_str());
  return Choices(words.data(), words.size());
}

std::string Quoted(std::u16string_view s) { return "\"" + ToUtf8(s) + "\""; }

// Width and height stay 0 unless the picture is readable, so test that before using them.
struct Picture {
  bool found = false;     // a file of that name is in the skin's folder
  bool readable = false;  // and the phone reads it as a picture
  int width = 0;
  int height = 0;
};

// Checks one skin file on a thread of the phone whose skin folder (phoneFolder) already holds it.
class SkinChecker {
 public:
  // The text is only viewed and the problem list only pointed to, so both must outlive the
  // checker. The phone folder must end in a backslash, because Load appends names to it directly.
  SkinChecker(std::u16string_view text, fs::path hostFolder, std::u16string phoneFolder, std::vector<Problem>* problems)
      : text_(text), hostFolder_(std::move(hostFolder)), phoneFolder_(std::move(phoneFolder)), problems_(problems) {}

  void Run() {
    TagArray tags = {};
    DWORD line = 0;
    const int split = SplitTags(text_.data(), static_cast<int>(text_.size()), SKIN_TAG_LIST, &tags, &line);
    if (split == TAG_ERROR_NAME) {
      Add(line, "a tag that is not " + TagChoices(SKIN_TAG_LIST) + " (names are written exactly so); the program loads no skin");
    } else if (split != TAG_OK) {
      Add(line, "a tag that does not end, whose parentheses do not pair, or that holds one of # ' ; ? [ \\ ] ` { } ~ "
                "outside double quotes; the program loads no skin");
    } else if (tags.count == 0) {
      Add(1, "the file holds no tag; the program loads no skin");
    }
    // Whatever tags the splitter gathered are checked even after it reported an error; the zeroed
    // array makes this loop do nothing when there are none.
    for (int i = 0; i < tags.count; ++i) CheckTag(tags.items[i]);
    FreeTags(&tags);
    CheckAsLoaded();
  }

 private:
  void Add(unsigned line, std::string message) { problems_->push_back({line, std::move(message)}); }

  // A view into the file's text, not zero-terminated. The index must be below the tag's argument
  // count.
  std::u16string_view Arg(const ScriptTag& tag, int k) const {
    return text_.substr(tag.argStart[k], static_cast<size_t>(tag.argEnd[k] - tag.argStart[k]));
  }

  void CheckTag(const ScriptTag& tag) {
    // Takes the line of the unit just before the name. At position 0 the unsigned subtraction
    // would wrap, hence the test.
    const unsigned line = LineAt(text_, tag.nameStart ? tag.nameStart - 1u : 0u);
    const std::string name = ToUtf8(text_.substr(tag.nameStart, static_cast<size_t>(tag.nameEnd - tag.nameStart)));
    // Tag codes count from 1 and the table from 0.
    const SkinTagArgs& args = g_skinTagArgs[tag.code - 1];
    // The checks further down read arguments by fixed index, so a tag with the wrong number of
    // them must not get there.
    if (tag.argCount < args.least || tag.argCount > args.most) {
      const std::string takes = std::to_string(args.least) + (args.most == args.least ? "" : " or " + std::to_string(args.most));
      Add(line, name + " takes " + takes + " argument" + (args.most == 1 ? "" : "s") + ", not " +
                    std::to_string(tag.argCount) + "; the program ignores this tag");
      return;
    }
    switch (tag.code) {
      case SKIN_TAG_STARTUI:
        startLines_.push_back(line);
        for (int k = 0; k < tag.argCount; ++k) CheckPictureName(Arg(tag, k), line);
        return;
      case SKIN_TAG_BAR:
      case SKIN_TAG_BOX:
        CheckImage(tag, line, tag.code == SKIN_TAG_BOX);
        return;
      case SKIN_TAG_COLOR:
        CheckColor(tag, line);
        return;
    }
  }

  void CheckImage(const ScriptTag& tag, unsigned line, bool box) {
    int& count = box ? boxes_ : bars_;
    const std::u16string_view name = Arg(tag, 0);
    // With the limit at 255, the next image is reported and sets the count to 256; the ones after
    // it find 256 and return without a message.
    if (count >= SKIN_IMAGES_MAX) {
      if (count == SKIN_IMAGES_MAX) Add(line, std::string("more than 255 ") + (box ? "box" : "bar") + " images; the program ignores this one and every one after it");
      count = SKIN_IMAGES_MAX + 1;  // told once
      return;
    }
    // A missing or unreadable picture still counts, as the program keeps its entry; only a name
    // that is too long does not. This keeps barLines_ in step with the program's own list of bars.
    if (CheckPictureName(name, line)) {
      ++count;
      if (!box) barLines_.push_back(line);
    }
    static const char* const kPlaces[] = {"x", "y", "right", "bottom"};
    // Arguments 1 to 4 are the edges. Only the third may be the word "right" and only the fourth
    // "bottom", in upper or lower case.
    for (int k = 1; k <= 4; ++k) {
      const std::u16string_view arg = Arg(tag, k);
      if (WholeNumber(arg) || (k == 3 && SameIgnoringCase(arg, TEXT("right"))) || (k == 4 && SameIgnoringCase(arg, TEXT("bottom"))))
        continue;
      Add(line, std::string(kPlaces[k - 1]) + " " + Quoted(arg) + " is " + (k == 3 ? "neither \"right\" nor" : k == 4 ? "neither \"bottom\" nor" : "not") +
                    " a whole number");
    }
    // The kind is optional, so a box with five arguments has none to check.
    if (box && tag.argCount == 6) {
      const std::u16string_view kind = Arg(tag, 5);
      bool known = false;
      for (int k = BOX_START; k <= BOX_MESSAGE; ++k) known = known || SameIgnoringCase(kind, g_skinBoxKinds[k]);
      if (!known)
        Add(line, "the box kind " + Quoted(kind) + " is not " + Choices(g_skinBoxKinds + BOX_START, BOX_MESSAGE) +
                      "; the program puts the picture on every box");
    }
  }

  void CheckColor(const ScriptTag& tag, unsigned line) {
    const std::u16string_view name = Arg(tag, 0);
    bool known = false;
    for (const WCHAR* colour : g_skinColorNames) known = known || SameIgnoringCase(name, colour);
    if (!known)
      Add(line, "the colour " + Quoted(name) + " is not " + Choices(g_skinColorNames, SKIN_FILE_COLORS) +
                    "; the program ignores this tag");
    static const char* const kParts[] = {"red", "green", "blue"};
    // The parts are checked even when the colour name is unknown, so that one run shows every
    // problem of the tag.
    for (int k = 1; k <= 3; ++k) {
      const std::u16string_view arg = Arg(tag, k);
      if (!WholeNumber(arg)) {
        Add(line, std::string("the ") + kParts[k - 1] + " part " + Quoted(arg) + " is not a whole number");
      } else {
        // For example, 300 is reported as taken for 255 and -5 as taken for 0.
        const int value = StrToIntOf(arg);
        if (value < 0 || value > 255)
          Add(line, std::string("the ") + kParts[k - 1] + " part " + ToUtf8(arg) + " is outside 0 to 255; the program takes " +
                        (value < 0 ? "0" : "255"));
      }
    }
  }

  static int StrToIntOf(std::u16string_view s) { return StrToInt(s.data(), static_cast<int>(s.size())); }

  // False when the program leaves the picture out for its name.
  bool CheckPictureName(std::u16string_view name, unsigned line) {
    // A picture that is missing or unreadable is reported but still gives true, because the
    // program does not drop it for its name.
    if (name.size() > SKIN_NAME_MAX) {
      Add(line, "the picture name " + Quoted(name) + " is longer than " + std::to_string(SKIN_NAME_MAX) +
                    " characters; the program leaves the picture out");
      return false;
    }
    const Picture& picture = Load(name);
    if (!picture.found)
      Add(line, "the picture " + Quoted(name) + " is not in the skin's folder" +
                    (!name.empty() && name[0] == u'"' ? " (picture names are written without quotes)" : ""));
    else if (!picture.readable)
      Add(line, "the picture " + Quoted(name) + " cannot be read as a picture (PNG, BMP, GIF or JPEG)");
    return true;
  }

  // The picture of a name, copied from the skin's folder onto the phone and loaded there.
  const Picture& Load(std::u16string_view name) {
    const std::u16string key(name);
    auto known = pictures_.find(key);
    if (known != pictures_.end()) return known->second;
    // The entry is made before any work, so a failure is remembered too and a name used twice is
    // read once. References into a std::map stay valid as it grows, so callers may hold the result
    // across later calls.
    Picture& picture = pictures_[key];
    // A name may reach into subfolders with "/", never out of the skin's folder.
    fs::path host = hostFolder_;
    std::u16string phone = phoneFolder_;
    // "img/top.png" takes two rounds: "img" becomes a folder on the phone and "top.png" the file
    // in it. The last part ends at the name's length, which puts start past it and ends the loop.
    for (size_t start = 0, end = 0; start <= name.size(); start = end + 1) {
      end = std::min(name.find(u'/', start), name.size());
      const std::u16string part(name.substr(start, end - start));
      // A part for which PhoneName yields an empty name ends the load with found still false,
      // before any host file is read.
      if (PhoneName(part, u"").empty()) return picture;
      host /= fs::path(part);
      if (end < name.size()) {
        phone += part + u"\\";
        // The result is not needed: the call fails when the folder already exists, and if it could
        // not be made, writing the file fails below.
        CreateDirectoryW(phone.c_str(), nullptr);
      } else {
        phone += part;
      }
    }
    const std::optional<std::string> bytes = ReadAuthorFile(host, kMaxPictureBytes);
    if (!bytes) return picture;
    picture.found = true;
    // The picture now counts as found, so one that is too large or cannot be stored is reported as
    // unreadable, not as missing.
    if (bytes->size() > kMaxPictureBytes || !WritePhoneFile(phone, *bytes)) return picture;
    HKELIMAGE image = KelImageCreate();
    if (image && KelImageLoadFile(image, phone.c_str())) {
      picture.readable = true;
      picture.width = KelImageWidth(image);
      picture.height = KelImageHeight(image);
    }
    if (image) KelImageDestroy(image);
    return picture;
  }

  // An older file of that name is replaced, and a partial write counts as a failure. The caller
  // has limited the size, so it fits a DWORD.
  static bool WritePhoneFile(const std::u16string& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, HANDLE());
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == bytes.size();
  }

  // The skin as the program loads it for this screen: where its bar pictures land and whether
  // its Start button pictures fit the button.
  void CheckAsLoaded() {
    // Has the program load the skin, which then hangs on the app state. Every way out of this
    // method calls FreeBarImage to match, and the skin is not used after that.
    GetBarImage();
    const AppState* app = GetAppState();
    const SkinInfo* skin = app->skin;
    if (!skin) {
      // Said only when nothing else was reported, since an earlier problem may already explain it.
      if (problems_->empty()) Add(1, "the program does not load this skin");
      FreeBarImage();
      return;
    }
    const int w = app->screenW, b = app->rowH;
    const std::string bar = std::to_string(w) + "x" + std::to_string(b) + " bar";
    // Bar i is paired with barLines_[i], which holds only while both lists have the same length;
    // otherwise no bar is checked here.
    for (int i = 0; skin->barCount == static_cast<int>(barLines_.size()) && i < skin->barCount; ++i) {
      const SkinImage& image = skin->bars[i];
      const Picture& picture = Load(image.name);
      // The first pass has already reported this picture.
      if (!picture.readable) continue;
      const RECT r = PlaceSkinImage(&image, w, b, picture.width, picture.height);
      const std::string where = "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ") to (" + std::to_string(r.right) +
                                ", " + std::to_string(r.bottom) + ")";
      // An empty rectangle and one wholly off the bar get different messages. A picture that only
      // sticks out in part is not reported: on a bar 240 wide, left 239 passes and left 240 does
      // not.
      if (r.right <= r.left || r.bottom <= r.top)
        Add(barLines_[static_cast<size_t>(i)], "the picture " + Quoted(image.name) + " is placed from " + where + ", which is no area; the program draws nothing");
      else if (r.right <= 0 || r.bottom <= 0 || r.left >= w || r.top >= b)
        Add(barLines_[static_cast<size_t>(i)], "the picture " + Quoted(image.name) + " is placed from " + where + ", outside the " + bar);
    }
    // The division drops the remainder: a screen 176 wide gives a button of 58, so a picture 59
    // wide is reported and one of exactly 58 is not.
    const int buttonW = w / 3;
    const unsigned startLine = startLines_.empty() ? 1 : startLines_.back();
    for (const WCHAR* name : {skin->startNormal, skin->startHighlight}) {
      if (!name[0]) continue;
      const Picture& picture = Load(name);
      if (picture.readable && (picture.width > buttonW || picture.height > b))
        Add(startLine, "the Start button picture " + Quoted(name) + " is " + std::to_string(picture.width) + "x" +
                           std::to_string(picture.height) + ", larger than the " + std::to_string(buttonW) + "x" + std::to_string(b) +
                           " button; the program cuts off what lies outside");
    }
    FreeBarImage();
  }

  std::u16string_view text_;
  fs::path hostFolder_;
  std::u16string phoneFolder_;
  std::vector<Problem>* problems_;
  std::map<std::u16string, Picture> pictures_;
  // Images kept so far, or one above SKIN_IMAGES_MAX once the surplus has been reported.
  int bars_ = 0;
  int boxes_ = 0;
  std::vector<unsigned> barLines_;    // the line of each bar image the program keeps
  std::vector<unsigned> startLines_;  // the lines of the startui tags
};

}  // namespace

// Only a skin file that cannot be read, or that the phone does not take, gives kCheckUnreadable;
// other findings go through ReportProblems.
int CheckSkin(const fs::path& file, std::ostream& out, std::ostream& err) {
  const std::optional<std::string> bytes = ReadAuthorFile(file, SKIN_FILE_MAX_BYTES);
  if (!bytes) {
    err << file.string() << ": cannot be read\n";
    return kCheckUnreadable;
  }
  std::vector<Problem> problems;
  DeviceProfile profile;
  // Not a reason to stop: the default profile stays in place and the contents are checked for that
  // screen.
  if (!ScreenOfName(file, &profile))
    problems.push_back({1, "the file name " + Quoted(file.filename().u16string()) +
                               " names no screen size; the program reads the file named for its screen: 176x220.skin, "
                               "240x320.skin or 320x240.skin (checked here as 240x320.skin)"});
  if (bytes->size() > SKIN_FILE_MAX_BYTES) {
    problems.push_back({1, "the file is larger than the " + std::to_string(SKIN_FILE_MAX_BYTES) + " bytes the program reads"});
    return ReportProblems(std::move(problems), out);
  }
  if (!CheckUtf16(*bytes, false, &problems)) return ReportProblems(std::move(problems), out);

  BarePhone phone(profile);
  // Made absolute so that a bare file name also has a parent folder, whose name becomes the
  // skin's.
  const fs::path absolute = fs::absolute(file);
  std::u16string skinName = PhoneName(absolute.parent_path().filename(), u"skin");
  // The "skin" setting that names the folder holds this many characters.
  constexpr size_t kSkinNameMax = sizeof(AppState::skinName) / sizeof(WCHAR) - 1;
  if (skinName.size() > kSkinNameMax) {
    problems.push_back({1, "the skin's folder name " + Quoted(skinName) + " is longer than " + std::to_string(kSkinNameMax) +
                               " characters, more than the program's skin setting holds"});
    // The replacement fits the setting, into which the name is copied below without a length
    // check.
    skinName = u"skin";
  }
  const std::u16string folder = std::u16string(kKelvaneFolder) + u"\\skins\\" + skinName + u"\\";
  // Named after the profile instead of the host file, so the program finds it even when the file's
  // own name gives no screen.
  const std::u16string path = folder + ToUtf16(profile.name) + u".skin";
  if (!phone.Put(path, *bytes)) {
    err << "kelvane-sim: the phone did not take the skin\n";
    return kCheckUnreadable;
  }
  const std::u16string text = Utf16Units(*bytes);
  // The checker calls the phone's file and picture functions and reads the app state, so it runs
  // on a phone thread. The lambda holds references to locals of this function, the problem list
  // among them.
  phone.Phone().RunOnThread([&] {
    AppState* app = GetAppState();
    wcscpy(app->programFolder, kKelvaneFolder);
    // The folder and the skin name must be set before Run, because the program finds the skin
    // through them.
    wcscpy(app->skinName, skinName.c_str());
    SkinChecker(text, absolute.parent_path(), folder, &problems).Run();
    app->skinName[0] = 0;
    return DWORD{0};
  });
  return ReportProblems(std::move(problems), out);
}

}  // namespace kel::sim
