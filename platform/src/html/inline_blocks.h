// Inline elements that hold block boxes. The layout engine paints such an element's background
// as one box over the blocks inside it, after their own backgrounds, so a styled span around
// block links would hide the links' backgrounds and borders.
#pragma once

#include <litehtml.h>

namespace kel::html {

// Takes the background off every inline element with a block-level child, so that the blocks
// show their own; the inline text of such an element is then drawn without a background. Call
// it before the page's first layout.
void ClearBackgroundsAroundBlocks(const litehtml::element::ptr& root);

}  // namespace kel::html
