// Skin files: their tags, the coding of the image edges, where images go, which file a phone
// reads, the skins that ship with the program, and files that are not skins.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "appearance/skin.h"
#include "look_test.h"

namespace kel::test {
namespace {

// Reads a skin from text on the phone; the record's fields are copied out before it is freed.
struct ReadResult {
  bool loaded = false;
  SkinInfo skin;
};

ReadResult Read(const std::u16string& text) {
  ReadResult r;
  SkinInfo* skin = ReadSkinText(text.data(), static_cast<int>(text.size()), u"\\Skins\\X\\");
  r.loaded = skin != nullptr;
  if (skin) r.skin = *skin;
  FreeSkin(skin);
  return r;
}

using SkinTest = LookTest;

TEST_F(SkinTest, ColourTagsClampTheirComponentsAndIgnoreUnknownNames) {
  OnPhone([] {
    ReadResult r = Read(u"<color:base,300,-5,128><color:BAR_TEXT, 1, 2, 3><color:shadow,9,9,9><color:box_text,1,2>");
    ASSERT_TRUE(r.loaded);
    EXPECT_TRUE(r.skin.colorSet[SKIN_BASE]);
    EXPECT_EQ(r.skin.colors[SKIN_BASE], RGB(255, 0, 128));
    EXPECT_TRUE(r.skin.colorSet[SKIN_BAR_TEXT]);
    EXPECT_EQ(r.skin.colors[SKIN_BAR_TEXT], RGB(1, 2, 3));
    // An unknown name and a tag with three arguments leave the other colours unset.
    EXPECT_FALSE(r.skin.colorSet[SKIN_HIGHLIGHT]);
    EXPECT_FALSE(r.skin.colorSet[SKIN_HIGHLIGHT_TEXT]);
    EXPECT_FALSE(r.skin.colorSet[SKIN_BOX_TEXT]);
    EXPECT_EQ(r.skin.barCount, 0);
    EXPECT_EQ(std::u16string(r.skin.folder), u"\\Skins\\X\\");
  });
}

TEST_F(SkinTest, ImageTagsCodeTheirEdges) {
  OnPhone([] {
    ReadResult r = Read(
        u"<bar:a.png,-20,0,right,bottom>"
        u"<bar:b.png, 3, 4, RIGHT, Bottom >"
        u"<bar:c.png,1,2,-6,-1>"
        u"<bar:d.png,1,2,0,15>"
        u"<bar:e.png,1,2,bottom,right>"
        u"<bar:f.png,1,2,3,4,5>"
        u"<box:g.png,0,0,right,20,Plugins>"
        u"<box:h.png,0,0,0,0,start><box:i.png,0,0,0,0,MESSAGE><box:j.png,0,0,0,0,menu><box:k.png,0,0,0,0>"
        u"<box:l.png,0,0,0>");
    ASSERT_TRUE(r.loaded);
    ASSERT_EQ(r.skin.barCount, 5);  // f has six arguments
    struct {
      LONG x, y, right, bottom;
    } bars[] = {{-20, 0, -1, -1}, {3, 4, -1, -1}, {1, 2, -7, -2}, {1, 2, 0, 15}, {1, 2, 0, 0}};
    for (int i = 0; i < 5; ++i) {
      const SkinImage& b = r.skin.bars[i];
      EXPECT_EQ(b.x, bars[i].x) << i;
      EXPECT_EQ(b.y, bars[i].y) << i;
      EXPECT_EQ(b.right, bars[i].right) << i;
      EXPECT_EQ(b.bottom, bars[i].bottom) << i;
      EXPECT_EQ(b.kind, BOX_ANY);
    }
    EXPECT_EQ(std::u16string(r.skin.bars[1].name), u"b.png");
    ASSERT_EQ(r.skin.boxCount, 5);  // l has four arguments
    const BYTE kinds[] = {BOX_PLUGINS, BOX_START, BOX_MESSAGE, BOX_ANY, BOX_ANY};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(r.skin.boxes[i].kind, kinds[i]) << i;
    EXPECT_EQ(r.skin.boxes[0].bottom, 20);
  });
}

TEST_F(SkinTest, StartButtonNamesAndLongNames) {
  OnPhone([] {
    std::u16string name59(55, u'n'), name60(56, u'n');
    name59 += u".png", name60 += u".png";
    ReadResult one = Read(u"<startui:s.png>");
    EXPECT_EQ(std::u16string(one.skin.startNormal), u"s.png");
    EXPECT_EQ(std::u16string(one.skin.startHighlight), u"");
    ReadResult two = Read(u"<startui: s.png , h.png><startui:a,b,c>");
    EXPECT_EQ(std::u16string(two.skin.startNormal), u"s.png");
    EXPECT_EQ(std::u16string(two.skin.startHighlight), u"h.png");
    // A name longer than 59 characters would have to be cut into another name: it is left out.
    ReadResult names = Read(u"<startui:" + name60 + u"," + name59 + u"><bar:" + name60 + u",0,0,0,0><bar:" + name59 +
                            u",0,0,0,0>");
    ASSERT_TRUE(names.loaded);
    EXPECT_EQ(std::u16string(names.skin.startNormal), u"");
    EXPECT_EQ(std::u16string(names.skin.startHighlight), name59);
    ASSERT_EQ(names.skin.barCount, 1);
    EXPECT_EQ(std::u16string(names.skin.bars[0].name), name59);
  });
}

TEST_F(SkinTest, TextsThatAreNotSkins) {
  OnPhone([] {
    const char16_t* notSkins[] = {
        u"",                                   // no tag at all
        u"just words",                         //
        u"<! only a comment >",                //
        u"<color:base,1,2,3><colour:x,1,2,3>", // a tag name outside the list
        u"<Color:base,1,2,3>",                 // names compare exactly
        u"<color:base,1,2,3><bar:a#.png,0,0,0,0>",  // a character only strings may hold
        u"<color:base,1,2,3",                  // the text ends inside a tag
        u"<bar:(a.png,0,0,0,0>",               // an open parenthesis
    };
    for (const char16_t* text : notSkins) EXPECT_FALSE(Read(text).loaded) << ToUtf8(text);
    // Tags with the wrong number of arguments still make a skin: one with nothing set.
    ReadResult empty = Read(u"<color:base> stray text <bar:a.png>");
    EXPECT_TRUE(empty.loaded);
    EXPECT_FALSE(empty.skin.colorSet[SKIN_BASE]);
  });
}

TEST_F(SkinTest, ListsKeepAtMostTheirLimit) {
  OnPhone([] {
    std::u16string text;
    for (int i = 0; i < 300; ++i) text += u"<bar:a.png,0,0,0,0><box:b.png,0,0,0,0>";
    ReadResult r = Read(text);
    EXPECT_EQ(r.skin.barCount, SKIN_IMAGES_MAX);
    EXPECT_EQ(r.skin.boxCount, SKIN_IMAGES_MAX);
  });
}

TEST(SkinPlacing, EdgesFollowTheSurface) {
  // On a 240 x 26 bar, for a picture of 30 x 10.
  struct Case {
    SkinImage image;
    RECT want;
  } cases[] = {
      {{u"", -20, 0, -1, -1}, {220, 0, 240, 26}},  // x -20, "right", "bottom"
      {{u"", 0, 0, 0, 0}, {0, 0, 30, 10}},         // its own size
      {{u"", 5, -10, 0, 0}, {5, 16, 35, 26}},      // counted from the bottom
      {{u"", 6, 6, -7, -7}, {6, 6, 234, 20}},      // -6 stored as -7: six before the far edge
      {{u"", 10, 2, 100, 12}, {10, 2, 100, 12}},   // absolute edges
      {{u"", 0, 0, -1000, 0}, {0, 0, -759, 10}},   // far edge before the near one: nothing to draw
  };
  for (const Case& c : cases) {
    RECT r = PlaceSkinImage(&c.image, 240, 26, 30, 10);
    EXPECT_EQ(r.left, c.want.left);
    EXPECT_EQ(r.top, c.want.top);
    EXPECT_EQ(r.right, c.want.right);
    EXPECT_EQ(r.bottom, c.want.bottom);
  }
  // The extremes a file may hold do not overflow.
  SkinImage far = {u"", -2147483647 - 1, 2147483647, -2147483647 - 1, 0};
  RECT r = PlaceSkinImage(&far, 240, 26, 4096, 4096);
  EXPECT_EQ(r.left, -2147483647 - 1 + 240);
  EXPECT_EQ(r.bottom, 2147483647);
}

class SkinFileTest : public LookTest, public ::testing::WithParamInterface<const char*> {
 protected:
  SkinFileTest() : LookTest(GetParam()) {}
};

// The shipped skins load at both sizes, each from its own file.
TEST_P(SkinFileTest, ShippedSkinsLoad) {
  InstallDeployed("skins/Ember");
  InstallDeployed("skins/Glacier");
  OnPhone([] {
    SetUpLook(u"Ember");
    bool large = GetSystemMetrics(SM_CXSCREEN) == 240;
    SkinInfo* ember = LoadSkin();
    ASSERT_TRUE(ember);
    EXPECT_EQ(std::u16string(ember->folder), u"\\Program Files\\Kelvane\\skins\\Ember\\");
    EXPECT_EQ(std::u16string(ember->startNormal), large ? u"start26.png" : u"start20.png");
    EXPECT_EQ(std::u16string(ember->startHighlight), large ? u"start26_lit.png" : u"start20_lit.png");
    for (int i = 0; i < SKIN_FILE_COLORS; ++i) EXPECT_TRUE(ember->colorSet[i]) << i;
    EXPECT_EQ(ember->barCount, 3);
    EXPECT_EQ(ember->boxCount, 0);
    FreeSkin(ember);

    wcscpy(GetAppState()->skinName, u"Glacier");
    SkinInfo* glacier = LoadSkin();
    ASSERT_TRUE(glacier);
    EXPECT_EQ(std::u16string(glacier->startHighlight), u"");
    int kinds[4] = {};
    for (int i = 0; i < glacier->boxCount; ++i) kinds[glacier->boxes[i].kind]++;
    EXPECT_EQ(kinds[BOX_ANY], 9);
    EXPECT_EQ(kinds[BOX_START], 1);
    EXPECT_EQ(kinds[BOX_PLUGINS], 1);
    EXPECT_EQ(kinds[BOX_MESSAGE], 1);
    FreeSkin(glacier);

    wcscpy(GetAppState()->skinName, u"");
    EXPECT_FALSE(LoadSkin());
    wcscpy(GetAppState()->skinName, u"Missing");
    EXPECT_FALSE(LoadSkin());
  });
}

INSTANTIATE_TEST_SUITE_P(Handsets, SkinFileTest, ::testing::Values("240x320", "176x220"));

class SmallPhoneSkinTest : public LookTest {
 protected:
  SmallPhoneSkinTest() : LookTest("176x220") {}
};

TEST_F(SmallPhoneSkinTest, ASkinForAnotherScreenSizeIsNoSkin) {
  PutText(u"\\Program Files\\Kelvane\\skins\\Big\\240x320.skin", u"<color:base,1,2,3>");
  OnPhone([] {
    SetUpLook(u"Big");
    EXPECT_FALSE(LoadSkin());
    GetBarImage();
    EXPECT_FALSE(GetAppState()->skin);
    EXPECT_EQ(GetSkinColor(SKIN_BASE), GetSysColor(COLOR_ACTIVECAPTION));
    TearDownLook();
  });
}

// The phone reads the UTF-16LE files; they are made from the readable sources beside the
// pictures generator and must say the same.
TEST(ShippedSkins, FilesMatchTheirSources) {
  namespace fs = std::filesystem;
  fs::path sources = fs::path(KEL_SOURCE_DIR) / "tools" / "pictures" / "skins";
  int compared = 0;
  for (const auto& skin : fs::directory_iterator(sources))
    for (const char* size : {"176x220", "240x320"}) {
      std::ifstream src(skin.path() / (std::string(size) + ".skin.txt"), std::ios::binary);
      std::ifstream wide(fs::path(KEL_SOURCE_DIR) / "deploy" / "skins" / skin.path().filename() / (std::string(size) + ".skin"),
                         std::ios::binary);
      ASSERT_TRUE(src && wide) << skin.path() << " " << size;
      std::string a((std::istreambuf_iterator<char>(src)), {}), b((std::istreambuf_iterator<char>(wide)), {});
      std::u16string text(b.size() / 2, u'\0');
      memcpy(text.data(), b.data(), text.size() * 2);
      EXPECT_EQ(ToUtf8(text), a) << skin.path() << " " << size << ": run make_pictures deploy";
      ++compared;
    }
  EXPECT_EQ(compared, 4);  // two skins, two sizes
}

}  // namespace
}  // namespace kel::test
