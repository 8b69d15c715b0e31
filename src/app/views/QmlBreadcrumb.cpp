/*
 * Lets views draw the breadcrumb by handing BreadcrumbRow and Breadcrumb the raw step names, the
 * progress and the measured label rectangles, and packing the answers into QML values. The path
 * has two passes: a view lays out the labels, then gives their rectangles back to get the
 * underline. Both passes build the same row from the same three inputs, so they need equal
 * arguments to show the same frame.
 */
#include "views/QmlBreadcrumb.h"

#include "drawing/Palette.h"
#include "setup/BreadcrumbRow.h"
#include "views/QmlNumber.h"

#include <QColor>
#include <QRectF>

namespace mendra {

namespace {

std::optional<SetupStep> step(const QString& raw)
{
    return setupStepFromRaw(raw);
}

BreadcrumbRow row(const QString& current, const QString& from, double progress)
{
    // An unknown current name falls back to the move step, since a row needs one. An unknown
    // `from` stays empty instead, so that no starting step is made up.
    return {step(current).value_or(SetupStep::move), step(from), progress};
}

QColor colour(BreadcrumbRow::Tone tone)
{
    switch (tone) {
    case BreadcrumbRow::Tone::ink:
        return Palette::ink();
    case BreadcrumbRow::Tone::inkSoft:
        return Palette::inkSoft();
    case BreadcrumbRow::Tone::fieldLine:
        return Palette::fieldLine();
    }
    // Reached only by a value outside the enum; the switch has no default, so a compiler can warn
    // when a new tone is not handled.
    return Palette::fieldLine();
}

} // namespace

qreal QmlBreadcrumb::duration()
{
    return Breadcrumb::duration;
}

QStringList QmlBreadcrumb::stages()
{
    QStringList raws;
    for (SetupStep stage : SetupSteps::stages)
        raws.append(rawValue(stage));
    return raws;
}

QVariantList QmlBreadcrumb::labels(const QString& current, const QString& from, double progress)
{
    const BreadcrumbRow frame = row(current, from, progress);
    QVariantList all;
    for (SetupStep stage : SetupSteps::stages) {
        const BreadcrumbRow::Stage look = frame.stage(stage);
        all.append(QVariantMap{{QStringLiteral("title"), look.title},
                               {QStringLiteral("done"), look.done},
                               {QStringLiteral("check"), look.check},
                               {QStringLiteral("semibold"), look.semibold},
                               {QStringLiteral("color"), colour(look.tone)}});
    }
    return all;
}

QVariantMap QmlBreadcrumb::rule(const QVariantList& rects, const QString& current, const QString& from,
                                double progress)
{
    BreadcrumbRow::Bounds bounds;
    // The list index is the stage position and stays the key even when entries are skipped:
    // rectangles at 0 and 2 with 1 undefined are stored under 0 and 2, not 0 and 1. A rectangle
    // with zero width and height counts as not measured yet.
    for (int i = 0; i < rects.size(); ++i) {
        const QRectF rect = rects[i].toRectF();
        if (rects[i].isValid() && !rect.isNull())
            bounds.insert(i, rect);
    }
    const auto found = row(current, from, progress).rule(bounds);
    // Only `shown` is set here, so the other keys read as undefined in QML; a view must check
    // `shown` first.
    if (!found)
        return {{QStringLiteral("shown"), false}};
    const QRectF capsule = BreadcrumbRow::capsule(*found);
    return {{QStringLiteral("shown"), true},
            {QStringLiteral("x"), capsule.x()},
            {QStringLiteral("y"), capsule.y()},
            {QStringLiteral("width"), capsule.width()},
            {QStringLiteral("height"), capsule.height()},
            {QStringLiteral("opacity"), found->opacity}};
}

QVariant QmlBreadcrumb::fixedProgress(const QVariant& progress, bool hasStart, bool animate)
{
    const auto fixed = Breadcrumb::fixedProgress(optionalNumber(progress), hasStart, animate);
    // An empty QVariant reaches QML as undefined. A fixed progress of 0 is still a number, so
    // views must test for undefined and not for a false value.
    return fixed ? QVariant(*fixed) : QVariant();
}

QString QmlBreadcrumb::label(const QString& current)
{
    return Breadcrumb::accessibilityLabel(step(current).value_or(SetupStep::move));
}

} // namespace mendra
