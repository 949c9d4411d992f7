// The control's default style sheet: how elements look before a page styles them.
#pragma once

namespace kel::html {

extern const char kMasterCss[];

}  // namespace kel::html
