/*
 * Hands out one CSS text of default styles for HTML elements. The pointer is to a string literal,
 * so it stays valid for the whole program and is never freed.
 */
#include "platform/ui/WebStyleSheet.h"

namespace ui {

const char* WebStyleSheet::defaultStyles()
{
    // Elements that carry no content, such as head, script and style, are hidden. `max-width:
    // 100%` keeps pictures within the page width, and `pre-wrap` lets preformatted lines wrap.
    // Tables keep separate borders 2px apart, and `br` is a block, so it ends the line.
    return R"css(
html { display: block; background-color: #ffffff; color: #000000; }
head, script, style, title, meta, link, noscript, template, base { display: none; }
body { display: block; margin: 8px; line-height: 1.5; }
div, p, address, article, aside, footer, header, main, nav, section, figure, figcaption,
blockquote, pre, form, fieldset, hr, dl, dt, dd, h1, h2, h3, h4, h5, h6, ul, ol, center { display: block; }
p, dl, figure, pre { margin-top: 1em; margin-bottom: 1em; }
h1 { font-size: 2em; font-weight: bold; margin-top: 0.67em; margin-bottom: 0.67em; }
h2 { font-size: 1.5em; font-weight: bold; margin-top: 0.83em; margin-bottom: 0.83em; }
h3 { font-size: 1.17em; font-weight: bold; margin-top: 1em; margin-bottom: 1em; }
h4 { font-weight: bold; margin-top: 1.33em; margin-bottom: 1.33em; }
h5 { font-size: 0.83em; font-weight: bold; margin-top: 1.67em; margin-bottom: 1.67em; }
h6 { font-size: 0.67em; font-weight: bold; margin-top: 2.33em; margin-bottom: 2.33em; }
ul, ol { margin-top: 1em; margin-bottom: 1em; padding-left: 30px; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
ul ul, ol ul { list-style-type: circle; margin-top: 0; margin-bottom: 0; }
li { display: list-item; }
dd { margin-left: 30px; }
blockquote { margin: 1em 20px; }
figure { margin-left: 20px; margin-right: 20px; }
hr { border-top: 1px solid #cccccc; margin: 0.5em 0; }
b, strong, th { font-weight: bold; }
i, em, cite, var, dfn, address { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
small { font-size: 0.83em; }
big { font-size: 1.17em; }
sub { vertical-align: sub; font-size: 0.83em; }
sup { vertical-align: super; font-size: 0.83em; }
pre, code, kbd, samp, tt { font-family: monospace; }
pre { white-space: pre-wrap; }
a { color: #0645ad; text-decoration: underline; }
img { display: inline-block; max-width: 100%; }
center { text-align: center; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
tfoot { display: table-footer-group; }
tr { display: table-row; }
td, th { display: table-cell; padding: 1px; }
caption { display: table-caption; text-align: center; }
input, button, select, textarea { display: inline-block; }
br { display: block; }
)css";
}

} // namespace ui
