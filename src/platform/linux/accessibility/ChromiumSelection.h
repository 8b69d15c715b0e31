#pragma once
#include "capture/TextOffsets.h"

#include <QStringView>

#include <optional>

namespace mendra {

// Chromium answers the selection's ends over the accessibility bus converted from UTF-16 to code points twice,
// so every emoji (or other character beyond the basic plane) before an end moves it one more code point to the
// left, and an end whose first conversion falls inside such a character comes as an empty range at 0. Its
// caret, its text and the ranges it is told to select are right. The caret stands at one end of every
// selection, which tells the two readings apart.
namespace ChromiumSelection {

// The selection meant by `reported`, in code points over the box's whole `text`, with `caret` as Chromium
// reports it: the corrected reading when the caret is at one of its ends, else the reading as reported when
// the caret is at one of those (a Chromium that counts right), else nothing.
std::optional<TextOffsets::UnitRange> repaired(QStringView text, TextOffsets::UnitRange reported, qint64 caret);

} // namespace ChromiumSelection
} // namespace mendra
