#pragma once
#include <QEasingCurve>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace mendra {

// The motion vocabulary for views: the easing curve as a function of progress and the pill's spring as an easing
// curve with its duration.
class QmlMotion : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Motion)
    QML_SINGLETON
    Q_PROPERTY(QEasingCurve pillEasing READ pillEasing CONSTANT)
    Q_PROPERTY(int pillDuration READ pillDuration CONSTANT)
    Q_PROPERTY(QEasingCurve curveEasing READ curveEasing CONSTANT)
public:
    using QObject::QObject;

    Q_INVOKABLE static double curve(double x);

    // The spring of the pill, settling within 0.1 % after pillDuration milliseconds.
    static QEasingCurve pillEasing();
    static int pillDuration();
    // curve() as an easing curve, for plain property animations.
    static QEasingCurve curveEasing();
};

} // namespace mendra
