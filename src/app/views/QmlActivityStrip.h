#pragma once
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace mendra {

// The Home page's activity strip and streak tiles for views: texts, the bars' shading and the intro timing of
// bars and tiles. The views draw and decide nothing.
class QmlActivityStrip : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ActivityStripRules)
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE static QString eyebrow(int days);
    Q_INVOKABLE static QString streakLine(qint64 days);
    Q_INVOKABLE static QString keptTooltip();
    // `days` as the Home model gives them ([{date, fixes}]).
    Q_INVOKABLE static qint64 peak(const QVariantList& days);
    // The bar's accent opacity, or -1 for a day without fixes (drawn in paperDeep).
    Q_INVOKABLE static double barOpacity(qint64 fixes, qint64 peak);
    Q_INVOKABLE static double barProgress(int index, int count, double t);
    Q_INVOKABLE static double barScale(double e);
    Q_INVOKABLE static QString barTooltip(const QVariantMap& day);
    Q_INVOKABLE static QString barsLabel(const QVariantList& days);

    // The seven tiles: [bool], and each one's appearance at intro progress t.
    Q_INVOKABLE static QVariantList tilesFilled(qint64 days, bool fixedToday);
    Q_INVOKABLE static QVariantList tilesProgress(qint64 days, bool fixedToday, double t);
    Q_INVOKABLE static double tileScale(double e);
};

} // namespace mendra
