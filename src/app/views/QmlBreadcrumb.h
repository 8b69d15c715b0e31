#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace mendra {

// The setup breadcrumb for views. Steps go by their raw values ("move", "permission", ...); "" is no step.
class QmlBreadcrumb : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(BreadcrumbGeometry)
    QML_SINGLETON
    Q_PROPERTY(qreal duration READ duration CONSTANT)
    // The stages' raw values, in order.
    Q_PROPERTY(QStringList stages READ stages CONSTANT)
public:
    using QObject::QObject;

    static qreal duration();
    static QStringList stages();

    // Each stage's label at this frame: {title, done, check, semibold, color}.
    Q_INVOKABLE static QVariantList labels(const QString& current, const QString& from, double progress);
    // The underline for the labels' rectangles (by stage position; a missing one is not known yet): {shown, x, y,
    // width, height, opacity}, the capsule's rectangle in the row.
    Q_INVOKABLE static QVariantMap rule(const QVariantList& rects, const QString& current, const QString& from,
                                        double progress);
    // The progress to draw at instead of playing, or undefined when the change plays.
    Q_INVOKABLE static QVariant fixedProgress(const QVariant& progress, bool hasStart, bool animate);
    Q_INVOKABLE static QString label(const QString& current);
};

} // namespace mendra
