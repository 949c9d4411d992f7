// The icons of the phone's own programs (the shell, the home screen, the dialer, contacts,
// messaging, the browser and the rest), in the style of the icon strip; each program carries
// its icon as a resource of its module.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "paint.h"

namespace pictures {

// Each program by its file name without ".exe", with its icon of size x size pixels.
std::vector<std::pair<std::string, Canvas>> PhoneProgramIcons(int size);

}  // namespace pictures
