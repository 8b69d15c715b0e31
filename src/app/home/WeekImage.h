#pragma once
#include "words/FixStats.h"

#include <QByteArray>
#include <QImage>

namespace mendra {

class SystemClipboard;

// The week as a picture for the user to paste elsewhere: the share card (the product's name, "MY WEEK" and the
// three counters) drawn with the brand's own colours whatever the desktop's scheme, inside a transparent margin,
// at two pixels per point. GUI thread only (fonts).
namespace WeekImage {

// The card's height in points for the fonts this process has.
double cardHeight();
// The picture: 792 pixels wide, 2 × (card height + 16) high, transparent outside the card's rounded corners.
QImage render(const WeekStats& week);
// The picture as PNG; empty when it cannot be encoded.
QByteArray png(const QImage& image);
// Draws the week and puts the PNG on the clipboard; false when drawing, encoding or the clipboard failed, in
// which case the clipboard holds what it held before.
bool copy(const WeekStats& week, SystemClipboard& clipboard);

} // namespace WeekImage
} // namespace mendra
