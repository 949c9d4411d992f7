// The contacts object model's objects behind CoCreateInstance.
#pragma once

#include <string_view>

#include <pimstore.h>

namespace kel::pim {

// A BSTR holding text, as SysAllocString makes them; null when memory is short.
BSTR AllocText(std::u16string_view text);

// A new application object holding one reference; null when memory is short.
IPOutlookApp* NewOutlookApp();

}  // namespace kel::pim
