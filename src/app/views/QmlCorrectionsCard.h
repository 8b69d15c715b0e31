#pragma once
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace mendra {

// The texts of the Home card of the most common fixes, for its view.
class QmlCorrectionsCard : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(CorrectionsCardTexts)
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE static QString title();
    Q_INVOKABLE static bool offersClear(bool hasRows, bool unreadable);
    Q_INVOKABLE static QString clearTooltip();
    Q_INVOKABLE static QString emptyText(bool unreadable);
    // `row` as the Home model gives it ({original, fixed, count}).
    Q_INVOKABLE static QString rowLabel(const QVariantMap& row);
    Q_INVOKABLE static QString countText(qint64 count);
};

} // namespace mendra
