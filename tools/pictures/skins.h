// The pictures of the skins that ship with the program.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "paint.h"

namespace pictures {

struct SkinPictures {
  std::string name;                                   // the skin's folder
  std::vector<std::pair<std::string, Canvas>> pictures;  // file name and picture
};

// "Ember" (warm and dark: bar pictures and Start button pictures) and "Glacier" (cool and light:
// bar pictures, a Start button picture and box frames for the three kinds of box).
std::vector<SkinPictures> Skins();
// "Dusk", the example skin of the skin reference: bar and Start button pictures.
SkinPictures ExampleSkin();

}  // namespace pictures
