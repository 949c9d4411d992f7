// The default look of the phone's pages: small margins for a small screen, one sans-serif face,
// blue links and grey buttons. Every selector is cheap to match (at most one combinator).
#include "html/master_css.h"

namespace kel::html {

// The default style sheet as one raw string, which runs to the closing )css" and needs no escapes.
// Order matters between rules of equal weight, since the later one wins: blockquote and figure
// first get "margin: 4px 0" and then 16px at the sides, and the shorthand placed after them would
// set the sides back to 0. Rows and cells inherit vertical-align, so the "middle" set on thead,
// tbody and tfoot reaches a cell through its row. Only an "a" with an href looks like a link. The
// header's extern declaration must come first, because a const array at namespace scope is
// otherwise local to its source file.
const char kMasterCss[] = R"css(
html, address, blockquote, body, center, dd, dir, div, dl, dt, fieldset, form, frameset,
h1, h2, h3, h4, h5, h6, hr, listing, menu, ol, p, pre, ul, article, aside, details, figcaption,
figure, footer, header, hgroup, main, nav, section, summary, legend, noscript { display: block }
head, style, script, title, meta, link, base, param, template, datalist, area, map { display: none }
html { color: #000000 }
body { margin: 2px; line-height: normal }
p, dl, blockquote, figure, pre, listing { margin: 4px 0 }
blockquote, figure { margin-left: 16px; margin-right: 16px }
h1 { font-size: 1.6em; font-weight: bold; margin: 6px 0 }
h2 { font-size: 1.4em; font-weight: bold; margin: 5px 0 }
h3 { font-size: 1.2em; font-weight: bold; margin: 4px 0 }
h4, h5, h6 { font-weight: bold; margin: 4px 0 }
b, strong, th, legend { font-weight: bold }
i, em, cite, var, dfn, address { font-style: italic }
u, ins { text-decoration: underline }
s, strike, del { text-decoration: line-through }
small, sub, sup { font-size: smaller }
big { font-size: larger }
sub { vertical-align: sub }
sup { vertical-align: super }
tt, code, kbd, samp, pre, listing { font-family: monospace }
pre, listing { white-space: pre }
nobr { white-space: nowrap }
center { text-align: center }
a[href] { color: #0000cc; text-decoration: underline }
ul, ol, menu, dir { margin: 4px 0; padding-left: 18px }
ul, menu, dir { list-style-type: disc }
ol { list-style-type: decimal }
li { display: list-item }
dd { margin-left: 16px }
hr { border: 1px inset #a0a0a0; margin: 4px 0 }
table { display: table; border-collapse: separate; border-spacing: 1px; text-indent: 0 }
caption { display: table-caption; text-align: center }
thead { display: table-header-group; vertical-align: middle }
tbody { display: table-row-group; vertical-align: middle }
tfoot { display: table-footer-group; vertical-align: middle }
colgroup { display: table-column-group }
col { display: table-column }
tr { display: table-row; vertical-align: inherit }
td, th { display: table-cell; vertical-align: inherit; padding: 1px }
th { text-align: center }
br { display: block }
img { display: inline-block }
img[align=left] { float: left }
img[align=right] { float: right }
input, button, select, textarea { display: inline-block }
input { padding: 1px 4px; border: 1px solid #808080; background: #e4e4e4; color: #000000 }
button { padding: 1px 4px; border: 1px solid #808080; background: #e4e4e4 }
)css";

}  // namespace kel::html
