#pragma once
#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace mendra {

// A colour token as a Qt colour in sRGB; the token's top byte plays no part.
QColor brandColor(quint32 token, qreal alpha = 1);

// The palette every view draws with, each colour built from its brand token at full opacity. Views know it as
// BrandPalette: Qt Quick has a Palette type of its own.
class Palette : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(BrandPalette)
    QML_SINGLETON
    Q_PROPERTY(QColor paper READ paper CONSTANT)
    Q_PROPERTY(QColor paperDeep READ paperDeep CONSTANT)
    Q_PROPERTY(QColor sheet READ sheet CONSTANT)
    Q_PROPERTY(QColor line READ line CONSTANT)
    Q_PROPERTY(QColor fieldLine READ fieldLine CONSTANT)
    Q_PROPERTY(QColor ink READ ink CONSTANT)
    Q_PROPERTY(QColor inkSoft READ inkSoft CONSTANT)
    Q_PROPERTY(QColor accent READ accent CONSTANT)
    Q_PROPERTY(QColor accentDown READ accentDown CONSTANT)
    Q_PROPERTY(QColor onAccent READ onAccent CONSTANT)
    Q_PROPERTY(QColor typo READ typo CONSTANT)
    Q_PROPERTY(QColor selection READ selection CONSTANT)
    Q_PROPERTY(QColor link READ link CONSTANT)
    Q_PROPERTY(QColor scrim READ scrim CONSTANT)
public:
    using QObject::QObject;

    static QColor paper();
    static QColor paperDeep();
    static QColor sheet();
    static QColor line();
    static QColor fieldLine();
    static QColor ink();
    static QColor inkSoft();
    static QColor accent();
    static QColor accentDown();
    static QColor onAccent();
    static QColor typo();
    static QColor selection();
    static QColor link();
    // Opaque; only ever drawn as a shadow colour at an opacity of its user's own.
    static QColor scrim();
};

} // namespace mendra
