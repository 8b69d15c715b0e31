/*
 * Keeps the requested state apart from the last visible one: state_ decides whether the pill is
 * shown, content_ supplies its title, icon and count. setState() is the one place that changes
 * either, and it emits after both and result_ are up to date.
 */
#include "pill/PillModel.h"

#include "drawing/Palette.h"
#include "shell/PillIcon.h"

namespace mendra {

void PillModel::setState(const PillState& state)
{
    state_ = state;
    if (state.isVisible())
        content_ = state;
    if (state.kind() != PillState::Kind::hidden && state.kind() != PillState::Kind::working)
        ++result_;
    emit stateChanged();
}

QString PillModel::iconKind() const
{
    // There is no default case, so a compiler that checks switches can report a kind added later.
    switch (PillIcon::forState(content_).kind) {
    case PillIcon::Kind::checkMark:
        return QStringLiteral("check");
    case PillIcon::Kind::fixingDots:
        return QStringLiteral("dots");
    case PillIcon::Kind::symbol:
        return QStringLiteral("symbol");
    case PillIcon::Kind::none:
        break;
    }
    return QStringLiteral("none");
}

QString PillModel::symbol() const
{
    return PillIcon::forState(content_).symbol;
}

qreal PillModel::symbolSize() const
{
    const double size = PillIcon::forState(content_).pointSize;
    return size > 0 ? size : 13;
}

bool PillModel::symbolSemibold() const
{
    return PillIcon::forState(content_).semibold;
}

QColor PillModel::symbolColor() const
{
    return brandColor(PillIcon::forState(content_).color);
}

qint64 PillModel::count() const
{
    // done(3) gives 3 and done(0) gives 0; other kinds give 0 whatever changed() holds.
    return content_.kind() == PillState::Kind::done && content_.changed() > 0 ? content_.changed() : 0;
}

QString PillModel::countSuffix() const
{
    // The leading space joins it to the number, as in "1 fix" or "3 fixes". The kind isn't
    // checked, so it has meaning only beside a count() above 0.
    return content_.changed() == 1 ? QStringLiteral(" fix") : QStringLiteral(" fixes");
}

void PillModel::setReduceMotion(bool reduce)
{
    if (reduce == reduceMotion_)
        return;
    reduceMotion_ = reduce;
    emit reduceMotionChanged();
}

} // namespace mendra
