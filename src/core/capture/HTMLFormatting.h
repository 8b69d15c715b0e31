#pragma once
#include <QByteArrayView>

namespace mendra {

// Whether the HTML that a copy put on the clipboard carries formatting that a paste of its plain text would
// lose: bold, italic, underlined or struck text, links, pictures, lists, code, quotes, headings, tables, chips
// such as mentions (a piece the box does not let the user edit), or text that looks unlike the rest of the copy
// (its colour, background, font or size). Browsers style every run of a copy with the look of the page around
// it ("plain styling"): a look all runs share is no formatting, and neither are paragraphs and line breaks, which
// a plain paste makes again. Read with libxml2's HTML parser.
namespace HTMLFormatting {

// Empty HTML carries none; HTML that cannot be read counts as formatted.
bool carriesFormatting(QByteArrayView html);

} // namespace HTMLFormatting
} // namespace mendra
