#pragma once
#include "shell/PillState.h"

#include <QString>

namespace mendra {

// The icon that goes with a pill state: the drawn-in check mark, the working dots, a named symbol, or none.
struct PillIcon {
    enum class Kind { none, checkMark, fixingDots, symbol };

    Kind kind = Kind::none;
    // For symbols: the symbol's name, the point size of the font it is set in (0: the label's), whether that font
    // is semibold, and its colour token.
    QString symbol;
    double pointSize = 0;
    bool semibold = false;
    quint32 color = 0;

    bool operator==(const PillIcon&) const = default;

    static PillIcon forState(const PillState& state);
};

} // namespace mendra
