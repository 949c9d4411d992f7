// The contacts object model's objects behind CoCreateInstance.
#pragma once

#include <pimstore.h>

namespace kel::pim {

// A new application object holding one reference; null when memory is short.
IPOutlookApp* NewOutlookApp();

}  // namespace kel::pim
